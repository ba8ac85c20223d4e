/*
 * Checks the JSON helpers from text to value. parseJson must turn bad or too deeply nested text
 * into an empty result instead of an exception, findMember gives a pointer into the object or
 * null, and memberText gives printable text or the caller's fallback.
 */
#include "engine/json.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(JsonTest, ParseAcceptsJsonAndRejectsEverythingElseWithoutThrowing) {
    const char* valid[] = {"{}", "[]", "0", "\"text\"", "null", " {\"a\": [1, 2.5, true]} \n"};
    for (const char* text : valid) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(parseJson(text).has_value());
    }
    // Covers blank text, unclosed or surplus brackets, single quotes, a trailing comma, a cut
    // literal, a comment and the byte 0xFF, which never occurs in UTF-8.
    const char* invalid[] = {"",        " ",    "{",   "{\"a\":1", "{\"a\":1}}",
                             "{'a':1}", "[1,]", "nul", "\"\xff\"", "// comment\n{}"};
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseJson(text).has_value());
    }
}

TEST(JsonTest, ParseRefusesNestingDeeperThanTheLimit) {
    // Repeats the brackets around the inner text: depth 2 with "[", "1" and "]" gives "[[1]]".
    auto nested = [](int depth, const std::string& open, const std::string& inner, const std::string& close) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        text += inner;
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    // The limit itself is still accepted and one level more is refused, for arrays and objects
    // alike.
    EXPECT_TRUE(parseJson(nested(kMaxJsonDepth, "[", "1", "]")).has_value());
    EXPECT_TRUE(parseJson(nested(kMaxJsonDepth, "{\"a\":", "1", "}")).has_value());
    EXPECT_FALSE(parseJson(nested(kMaxJsonDepth + 1, "[", "1", "]")).has_value());
    EXPECT_FALSE(parseJson(nested(kMaxJsonDepth + 1, "{\"a\":", "1", "}")).has_value());
    // Deep enough to overflow the stack when printed, as a hostile reply or a damaged file could be.
    EXPECT_FALSE(parseJson("{\"adTimer\":" + nested(200000, "[", "", "]") + "}").has_value());
}

TEST(JsonTest, FindMemberIgnoresAsciiCaseOnly) {
    const Json object = *parseJson(R"({"rewardedAdSequence": [1], "adTimer": "25", "Ümlaut": 1})");
    ASSERT_NE(findMember(object, "REWARDEDADSEQUENCE"), nullptr);
    EXPECT_EQ(*findMember(object, "rewardedadsequence"), Json::array({1}));
    EXPECT_EQ(*findMember(object, "ADTIMER"), "25");
    // The whole name has to match: neither an extra space nor a missing last letter is forgiven.
    EXPECT_EQ(findMember(object, "adTimer "), nullptr);
    EXPECT_EQ(findMember(object, "adTime"), nullptr);
    EXPECT_EQ(findMember(object, "ümlaut"), nullptr);  // non-ASCII letters must match exactly
    EXPECT_NE(findMember(object, "Ümlaut"), nullptr);

    for (const char* notAnObject : {"[{\"adTimer\": 1}]", "\"adTimer\"", "null"}) {
        SCOPED_TRACE(notAnObject);
        EXPECT_EQ(findMember(*parseJson(notAnObject), "adTimer"), nullptr);
    }
}

TEST(JsonTest, MemberTextPrintsScalarsAndFallsBackWhenAbsentOrNull) {
    const Json object = *parseJson(
        R"({"text": "ADMOB", "empty": "", "int": -1, "float": 2.5, "bool": true, "nothing": null, "list": [1]})");
    struct Case {
        const char* name;
        std::string expected;
    };
    // A string prints without quotes and an empty one stays empty, since it is present; null
    // counts as absent. "TEXT" shows that case is ignored here too.
    const Case cases[] = {
        {"TEXT", "ADMOB"}, {"empty", ""},     {"int", "-1"},     {"float", "2.5"},
        {"bool", "true"},  {"nothing", "fb"}, {"missing", "fb"}, {"list", "[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(memberText(object, c.name, "fb"), c.expected);
    }
    // An array is no object, so even one containing the word "text" yields the fallback.
    EXPECT_EQ(memberText(Json::array({"text"}), "text", "fb"), "fb");
}

}  // namespace
}  // namespace engine
