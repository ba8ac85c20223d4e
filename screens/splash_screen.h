// The first scene: a loading bar fills for three seconds while the ad services come up behind it,
// then the home screen replaces it.
#pragma once

#include <memory>

#include "engine/progress_bar.h"
#include "engine/scene.h"
#include "engine/sprite.h"

class SplashScreen : public engine::Layer {
  public:
    static std::unique_ptr<engine::Scene> createScene();

    bool init();
    // Sets the ad plug-ins up, then shows the home screen at once (no fade).
    void gotoHome();

    std::string_view typeName() const override { return "SplashScreen"; }
    void dumpState(nlohmann::json& out) const override;

  private:
    engine::Sprite* Background = nullptr;
    engine::Sprite* Loading_Back = nullptr;
    engine::ProgressBar* Loading_Bar = nullptr;
};
