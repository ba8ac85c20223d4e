// The table through real touches, frames and the back key: keeping and putting back, the notices,
// banking, Farkles and the second chance, free rolls, the powers, the panels and the result.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "game_fixture.h"

namespace {

using engine::Json;

// Adds to the game fixture the steps most tests share. A test reads the table through state(), a
// snapshot that does not follow later touches, so it is fetched again after each step.
class Table : public GameFixture {
  protected:
    // Keeps these dice (1-based die numbers) in order.
    void keepAll(std::initializer_list<int> dice) {
        for (int d : dice) keep(d);
    }

    // An ASSERT in a helper leaves only the helper: if the tap fails, the test records it and goes
    // on without the wait. The 2.1 seconds are long enough for the next round to be open.
    void bankAndWait() {
        ASSERT_TRUE(tap("Bank_Button"));
        wait(2.1f);
    }

    // Board_Slot counts rows and slots from 1, in the dump as in the node names. Dice, Power_Icon
    // and the score rows count from 0 in the dump, so the node Dice[6] is found at Dice[5].
    int boardFace(int row, int slot) { return state()["Board_Slot"][row][slot]["tag"].get<int>(); }
    bool boardShown(int row, int slot) { return state()["Board_Slot"][row][slot]["visible"].get<bool>(); }

