// The scenario language of the headless host: what parses, what is refused (with its line), how
// paths walk a dump and how values compare.
#include <gtest/gtest.h>

#include "hosts/headless/scenario.h"

namespace {

using Kind = ScenarioCommand::Kind;

// ADD_FAILURE records a parse error without stopping the test, and the caller then gets an empty
// list. Callers therefore assert the size before they index into the result.
std::vector<ScenarioCommand> parsedOk(std::string_view text) {
    auto result = parseScenario(text);
    if (auto* error = std::get_if<ScenarioError>(&result)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message;
        return {};
    }
    return std::get<std::vector<ScenarioCommand>>(result);
}

TEST(ScenarioLanguage, ParsesEveryCommand) {
    auto commands = parsedOk(
        "# a comment line\n"
        "wait 1.5\n"
        "tap 100 200.5   # trailing comment\n"
        "tap Board_Slot[1][2]\n"
        "tap Tap to bank.png\n"
        "back\n"
        "faces 1 5 7\n"
        "clock +3600\n"
        "\n"
        "dump\n"
        "expect table.Round_Score[1] >= 300\n"
        "expect table.Mode_Label.text == \"PLAY # RISK\"\n");
    ASSERT_EQ(commands.size(), 10u);
    EXPECT_EQ(commands[0].kind, Kind::Wait);
    EXPECT_FLOAT_EQ(commands[0].seconds, 1.5f);
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].kind, Kind::TapPoint);
    EXPECT_EQ(commands[1].point, engine::Vec2(100, 200.5f));
    EXPECT_EQ(commands[2].kind, Kind::TapName);
    EXPECT_EQ(commands[2].text, "Board_Slot[1][2]");
    // Three forms share the word tap: two numbers give a point, a plain name a node, and a name
    // ending in .png an image. The spaces inside the image name are kept.
    EXPECT_EQ(commands[3].kind, Kind::TapImage);
    EXPECT_EQ(commands[3].text, "Tap to bank.png");
    EXPECT_EQ(commands[4].kind, Kind::Back);
    EXPECT_EQ(commands[5].faces, (std::vector<int>{1, 5, 7}));
    EXPECT_EQ(commands[6].kind, Kind::Clock);
    EXPECT_FLOAT_EQ(commands[6].seconds, 3600);
    EXPECT_EQ(commands[7].kind, Kind::Dump);
    EXPECT_EQ(commands[8].op, ">=");
    EXPECT_EQ(commands[8].value, 300);
    EXPECT_EQ(commands[9].value, "PLAY # RISK");
    EXPECT_EQ(commands[9].line, 12);
}

// Both kinds of refusal are covered: too few words and too many, besides values out of range.
// Faces run from 1 to 7 and a list holds at most six, so 8 is refused and so is a seventh face.
TEST(ScenarioLanguage, RefusesMalformedLinesWithTheirNumber) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"wait\n", 1},
        {"wait -1\n", 1},
        {"wait 1\nwait soon\n", 2},
        {"tap\n", 1},
        {"tap 10 20 30\n", 1},
        {"back now\n", 1},
        {"faces\n", 1},
        {"faces 1 2 8\n", 1},
        {"faces 1 2 3 4 5 6 1\n", 1},
        {"clock 60\n", 1},
        {"dump all\n", 1},
        {"expect table.Round_No\n", 1},
        {"expect table.Round_No === 1\n", 1},
        {"expect table.Round_No == one\n", 1},
        {"# ok\n\njump 3\n", 3},
        {"touch\n", 1},
        {"touch sideways 1 2\n", 1},
        {"touch down 1\n", 1},
        {"touch up 1 2 3\n", 1},
        {"background now\n", 1},
        {"foreground 1\n", 1},
        {"restart twice\n", 1},
    };
    for (const auto& c : cases) {
        auto result = parseScenario(c.text);
        // The pointer looks into result, so result has to stay a named variable for as long as the
        // error is read.
        auto* error = std::get_if<ScenarioError>(&result);
        ASSERT_NE(error, nullptr) << c.text;
        EXPECT_EQ(error->line, c.line) << c.text;
        EXPECT_FALSE(error->message.empty());
    }
}

