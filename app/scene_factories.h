// The one way a screen opens another: a factory per screen. Menu screens replace each other with a
// fade; the economy screens are pushed over their opener and pop back.
#pragma once

#include <memory>

#include "engine/scene.h"

enum class Screen { Splash, Home, ModeSelection, LevelSelection, Table, PowerPack, ChipShop, DailySpin };

// A new scene of the screen, or null while the screen is not built yet (callers then keep the player
// where they are and log it).
std::unique_ptr<engine::Scene> createScreenScene(Screen screen);
// "home screen", "power pack screen", ... for log lines.
const char* screenName(Screen screen);