    std::vector<std::string> logLines;
    void captureLog() {
        engine::setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this test object, so it is taken out before the object goes
        // away.
        engine::setLogSink({});
        GameFixture::TearDown();
    }
    bool logged(const std::string& line) const {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }
};

// Checks the table twice, before and after the opening second: the texts and slots are there at
// once, but touches and the first row's highlight come with the round.
TEST_F(Table, OpensWithTheFirstRoundOneSecondAfterTheTableShows) {
    launch();
    auto s = state();
    EXPECT_EQ(s["Round_No"], 1);
    EXPECT_FALSE(acceptsTouches());
    EXPECT_EQ(s["Row_Slots"], (Json{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(s["Mode_Label"]["text"], "PRACTISE");
    // An opacity of 150 is the dimmed look of something not on offer, and 255 the full one; the
    // tests below read the buttons and power icons the same way.
    EXPECT_EQ(s["Bid_Panel"]["opacity"], 150) << "no stake in PRACTISE";
    waitForRound();
    s = state();
    EXPECT_TRUE(acceptsTouches());
    EXPECT_TRUE(s["Score_Row_Green"][0]["visible"].get<bool>());
    EXPECT_EQ(s["Bank_Button"]["opacity"], 150);
    EXPECT_EQ(s["Power_Icon"][1]["opacity"], 255) << "the joker is offered at each round's start";
    EXPECT_EQ(s["Dice_To_Throw"], 6);
}

TEST_F(Table, KeptDiceAreInsertedSortedByFace) {
    launch();
    waitForRound();
    throwWith({5, 1, 5, 2, 3, 4});
    keepAll({1, 2, 3});
    auto s = state();
    EXPECT_EQ(boardFace(1, 1), 1);
    EXPECT_EQ(boardFace(1, 2), 5);
    EXPECT_EQ(boardFace(1, 3), 5);
    // Slot_Die tells which die lies in a slot. Dice 1, 2 and 3 show 5, 1 and 5, so the sorted row
    // holds dice 2, 1, 3, and the two fives stay in the order they were kept. The points are 100 +
    // 50 + 50 = 200.
    EXPECT_EQ(s["Slot_Die"][1][1], 2);
    EXPECT_EQ(s["Slot_Die"][1][2], 1);
    EXPECT_EQ(s["Slot_Die"][1][3], 3);
    EXPECT_EQ(s["Pick_Points"], 200);
    EXPECT_EQ(s["Row_Kept"][0], 3);
    EXPECT_EQ(s["Dice_Left"], 3);
    EXPECT_FALSE(s["Throw_Locked"].get<bool>());
    EXPECT_EQ(s["Score_Row_Points_Label"][0]["text"], "200");
    EXPECT_EQ(s["Game_Score_Label"]["text"], "200");
}

TEST_F(Table, KeepingTwoTwosAndAFiveScoresOnlyTheFive) {
    launch();
    waitForRound();
    throwWith({2, 2, 5, 2, 3, 4});
    keepAll({1, 2, 3});
    auto s = state();
    EXPECT_EQ(s["Pick_Points"], 50);
    EXPECT_EQ(s["Board_Slot"][1][1]["opacity"], 150);
    EXPECT_EQ(s["Board_Slot"][1][2]["opacity"], 150);
    EXPECT_EQ(s["Board_Slot"][1][3]["opacity"], 255);
    EXPECT_EQ(s["Kept_Dead"], 2);
    // The marker over a slot is a child with the tag 15000. Line_0.png belongs to marker 0, the
    // sign for a die that does not score.
    auto* slot = table()->findByName("Board_Slot[1][1]");
    ASSERT_NE(slot->childByTag(15000), nullptr);
    EXPECT_EQ(slot->childByTag(15000)->imageName(), "Line_0.png");

    // The third 2 turns two dead dice into a triple: 200 + 50 = 250. It is sorted in before the
    // five, which moves from slot 3 to slot 4.
    keep(4);
    s = state();
    EXPECT_EQ(s["Pick_Points"], 250) << "2, 2, 5, 2 shows as 2, 2, 2, 5";
    EXPECT_EQ(boardFace(1, 4), 5);
    EXPECT_EQ(s["Kept_Dead"], 0);
    EXPECT_EQ(s["Bank_Button"]["opacity"], 150) << "250 cannot be banked";
    sounds();
    // The dimmed button still takes the touch, but it answers with notice 3 and a sound instead of
    // banking.
    ASSERT_TRUE(tap("Bank_Button"));
    s = state();
    EXPECT_EQ(s["open_panel"], "notice");
    EXPECT_EQ(s["Notice_Mode"], 3);
    EXPECT_EQ(s["Popup_Box"]["image"], "Pop_Box_3.png");
    const auto played = sounds();
    EXPECT_NE(std::find(played.begin(), played.end(), "error_1.mp3"), played.end());
}

TEST_F(Table, PuttingBackTheMiddleDieClosesTheGapAndRescores) {
    launch();
    waitForRound();
    throwWith({5, 1, 5, 2, 3, 4});
    keepAll({1, 2, 3});
    // Slot 2 holds die 1, one of the two fives. Die 3 moves up from slot 3 into the gap, slot 3 is
    // hidden, and 100 + 50 = 150 points remain.
    ASSERT_TRUE(tap("Board_Slot[1][2]"));
    auto s = state();
    EXPECT_EQ(s["Row_Kept"][0], 2);
    EXPECT_EQ(boardFace(1, 1), 1);
    EXPECT_EQ(boardFace(1, 2), 5);
    EXPECT_FALSE(boardShown(1, 3));
    EXPECT_EQ(s["Slot_Die"][1][2], 3);
    EXPECT_EQ(s["Slot_Die"][1][3], 0);
    EXPECT_TRUE(s["Dice"][0]["visible"].get<bool>()) << "the returned die is back on the felt";
    EXPECT_EQ(s["Pick_Points"], 150);
}

// Dimming the bank button stops its pulse where it is: the button keeps the scale it had.
TEST_F(Table, PuttingBackADieBelowThreeHundredDimsTheBankButtonWhereItsPulseStood) {
    launch();
    waitForRound();
    throwWith({1, 1, 1, 2, 3, 4});
    keepAll({1, 2, 3});
    wait(0.1f);
    auto s = state();
    ASSERT_EQ(s["Bank_Button"]["opacity"], 255);
    // The scale is read in the middle of the pulse, so that a button reset to full size on dimming
    // would be told from one that stays where it was.
    const float pulsed = s["Bank_Button"]["scale"][0].get<float>();
    ASSERT_LT(pulsed, 0.99f) << "half-way into the pulse";
    // Three 1s are worth 1000; without one of them the two left are singles for 200, which is
    // below the 300 needed to bank.
    ASSERT_TRUE(tap("Board_Slot[1][3]"));
    s = state();
    EXPECT_EQ(s["Pick_Points"], 200);
    EXPECT_EQ(s["Bank_Button"]["opacity"], 150);
    EXPECT_FLOAT_EQ(s["Bank_Button"]["scale"][0].get<float>(), pulsed);
    wait(0.5f);
    EXPECT_FLOAT_EQ(state()["Bank_Button"]["scale"][0].get<float>(), pulsed) << "the pulse has stopped";
}

TEST_F(Table, TheCupRefusesWhileAKeptDieDoesNotScore) {
    launch();
    waitForRound();
    throwWith({2, 1, 3, 4, 6, 6});
    // Die 1 shows a lone 2. The throw itself scores through die 2, so this is no Farkle, and it is
    // the dead die on the board that makes the cup refuse.
    keep(1);
    ASSERT_EQ(state()["Kept_Dead"], 1);
    ASSERT_TRUE(tap("Cup"));
    auto s = state();
    EXPECT_EQ(s["Notice_Mode"], 1);
    EXPECT_EQ(s["Popup_Box"]["image"], "Pop_Box_1.png");
    wait(1.5f);
    EXPECT_EQ(state()["Board_Rows_Used"], 1) << "no throw";
    EXPECT_EQ(state()["Dice"][1]["visible"], true) << "the thrown dice stay";
}

// Three presses of the back key do three things: the first closes the notice, the second opens the
// pause panel as nothing else is open, and the third closes it again.
TEST_F(Table, TheCupRefusesBeforeAScoringDieIsKeptAndTheBackKeyClosesTheNotice) {
    launch();
    waitForRound();
    throwWith({1, 2, 3, 4, 6, 6});
    ASSERT_TRUE(tap("Cup"));
    auto s = state();
    EXPECT_EQ(s["Notice_Mode"], 2);
    EXPECT_EQ(s["Power_Icon"][1]["opacity"], 150) << "the joker offer ends with the cup";
    back();
    s = state();
    EXPECT_EQ(s["Notice_Mode"], 0);
    EXPECT_EQ(s["open_panel"], "none");
    wait(1.1f);
    back();
    EXPECT_EQ(state()["open_panel"], "pause");
    wait(1.1f);
    back();
    EXPECT_EQ(state()["open_panel"], "none");
}

TEST_F(Table, BankingFoldsTheTurnIntoTheRoundAndStartsTheNext) {
    launch();
    waitForRound();
    throwWith({1, 2, 3, 4, 6, 6});
    keep(1);
    // One die was kept, so five are left to throw, and the second board row accordingly has five
    // slots.
    throwWith({5, 5, 5, 2, 3});
    auto s = state();
    EXPECT_EQ(s["Board_Rows_Used"], 2);
    EXPECT_EQ(s["Row_Slots"][1], 5);
    EXPECT_EQ(s["Round_Score"][1], 100) << "the throw committed the first row";
    // Three fives make 500. With the 100 that the throw committed from the first row, the banked
    // round comes to 600.
    keepAll({1, 2, 3});
    EXPECT_EQ(state()["Bank_Button"]["opacity"], 255);
    bankAndWait();
    s = state();
    EXPECT_EQ(s["Round_No"], 2);
    EXPECT_EQ(s["Round_Score"][1], 600);
    EXPECT_EQ(s["Game_Score"], 600);
    EXPECT_EQ(s["Score_Row_Points_Label"][0]["text"], "600");
    EXPECT_EQ(s["Board_Rows_Used"], 0);
    EXPECT_FALSE(boardShown(1, 1));
    // An entry of Dice is null when no die exists, which differs from a kept die that is merely
    // hidden.
    EXPECT_TRUE(s["Dice"][0].is_null()) << "the dice leave the table";
}

TEST_F(Table, BankingStraightAfterAThrowCountsTheKeptRowsOnce) {
    launch();
    waitForRound();
    throwWith({1, 1, 1, 2, 3, 4});
    keepAll({1, 2, 3});
    throwWith({2, 3, 5});
    // Nothing was kept from the second throw. The 1000 points of the first row were committed by
    // that throw already, so banking must not add them again and give 2000.
    bankAndWait();
    auto s = state();
    EXPECT_EQ(s["Round_Score"][1], 1000);
    EXPECT_EQ(s["Game_Score"], 1000);
}

TEST_F(Table, ADeadDieBankedWithTheTurnDoesNotBlockTheNextRound) {
    launch();
    waitForRound();
    throwWith({1, 1, 1, 2, 3, 4});
    keepAll({1, 2, 3, 4});
    // Banking is allowed with a dead die on the board, though the cup would refuse. The count has
    // to be cleared with the turn, or the first throw of the next round would be refused as well.
    ASSERT_EQ(state()["Kept_Dead"], 1);
    bankAndWait();
    ASSERT_EQ(state()["Round_No"], 2);
    EXPECT_EQ(state()["Kept_Dead"], 0);
    throwWith({5, 2, 3, 4, 6, 6});
    EXPECT_EQ(state()["Board_Rows_Used"], 1);
    EXPECT_EQ(state()["open_panel"], "none");
}

TEST_F(Table, BankingRightAfterASecondChanceStartsTheNextTurnAfresh) {
    Which_Mode = 3;
    launch();
    waitForRound();
    throwWith({1, 1, 1, 2, 3, 4});
    keepAll({1, 2, 3});
    throwWith({2, 3, 4});
    wait(1.2f);
    // Button 1 takes the second chance and leaves Farkle_Saved set. Normally the next throw uses
    // it up, but here the turn is banked first, so banking has to clear it before a new turn
    // starts.
    ASSERT_TRUE(tap("Farkle_Panel_Button[1]"));
    wait(1.1f);
    bankAndWait();
    auto s = state();
    EXPECT_EQ(s["Round_Score"][1], 1000);
    EXPECT_FALSE(s["Farkle_Saved"].get<bool>());
    throwWith({5, 2, 3, 4, 6, 6});
    s = state();
    EXPECT_EQ(s["Board_Rows_Used"], 1) << "a new turn starts in the first row";
    EXPECT_EQ(s["Row_Slots"][0], 6);
}

// Without powers there is no second chance to offer, so no Farkle panel opens. The 100 points
// committed by the throw are gone from both scores at once, before the next round begins.
TEST_F(Table, AFarkleWithoutSecondChanceCostsTheRound) {
    Which_Mode = 2;  // "CLASSIC": no powers
    launch();
    waitForRound();
    EXPECT_EQ(state()["Power_Icon"][1]["opacity"], 150);
    throwWith({1, 2, 3, 4, 6, 6});
    keep(1);
    sounds();
    throwWith({2, 3, 4, 6, 6});
    auto s = state();
    EXPECT_FALSE(s["Has_Score"].get<bool>());
    EXPECT_EQ(s["Round_Score"][1], 0);
    EXPECT_EQ(s["Game_Score"], 0);
    EXPECT_EQ(s["open_panel"], "none");
    wait(2.0f);
    s = state();
    EXPECT_EQ(s["Round_No"], 2);
    // The round's score row shows its Farkle label in place of the points. Index 0 is round 1.
    EXPECT_TRUE(s["Score_Row_Farkle_Label"][0]["visible"].get<bool>());
    EXPECT_FALSE(s["Score_Row_Points_Label"][0]["visible"].get<bool>());
    const auto played = sounds();
    EXPECT_NE(std::find(played.begin(), played.end(), "farkle.mp3"), played.end());
}

TEST_F(Table, AnUnansweredFarklePanelClosesItselfAndTheRoundIsLost) {
    Which_Mode = 3;
    launch();
    waitForRound();
    throwWith({1, 1, 1, 2, 3, 4});
    keepAll({1, 2, 3});
    throwWith({2, 3, 4});
    // The waits trace the panel's life: open after 1.0 second, still open at 1.2, and closed by
    // itself by 6.6. The points are lost when it closes, not when it opens, and the next round
    // follows within a further 1.1 seconds.
    wait(1.0f);
    auto s = state();
    EXPECT_EQ(s["open_panel"], "farkle");
    EXPECT_EQ(s["Power_Icon"][3]["opacity"], 255);
    EXPECT_EQ(s["Game_Score"], 1000) << "still at stake";
    wait(0.2f);
    back();
    EXPECT_EQ(state()["open_panel"], "farkle") << "the back key opens no pause over the Farkle panel";
    wait(5.4f);
    s = state();
    EXPECT_EQ(s["Farkle_Panel_Open"], false);
    EXPECT_EQ(s["Game_Score"], 0);
    EXPECT_EQ(s["Round_Score"][1], 0);
    EXPECT_EQ(s["Power_Icon"][3]["opacity"], 150);
    wait(1.1f);
    EXPECT_EQ(state()["Round_No"], 2);
}

TEST_F(Table, ASecondChanceKeepsThePointsAndReusesTheBoardRow) {
    Which_Mode = 3;
    launch();
    waitForRound();
    throwWith({1, 1, 1, 2, 3, 4});
    keepAll({1, 2, 3});
    throwWith({2, 3, 4});
    wait(1.6f);
    ASSERT_EQ(state()["open_panel"], "farkle");
    ASSERT_TRUE(tap("Farkle_Panel_Button[1]"));
    auto s = state();
    // The power is taken from the stock of 10 and saved at once, so the global and the store have
    // to agree before the panel has closed.
    EXPECT_EQ(Power_Total, 9);
    EXPECT_EQ(store_->getInt("Power_Total"), 9);
    EXPECT_TRUE(s["Farkle_Saved"].get<bool>());
    EXPECT_TRUE(s["Second_Chance_Used"].get<bool>());
    EXPECT_EQ(s["Power_Icon"][3]["opacity"], 150) << "a spent second chance is no longer offered";
    wait(1.1f);
    s = state();
    EXPECT_EQ(s["open_panel"], "none");
    EXPECT_FALSE(s["Throw_Locked"].get<bool>());
    EXPECT_EQ(s["Round_Score"][1], 1000);

    // Three dice are thrown again, as many as in the throw that failed. The replacement takes over
    // row 2, so the count of used rows stays at 2.
    throwWith({5, 2, 3});
    s = state();
    EXPECT_EQ(s["Board_Rows_Used"], 2) << "the same row again";
    EXPECT_TRUE(s["Skip_Commit"].get<bool>());
    keep(1);
    bankAndWait();
    s = state();
    // The first row's 1000 points were committed by the throw that failed, and the replacement
    // throw skips a second commit. The kept five then brings the round to 1050.
    EXPECT_EQ(s["Round_Score"][1], 1050);
    EXPECT_EQ(s["Game_Score"], 1050);
}

TEST_F(Table, AFreeRollKeepsTheRoundAndALaterFarkleLosesTheCarry) {
    launch();
    waitForRound();
    throwWith({6, 5, 4, 3, 2, 1});
    // Keeping all six dice starts the free roll without a touch of the cup or the bank button. The
    // straight's 1500 points move into Round_Carry while the round number stays at 1.
    keepAll({1, 2, 3, 4, 5, 6});
    auto s = state();
    EXPECT_EQ(s["Round_No"], 1);
    EXPECT_EQ(s["Round_Carry"], 1500);
    EXPECT_EQ(s["Round_Score"][1], 1500);
    EXPECT_EQ(s["Game_Score"], 1500);
    EXPECT_TRUE(s["Next_Roll_Sign"]["visible"].get<bool>());
    EXPECT_EQ(s["Help_Throws"], 1);
    wait(2.0f);
    s = state();
    EXPECT_EQ(s["Round_No"], 1);
    EXPECT_EQ(s["Round_Carry"], 1500);
    EXPECT_EQ(s["Dice_To_Throw"], 6);
    // The carried 1500 points are enough to bank, so the button is lit before a die of the new
    // roll is kept.
    EXPECT_EQ(s["Bank_Button"]["opacity"], 255);

    // Two pairs, a 4 and a 6 score nothing. Button 2 declines the second chance, and the carry is
    // lost together with the round.
    throwWith({2, 2, 3, 4, 6, 3});
    wait(1.6f);
    ASSERT_TRUE(tap("Farkle_Panel_Button[2]"));
    wait(0.6f);
    s = state();
    EXPECT_EQ(s["Game_Score"], 0);
    EXPECT_EQ(s["Round_Carry"], 0);
    wait(1.6f);
    EXPECT_EQ(state()["Round_No"], 2);
}

TEST_F(Table, TheDoubleBanksAndDoublesTheRound) {
    Which_Mode = 3;
    launch();
    waitForRound();
    throwWith({1, 1, 1, 2, 3, 4});
    keepAll({1, 2, 3});
    ASSERT_EQ(state()["Power_Icon"][0]["opacity"], 255);
    // One tap does both jobs: it banks the 1000 points of the kept dice and doubles them to 2000.
    // The next round opens within half a second.
    ASSERT_TRUE(tap("Power_Icon[1]"));
    auto s = state();
    EXPECT_EQ(s["Round_Score"][1], 2000);
    EXPECT_EQ(s["Game_Score"], 2000);
    EXPECT_EQ(Power_Total, 9);
    EXPECT_TRUE(s["Score_Row_Power"][0][0]["visible"].get<bool>());
    EXPECT_EQ(s["Score_Row_Power"][0][0]["image"], "Power_1.png");
    wait(0.5f);
    EXPECT_EQ(state()["Round_No"], 2);
}

// Right after a throw nothing new has been kept, so the double works on the 1000 points the throw
// committed. Adding the first row once more before doubling would give 4000.
TEST_F(Table, TheDoubleRightAfterAThrowDoublesTheRoundAsLastCommitted) {
    Which_Mode = 3;
    launch();
    waitForRound();
    throwWith({1, 1, 1, 2, 3, 4});
    keepAll({1, 2, 3});
    throwWith({2, 3, 5});
    ASSERT_TRUE(state()["Fresh_Throw"].get<bool>());
    ASSERT_TRUE(tap("Power_Icon[1]"));
    auto s = state();
    EXPECT_EQ(s["Round_Score"][1], 2000);
    EXPECT_EQ(s["Game_Score"], 2000);
}

TEST_F(Table, TheJokerDieTakesTheFaceChosenOnItsPanel) {
    Which_Mode = 3;
    launch();
    waitForRound();
    ASSERT_TRUE(tap("Power_Icon[2]"));
    EXPECT_TRUE(state()["Power_Used"][1].get<bool>());
    wait(0.6f);
    // The sixth face asked for is a 6, but the joker takes the place of that die: die 6 shows face
    // 7.
    throwWith({1, 2, 3, 4, 6, 6});
    auto s = state();
    EXPECT_TRUE(s["Joker_Dealt"].get<bool>());
    EXPECT_EQ(s["Dice"][5]["tag"], 7);
    EXPECT_EQ(s["Dice"][5]["image"], "Play_Dice_7.png");
    // Keeping the joker opens the face panel and leaves the die on the felt. It takes a second
    // keep, after the choice, to bring it to the board.
    keep(6);
    EXPECT_EQ(state()["open_panel"], "joker");
    wait(0.6f);
    ASSERT_TRUE(tap("Joker_Face_Button[5]"));
    wait(1.4f);
    s = state();
    EXPECT_EQ(s["open_panel"], "none");
    EXPECT_EQ(s["Dice"][5]["tag"], 5);
    // Index 4 counts the fives. The throw had none, so the 1 comes from the joker's new face, and
    // the counts have followed the choice.
    EXPECT_EQ(s["Face_Count"][4], 1);
    keep(6);
    s = state();
    EXPECT_EQ(boardFace(1, 1), 5);
    EXPECT_EQ(s["Pick_Points"], 50);
}

TEST_F(Table, TheFreeRollPowerSpendsTheLastPowerAndMarksTheRound) {
    // The given store replaces the usual start values and leaves a single power. Fist_time_User is
    // set because the scoring board would otherwise open over the table and hold back the first
    // round.
    launch({{"isGameLaunchFirstTime", "true"}, {"Fist_time_User", "true"}, {"Power_Total", "1"}});
    waitForRound();
    throwWith({1, 2, 3, 4, 6, 6});
    keep(1);
    ASSERT_EQ(state()["Power_Icon"][2]["opacity"], 255);
    ASSERT_TRUE(tap("Power_Icon[3]"));
    auto s = state();
    EXPECT_EQ(Power_Total, 0);
    EXPECT_EQ(store_->getString("Power_Total"), "0");
    EXPECT_EQ(s["Power_Count_Label"]["text"], "0");
    EXPECT_EQ(s["Score_Row_Power"][0][0]["image"], "Power_3.png");
    EXPECT_TRUE(s["Score_Row_Power"][0][0]["visible"].get<bool>());
    // Only one die was kept, yet its 100 points are carried and the next roll has all six dice
    // again. The round goes on under the same number.
    EXPECT_EQ(s["Round_Carry"], 100);
    wait(2.0f);
    EXPECT_EQ(state()["Round_No"], 1);
    EXPECT_EQ(state()["Dice_To_Throw"], 6);
}

TEST_F(Table, APowerWithAnEmptyStockSpendsNothingAndOpensThePowerPacks) {
    launch({{"isGameLaunchFirstTime", "true"}, {"Fist_time_User", "true"}, {"Power_Total", "0"}});
    waitForRound();
    throwWith({1, 1, 1, 2, 3, 4});
    keepAll({1, 2, 3});
    ASSERT_TRUE(tap("Power_Icon[1]"));
    wait(0.5f);
    // The shop opens as a scene over the table, so the running scene's first child tells which
    // screen is up. The table is still there once the back key closes the shop.
    EXPECT_EQ(engine_->director().runningScene()->children().front()->typeName(), "Power_Screen");
    EXPECT_FALSE(Power_bool);
    back();
    wait(0.5f);
    auto s = state();
    EXPECT_EQ(Power_Total, 0);
    // The tap must not count as a use: the stock stays at 0, the round is not banked, and the
    // double is not marked as used.
    EXPECT_FALSE(s["Double_Used"].get<bool>());
    EXPECT_EQ(s["Power_Icon"][0]["opacity"], 150);
    EXPECT_EQ(s["Round_No"], 1);
}

TEST_F(Table, TheFirstVisitShowsTheScoringBoardUntilClosed) {
    // With an empty store this is the first visit. The mark is saved as soon as the table opens,
    // not when the board is closed.
    launch({});
    EXPECT_TRUE(store_->getBool("Fist_time_User"));
    // Three seconds are well over the one second a round normally needs to open, so the missing
    // highlight shows that the board holds the round back.
    wait(3.0f);
    auto s = state();
    EXPECT_EQ(s["open_panel"], "score_board");
    EXPECT_FALSE(s["Score_Row_Green"][0]["visible"].get<bool>()) << "no round yet";
    ASSERT_TRUE(tap("Cup"));
    wait(2.5f);
    EXPECT_EQ(state()["Board_Rows_Used"], 0) << "only the board's buttons respond";

    const float page = table()->findByName("Score_Board_Page[1]")->contentSize().width;
    // Pages count from 0, so three steps lead from page 0 to page 3, the last one. The scroll then
    // stands at minus three page widths.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tap("Score_Board_Next"));
        wait(0.8f);
    }
    s = state();
    EXPECT_EQ(s["Page_No"], 3);
    EXPECT_EQ(s["Score_Board_Next"]["opacity"], 150);
    EXPECT_EQ(s["Score_Board_Previous"]["opacity"], 255);
    EXPECT_FLOAT_EQ(s["Score_Board_Scroll"]["offset"]["x"].get<float>(), -3 * page);
    ASSERT_TRUE(tap("Score_Board_Next"));
    wait(0.8f);
    EXPECT_EQ(state()["Page_No"], 3) << "a disabled button does nothing";
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(tap("Score_Board_Previous"));
        wait(0.8f);
    }
    s = state();
    EXPECT_EQ(s["Page_No"], 1);
    // Stepping back stops one unit beyond the page's own offset, unlike stepping forward, which
    // lands exactly on a multiple of the width.
    EXPECT_FLOAT_EQ(s["Score_Board_Scroll"]["offset"]["x"].get<float>(), -page - 1);

    ASSERT_TRUE(tap("Score_Board_Close"));
    wait(3.0f);
    s = state();
    EXPECT_EQ(s["open_panel"], "none");
    EXPECT_TRUE(s["Score_Row_Green"][0]["visible"].get<bool>());
    EXPECT_TRUE(acceptsTouches());
}

TEST_F(Table, ThePausePanelSwitchesMusicAndSoundTogether) {
    launch();
    waitForRound();
    ASSERT_TRUE(tap("Pause_Button"));
    wait(0.6f);
    auto s = state();
    EXPECT_EQ(s["open_panel"], "pause");
    EXPECT_EQ(s["Pause_Panel_Button"][1]["image"], "S_Btn_2.png");
    ASSERT_TRUE(tap("Pause_Panel_Button[2]"));
    EXPECT_FALSE(isMusicOn);
    EXPECT_FALSE(isSoundOn);
    EXPECT_FALSE(store_->getBool("isMusicOn"));
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.0f);
    // Switched off, the effects are turned down to 0.001 while the music goes to exactly 0; both
    // flags change with the one button.
    EXPECT_FLOAT_EQ(audio_->effectVolume(), 0.001f);
    EXPECT_EQ(state()["Pause_Panel_Button"][1]["image"], "S_Btn_2_1.png");
    wait(0.6f);
    ASSERT_TRUE(tap("Pause_Panel_Button[2]"));
    EXPECT_TRUE(isMusicOn);
    EXPECT_TRUE(isSoundOn);
    EXPECT_FLOAT_EQ(audio_->effectVolume(), 0.5f);
    wait(0.6f);
    ASSERT_TRUE(tap("Pause_Panel_Button[1]"));
    EXPECT_EQ(state()["open_panel"], "none");
}

TEST_F(Table, RestartFromThePausePanelOpensANewTable) {
    Which_Mode = 3;
    Bet_Level = 2;
    Goal = 8000;
    launch();
    waitForRound();
    auto* first = table();
    ASSERT_TRUE(tap("Pause_Button"));
    wait(0.6f);
    ASSERT_TRUE(tap("Pause_Panel_Button[4]"));
    wait(1.5f);
    ASSERT_NE(table(), nullptr);
    EXPECT_NE(table(), first);
    EXPECT_EQ(state()["Goal_Label"]["text"], "8000");
    // The flag is global and outlives the old table, so the new one has to begin with it cleared.
    EXPECT_FALSE(isPoppupOpen);
}

TEST_F(Table, ThePauseMenuLeadsToModeSelectionInPractiseAndToLevelSelectionOtherwise) {
    // Each pass launches the game anew with its own mode. Mode 1 is the game without a stake, so
    // its way back skips the choice of a level.
    for (const auto& [mode, screen] : {std::pair{1, "Mode_Selection"}, std::pair{3, "Level_Screen"}}) {
        Which_Mode = mode;
        launch();
        waitForRound();
        ASSERT_TRUE(tap("Pause_Button"));
        wait(0.6f);
        ASSERT_TRUE(tap("Pause_Panel_Button[3]"));
        wait(1.5f);
        EXPECT_EQ(table(), nullptr) << "mode " << mode;
        auto* scene = engine_->director().runningScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->children().front()->typeName(), screen) << "mode " << mode;
    }
}

