// The remote ad configuration: the restore of the three saved orders and AD_SHOW_COUNTER when the
// mediator is created, the request it sends, and what each kind of reply leaves in the globals, the
// store, the log and the printed lines.
#include <string>
#include <vector>

#include "services_fixture.h"

namespace services_test {
namespace {

using Order = std::vector<std::string>;
using Saved = std::map<std::string, std::string>;

// Orders saved by an earlier run: every name differs from the good reply below, so each entry the
// reply writes shows up as a change.
const Saved kSavedOrders = {
    {"AD_SHOW_COUNTER", "20"},
    {"bannerAdSequence_counter", "2"},    {"bannerAdSequence_1", "APPLOVIN"}, {"bannerAdSequence_2", "UNITY"},
    {"intertialAdSequence_counter", "1"}, {"intertialAdSequence_1", "APPLOVIN"},
    {"rewardAdSequence_counter", "2"},    {"rewardAdSequence_1", "UNITY"},    {"rewardAdSequence_2", "ADMOB"},
};
// This and the two orders below repeat the entries of kSavedOrders and have to change together
// with them.
const Order kSavedBanner = {"APPLOVIN", "UNITY"};
const Order kSavedIntertial = {"APPLOVIN"};
const Order kSavedReward = {"UNITY", "ADMOB"};

// Compared with the saved orders, the banner list shrinks from 2 to 1, the intertial list grows
// from 1 to 2 and the reward list from 2 to 3, so one reply covers both directions. The timer
// comes as a string, and the reward entries carry no ad_id.
const char kGoodReply[] = R"({"status": 1, "message": "ok", "ads": {
    "id": "7", "game_name": "Farkle", "package_name": "com.vorlaxi.game", "adTimer": "25",
    "intertialAdSequence": [{"ad_name": "UNITY", "ad_id": "u-1"}, {"ad_name": "ADMOB", "ad_id": "a-1"}],
    "bannerAdSequence": [{"ad_name": "ADMOB", "ad_id": "a-2"}],
    "rewardedAdSequence": [{"ad_name": "APPLOVIN"}, {"ad_name": "STARTAPP"}, {"ad_name": "ADMOB"}]}})";

// Adds a restartable game to the shared fixture. Tests call startGame() with a saved state, then
// compare the globals, the store and the recorded lines; savedOrder() and sequenceLines() build
// the store and log side of those comparisons.
class AdConfiguration : public ServicesFixture {
  protected:
    // A fresh start of the game on `saved`: the mediator is created (restore, request) and, when
    // `reply` is given, the reply arrives in the next frame.
    void startGame(const Saved& saved, std::optional<engine::HttpResponse> reply = std::nullopt) {
        // Everything an earlier start left is removed first, so one test can start the game
        // several times. The mediator goes before the engine, and the globals return to their load
        // values so that what is seen later comes from this start.
        AdNetwork::destroyInstance();
        engine_.reset();
        resetGlobalsToLoadValues();
        logLines.clear();
        printedLines.clear();
        startEngine(saved);
        // Set before the mediator makes its request, and answered with a copy of the reply held by
        // the lambda.
        if (reply) http_->responder = [reply](const engine::HttpRequest&) { return *reply; };
        mediator();
        // Without a reply no frame runs: the request stays pending, and the flushes of the restore
        // remain for the test to look at.
        if (reply) {
            // Drops what the restore wrote, so that afterwards flushes holds only the writes
            // caused by the reply.
            store_->clearFlushes();
            frame();
        }
    }

    // What the store holds for one saved order, read the way the restore reads it.
    Order savedOrder(const std::string& prefix) const {
        Order order;
        // Entries are numbered from 1 up to the counter: a counter of 2 reads "_1" and "_2" and
        // ignores a "_3" left in the store. A counter of 0 or less gives an empty order.
        for (int i = 1; i <= store_->getInt(prefix + "_counter"); ++i) {
            order.push_back(store_->getString(prefix + "_" + std::to_string(i)));
        }
        return order;
    }

