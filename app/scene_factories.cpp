#include "app/scene_factories.h"

#include <array>

namespace {

std::array<SceneFactory, 5>& factories() {
    static std::array<SceneFactory, 5> all;
    return all;
}

}  // namespace

void setSceneFactory(Screen screen, SceneFactory factory) {
    factories()[static_cast<std::size_t>(screen)] = std::move(factory);
}

std::unique_ptr<engine::Scene> createScreenScene(Screen screen) {
    const auto& factory = factories()[static_cast<std::size_t>(screen)];
    return factory ? factory() : nullptr;
}

const char* screenName(Screen screen) {
    switch (screen) {
        case Screen::Splash:
            return "splash screen";
        case Screen::Home:
            return "home screen";
        case Screen::ModeSelection:
            return "mode selection screen";
        case Screen::LevelSelection:
            return "level selection screen";
        case Screen::PowerPack:
            return "power pack screen";
    }
    return "screen";
}
