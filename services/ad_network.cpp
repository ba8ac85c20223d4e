#include "services/ad_network.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "common/globals.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "services/build_settings.h"
#include "services/comman_bridge.h"
#include "services/host_bridge.h"

// Index:
//   - the saved orders: restore at creation, save after a reply
//   - the configuration request and its reply
//   - the walk through the reward order, one try per network
//   - the plug-in set-up and callbacks

namespace {

constexpr char kAdMobPlacement[] = "rewarded";
constexpr char kUnityPlacement[] = "rewardedVideo";
constexpr char kRequestPath[] = "/advertisement/ads/list";
constexpr int kDefaultAdShowCounter = 35;

// One ad order as it is saved: "<prefix>_counter" holds its length, "<prefix>_%d" entry %d from 1.
struct SavedOrder {
    const char* prefix;
    std::vector<std::string>* list;
    std::vector<std::string> builtIn;
};

std::vector<SavedOrder>& savedOrders() {
    // Restored and saved in this order: banner, full-screen, reward.
    static std::vector<SavedOrder> orders = {
        {"bannerAdSequence", &bannerAdSequence, {"ADMOB", "APPLOVIN"}},
        {"intertialAdSequence", &intertialAdSequence, {"ADMOB", "UNITY", "APPLOVIN"}},
        {"rewardAdSequence", &rewardAdSequence, {"ADMOB", "UNITY", "APPLOVIN"}},
    };
    return orders;
}

std::string counterKey(const SavedOrder& order) { return std::string(order.prefix) + "_counter"; }

std::string entryKey(const SavedOrder& order, std::size_t number) {
    return std::string(order.prefix) + "_" + std::to_string(number);
}

// Writes the order's entries and its counter; the caller flushes once for everything that belongs
// together, so a kill never leaves a counter without its entries.
void writeOrder(const SavedOrder& order) {
    for (std::size_t i = 0; i < order.list->size(); ++i) {
        engine::store().setString(entryKey(order, i + 1), (*order.list)[i]);
    }
    engine::store().setInt(counterKey(order), static_cast<int>(order.list->size()));
}

// The saved entries from 1 up, as many as the counter says, but no more than are actually saved and
// no more than an order may hold (a kill or a hand edit can leave a counter that lies).
std::vector<std::string> readSavedEntries(const SavedOrder& order, int counter) {
    std::vector<std::string> entries;
    const std::size_t wanted = std::min(static_cast<std::size_t>(counter), AdNetwork::kLongestOrder);
    for (std::size_t i = 1; i <= wanted; ++i) {
        const std::string key = entryKey(order, i);
        if (!engine::store().contains(key)) break;
        entries.push_back(engine::store().getString(key));
    }
    return entries;
}

bool isHttpsAddress(const std::string& address) {
    constexpr std::string_view kScheme = "https://";
    if (address.size() < kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i]) return false;
    }
    return true;
}

void logOrder(const char* label, const std::vector<std::string>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) engine::log("%s %zu : %s", label, i, list[i].c_str());
}

// An integer read as the C library reads one: leading digits, anything else 0 ("abc" is 0).
int leadingInteger(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

std::string& configServerAddress() {
    static std::string address = build_settings::configServerUrl;
    return address;
}

std::unique_ptr<AdNetwork>& instanceOwner() {
    static std::unique_ptr<AdNetwork> owner;
    return owner;
}

}  // namespace

// ---- creation and the saved orders ---------------------------------------------------------------------

AdNetwork* AdNetwork::getInstance() {
    auto& owner = instanceOwner();
    if (!owner) {
        owner.reset(new AdNetwork());
        owner->restoreOrders();
        engine::log("Get Ad Values Call");
        owner->getAdValues();
    }
    return owner.get();
}

AdNetwork* AdNetwork::existing() { return instanceOwner().get(); }

void AdNetwork::destroyInstance() { instanceOwner().reset(); }

void AdNetwork::setConfigServer(std::string address) { configServerAddress() = std::move(address); }

const std::string& AdNetwork::configServer() { return configServerAddress(); }

AdNetwork::AdNetwork() = default;

