// The configuration reply handler: any body in a status-200 reply, delivered through the real path
// (AdNetwork's request on a fake HTTP client, answered at the next pump). After each reply the
// saved orders must agree with the lists in memory: "<prefix>_counter" is the list's length, entry
// keys 1..counter hold its names, "AD_SHOW_COUNTER" holds the global. A restart then restores the
// same lists (an empty one falls back to its built-in order) and a second reply keeps all of it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto engine = engineAnswering(fuzz::asText(data, size));
    auto& store = engine->store();
    resetGlobalsToLoadValues();

    AdNetwork::getInstance();  // restores the built-in orders, sends the request
    require(engine->http().pendingCount() == 1, "creating the mediator sends one request");
    engine->http().pump();
    checkSavedOrders(store);

    // A restart restores what the reply saved; an order saved empty comes back as built in.
    Lists expected = currentLists();
    for (auto& [prefix, list] : expected) {
        if (list.empty()) list = builtInLists().at(prefix);
    }
    const int expectedCounter = AD_SHOW_COUNTER < 1 ? 35 : AD_SHOW_COUNTER;
    AdNetwork::destroyInstance();
    resetGlobalsToLoadValues();
    AdNetwork::getInstance();
    require(currentLists() == expected, "a restart restores the saved orders");
    require(AD_SHOW_COUNTER == expectedCounter, "a restart restores AD_SHOW_COUNTER (35 when below 1)");
    checkSavedOrders(store);

    // The same reply again, now over restored orders.
    engine->http().pump();
    checkSavedOrders(store);
    AdNetwork::destroyInstance();
    return 0;
}