TEST_F(Table, TheHelpButtonOpensHowToPlayAndTheBackKeyLeavesItAlone) {
    launch();
    waitForRound();
    ASSERT_TRUE(tap("Help_Button"));
    wait(1.1f);
    EXPECT_EQ(state()["open_panel"], "help");
    // The back key closes a notice and the pause panel, but not this one; its own close button has
    // to be used.
    back();
    EXPECT_EQ(state()["open_panel"], "help");
    ASSERT_TRUE(tap("Help_Close_Button"));
    wait(1.6f);
    EXPECT_EQ(state()["open_panel"], "none");
    EXPECT_TRUE(acceptsTouches());
}

TEST_F(Table, LandingSpotsOfAThrowAreDistinct) {
    launch();
    waitForRound();
    // The cup is tapped directly, without faces set by the test, since only the landing spots
    // matter here.
    ASSERT_TRUE(tap("Cup"));
    wait(2.2f);
    auto spots = state()["Dice_Spot"].get<std::vector<int>>();
    std::sort(spots.begin(), spots.end());
    // In a sorted list two equal spots would be neighbours, so finding no equal neighbours proves
    // all of them distinct. Sorting also puts the smallest and largest at the ends for the range
    // check from 1 to 12.
    EXPECT_EQ(std::adjacent_find(spots.begin(), spots.end()), spots.end());
    EXPECT_GE(spots.front(), 1);
    EXPECT_LE(spots.back(), 12);
}