    // Builds the log lines expected for an order. The index counts from 0, unlike the keys in the
    // store: {"ADMOB", "UNITY"} gives "... 0 : ADMOB" and "... 1 : UNITY". An empty order expects
    // no lines.
    static std::vector<std::string> sequenceLines(const char* label, const Order& order) {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < order.size(); ++i) {
            lines.push_back(std::string(label) + " " + std::to_string(i) + " : " + order[i]);
        }
        return lines;
    }
};

TEST_F(AdConfiguration, AFirstStartWithoutNetworkSavesAndUsesTheBuiltInOrders) {
    // An empty store stands for the first start, so the values below are the built-in ones.
    startGame({});
    EXPECT_EQ(AD_SHOW_COUNTER, 35);
    EXPECT_EQ(bannerAdSequence, (Order{"ADMOB", "APPLOVIN"}));
    EXPECT_EQ(intertialAdSequence, (Order{"ADMOB", "UNITY", "APPLOVIN"}));
    EXPECT_EQ(rewardAdSequence, (Order{"ADMOB", "UNITY", "APPLOVIN"}));
    // All of it in one flush: a kill can never leave a counter without its entries.
    EXPECT_EQ(store_->flushes, (std::vector<std::string>{
                                   "AD_SHOW_COUNTER=35 + bannerAdSequence_1=ADMOB + "
                                   "bannerAdSequence_2=APPLOVIN + bannerAdSequence_counter=2 + "
                                   "intertialAdSequence_1=ADMOB + "
                                   "intertialAdSequence_2=UNITY + intertialAdSequence_3=APPLOVIN + "
                                   "intertialAdSequence_counter=3 + rewardAdSequence_1=ADMOB + "
                                   "rewardAdSequence_2=UNITY + rewardAdSequence_3=APPLOVIN + "
                                   "rewardAdSequence_counter=3",
                               }));
    // Compared as a whole, so falling back to the built-in orders must not log anything of its
    // own.
    EXPECT_EQ(logLines, std::vector<std::string>{"Get Ad Values Call"});

    // The one request: a form POST to the configuration path, no extra headers.
    ASSERT_EQ(http_->pendingCount(), 1u);
    // The flush checked above belongs to the restore. Clearing it lets the later check prove that
    // the failed request wrote nothing.
    store_->clearFlushes();
    // The pending request is carried out here and its result is delivered within the same frame.
    frame();
    ASSERT_EQ(http_->sent.size(), 1u);
    EXPECT_EQ(http_->sent[0].url, std::string(build_settings::configServerUrl) + "/advertisement/ads/list");
    EXPECT_EQ(http_->sent[0].body, "platform=android&package_name=com.vorlaxi.game");
    EXPECT_TRUE(http_->sent[0].headers.empty());

    // No network: "Failed", the orders stay, nothing is written.
    EXPECT_EQ(printedLines, std::vector<std::string>{"Failed"});
    EXPECT_EQ(rewardAdSequence, (Order{"ADMOB", "UNITY", "APPLOVIN"}));
    EXPECT_TRUE(store_->flushes.empty());
    // After a failure the banner and intertial orders are logged but the reward order is not; its
    // lines come only with a successful reply. The counter closes the list.
    EXPECT_EQ(logLines, (std::vector<std::string>{
                            "Get Ad Values Call",
                            "ad configuration: no reply (offline)",
                            "Banner Ad Sequence 0 : ADMOB",
                            "Banner Ad Sequence 1 : APPLOVIN",
                            "Intertial Ad Sequence 0 : ADMOB",
                            "Intertial Ad Sequence 1 : UNITY",
                            "Intertial Ad Sequence 2 : APPLOVIN",
                            "AdCounter : 35",
                        }));

    // Later frames send nothing more: one attempt, no retry.
    frame();
    EXPECT_EQ(http_->sent.size(), 1u);
    // Asking for the instance while one exists returns that same one instead of creating a second.
    EXPECT_EQ(AdNetwork::getInstance(), AdNetwork::existing());
    EXPECT_EQ(http_->sent.size(), 1u);
}

