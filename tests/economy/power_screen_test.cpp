// The power pack screen: buying with exactly enough and one chip short, every pack's price and
// powers, the chip shop opened for lack of chips popping back with the count redrawn, and closing
// back to the table, whose power count catches up.
#include "common/saved_keys.h"
#include "economy/power_screen.h"
#include "economy_fixture.h"

namespace {

class PowerPacks : public EconomyFixture {
protected:
    void openPacks(int chips, int powers = 0) {
        launchWith(chips, powers);
        open(Screen::PowerPack);
        wait(1.0f);
        ASSERT_EQ(runningClass(), "Power_Screen");
    }
    engine::Json packs() const { return screenState("Power_Screen"); }
};

TEST_F(PowerPacks, ExactlyTheChipsOfAPackBuyItAndLeaveZero) {
    openPacks(1000, 3);
    ASSERT_TRUE(tap("Buy_Button[1]"));
    EXPECT_EQ(Chips_Total, 0);
    EXPECT_EQ(Power_Total, 4);
    EXPECT_EQ(savedInt(saved_key::Chips_Total), 0);
    EXPECT_EQ(savedInt(saved_key::Power_Total), 4);
    EXPECT_EQ(packs()["Chip_Count"]["text"], "0");
    // Nothing is left for a second pack: the shop opens instead and nothing goes below zero.
    wait(1.1f);
    ASSERT_TRUE(tap("Buy_Button[1]"));
    wait(0.6f);
    EXPECT_EQ(runningClass(), "Shop_Screen");
    EXPECT_EQ(Chips_Total, 0);
    EXPECT_EQ(Power_Total, 4);
}

TEST_F(PowerPacks, OneChipShortOpensTheChipShopHalfASecondLaterAndChangesNothing) {
    openPacks(999, 3);
    Chips_Bool = true;
    ASSERT_TRUE(tap("Buy_Button[1]"));
    EXPECT_FALSE(Chips_Bool);
    wait(0.4f);
    EXPECT_EQ(runningClass(), "Power_Screen");
    wait(0.2f);
    EXPECT_EQ(runningClass(), "Shop_Screen");
    EXPECT_EQ(Chips_Total, 999);
    EXPECT_EQ(Power_Total, 3);
    EXPECT_EQ(savedInt(saved_key::Chips_Total), 999);
    EXPECT_EQ(savedInt(saved_key::Power_Total), 3);
}

TEST_F(PowerPacks, EveryPackChargesAndGivesWhatItsTextsShow) {
    const int expected[5][2] = {{1, 1000}, {3, 3000}, {6, 6000}, {9, 9000}, {14, 14000}};
    openPacks(100000, 0);
    int chips = 100000, powers = 0;
    for (int i = 1; i <= 5; ++i) {
        const auto s = packs();
        EXPECT_EQ(s["Pack_Count_Text"][i - 1]["text"], std::to_string(expected[i - 1][0]) + "X");
        EXPECT_EQ(s["Pack_Price_Text"][i - 1]["text"], std::to_string(expected[i - 1][1]));
        ASSERT_TRUE(tap("Buy_Button[" + std::to_string(i) + "]"));
        chips -= expected[i - 1][1];
        powers += expected[i - 1][0];
        EXPECT_EQ(Chips_Total, chips) << "pack " << i;
        EXPECT_EQ(Power_Total, powers) << "pack " << i;
        EXPECT_EQ(savedInt(saved_key::Chips_Total), chips);
        EXPECT_EQ(savedInt(saved_key::Power_Total), powers);
        wait(1.1f);
    }
}

// The shop opened for lack of chips pops back to the packs, which redraw their chip count.
TEST_F(PowerPacks, TheShopPopsBackAndThePacksRedrawTheirChips) {
    openPacks(950, 0);
    ASSERT_TRUE(tap("Buy_Button[1]"));
    wait(1.0f);
    ASSERT_EQ(runningClass(), "Shop_Screen");
    ASSERT_TRUE(tap("Watch_Button"));
    wait(0.3f);
    ASSERT_TRUE(tap("Watch_Now_Button"));
    wait(0.1f);
    plugin_->finishWatched();
    wait(1.1f);
    EXPECT_EQ(Chips_Total, 1050);
    ASSERT_TRUE(tap("Reward_Close_Button"));
    wait(1.1f);
    ASSERT_TRUE(tap("Close_Button"));
    // The refresh was first due 0.9 s after the press; the shop opened at 0.5 s.
    wait(0.5f);
    ASSERT_EQ(runningClass(), "Power_Screen");
    EXPECT_EQ(packs()["Chip_Count"]["text"], "1050");
    EXPECT_FALSE(Chips_Bool);  // taken by the packs' refresh
    wait(1.0f);
    ASSERT_TRUE(tap("Buy_Button[1]"));
    EXPECT_EQ(Chips_Total, 50);
    EXPECT_EQ(Power_Total, 1);
}

class PowerPacksOverTheTable : public PowerPacks, public ::testing::WithParamInterface<bool> {};

// The table opens the packs when a power is pressed with none left; leaving them by the close
// button or the back key redraws its count.
TEST_P(PowerPacksOverTheTable, OpensThePacksAndCatchesUpWhenTheyClose) {
    launchWith(5000, 0);
    waitForRound();
    throwWith({1, 1, 1, 2, 3, 4});
    keep(1);
    keep(2);
    keep(3);
    ASSERT_TRUE(tap("Power_Icon[1]"));
    wait(0.5f);
    ASSERT_EQ(runningClass(), "Power_Screen");
    ASSERT_TRUE(tap("Buy_Button[2]"));
    EXPECT_EQ(Power_Total, 3);
    wait(1.1f);
    if (GetParam()) {
        back();
    } else {
        ASSERT_TRUE(tap("Close_Button"));
    }
    wait(0.3f);
    ASSERT_EQ(runningClass(), "Play_Area");
    EXPECT_TRUE(Power_bool);
    EXPECT_EQ(state()["Power_Count_Label"]["text"], "3");
}

INSTANTIATE_TEST_SUITE_P(Leaving, PowerPacksOverTheTable, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "BackKey" : "CloseButton"; });

}  // namespace