// Plays whole games to reach the result popup. Ten rounds of 1000 points give 10000, and the tests
// choose a goal at or above that sum to win or to lose.
class TableResult : public Table {
  protected:
    // Ten rounds of three 1s banked each: 1000 points a round.
    void playTenBankedRounds() {
        waitForRound();
        for (int round = 1; round <= 10; ++round) {
            throwWith({1, 1, 1, 2, 3, 4});
            keepAll({1, 2, 3});
            bankAndWait();
        }
    }
};

TEST_F(TableResult, AScoreEqualToTheGoalWinsAndPaysTheChips) {
    Which_Mode = 3;
    Bet_Level = 3;
    Goal = 10000;
    Bet_Price = 10;
    Win_Chips = 25;
    launch();
    playTenBankedRounds();
    auto s = state();
    // The round number goes one past the last round, so 11 marks a finished game.
    EXPECT_EQ(s["Round_No"], 11);
    EXPECT_EQ(s["open_panel"], "result");
    EXPECT_EQ(s["Game_Score"], 10000);
    EXPECT_EQ(s["Popup_Box"]["image"], "Pop_Box_5.png");
    // Launching the table directly takes no stake, so the starting 100 chips and the win of 25
    // make 125.
    EXPECT_EQ(store_->getInt("Chips_Total"), 125);
    EXPECT_EQ(Chips_Total, 125) << "the working balance follows the saved one";
    EXPECT_EQ(s["Result_Win_Label"]["text"], "WIN CHIPS: 25");
    EXPECT_FALSE(s["Bank_Button"]["visible"].get<bool>());

    // "PLAY AGAIN" stakes the new table as the level screen's start does: the stake is taken and
    // the goal and win come from the level's tables (level 3: 10000, ten times the stake).
    auto* first = table();
    ASSERT_TRUE(tap("Result_Button[2]"));
    // The stake of 10 leaves the saved balance with the tap itself, before the new table is up.
    EXPECT_EQ(store_->getInt("Chips_Total"), 115);
    wait(1.5f);
    EXPECT_NE(table(), first);
    EXPECT_EQ(state()["Round_No"], 1);
    EXPECT_EQ(Chips_Total, 115);
    // The 25 set by the test is replaced by the level's own win: ten times the stake of 10 is 100.
    EXPECT_EQ(Win_Chips, 100);
    EXPECT_EQ(Goal, 10000);
    EXPECT_EQ(state()["Win_Label"]["text"], "100");
}

