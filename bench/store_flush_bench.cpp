// What one store write costs the game: a flush of a FileStore holding a used install's keys (the
// saved balances, switches and timers, and three ad orders with entries up to 7 each: 38 keys),
// after changing one of them, as every write in the game does. The time includes syncing the file
// and its folder to the disk; the store lives under TMPDIR (or /tmp), so TMPDIR=/dev/shm shows the
// cost without the disk. Counter: the file's size in bytes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store.h"

namespace {

void fillLikeAUsedInstall(engine::KeyValueStore& store) {
    store.setBool("isGameLaunchFirstTime", true);
    store.setBool("isMusicOn", true);
    store.setBool("isSoundOn", false);
    store.setInt("Chips_Total", 12650);
    store.setInt("Power_Total", 14);
    store.setInt("avalableNoOfChanceToViewVideo", 3);
    store.setInt("avalableNoOfChanceToViewVideoForSpin", 7);
    store.setBool("isSpinEnable", false);
    store.setString("nextRewardAdSeconds", "10800000");
    store.setString("nextRewardAdTime", "1718000000000");
    store.setString("nextSpinSeconds", "3600000");
    store.setString("nextSpinTime", "1718003600000");
    store.setBool("Fist_time_User", true);
    store.setInt("AD_SHOW_COUNTER", 35);
    const char* networks[] = {"ADMOB", "UNITY", "APPLOVIN", "STARTAPP"};
    for (const char* list : {"rewardAdSequence", "intertialAdSequence", "bannerAdSequence"}) {
        store.setInt(std::string(list) + "_counter", 7);
        for (int entry = 1; entry <= 7; ++entry) {
            store.setString(std::string(list) + "_" + std::to_string(entry), networks[entry % 4]);
        }
    }
}

void storeFlush(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "farkle-store-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const std::string path = folder + "/store.json";
    {
        engine::FileStore store(path);
        fillLikeAUsedInstall(store);
        int chips = 0;
        for (auto _ : state) {
            store.setInt("Chips_Total", ++chips);
            if (!store.flush()) {
                state.SkipWithError("flush failed");
                break;
            }
        }
        std::error_code missing;  // a failed first flush leaves no file
        state.counters["keys"] = static_cast<double>(store.entries().size());
        state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path, missing));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(storeFlush)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
