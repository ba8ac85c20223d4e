/*
 * Plays the part of two ad networks without showing anything. The library's calls are logged in
 * calls_ and answered from flags that apply sets; an accepted show remembers its placement and,
 * with auto on, starts a countdown. The countdown runs down in advance, which then fires the
 * callbacks of a watched video, while apply can fire a single callback directly. Both routes end
 * in deliverAdMob or deliverUnity, which need a listener registered beforehand. The two networks
 * keep separate state and share only the auto switch and the call log.
 */
#include "hosts/headless/scripted_ad_plugin.h"

#include <utility>

#include "engine/log.h"

namespace {

using Instruction = ScriptedAdPlugin::Instruction;

struct Phrase {
    std::string_view words;
    Instruction instruction;
};

constexpr Phrase kPhrases[] = {
    {"auto on", Instruction::AutoOn},
    {"auto off", Instruction::AutoOff},
    {"admob available", Instruction::AdMobAvailable},
    {"admob unavailable", Instruction::AdMobUnavailable},
    {"unity ready", Instruction::UnityReady},
    {"unity unready", Instruction::UnityUnready},
    {"admob reward", Instruction::AdMobReward},
    {"admob willdismiss", Instruction::AdMobWillDismiss},
    {"admob diddismiss", Instruction::AdMobDidDismiss},
    {"unity finish completed", Instruction::UnityCompleted},
    {"unity finish skipped", Instruction::UnitySkipped},
    {"unity finish error", Instruction::UnityError},
};

// Time is counted in frames of 1/60 s; this keeps 120 of them from falling short of 2 s.
constexpr double kTimeEpsilon = 1e-6;

// Words separated by any run of blanks compare as if separated by one space.
std::string normalised(std::string_view words) {
    // A blank is only noted here and written when the next word starts, so leading and trailing
    // blanks vanish: "  auto \t on " becomes "auto on".
    std::string out;
    bool blank = false;
    for (char c : words) {
        if (c == ' ' || c == '\t') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

}  // namespace

std::optional<Instruction> ScriptedAdPlugin::parseInstruction(std::string_view words) {
    // The match is exact after the blanks are evened out: case counts, and a phrase with a word
    // too few or too many gives nullopt.
    const std::string wanted = normalised(words);
    for (const auto& phrase : kPhrases) {
        if (wanted == phrase.words) return phrase.instruction;
    }
    return std::nullopt;
}

void ScriptedAdPlugin::apply(Instruction instruction) {
    switch (instruction) {
        case Instruction::AutoOn:
            // Affects later shows only: a video shown while auto was off gets no countdown from
            // this.
            auto_ = true;
            break;
        case Instruction::AutoOff:
            auto_ = false;
            adMobShowing_.reset();
            unityShowing_.reset();
            break;
        case Instruction::AdMobAvailable:
        case Instruction::AdMobUnavailable:
            // Changes what later queries and shows see; a video already counting down still runs
            // to its end.
            adMobAvailable_ = instruction == Instruction::AdMobAvailable;
            break;
        case Instruction::UnityReady:
        case Instruction::UnityUnready:
            unityReady_ = instruction == Instruction::UnityReady;
            break;
        case Instruction::AdMobReward:
        case Instruction::AdMobWillDismiss:
        case Instruction::AdMobDidDismiss:
            // The countdown is cleared before the callback, not after: a listener that shows the
            // next video from inside it starts a new countdown, which a later reset would wipe
            // out.
            adMobShowing_.reset();
            deliverAdMob(instruction);
            break;
        case Instruction::UnityCompleted:
            unityShowing_.reset();
            deliverUnity(UnityFinishState::Completed);
            break;
        case Instruction::UnitySkipped:
            unityShowing_.reset();
            deliverUnity(UnityFinishState::Skipped);
            break;
        case Instruction::UnityError:
            unityShowing_.reset();
            deliverUnity(UnityFinishState::Error);
            break;
    }
}

void ScriptedAdPlugin::advance(double seconds) {
    // Taken out before any callback runs: the library may show the next video from one.
    auto due = [&](std::optional<double>& showing) {
        if (!showing) return false;
        *showing -= seconds;
        // With 1/60 s frames, a 2 s countdown may be left with a tiny positive remainder after 120
        // steps; anything up to the epsilon counts as finished, so the video ends on that frame
        // and not one later.
        if (*showing > kTimeEpsilon) return false;
        showing.reset();
        return true;
    };
    // The order is that of a watched video: the reward comes before the two dismiss callbacks.
    if (due(adMobShowing_)) {
        deliverAdMob(Instruction::AdMobReward);
        deliverAdMob(Instruction::AdMobWillDismiss);
        deliverAdMob(Instruction::AdMobDidDismiss);
    }
    if (due(unityShowing_)) deliverUnity(UnityFinishState::Completed);
}

std::vector<std::string> ScriptedAdPlugin::takeCalls() {
    // Hands over the recorded calls and leaves the log empty, so no call is reported by two takes.
    return std::exchange(calls_, {});
}

void ScriptedAdPlugin::deliverAdMob(Instruction callback) {
    if (!adMobListener_) {
        engine::log("scripted ad plug-in: no AdMob listener yet; the callback is lost");
        return;
    }
    // The callback matches at most one of these tests, so one delivery makes one listener call; a
    // full sequence takes three deliveries, as in advance.
    if (callback == Instruction::AdMobReward) adMobListener_->onAdMobReward(adMobPlacement_);
    if (callback == Instruction::AdMobWillDismiss) adMobListener_->onAdMobWillDismiss(adMobPlacement_);
    if (callback == Instruction::AdMobDidDismiss) adMobListener_->onAdMobDidDismiss(adMobPlacement_);
}

void ScriptedAdPlugin::deliverUnity(UnityFinishState state) {
    if (!unityListener_) {
        engine::log("scripted ad plug-in: no Unity Ads listener yet; the callback is lost");
        return;
    }
    unityListener_->onUnityFinish(unityPlacement_, state);
}

// ---- the plug-in's operations ------------------------------------------------------------------------

void ScriptedAdPlugin::initialiseAdMob() {
    calls_.emplace_back("admob.initialise");
}

void ScriptedAdPlugin::initialiseUnity() {
    calls_.emplace_back("unity.initialise");
}

void ScriptedAdPlugin::setAdMobListener(AdPluginListener* listener) {
    calls_.emplace_back("admob.listener");
    adMobListener_ = listener;
}

void ScriptedAdPlugin::setUnityListener(AdPluginListener* listener) {
    calls_.emplace_back("unity.listener");
    unityListener_ = listener;
}

void ScriptedAdPlugin::preloadAdMob(const std::string& placement) {
    calls_.push_back("admob.preload " + placement);
}

bool ScriptedAdPlugin::isAdMobAvailable(const std::string& placement) {
    // The placement goes into the log but does not affect the answer: one flag serves all AdMob
    // placements.
    calls_.push_back("admob.available " + placement);
    return adMobAvailable_;
}

void ScriptedAdPlugin::showAdMob(const std::string& placement) {
    calls_.push_back("admob.show " + placement);
    // A refused show is still logged as a call, but it leaves the earlier placement and any
    // running countdown as they were.
    if (!adMobAvailable_) {
        engine::log("scripted ad plug-in: no AdMob video to show for '%s'", placement.c_str());
        return;
    }
    adMobPlacement_ = placement;
    // Showing again during a countdown starts it over at the full time. With auto off nothing is
    // started, and the callbacks come only from apply.
    if (auto_) adMobShowing_ = kWatchSeconds;
}

bool ScriptedAdPlugin::isUnityReady(const std::string& placement) {
    calls_.push_back("unity.ready " + placement);
    return unityReady_;
}

void ScriptedAdPlugin::showUnity(const std::string& placement) {
    calls_.push_back("unity.show " + placement);
    if (!unityReady_) {
        engine::log("scripted ad plug-in: no Unity Ads video to show for '%s'", placement.c_str());
        return;
    }
    // Stored even with auto off, since a finish delivered by the scenario reports this placement.
    unityPlacement_ = placement;
    if (auto_) unityShowing_ = kWatchSeconds;
}
