// The configuration reply handler: any body in a status-200 reply, delivered through the real path
// (AdNetwork's request on a fake HTTP client, answered at the next pump). After each reply the
// saved orders must agree with the lists in memory: "<prefix>_counter" is the list's length, entry
// keys 1..counter hold its names, "AD_SHOW_COUNTER" holds the global; no list is longer than the
// bound; the reply took at most one flush, and a reply refused (a body or a list over its bound, not
// a configuration) changed nothing in memory or in the store. A restart then restores the same
// lists (an empty one falls back to its built-in order) in at most one flush, and a second reply
// keeps all of it.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/globals.h"
#include "engine/engine.h"
#include "fuzz/fuzz_support.h"
#include "services/ad_network.h"

namespace {

using fuzz::require;
using Lists = std::map<std::string, std::vector<std::string>>;

struct SavedList {
    const char* prefix;
    std::vector<std::string>* list;
};

const SavedList kSavedLists[] = {
    {"rewardAdSequence", &rewardAdSequence},
    {"bannerAdSequence", &bannerAdSequence},
    {"intertialAdSequence", &intertialAdSequence},
};

Lists currentLists() {
    Lists lists;
    for (const auto& saved : kSavedLists) lists[saved.prefix] = *saved.list;
    return lists;
}

void checkSavedOrders(const engine::KeyValueStore& store) {
    for (const auto& saved : kSavedLists) {
        const std::string prefix = saved.prefix;
        const std::vector<std::string>& list = *saved.list;
        require(list.size() <= AdNetwork::kLongestOrder, "no order is longer than the bound");
        require(store.contains(prefix + "_counter"), "every order has its counter key");
        require(store.getInt(prefix + "_counter") == static_cast<int>(list.size()),
                "the counter key equals the length of its list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string key = prefix + "_" + std::to_string(i + 1);
            require(store.contains(key) && store.getString(key) == list[i],
                    "every entry key up to the counter holds the list's name");
        }
    }
    require(store.contains("AD_SHOW_COUNTER") && store.getInt("AD_SHOW_COUNTER") == AD_SHOW_COUNTER,
            "AD_SHOW_COUNTER is saved as it is in memory");
}

// The reply handler's verdict, from what it printed.
bool& replySucceeded() {
    static bool succeeded = false;
    return succeeded;
}

// Delivers the pending reply and checks what it may change: at most one flush, and nothing at all
// when it was refused.
void deliverReply(engine::Engine& engine) {
    auto& store = static_cast<engine::MemoryStore&>(engine.store());
    const Lists before = currentLists();
    const auto savedBefore = store.entries();
    const int counterBefore = AD_SHOW_COUNTER;
    const int flushesBefore = store.flushCount();
    replySucceeded() = false;
    engine.http().pump();
    require(store.flushCount() - flushesBefore <= 1, "a reply is saved in one flush");
    if (!replySucceeded()) {
        require(currentLists() == before && AD_SHOW_COUNTER == counterBefore,
                "a refused reply changes no order");
        require(store.entries() == savedBefore, "a refused reply writes nothing");
    }
    checkSavedOrders(store);
}

// An engine whose every HTTP request gets a status-200 reply with `body`.
std::unique_ptr<engine::Engine> engineAnswering(std::string body) {
    engine::Services services;
    auto http = std::make_unique<engine::FakeHttpClient>();
    http->responder = [body = std::move(body)](const engine::HttpRequest&) {
        engine::HttpResponse response;
        response.ok = true;
        response.status = 200;
        response.body = body;
        return response;
    };
    services.http = std::move(http);
    services.store = std::make_unique<engine::MemoryStore>();
    return std::make_unique<engine::Engine>(std::move(services));
}

// The orders a first start saves when there is no reply (the restore of an empty store).
const Lists& builtInLists() {
    static const Lists lists = [] {
        auto engine = engineAnswering("");
        resetGlobalsToLoadValues();
        AdNetwork::getInstance();
        Lists restored = currentLists();
        AdNetwork::destroyInstance();
        return restored;
    }();
    return lists;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceEngineOutput();
    builtInLists();
    // The printed verdict is watched even when the log is kept.
    engine::setPrintSink([](std::string_view line) {
        if (line == "Succeeded") replySucceeded() = true;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto engine = engineAnswering(fuzz::asText(data, size));
    auto& store = engine->store();
    resetGlobalsToLoadValues();

    AdNetwork::getInstance();  // restores the built-in orders, sends the request
    require(engine->http().pendingCount() == 1, "creating the mediator sends one request");
    deliverReply(*engine);

    // A restart restores what the reply saved; an order saved empty comes back as built in.
    Lists expected = currentLists();
    for (auto& [prefix, list] : expected) {
        if (list.empty()) list = builtInLists().at(prefix);
    }
    const int expectedCounter = AD_SHOW_COUNTER < 1 ? 35 : AD_SHOW_COUNTER;
    AdNetwork::destroyInstance();
    resetGlobalsToLoadValues();
    const int flushesBeforeRestart = static_cast<engine::MemoryStore&>(store).flushCount();
    AdNetwork::getInstance();
    require(static_cast<engine::MemoryStore&>(store).flushCount() - flushesBeforeRestart <= 1,
            "a restore saves in at most one flush");
    require(currentLists() == expected, "a restart restores the saved orders");
    require(AD_SHOW_COUNTER == expectedCounter, "a restart restores AD_SHOW_COUNTER (35 when below 1)");
    checkSavedOrders(store);

    // The same reply again, now over restored orders.
    deliverReply(*engine);
    AdNetwork::destroyInstance();
    return 0;
}
