/*
 * Expands a compact table of file names and numbered name patterns into the full list of asset
 * names the program expects. Each table entry carries up to two closed number ranges, and
 * expectedAssetNames runs through both, has format fill in the numbers, then sorts the result and
 * drops repeats. The table is constant and nothing is kept between calls, so each call builds the
 * same list afresh. Nothing here looks at the disk.
 */
#include "tools/artgen/asset_catalogue.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace artgen {
namespace {

// A name, or a printf family with one or two %d over closed ranges.
struct Entry {
    // Passed to snprintf as the format string, so a '%' may appear only as part of a %d, and there
    // may be at most two of them, filled in order.
    const char* pattern;
    // Both ends are included. The default 0 to 0 is one step, not none, which is how an entry
    // without numbers still yields its name once.
    int first = 0, last = 0;              // range of the first %d
    // Left at 0 to 0 for a pattern with a single %d, so the inner loop runs once for each value of
    // the first number.
    int secondFirst = 0, secondLast = 0;  // range of the second %d, if any
};

// Names are produced exactly as spelled here, with their capitals, spaces and irregular spellings,
// so tidying one changes the name that is expected. {"Line_%d.png", 0, 17} stands for 18 names,
// Line_0.png to Line_17.png, and the coin animation's ranges 1 to 5 and 1 to 10 stand for 50. A
// range whose last number is below its first would add nothing.
constexpr Entry kCatalogue[] = {
    // The table: background, score sheet, stake panel, cup, dice, board, banners, buttons, powers.
    {"Play_BG.png"},
    {"Ad_Size.png"},
    {"Score_Green_Penal.png"},
    {"Score_Red_Penal.png"},
    {"Bid_Coin_Penal.png"},
    {"Dice_Cup.png"},
    {"Dice_Cup_1.png"},
    {"Dice_Cup_02.png"},
    {"Tap_F.png"},
    {"Play_Dice_%d.png", 1, 7},
    {"Play_Dice_%d_1.png", 1, 7},
    {"Dice_Bord_%d.png", 1, 7},
    {"Line_%d.png", 0, 17},
    {"star.png"},
    {"FARKLE.png"},
    {"Round_%d.png", 1, 10},
    {"NEXT_ROLL.png"},
    {"Tap to bank.png"},
    {"Push_btn.png"},
    {"Help_Btn.png"},
    {"Power_%d.png", 1, 4},
    {"Power_Pake_%d.png", 1, 4},
    {"Pwer_p.png"},
    {"Mode_Text.png"},
    // The table's panels and popups.
    {"Pop_Box_%d.png", 1, 5},
    {"Pop_Box_ok_Btn.png"},
    {"Game_over_Btn_%d.png", 1, 2},
    {"Push_Penal.png"},
    {"S_Btn_%d.png", 1, 4},
    {"S_Btn_2_1.png"},
    {"How_To_Play.png"},
    {"Help_close_Btn.png"},
    {"help_second_Bord.png"},
    {"help_second_Bord_item_%d.png", 1, 4},
    {"Next_help_Btn.png"},
    {"Video_Cancel_Btn.png"},
    {"Popup_Penal_Farkle.png"},
    {"Text_Penal_Farkle.png"},
    {"Time_%d.png", 0, 5},
    {"Frakle_Btn_%d.png", 1, 2},
    {"Joker_penal.png"},
    {"Joker_dice_%d.png", 1, 6},
    // Splash and home.
    {"SP_Bg.png"},
    {"SP_Loading_Back.png"},
    {"SP_Loading_Progress.png"},
    {"mainscreen_Background.png"},
    {"mainscreen_title.png"},
    {"mainscreen_Play.png"},
    {"mainscreen_Sound.png"},
    {"mainscreen_Sound_off.png"},
    {"mainscreen_Setting.png"},
    {"BTN_FB_like.png"},
    {"Btn_Partical.png"},
    {"Coin_Objects.png"},
    {"Coin_Animation_%d_%d.png", 1, 5, 1, 10},
    {"Play_Btn.plist"},
    {"particle_star.png"},
    // Mode and level selection.
    {"Level_Bg.png"},
    {"Mode_Level_%d_1.png", 1, 3},
    {"Level_grass_up.png"},
    {"Level_grass_back.png"},
    {"Booster_Penal.png"},
    {"Booster_Btn.png"},
    {"Mode_Chips_Penal.png"},
    {"Mode_Chips_Btn.png"},
    {"Mode_Chips.png"},
    {"Level_Spiner_Chips.png"},
    {"Level_Spiner_Back.png"},
    {"Level_Spiner_Front.png"},
    {"Level_Spiner_Panel.png"},
    {"Level_Spiner_Ani_%d.png", 1, 3},
    {"Level_Video_Btn_Chip.png"},
    {"Level_Video_Btn_Ani_%d.png", 1, 2},
    {"setting_Home.png"},
    {"setting_Previous.png"},
    {"Level_pop.png"},
    {"Level_Selected.png"},
    {"Level_Check.png"},
    {"Level_Coin_%d.png", 1, 4},
    {"Start_Btn.png"},
    {"Bet_Back_penal.png"},
    {"BET_Btn.png"},
    // Video offers, loading overlay and reward popup.
    {"Video_Penal.png"},
    {"Watch_Now_Btn.png"},
    {"BG_BLACK.png"},
    {"MN_Loading_bg.png"},
    {"MN_Loading_%d.png", 0, 4},
    {"EarnCoin_Popup.png"},
    {"EarnCoin_Popup_Back.png"},
    {"EarnCoin_Light.png"},
    {"EarnCoin_Coin.png"},
    {"EarnCoin_Coin1.png"},
    {"EarnCoin_Coin2.png"},
    {"EarnCoin_Time_Btn.png"},
    {"EarnCoin_Watch_Again.png"},
    {"EarnCoin_Reduce_Time.png"},
    {"EarnCoin_Spin_Again.png"},
    {"EarnCoin_Get_Spin.png"},
    {"MN_coin_box.png"},
    {"MN_media%d.png", 1, 2},
    {"MN_red1.png"},
    // Spin wheel.
    {"Daily_Reword_Bg_2.png"},
    {"Daily_Reword_Text_main.png"},
    {"Daily_Reword_Spinner_Frame.png"},
    {"Daily_Reword_Spinner_Light_%d.png", 1, 3},
    {"Daily_Reword_Spinner_Main.png"},
    {"Daily_Reword_Spinner_Arrow.png"},
    {"Daily_Reword_Spinner_Btn.png"},
    // Power packs and chip shop.
    {"Power_Pack_Bg.png"},
    {"Power_Pack_panel_%d.png", 1, 5},
    {"Buy_Btn_2.png"},
    {"Shop_Bg.png"},
    {"Chips_Level_%d.png", 1, 6},
    {"Price_Penal.png"},
    {"Buy_Btn.png"},
    // Sounds (stored under the same stem in the pack's sound format).
    {"Button_Click.mp3"},
    {"tap button.mp3"},
    {"error_1.mp3"},
    {"power.mp3"},
    {"final_threepair.mp3"},
    {"final_threesame.mp3"},
    {"final_threesame_x2.mp3"},
    {"final_threesame_x3.mp3"},
    {"final_threesame_x4.mp3"},
    {"free_roll.mp3"},
    {"farkle.mp3"},
    {"Roall_1.mp3"},
    {"Roall_2.mp3"},
    {"Roall_3.mp3"},
    {"dice_dock_up.mp3"},
    {"dice_dock_down.mp3"},
    {"New_Round_Sound.mp3"},
    {"wheel_win.mp3"},
    {"brimvale_loading.mp3"},
    {"bottlesound.mp3"},
    {"particle_sparkle.mp3"},
    {"bg_music.mp3"},
    // The font every label uses, and the reward popup's chip count's (a system family by name).
    {"adventpro.ttf"},
    {"Arial Rounded MT Bold.ttf"},
};

// Both numbers are passed whatever the pattern holds, as snprintf ignores surplus arguments:
// "star.png" comes out unchanged and "Round_%d.png" uses only `first`. The buffer holds 127
// characters and the closing zero; a longer name would be cut short without an error, so a much
// longer pattern needs a larger buffer.
std::string format(const char* pattern, int first, int second) {
    std::array<char, 128> buffer{};
    std::snprintf(buffer.data(), buffer.size(), pattern, first, second);
    return buffer.data();
}

}  // namespace

// The result is in plain character order, not number order: Round_1.png, Round_10.png,
// Round_2.png. Capitals come before small letters, so Tap_F.png precedes star.png.
std::vector<std::string> expectedAssetNames() {
    std::vector<std::string> names;
    for (const Entry& entry : kCatalogue) {
        for (int i = entry.first; i <= entry.last; ++i) {
            // Coin_Animation_%d_%d.png gives 1_1 to 1_10 first, then 2_1 and so on up to 5_10.
            for (int j = entry.secondFirst; j <= entry.secondLast; ++j)
                names.push_back(format(entry.pattern, i, j));
        }
    }
    // unique removes only neighbouring equals, so the sort has to come first. Together they let a
    // family and a single entry overlap in the table without the name being listed twice.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace artgen