// A win on a balance near the int limit is held there instead of wrapping to nothing.
TEST_F(TableResult, AWinOnANearlyFullBalanceIsHeldAtTheIntLimit) {
    Which_Mode = 3;
    Goal = 10000;
    Bet_Price = 10;
    Win_Chips = 100;
    launch({{"isGameLaunchFirstTime", "true"}, {"Fist_time_User", "true"}, {"Chips_Total", "2147483600"}});
    playTenBankedRounds();
    ASSERT_EQ(state()["Popup_Box"]["image"], "Pop_Box_5.png");
    // The true sum of 2147483600 and 100 would pass the largest int by 53, so the balance stops at
    // 2147483647.
    EXPECT_EQ(store_->getInt("Chips_Total"), 2147483647);
    EXPECT_EQ(Chips_Total, 2147483647);
}

TEST_F(TableResult, ALostGamePaysNothing) {
    Which_Mode = 3;
    Bet_Level = 4;
    Goal = 12000;
    Bet_Price = 10;
    Win_Chips = 300;
    launch();
    playTenBankedRounds();
    auto s = state();
    EXPECT_EQ(s["open_panel"], "result");
    EXPECT_EQ(s["Popup_Box"]["image"], "Pop_Box_4.png");
    EXPECT_EQ(s["Result_Win_Label"]["text"], "WIN CHIPS: 0");
    // 10000 points miss the goal of 12000. Nothing is paid, and the starting balance of 100 is
    // untouched.
    EXPECT_EQ(store_->getInt("Chips_Total"), 100);
    EXPECT_EQ(Chips_Total, 100);
    wait(1.1f);
    const auto played = sounds();
    EXPECT_NE(std::find(played.begin(), played.end(), "brimvale_loading.mp3"), played.end());

    // The back key closes the result; the table then stays idle until the pause panel leads away.
    back();
    EXPECT_EQ(state()["open_panel"], "none");
    ASSERT_TRUE(tap("Cup"));
    EXPECT_EQ(state()["Board_Rows_Used"], 0);
    wait(1.1f);
    back();
    EXPECT_EQ(state()["open_panel"], "pause");

    // The pause panel's restart is a new staked table: the stake again, and the level's win back
    // in place of the loss's 0.
    wait(0.6f);
    ASSERT_TRUE(tap("Pause_Panel_Button[4]"));
    wait(1.5f);
    EXPECT_EQ(state()["Round_No"], 1);
    // The restart takes the stake of 10 from the 100 chips. The win has to be set anew for the
    // level, or the new table would offer the 0 left by the loss.
    EXPECT_EQ(store_->getInt("Chips_Total"), 90);
    EXPECT_EQ(Win_Chips, 300);
    EXPECT_EQ(state()["Win_Label"]["text"], "300");
}

