// From the ad mediator's creation to the orders saved from the configuration server's reply: the
// restore, the request over HTTPS (a fresh TLS connection, as at every start) to a server on
// 127.0.0.1, and the reply handled in an engine frame. Frames run back to back here, so the figure
// is the request's own cost; a game at 60 frames a second adds up to one frame's wait.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/globals.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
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

}  // namespace

BENCHMARK_MAIN();