void AdNetwork::restoreOrders() {
    auto& store = engine::store();
    bool changed = false;
    int savedCounter = store.getInt("AD_SHOW_COUNTER");
    if (savedCounter < 1) {
        AD_SHOW_COUNTER = kDefaultAdShowCounter;
        store.setInt("AD_SHOW_COUNTER", AD_SHOW_COUNTER);
        changed = true;
    } else {
        AD_SHOW_COUNTER = savedCounter;
    }

    for (auto& order : savedOrders()) {
        const int counter = store.getInt(counterKey(order));
        *order.list = counter < 1 ? std::vector<std::string>{} : readSavedEntries(order, counter);
        if (order.list->empty()) {
            // Never saved, saved empty, or a counter with no entry behind it.
            *order.list = order.builtIn;
            writeOrder(order);
            changed = true;
        } else if (order.list->size() != static_cast<std::size_t>(counter)) {
            engine::log("ad configuration: %s holds %d, but %zu entries are kept; saved again",
                        counterKey(order).c_str(), counter, order.list->size());
            writeOrder(order);
            changed = true;
        }
    }
    if (changed) store.flush();
}

// ---- the configuration request -------------------------------------------------------------------------

void AdNetwork::getAdValues() {
    // The reply decides which networks are asked for videos, so it is never taken over plain HTTP.
    if (!isHttpsAddress(configServer())) {
        engine::log("ad configuration: the server address \"%s\" is not https; no request is sent",
                    configServer().c_str());
        return;
    }
    engine::HttpRequest request;
    request.url = configServer() + kRequestPath;
    request.body = std::string("platform=") + "android" + "&package_name=" + build_settings::packageId;
    request.largestReplyBytes = kLargestReplyBytes;
    // The mediator lives for the whole process; a reply after destroyInstance finds nobody.
    engine::http().post(std::move(request), [](const engine::HttpResponse& response) {
        if (auto* network = AdNetwork::existing()) network->onHttpRequestCompleted(response);
    });
}

void AdNetwork::onHttpRequestCompleted(const engine::HttpResponse& response) {
    const std::string body = response.body;  // a text of its own, whatever the reply holds
    std::optional<engine::Json> reply;
    const engine::Json* ads = nullptr;
    bool failed = !response.ok || response.status != 200;
    if (!failed && !body.empty()) {
        reply = engine::parseJson(body);
        if (reply) ads = engine::findMember(*reply, "ads");
        // A reply without the "ads" object cannot be taken for a configuration: keep what we have.
        if (!ads || !ads->is_object()) {
            engine::log("ad configuration: the reply is not a configuration object; keeping the saved orders");
            failed = true;
        } else {
            for (const char* name : {"intertialAdSequence", "bannerAdSequence", "rewardedAdSequence"}) {
                const engine::Json* entries = engine::findMember(*ads, name);
                if (entries && entries->is_array() && entries->size() > kLongestOrder) {
                    engine::log("ad configuration: the reply's %s has %zu entries, more than %zu; keeping "
                                "the saved orders",
                                name, entries->size(), kLongestOrder);
                    failed = true;
                    break;
                }
            }
        }
    } else if (!response.ok) {
        engine::log("ad configuration: no reply (%s)", response.error.c_str());
    }

    if (failed) {
        engine::printLine("Failed");
        logOrder("Banner Ad Sequence", bannerAdSequence);
        logOrder("Intertial Ad Sequence", intertialAdSequence);
        engine::log("AdCounter : %d", AD_SHOW_COUNTER);
        return;
    }

    if (ads) {
        AD_SHOW_COUNTER = leadingInteger(engine::memberText(*ads, "adTimer", "-1"));
        engine::store().setInt("AD_SHOW_COUNTER", AD_SHOW_COUNTER);

        struct Member {
            const char* name;
            SavedOrder& order;
            bool logEntries;
        };
        auto& orders = savedOrders();  // banner, full-screen, reward
        const Member members[] = {{"intertialAdSequence", orders[1], true},
                                  {"bannerAdSequence", orders[0], true},
                                  {"rewardedAdSequence", orders[2], false}};
        for (const auto& member : members) {
            const engine::Json* entries = engine::findMember(*ads, member.name);
            if (entries && entries->is_array()) {
                member.order.list->clear();
                for (const auto& entry : *entries) {
                    auto name = engine::memberText(entry, "ad_name", "ad_name Not Set");
                    member.order.list->push_back(name);
                    if (member.logEntries) {
                        engine::log("ad_name : %s", name.c_str());
                        engine::log("ad_id : %s", engine::memberText(entry, "ad_id", "ad_id Not Set").c_str());
                    }
                }
            }
        }
        // The whole reply in one flush: durable and atomic, and its cost does not grow with the
        // square of the lists (each flush rewrites and syncs the whole store).
        for (const auto& order : orders) writeOrder(order);
        engine::store().flush();
    }

    engine::printLine("Succeeded");
    logOrder("Banner Ad Sequence", bannerAdSequence);
    logOrder("Intertial Ad Sequence", intertialAdSequence);
    logOrder("Reward Ad Sequence", rewardAdSequence);
    engine::log("AdCounter : %d", AD_SHOW_COUNTER);
}

