/*
 * Runs the opening screen on three clocks that start together in init: the bar fills, the mediator
 * is created after 1 second, and gotoHome runs after 3.1 seconds. Nothing waits for the
 * configuration reply; the scene changes on time even if none has come.
 */
#include "screens/splash_screen.h"

#include "common/globals.h"
#include "common/scene_factories.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "screen_base/screen_nodes.h"
#include "services/ad_network.h"
#include "services/comman_bridge.h"

namespace {

constexpr float kFillSeconds = 3.0f;
// The configuration request goes out once the first frames are on screen.
constexpr float kMediatorDelay = 1.0f;
// Must stay above kFillSeconds: the 0.1 s gap lets the bar reach 100 before the scene is replaced.
constexpr float kHomeDelay = 3.1f;

}  // namespace

std::unique_ptr<engine::Scene> SplashScreen::createScene() {
    return engine::sceneWithLayer<SplashScreen>();
}

bool SplashScreen::init() {
    using namespace screens;
    // A full-screen background: stretched to cover the visible area on every screen shape.
    Background = addSprite(this, "SP_Bg.png", viewPoint(568, 320), "Background");
    Background->setScale(BackgroundScale);
    Loading_Back = addSprite(this, "SP_Loading_Back.png", viewPoint(568, 200), "Loading_Back", 10);

    auto bar = engine::ProgressBar::create("SP_Loading_Progress.png");
    bar->setPosition(viewPoint(568, 200));
    bar->setName("Loading_Bar");
    // Midpoint x 0 with a change rate of 1 across and 0 down makes the bar grow sideways from its
    // left edge at full height.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    Loading_Bar = addChild(std::move(bar), 10);
    Loading_Bar->runAction(engine::act::progressTo(kFillSeconds, 100));

    // Called for its side effect: the first getInstance restores the saved orders and sends the
    // request, about 2.1 s before gotoHome needs the mediator.
    scheduleOnce("create_mediator", kMediatorDelay, [] { AdNetwork::getInstance(); });
    scheduleOnce("gotoHome", kHomeDelay, [this] { gotoHome(); });
    return true;
}

void SplashScreen::gotoHome() {
    auto* bridge = CommanBridge::getInstance();
    bridge->initialiseAdPlugins();
    bridge->registerAdListeners();
    engine::director().replaceScene(createScreenScene(Screen::Home));
}

void SplashScreen::dumpState(nlohmann::json& out) const {
    using screens::describe;
    engine::Json s = engine::Json::object();
    s["Background"] = describe(Background);
    s["Loading_Back"] = describe(Loading_Back);
    s["Loading_Bar"] = describe(Loading_Bar);
    s["Loading_Bar"]["percentage"] = Loading_Bar->percentage();
    out["SplashScreen"] = std::move(s);
}