// Without the chips for the stake, "PLAY AGAIN" and restart open the chip shop over the table and
// take nothing; the result popup and the pause panel are still up when the shop closes.
TEST_F(TableResult, ANewTableWithoutTheChipsForTheStakeOpensTheChipShop) {
    Which_Mode = 2;
    Bet_Level = 1;
    Goal = 12000;
    Bet_Price = 10;
    Win_Chips = 25;
    // Five chips do not cover the stake of 10. The game can still be played because the launch
    // takes no stake, and losing it against 12000 keeps the balance at 5.
    launch({{"isGameLaunchFirstTime", "true"}, {"Fist_time_User", "true"}, {"Chips_Total", "5"}});
    playTenBankedRounds();
    ASSERT_EQ(state()["open_panel"], "result");
    auto* first = table();
    ASSERT_TRUE(tap("Result_Button[2]"));
    wait(0.2f);
    auto* scene = engine_->director().runningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->children().front()->typeName(), "Shop_Screen");
    EXPECT_EQ(store_->getInt("Chips_Total"), 5);
    EXPECT_EQ(Bet_Price, 10);
    back();
    wait(1.0f);
    // The same table object is back, so the shop lay over it and did not replace it.
    // Next_View_Choice is 0 again, and the refused choice does not linger.
    EXPECT_EQ(table(), first);
    EXPECT_EQ(state()["open_panel"], "result");
    EXPECT_EQ(state()["Next_View_Choice"], 0);

    // The first press closes the result and the second opens the pause panel, which offers the
    // other way to a new table.
    back();
    wait(1.1f);
    back();
    wait(0.6f);
    ASSERT_EQ(state()["open_panel"], "pause");
    ASSERT_TRUE(tap("Pause_Panel_Button[4]"));
    wait(0.2f);
    EXPECT_EQ(engine_->director().runningScene()->children().front()->typeName(), "Shop_Screen");
    back();
    wait(1.5f);
    EXPECT_EQ(table(), first);
    EXPECT_EQ(state()["open_panel"], "pause");
    EXPECT_EQ(store_->getInt("Chips_Total"), 5);
}