TEST_F(AdConfiguration, SavedOrdersAreRestoredWithoutWritingAnything) {
    startGame(kSavedOrders);
    EXPECT_EQ(AD_SHOW_COUNTER, 20);
    EXPECT_EQ(bannerAdSequence, kSavedBanner);
    EXPECT_EQ(intertialAdSequence, kSavedIntertial);
    EXPECT_EQ(rewardAdSequence, kSavedReward);
    // Saved data that is consistent needs no repair, so a normal start must not touch the store.
    EXPECT_TRUE(store_->flushes.empty());
}

TEST_F(AdConfiguration, ACounterBelowOneBringsBackTheBuiltInOrder) {
    // An empty value is treated like a counter below one, the same as "0" and "-3".
    for (const char* counter : {"0", "-3", ""}) {
        SCOPED_TRACE(std::string("counter \"") + counter + "\"");
        Saved saved = kSavedOrders;
        // The counter for showing ads and the counter of an order follow the same rule, so both
        // are broken at once and both must fall back.
        saved["AD_SHOW_COUNTER"] = counter;
        saved["rewardAdSequence_counter"] = counter;
        startGame(saved);
        EXPECT_EQ(AD_SHOW_COUNTER, 35);
        // The built-in value is written back as well, so the bad counter does not survive in the
        // store.
        EXPECT_EQ(store_->getInt("AD_SHOW_COUNTER"), 35);
        EXPECT_EQ(rewardAdSequence, (Order{"ADMOB", "UNITY", "APPLOVIN"}));
        EXPECT_EQ(savedOrder("rewardAdSequence"), rewardAdSequence);
        EXPECT_EQ(bannerAdSequence, kSavedBanner) << "the other orders keep what was saved";
    }
}