// ---- rewarded videos -------------------------------------------------------------------------------------

void AdNetwork::showRewardAd() {
    rewardAdStatus = 0;
    rewardAdIndex = 0;
    showRewardAdWithSequence();
}

// The order is read afresh at each step: a reply that lands during a request is used from the next
// step on. A loop, not a call per entry: however long the order, the stack stays flat.
void AdNetwork::showRewardAdWithSequence() {
    while (rewardAdIndex < rewardAdSequence.size()) {
        ++rewardAdIndex;
        const std::string entry = rewardAdSequence[rewardAdIndex - 1];
        if (tryRewardEntry(entry)) return;
    }
    rewardAdFailed();
}

bool AdNetwork::tryRewardEntry(const std::string& entry) {
    if (entry == "ADMOB") return showAdMobRewardAd();
    if (entry == "APPLOVIN") return showAppLovinRewardAd();
    if (entry == "STARTAPP") return showStartAppRewardAd();
    if (entry == "UNITY") return showUnityRewardAd();
    // A name no network answers to fails like any other try; waiting on it would leave the player on
    // the loading overlay for ever.
    engine::log("reward order entry %u \"%s\" names no network; trying the next", rewardAdIndex,
                entry.c_str());
    return false;
}

bool AdNetwork::showAdMobRewardAd() {
    if (adPlugin().isAdMobAvailable(kAdMobPlacement)) {
        CommanBridge::getInstance()->volumeOff();
        adPlugin().showAdMob(kAdMobPlacement);
        return true;
    }
    adPlugin().preloadAdMob(kAdMobPlacement);
    return false;
}

bool AdNetwork::showUnityRewardAd() {
    if (!adPlugin().isUnityReady(kUnityPlacement)) return false;
    CommanBridge::getInstance()->volumeOff();
    adPlugin().showUnity(kUnityPlacement);
    return true;
}

bool AdNetwork::showAppLovinRewardAd() { return callHost(HostMethod::showApplovinRewardAd); }

bool AdNetwork::showStartAppRewardAd() { return callHost(HostMethod::showStartAppRewardAd); }

void AdNetwork::rewardAdSuccess() {
    CommanBridge::getInstance()->volumeOn();
    rewardAdStatus = 1;
}

void AdNetwork::rewardAdFailed() {
    CommanBridge::getInstance()->volumeOn();
    engine::platform().showAlert("No Ads To Display", "Please Try After Sometime");
    rewardAdStatus = 2;
}

// ---- plug-in set-up and callbacks ------------------------------------------------------------------------

void AdNetwork::initialisePlugins() {
    adPlugin().initialiseAdMob();
    adPlugin().initialiseUnity();
}

void AdNetwork::registerListeners() {
    adPlugin().setAdMobListener(this);
    adPlugin().setUnityListener(this);
    adPlugin().preloadAdMob(kAdMobPlacement);
}

void AdNetwork::onAdMobReward(const std::string&) {
    rewardAdStatus = 1;
    rewardAdSuccess();
    adPlugin().preloadAdMob(kAdMobPlacement);
}

void AdNetwork::onAdMobWillDismiss(const std::string& placement) { adMobClosed(placement); }

void AdNetwork::onAdMobDidDismiss(const std::string& placement) { adMobClosed(placement); }

// Closed before the reward: the request fails quietly (no alert, no next network). The video is
// gone, so the sound it turned down comes back; nothing else would bring it back.
void AdNetwork::adMobClosed(const std::string& placement) {
    if (placement != kAdMobPlacement || rewardAdStatus == 1) return;
    CommanBridge::getInstance()->volumeOn();
    rewardAdStatus = 2;
    adPlugin().preloadAdMob(kAdMobPlacement);
}

void AdNetwork::onUnityFinish(const std::string& placement, UnityFinishState) {
    // Completed, skipped or failed: the reward is granted whatever the finish state.
    if (placement == kUnityPlacement) rewardAdSuccess();
}

void AdNetwork::dumpState(engine::Json& out) const {
    out["rewardAdStatus"] = rewardAdStatus;
    out["rewardAdIndex"] = rewardAdIndex;
    out["rewardAdSequence"] = rewardAdSequence;
    out["intertialAdSequence"] = intertialAdSequence;
    out["bannerAdSequence"] = bannerAdSequence;
    out["AD_SHOW_COUNTER"] = AD_SHOW_COUNTER;
}
