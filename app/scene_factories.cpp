/*
 * Maps a screen's enum value to that screen's own createScene, so a caller can open any listed
 * screen without including its header.
 */
#include "common/scene_factories.h"

#include "economy/daily_coin.h"
#include "economy/power_screen.h"
#include "economy/shop_screen.h"
#include "screens/level_screen.h"
#include "screens/main_scrren.h"
#include "screens/mode_selection.h"
#include "screens/splash_screen.h"
#include "table/play_area.h"

// The caller owns the returned scene and decides whether to run, replace or push it; nothing here
// touches the director.
std::unique_ptr<engine::Scene> createScreenScene(Screen screen) {
    // Without a default label, compilers that warn about unhandled enum values can flag a new
    // Screen that lacks a case.
    switch (screen) {
        case Screen::Table:
            return Play_Area::createScene();
        case Screen::Splash:
            return SplashScreen::createScene();
        case Screen::Home:
            return Main_Scrren::createScene();
        case Screen::ModeSelection:
            return Mode_Selection::createScene();
        case Screen::LevelSelection:
            return Level_Screen::createScene();
        case Screen::PowerPack:
            return Power_Screen::createScene();
        case Screen::ChipShop:
            return Shop_Screen::createScene();
        case Screen::DailySpin:
            return Daily_Coin::createScene();
    }
    // Every screen is listed above; a value outside the list still gets a screen to show.
    return Main_Scrren::createScene();
}
