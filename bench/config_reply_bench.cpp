// From the ad mediator's creation to the orders saved from the configuration server's reply: the
// restore, the request over HTTPS (a fresh TLS connection, as at every start) to a server on
// 127.0.0.1, and the reply handled in an engine frame. Frames run back to back here, so the figure
// is the request's own cost; a game at 60 frames a second adds up to one frame's wait.
//
// Then the save alone: the reply handled in one frame on a store file (each flush writes and syncs
// it), for replies whose three lists hold N names each. The store lives under TMPDIR (or /tmp).
// Counter: the store's flushes during the save.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/globals.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "services/ad_network.h"
#include "tools/config_server/certificate_authority.h"
#include "tools/config_server/loopback_https_server.h"

namespace {

constexpr char kReply[] = R"({"status": 1, "message": "ok", "ads": {"adTimer": "25",
    "intertialAdSequence": [{"ad_name": "ADMOB", "ad_id": "i"}, {"ad_name": "UNITY", "ad_id": "j"}],
    "bannerAdSequence": [{"ad_name": "ADMOB", "ad_id": "b"}],
    "rewardedAdSequence": [{"ad_name": "UNITY"}, {"ad_name": "ADMOB"}, {"ad_name": "APPLOVIN"}]}})";

void BM_MediatorCreationToOrdersSaved(benchmark::State& state) {
    const loopback_https::CertificateAuthority authority("Farkle benchmark authority");
    loopback_https::Reply reply;
    reply.body = kReply;
    const loopback_https::Server server(authority.issueServerCredential("IP:127.0.0.1"),
                                        [&reply](const loopback_https::Request&) { return reply; });
    const std::string caFile = "/tmp/farkle-config-reply-bench-ca.pem";
    std::ofstream(caFile) << authority.certificatePem();

    bool handled = false;
    engine::setLogSink([](std::string_view) {});
    engine::setPrintSink([&handled](std::string_view) { handled = true; });
    AdNetwork::setConfigServer(server.url(""));

    for (auto _ : state) {
        resetGlobalsToLoadValues();
        AdNetwork::destroyInstance();
        engine::Services services;
        services.http = engine::makeCurlHttpClient({caFile, 5000, 5000});
        engine::Engine engine(std::move(services));
        engine.director().runWithScene(engine::Scene::create());
        handled = false;

        const auto start = std::chrono::steady_clock::now();
        AdNetwork::getInstance();
        while (!handled) engine.frame(1.0f / 60.0f);
        const auto end = std::chrono::steady_clock::now();

        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (rewardAdSequence.size() != 3 || engine.store().getInt("rewardAdSequence_counter") != 3) {
            state.SkipWithError("the reply was not saved");
            break;
        }
        AdNetwork::destroyInstance();
    }
    engine::setLogSink({});
    engine::setPrintSink({});
    std::remove(caFile.c_str());
}
BENCHMARK(BM_MediatorCreationToOrdersSaved)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A reply whose three lists hold `entries` names each.
std::string replyWithEntries(std::int64_t entries) {
    std::string list;
    for (std::int64_t i = 0; i < entries; ++i) {
        list += std::string(i == 0 ? "" : ", ") + R"({"ad_name": "UNITY", "ad_id": "u"})";
    }
    return R"({"ads": {"adTimer": "25", "intertialAdSequence": [)" + list + R"(], "bannerAdSequence": [)" +
           list + R"(], "rewardedAdSequence": [)" + list + "]}}";
}

// Counts the flushes that reach the file.
class CountingFileStore : public engine::FileStore {
  public:
    using FileStore::FileStore;
    bool flush() override {
        ++flushes;
        return FileStore::flush();
    }
    int flushes = 0;
};

void BM_ReplySavedToTheStoreFile(benchmark::State& state) {
    std::string folder =
        (std::filesystem::temp_directory_path() / "farkle-config-save-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const std::string path = folder + "/store.json";
    const std::string body = replyWithEntries(state.range(0));
    engine::setLogSink([](std::string_view) {});
    engine::setPrintSink([](std::string_view) {});
    AdNetwork::setConfigServer("https://127.0.0.1:1");
    int flushes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetGlobalsToLoadValues();
        AdNetwork::destroyInstance();
        std::filesystem::remove(path);
        engine::Services services;
        auto store = std::make_unique<CountingFileStore>(path);
        CountingFileStore* counted = store.get();
        services.store = std::move(store);
        auto http = std::make_unique<engine::FakeHttpClient>();
        http->responder = [&body](const engine::HttpRequest&) {
            engine::HttpResponse response;
            response.ok = true;
            response.status = 200;
            response.body = body;
            return response;
        };
        services.http = std::move(http);
        engine::Engine engine(std::move(services));
        AdNetwork::getInstance();  // the restore saves the built-in orders; the request waits
        counted->flushes = 0;
        state.ResumeTiming();

        engine.http().pump();  // the reply is handled and saved

        state.PauseTiming();
        flushes = counted->flushes;
        AdNetwork::destroyInstance();
        state.ResumeTiming();
    }
    state.counters["flushes"] = flushes;
    engine::setLogSink({});
    engine::setPrintSink({});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReplySavedToTheStoreFile)->Arg(3)->Arg(32)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