TEST(ScenarioLanguage, PathsWalkMembersAndIndexes) {
    auto dump = *engine::parseJson(R"({"table":{"Round_No":3,"Slot_Die":[[0,0],[0,4,5]],
                                      "Cup":{"visible":true}},"store":{"Chips_Total":"250"}})");
    ASSERT_NE(findPath(dump, "table.Round_No"), nullptr);
    EXPECT_EQ(*findPath(dump, "table.Round_No"), 3);
    // Indexes start at 0: [1] picks the list 0, 4, 5 and [2] its last element, 5.
    EXPECT_EQ(*findPath(dump, "table.Slot_Die[1][2]"), 5);
    EXPECT_EQ(*findPath(dump, "table.Cup.visible"), true);
    // A path that leads nowhere gives a null pointer and no exception, whether the index is too
    // large or negative, the name is unknown, or the step goes into a plain number.
    EXPECT_EQ(findPath(dump, "table.Slot_Die[2][0]"), nullptr);
    EXPECT_EQ(findPath(dump, "table.Slot_Die[-1]"), nullptr);
    EXPECT_EQ(findPath(dump, "table.Nope"), nullptr);
    EXPECT_EQ(findPath(dump, "table.Round_No.x"), nullptr);
}

TEST(ScenarioLanguage, ComparesNumbersTextsAndLists) {
    using engine::Json;
    struct Case {
        Json actual;
        const char* op;
        Json expected;
        bool holds;
    };
    // Text that reads as a number or a truth value equals that value, and 1.0000001 equals 1
    // within a tolerance. The operator contains looks for a part of a text but for a whole element
    // of a list.
    const Case cases[] = {
        {250, "==", 250, true},
        {250, "!=", 250, false},
        {250, "<", 300, true},
        {300, "<=", 300, true},
        {301, ">", 300, true},
        {299, ">=", 300, false},
        {"250", "==", 250, true},  // the store keeps numbers as text
        {"true", "==", true, true},
        {true, "==", true, true},
        {false, "==", true, false},
        {1.0000001, "==", 1, true},
        {"PRACTISE", "==", "PRACTISE", true},
        {"PRACTISE", "!=", "CLASSIC", true},
        {"Three Pair", "contains", "Pair", true},
        {Json::array({"power.mp3", "farkle.mp3"}), "contains", "farkle.mp3", true},
        {Json::array({"power.mp3"}), "contains", "farkle.mp3", false},
        {Json(nullptr), "==", nullptr, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareValues(c.actual, c.op, c.expected), c.holds)
            << c.actual.dump() << " " << c.op << " " << c.expected.dump();
    }
}

}  // namespace

// This test stands outside the anonymous namespace and can still use parsedOk and Kind, since
// those names stay visible to the end of the file.
TEST(ScenarioLanguage, ParsesDragsAndNumberedImages) {
    auto commands = parsedOk(
        "drag 370 120 730 120\n"
        "drag 10 20 30.5 40 1.5\n"
        "tap Level_pop.png[3]\n"
        "tap Tap to bank.png[12]\n");
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].kind, Kind::Drag);
    EXPECT_EQ(commands[0].point, engine::Vec2(370, 120));
    EXPECT_EQ(commands[0].dragTo, engine::Vec2(730, 120));
    // Without a fifth number a drag takes 0.3 seconds.
    EXPECT_FLOAT_EQ(commands[0].seconds, 0.3f);
    EXPECT_EQ(commands[1].dragTo, engine::Vec2(30.5f, 40));
    EXPECT_FLOAT_EQ(commands[1].seconds, 1.5f);
    EXPECT_EQ(commands[2].kind, Kind::TapImage);
    EXPECT_EQ(commands[2].text, "Level_pop.png");
    // The bracketed number is split off an image name and kept apart, whereas Board_Slot[1][2]
    // above keeps its brackets as part of the name.
    EXPECT_EQ(commands[2].imageIndex, 3);
    EXPECT_EQ(commands[3].text, "Tap to bank.png");
    EXPECT_EQ(commands[3].imageIndex, 12);

    // Image numbers start at 1, so [0] is refused like a text that is no number. A drag takes four
    // or five numbers, and its duration may not be negative.
    for (const char* bad : {"drag 1 2 3", "drag 1 2 3 4 -1", "drag 1 2 3 4 5 6", "tap Level_pop.png[0]",
                            "tap Level_pop.png[x]"}) {
        EXPECT_TRUE(std::holds_alternative<ScenarioError>(parseScenario(bad))) << bad;
    }
}