TEST_F(TableResult, AFarkleInTheLastRoundStillEndsTheGame) {
    Which_Mode = 2;
    launch();
    waitForRound();
    // Nine banked rounds give 9000 points. The tenth is a Farkle in a mode without powers, so no
    // panel delays the end of the game.
    for (int round = 1; round <= 9; ++round) {
        throwWith({1, 1, 1, 2, 3, 4});
        keepAll({1, 2, 3});
        bankAndWait();
    }
    throwWith({2, 2, 3, 4, 6, 3});
    wait(2.2f);
    auto s = state();
    EXPECT_EQ(s["Round_No"], 11);
    // Index 9 is the tenth round's row.
    EXPECT_TRUE(s["Score_Row_Farkle_Label"][9]["visible"].get<bool>());
    wait(1.0f);
    EXPECT_EQ(state()["open_panel"], "result");
    EXPECT_EQ(state()["Game_Score"], 9000);
}

TEST_F(Table, TheSameSeedAndTouchesReplayTheSameGame) {
    // Plays by rote: the results of the taps are ignored, since a die may be gone or a panel
    // closed at that moment. What matters is that both games receive the same touches at the same
    // times.
    auto play = [this] {
        launch({{"Fist_time_User", "true"}}, {1136, 640}, 77);
        waitForRound();
        for (int i = 0; i < 12; ++i) {
            tap("Cup");
            wait(2.2f);
            for (int d = 1; d <= 6; ++d) tap("Dice[" + std::to_string(d) + "]");
            tap("Bank_Button");
            wait(2.2f);
            tap("Notice_OK_Button");
            tap("Farkle_Panel_Button[2]");
            wait(1.0f);
        }
        return state();
    };
    const auto first = play();
    // The first engine goes before the globals are reset. Without the reset, values left by the
    // first game would enter the second and the two could differ with the same seed.
    engine_.reset();
    resetGlobalsToLoadValues();
    EXPECT_EQ(play(), first);
    // Two games stuck in round 1 would be equal as well, so the first must have moved on for the
    // comparison to mean something.
    EXPECT_GT(first["Round_No"].get<int>(), 1);
}

}  // namespace