TEST_F(AdConfiguration, ACounterBeyondTheSavedEntriesOrTheBoundIsBroughtDownAndSavedAgain) {
    // Forty entries, "UNITY" at odd and "ADMOB" at even positions, with a counter far beyond them.
    // The restore must stop after 32, so the expected order is collected from the first 32 names
    // only.
    Saved fortyEntries = kSavedOrders;
    Order firstThirtyTwo;
    for (int i = 1; i <= 40; ++i) {
        const std::string name = i % 2 == 0 ? "ADMOB" : "UNITY";
        fortyEntries["rewardAdSequence_" + std::to_string(i)] = name;
        if (i <= 32) firstThirtyTwo.push_back(name);
    }
    fortyEntries["rewardAdSequence_counter"] = "200000";  // a kill during a long save left this
    // Entry 2 is missing while entry 3 exists. Reading ends at the gap, so the order is just
    // "UNITY" and "STARTAPP" must not move up into second place.
    Saved withGap = kSavedOrders;
    withGap["rewardAdSequence_counter"] = "3";
    withGap.erase("rewardAdSequence_2");
    withGap["rewardAdSequence_3"] = "STARTAPP";
    // The counter says 3 but only two entries exist, so both are kept and the counter comes down
    // to 2.
    Saved oneMore = kSavedOrders;
    oneMore["rewardAdSequence_counter"] = "3";
    // A positive counter with nothing behind it. No name can be read, which leaves an empty order
    // and brings in the built-in one.
    Saved noEntries = kSavedOrders;
    noEntries["rewardAdSequence_counter"] = "5";
    noEntries.erase("rewardAdSequence_1");
    noEntries.erase("rewardAdSequence_2");

    struct Case {
        const char* name;
        Saved saved;
        Order restored;
    };
    const Case cases[] = {
        {"one more than there are entries", oneMore, kSavedReward},
        {"far above the bound and the entries", fortyEntries, firstThirtyTwo},
        {"a missing entry ends the order", withGap, Order{"UNITY"}},
        {"no entry at all: the built-in order", noEntries, Order{"ADMOB", "UNITY", "APPLOVIN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startGame(c.saved);
        EXPECT_EQ(rewardAdSequence, c.restored);
        // The counter is corrected to the length really restored: 2, 32, 1 and 3 for the four
        // cases.
        EXPECT_EQ(store_->getInt("rewardAdSequence_counter"), static_cast<int>(c.restored.size()));
        EXPECT_EQ(savedOrder("rewardAdSequence"), c.restored);
        EXPECT_EQ(store_->flushes.size(), 1u) << "saved again, in one flush";
        EXPECT_FALSE(store_->hasUnflushedWrites());
        EXPECT_EQ(bannerAdSequence, kSavedBanner) << "the other orders keep what was saved";

        // The next start finds a counter that tells the truth and writes nothing.
        const Saved repaired = store_->entries();
        startGame(repaired);
        EXPECT_EQ(rewardAdSequence, c.restored);
        EXPECT_TRUE(store_->flushes.empty());
    }
}

TEST_F(AdConfiguration, EntriesPastTheCounterAreNeverRead) {
    Saved saved = kSavedOrders;
    saved["rewardAdSequence_3"] = "STARTAPP";  // left by a longer order saved earlier
    startGame(saved);
    EXPECT_EQ(rewardAdSequence, kSavedReward);
    EXPECT_TRUE(store_->flushes.empty());
}

TEST_F(AdConfiguration, AReplyThatShortensAListLeavesTheOldEntryKeysWhichAreNeverReadBack) {
    // Two saved entries become one: the reply writes entry 1 and the counter, and does not erase
    // entry 2.
    startGame(kSavedOrders, httpReply(200, R"({"ads": {"rewardedAdSequence": [{"ad_name": "STARTAPP"}]}})"));
    EXPECT_EQ(rewardAdSequence, Order{"STARTAPP"});
    EXPECT_EQ(store_->getInt("rewardAdSequence_counter"), 1);
    EXPECT_EQ(store_->getString("rewardAdSequence_2"), "ADMOB") << "the old entry stays in the store";

    // Carries the leftover entry into the next start, where only the counter of 1 keeps it out of
    // the order.
    const Saved saved = store_->entries();
    startGame(saved);  // the next start, on what this run saved
    EXPECT_EQ(rewardAdSequence, Order{"STARTAPP"});
}

TEST_F(AdConfiguration, AnEmptyRewardListLastsOneRunAndTheNextStartBringsBackTheBuiltIn) {
    // An empty list is a valid answer and replaces the saved order, unlike a reply without that
    // member.
    startGame(kSavedOrders, httpReply(200, R"({"ads": {"adTimer": "25", "rewardedAdSequence": []}})"));
    EXPECT_TRUE(rewardAdSequence.empty());
    // The 0 links the two halves of this test: the next start treats it as a counter below one and
    // restores the built-in order.
    EXPECT_EQ(store_->getInt("rewardAdSequence_counter"), 0);

    const Saved saved = store_->entries();
    startGame(saved);
    EXPECT_EQ(rewardAdSequence, (Order{"ADMOB", "UNITY", "APPLOVIN"}));
    EXPECT_EQ(savedOrder("rewardAdSequence"), rewardAdSequence);
    // Only the emptied order falls back. The saved 25 is a usable counter of its own and stays.
    EXPECT_EQ(AD_SHOW_COUNTER, 25);
}

TEST_F(AdConfiguration, AGoodReplyIsSavedInOneFlush) {
    startGame(kSavedOrders, httpReply(200, kGoodReply));
    // Counter, lists and entries together: a kill leaves either the old orders or the new ones.
    EXPECT_EQ(store_->flushes, (std::vector<std::string>{
                                   "AD_SHOW_COUNTER=25 + bannerAdSequence_1=ADMOB + "
                                   "bannerAdSequence_counter=1 + intertialAdSequence_1=UNITY + "
                                   "intertialAdSequence_2=ADMOB + "
                                   "intertialAdSequence_counter=2 + rewardAdSequence_1=APPLOVIN + "
                                   "rewardAdSequence_2=STARTAPP + rewardAdSequence_3=ADMOB + "
                                   "rewardAdSequence_counter=3",
                               }));
    EXPECT_EQ(printedLines, std::vector<std::string>{"Succeeded"});
    // The entries are logged while the lists are read, intertial first and then banner. The reward
    // entries add no "ad_name" lines, and the finished orders follow in the sequence banner,
    // intertial, reward.
    EXPECT_EQ(logLines, (std::vector<std::string>{
                            "Get Ad Values Call",
                            "ad_name : UNITY",
                            "ad_id : u-1",
                            "ad_name : ADMOB",
                            "ad_id : a-1",
                            "ad_name : ADMOB",
                            "ad_id : a-2",
                            "Banner Ad Sequence 0 : ADMOB",
                            "Intertial Ad Sequence 0 : UNITY",
                            "Intertial Ad Sequence 1 : ADMOB",
                            "Reward Ad Sequence 0 : APPLOVIN",
                            "Reward Ad Sequence 1 : STARTAPP",
                            "Reward Ad Sequence 2 : ADMOB",
                            "AdCounter : 25",
                        }));
    EXPECT_FALSE(store_->hasUnflushedWrites());
}

// `reply` with spaces after it, to `size` bytes (still the same JSON).
std::string padded(std::string reply, std::size_t size) {
    // JSON allows white space after the value, so only the size changes. `size` must not be below
    // the length of the reply, because resize() would then cut it off.
    reply.resize(size, ' ');
    return reply;
}

// A reply whose reward list holds `count` entries.
std::string withRewardEntries(std::size_t count) {
    // The entries are joined with commas, none before the first: a count of 2 gives two "UNITY"
    // objects with one comma between them, and 0 gives an empty list.
    std::string entries;
    for (std::size_t i = 0; i < count; ++i) {
        entries += std::string(i == 0 ? "" : ", ") + R"({"ad_name": "UNITY"})";
    }
    return R"({"ads": {"adTimer": "25", "rewardedAdSequence": [)" + entries + "]}}";
}

// One reply with the full state expected after it. The response is stored ready-made, so a case
// can also describe a request that got no reply at all.
struct ReplyCase {
    const char* name;
    engine::HttpResponse response;
    bool succeeded;
    // Compared with the globals and with the store. For a list the reply does not replace, a case
    // names the saved order.
    Order banner, intertial, reward;
    int adShowCounter;
    // False by default, so only the cases that must explain themselves in the log set it. A
    // failure by HTTP status alone leaves it false.
    bool diagnostic = false;  // one explanatory log line besides the usual ones
};

// Test names carry the case; the printed parameter only needs its name.
inline void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

class AdConfigurationReplies : public AdConfiguration, public ::testing::WithParamInterface<ReplyCase> {};

// startGame() also runs the frame that delivers the reply, so every check here looks at the
// finished state.
TEST_P(AdConfigurationReplies, LeaveTheseOrdersAndCounter) {
    const ReplyCase& c = GetParam();
    startGame(kSavedOrders, c.response);

    EXPECT_EQ(printedLines, std::vector<std::string>{c.succeeded ? "Succeeded" : "Failed"});
    EXPECT_EQ(bannerAdSequence, c.banner);
    EXPECT_EQ(intertialAdSequence, c.intertial);
    EXPECT_EQ(rewardAdSequence, c.reward);
    EXPECT_EQ(AD_SHOW_COUNTER, c.adShowCounter);
    // What was saved is what the next start restores.
    EXPECT_EQ(savedOrder("bannerAdSequence"), c.banner);
    EXPECT_EQ(savedOrder("intertialAdSequence"), c.intertial);
    EXPECT_EQ(savedOrder("rewardAdSequence"), c.reward);
    EXPECT_EQ(store_->getInt("AD_SHOW_COUNTER"), c.adShowCounter);
    // Checked through the flushes and not only the values: writing the same orders again would
    // leave equal values but still show up here.
    if (!c.succeeded) {
        EXPECT_TRUE(store_->flushes.empty()) << "a failed reply writes nothing";
    }
    EXPECT_FALSE(store_->hasUnflushedWrites());

    // The banner and intertial orders are logged after success and failure alike, so these two
    // lines need no condition.
    EXPECT_EQ(logged("Banner Ad Sequence"), sequenceLines("Banner Ad Sequence", c.banner));
    EXPECT_EQ(logged("Intertial Ad Sequence"), sequenceLines("Intertial Ad Sequence", c.intertial));
    EXPECT_EQ(logged("Reward Ad Sequence"), c.succeeded ? sequenceLines("Reward Ad Sequence", c.reward)
                                                        : std::vector<std::string>{});
    ASSERT_FALSE(logLines.empty());
    EXPECT_EQ(logLines.back(), "AdCounter : " + std::to_string(c.adShowCounter));
    // Counts the lines with this prefix, so a case without a diagnostic also proves that the log
    // stays quiet.
    EXPECT_EQ(logged("ad configuration:").size(), c.diagnostic ? 1u : 0u);
}

// An empty "ads" object succeeds and turns the counter from 20 into -1, while an empty body with
// 200 succeeds and changes nothing. The status decides before the body: 500 with the good reply
// fails. An entry without a name is stored as "ad_name Not Set". Both bounds are tested in pairs,
// exactly at the bound and one above: the larger body or list is refused as a whole, not
// shortened.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdConfigurationReplies,
    ::testing::Values(
        ReplyCase{"good", httpReply(200, kGoodReply), true, {"ADMOB"}, {"UNITY", "ADMOB"},
                  {"APPLOVIN", "STARTAPP", "ADMOB"}, 25},
        ReplyCase{"empty_reward_list", httpReply(200, R"({"ads": {"adTimer": "25", "rewardedAdSequence": []}})"),
                  true, kSavedBanner, kSavedIntertial, {}, 25},
        ReplyCase{"missing_members_keep_their_lists",
                  httpReply(200, R"({"ads": {"adTimer": "30", "bannerAdSequence": [{"ad_name": "STARTAPP"}]}})"),
                  true, {"STARTAPP"}, kSavedIntertial, kSavedReward, 30},
        ReplyCase{"ad_timer_abc_is_0", httpReply(200, R"({"ads": {"adTimer": "abc"}})"), true, kSavedBanner,
                  kSavedIntertial, kSavedReward, 0},
        ReplyCase{"ad_timer_missing_is_minus_1", httpReply(200, R"({"ads": {}})"), true, kSavedBanner,
                  kSavedIntertial, kSavedReward, -1},
        ReplyCase{"member_names_in_other_letter_case",
                  httpReply(200, R"({"ADS": {"ADTIMER": "15", "RewardedADSequence": [{"AD_NAME": "UNITY"}]}})"),
                  true, kSavedBanner, kSavedIntertial, {"UNITY"}, 15},
        ReplyCase{"names_are_stored_as_they_come",
                  httpReply(200, R"({"ads": {"adTimer": "5", "rewardedAdSequence": [{"ad_name": "admob"}, {}]}})"),
                  true, kSavedBanner, kSavedIntertial, {"admob", "ad_name Not Set"}, 5},
        ReplyCase{"empty_body_with_200", httpReply(200, ""), true, kSavedBanner, kSavedIntertial, kSavedReward, 20},
        ReplyCase{"status_500", httpReply(500, kGoodReply), false, kSavedBanner, kSavedIntertial, kSavedReward,
                  20},
        ReplyCase{"status_204", httpReply(204, ""), false, kSavedBanner, kSavedIntertial, kSavedReward, 20},
        ReplyCase{"no_reply", noReply("Could not resolve host"), false, kSavedBanner, kSavedIntertial,
                  kSavedReward, 20, true},
        ReplyCase{"not_json", httpReply(200, "<html>Service Unavailable</html>"), false, kSavedBanner,
                  kSavedIntertial, kSavedReward, 20, true},
        ReplyCase{"json_without_ads", httpReply(200, R"({"status": 0, "message": "no ads"})"), false,
                  kSavedBanner, kSavedIntertial, kSavedReward, 20, true},
        ReplyCase{"ads_is_not_an_object", httpReply(200, R"({"ads": ["ADMOB"]})"), false, kSavedBanner,
                  kSavedIntertial, kSavedReward, 20, true},
        ReplyCase{"json_that_is_not_an_object", httpReply(200, R"([{"ads": {"adTimer": "9"}}])"), false,
                  kSavedBanner, kSavedIntertial, kSavedReward, 20, true},
        ReplyCase{"body_at_the_bound", httpReply(200, padded(kGoodReply, AdNetwork::kLargestReplyBytes)),
                  true, {"ADMOB"}, {"UNITY", "ADMOB"}, {"APPLOVIN", "STARTAPP", "ADMOB"}, 25},
        ReplyCase{"body_over_the_bound",
                  httpReply(200, padded(kGoodReply, AdNetwork::kLargestReplyBytes + 1)), false, kSavedBanner,
                  kSavedIntertial, kSavedReward, 20, true},
        ReplyCase{"list_at_the_bound", httpReply(200, withRewardEntries(AdNetwork::kLongestOrder)), true,
                  kSavedBanner, kSavedIntertial, Order(AdNetwork::kLongestOrder, "UNITY"), 25},
        ReplyCase{"list_over_the_bound", httpReply(200, withRewardEntries(AdNetwork::kLongestOrder + 1)),
                  false, kSavedBanner, kSavedIntertial, kSavedReward, 20, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdConfiguration, AReplyAfterTheMediatorIsGoneFindsNobody) {
    // No reply is passed, so no frame has run and the request is still waiting.
    startGame(kSavedOrders);
    // The responder is looked up when the frame carries out the request, so it can still be set
    // here. The reply is a good one that would change the orders if anybody handled it.
    http_->responder = [](const engine::HttpRequest&) { return httpReply(200, kGoodReply); };
    // Destroyed between the request and its reply. The frame below must then neither reach the old
    // mediator nor create a new one.
    AdNetwork::destroyInstance();
    frame();
    EXPECT_TRUE(printedLines.empty());
    EXPECT_EQ(rewardAdSequence, kSavedReward);
    EXPECT_EQ(AdNetwork::existing(), nullptr);
}

TEST_F(AdConfiguration, TheServerAddressCanBeChangedBeforeTheMediatorIsCreatedButOnlyToHttps) {
    struct Case {
        const char* address;
        bool sent;
    };
    const Case cases[] = {{"https://127.0.0.1:8443", true},  {"HTTPS://127.0.0.1:8443", true},
                          {"http://127.0.0.1:8443", false},  {"HTTP://127.0.0.1:8443", false},
                          {"127.0.0.1:8443", false},         {"ftp://127.0.0.1", false},
                          {"https:/127.0.0.1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        AdNetwork::destroyInstance();
        engine_.reset();
        // Each pass expects an exact number of log lines, so those of the previous address have to
        // go.
        logLines.clear();
        // Set before mediator(), because the address is judged and used when the mediator is
        // created.
        AdNetwork::setConfigServer(c.address);
        startEngine(kSavedOrders);
        mediator();
        frame();
        // The frame has already run, so a count of 0 means that no request was made, not that one
        // is still waiting.
        ASSERT_EQ(http_->sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            // The address is used as it was given: the capital "HTTPS" is accepted and not
            // rewritten.
            EXPECT_EQ(http_->sent[0].url, std::string(c.address) + "/advertisement/ads/list");
            // The request carries the mediator's size bound along to the HTTP client.
            EXPECT_EQ(http_->sent[0].largestReplyBytes, AdNetwork::kLargestReplyBytes);
            EXPECT_TRUE(logged("ad configuration: the server address").empty());
        } else {
            EXPECT_EQ(logged("ad configuration: the server address").size(), 1u);
            // The wider prefix also covers "no reply" lines, so a refused address is explained
            // once and not reported a second time as a failed request.
            EXPECT_EQ(logged("ad configuration:").size(), 1u);
            EXPECT_EQ(rewardAdSequence, kSavedReward) << "the saved orders stay in force";
        }
    }
}

}  // namespace
}  // namespace services_test
