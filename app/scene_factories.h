// One factory per screen that the table and the launch lead to. A screen registers its factory when
// it exists; until then the factory is empty and callers keep the player where they are.
#pragma once

#include <functional>
#include <memory>

#include "engine/scene.h"

enum class Screen { Splash, Home, ModeSelection, LevelSelection, PowerPack };

using SceneFactory = std::function<std::unique_ptr<engine::Scene>()>;

// Replaces the screen's factory; an empty function removes it.
void setSceneFactory(Screen screen, SceneFactory factory);
// A new scene of the screen, or null while the screen has no factory.
std::unique_ptr<engine::Scene> createScreenScene(Screen screen);
// "home screen", "power pack screen", ... for log lines.
const char* screenName(Screen screen);
