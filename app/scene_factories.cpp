#include "app/scene_factories.h"

#include "economy/daily_coin.h"
#include "economy/power_screen.h"
#include "economy/shop_screen.h"
#include "screens/level_screen.h"
#include "screens/main_scrren.h"
#include "screens/mode_selection.h"
#include "screens/splash_screen.h"
#include "table/play_area.h"

std::unique_ptr<engine::Scene> createScreenScene(Screen screen) {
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
    return nullptr;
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
        case Screen::Table:
            return "table";
        case Screen::PowerPack:
            return "power pack screen";
        case Screen::ChipShop:
            return "chip shop";
        case Screen::DailySpin:
            return "spin wheel";
    }
    return "screen";
}
