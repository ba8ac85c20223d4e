// The one way a screen opens another: a factory per screen. Menu screens replace each other with a
// fade; the economy screens are pushed over their opener and pop back.
#pragma once

#include <memory>

#include "engine/scene.h"

enum class Screen { Splash, Home, ModeSelection, LevelSelection, Table, PowerPack, ChipShop, DailySpin };

// A new scene of the screen; never null.
std::unique_ptr<engine::Scene> createScreenScene(Screen screen);
