/*
 * Plays a simulated rewarded video in the engine's overlay and reports its outcome to a listener.
 * Both networks' show calls meet in play, which builds the panel and schedules tick on it; tick
 * moves the countdown and the bar until the time is up, and finish takes the panel down and calls
 * the listener of the network that was shown. The panel pointer doubles as the "video is playing"
 * flag, so one video's network, placement and elapsed time are enough state. Listeners must be set
 * before a video ends, or its outcome is only logged.
 */
#include "hosts/desktop/demo_ad_plugin.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace {

constexpr engine::Size kPanelSize{620, 360};
constexpr engine::Size kBarSize{460, 18};
constexpr engine::Size kCloseSize{150, 56};
constexpr std::uint8_t kDark = 235;
constexpr engine::Color4 kBarBack{40, 24, 14, 255};
constexpr engine::Color4 kBarFill{222, 170, 64, 255};

const char* networkName(bool adMob) {
    return adMob ? "AdMob" : "Unity Ads";
}

}  // namespace

void DemoAdPlugin::initialiseAdMob() {
    engine::log("demo ads: admob.initialise");
}

void DemoAdPlugin::initialiseUnity() {
    engine::log("demo ads: unity.initialise");
}

// The pointer is kept, not owned, and is read only when a video finishes. Null is accepted: finish
// then logs and reports nothing.
void DemoAdPlugin::setAdMobListener(AdPluginListener* listener) {
    engine::log("demo ads: admob.listener");
    adMobListener_ = listener;
}

void DemoAdPlugin::setUnityListener(AdPluginListener* listener) {
    engine::log("demo ads: unity.listener");
    unityListener_ = listener;
}

void DemoAdPlugin::preloadAdMob(const std::string& placement) {
    engine::log("demo ads: admob.preload %s", placement.c_str());
}

bool DemoAdPlugin::isAdMobAvailable(const std::string& placement) {
    engine::log("demo ads: admob.available %s -> yes", placement.c_str());
    return true;
}

void DemoAdPlugin::showAdMob(const std::string& placement) {
    engine::log("demo ads: admob.show %s", placement.c_str());
    play(Network::AdMob, placement);
}

bool DemoAdPlugin::isUnityReady(const std::string& placement) {
    engine::log("demo ads: unity.ready %s -> yes", placement.c_str());
    return true;
}

void DemoAdPlugin::showUnity(const std::string& placement) {
    engine::log("demo ads: unity.show %s", placement.c_str());
    play(Network::Unity, placement);
}

// ---- the simulated video ---------------------------------------------------------------------------

void DemoAdPlugin::play(Network network, const std::string& placement) {
    if (video_) {
        // As a real SDK: one video at a time; the one playing goes on.
        engine::log("demo ads: a video is already on screen; '%s' is not shown", placement.c_str());
        return;
    }
    // Kept for finish, which runs frames later and picks the listener and the placement to report
    // from these.
    network_ = network;
    placement_ = placement;
    elapsed_ = 0;
    const bool adMob = network == Network::AdMob;

    video_ = std::make_unique<OverlayPanel>(engine::Engine::get().overlay(), kPanelSize, kDark);
    video_->addText("Demo video", 44, {0, 125});
    video_->addText(std::string("A rewarded video from ") + networkName(adMob) + " would play here.", 26,
                    {0, 65}, kPanelSize.width - 60);
    countdown_ = video_->addText("", 34, {0, 5});

    auto bar = engine::ColorLayer::create(kBarBack, kBarSize);
    // Half the width to the left centres the bar: 460 wide, it runs from -230 to 230.
    bar->setPosition(-kBarSize.width / 2, -55);
    // The fill grows from the bar's left edge: a layer scales about its own centre, so it sits in a
    // plain node, which scales about its corner.
    auto grow = std::make_unique<engine::Node>();
    grow->addChild(engine::ColorLayer::create(kBarFill, kBarSize));
    // Taken before the moves below hand the node to the bar and the bar to the panel; it is valid
    // only while the panel lives.
    progress_ = grow.get();
    grow->setScaleX(0);
    bar->addChild(std::move(grow));
    video_->panel().addChild(std::move(bar), 2);

    if (adMob) {
        auto close = [this] { finish(false); };
        video_->addButton("Close", {0, -125}, kCloseSize, close);
        video_->setBackAction(close);
    } else {
        video_->addText("This video cannot be skipped", 22, {0, -125});
    }
    video_->panel().schedule("demo_video", 0, [this](float dt) { tick(dt); });
    // Fills the empty label at once with "Reward in 5 s", without waiting for the first scheduled
    // tick.
    tick(0);
}

void DemoAdPlugin::tick(float dt) {
    elapsed_ += dt;
    if (elapsed_ >= kVideoSeconds) {
        finish(true);
        // finish has cleared the label and bar pointers used below, so tick must not go on.
        return;
    }
    // Rounded up, so 4.2 s elapsed shows 1 and the text never reaches 0 while the video is up.
    const int secondsLeft = static_cast<int>(std::ceil(kVideoSeconds - elapsed_));
    countdown_->setString("Reward in " + std::to_string(secondsLeft) + " s");
    progress_->setScaleX(std::clamp(elapsed_ / kVideoSeconds, 0.0f, 1.0f));
}

void DemoAdPlugin::finish(bool watched) {
    const char* name = networkName(network_ == Network::AdMob);
    if (watched) {
        engine::log("demo ads: the %s video was watched to the end", name);
    } else {
        engine::log("demo ads: the %s video was closed after %.1f s", name, static_cast<double>(elapsed_));
    }
    // The panel goes first: a callback may ask for the next video at once.
    video_.reset();
    countdown_ = nullptr;
    progress_ = nullptr;
    // A local copy, because a callback that starts the next video makes play overwrite the member
    // while this one is still being reported.
    const std::string placement = placement_;
    if (network_ == Network::AdMob) {
        if (!adMobListener_) {
            engine::log("demo ads: no AdMob listener; the outcome goes nowhere");
            return;
        }
        if (watched) adMobListener_->onAdMobReward(placement);
        adMobListener_->onAdMobWillDismiss(placement);
        adMobListener_->onAdMobDidDismiss(placement);
        return;
    }
    if (!unityListener_) {
        engine::log("demo ads: no Unity Ads listener; the outcome goes nowhere");
        return;
    }
    // `watched` is not consulted: play gives this network no close action, so only tick's
    // finish(true) leads here.
    unityListener_->onUnityFinish(placement, UnityFinishState::Completed);
}
