// Kills a process that flushes a FileStore over and over, at random moments, and checks that the
// file it leaves is always one whole flush: the last one the process saw complete, or the next one
// when the kill fell between the rename and the process hearing of it.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <new>
#include <random>

#include "engine/store.h"
#include "tests/support/temp_directory.h"

namespace engine {
namespace {

// Every value derives from the counter, so a file mixing two flushes cannot pass for one.
void writeGeneration(KeyValueStore& store, int counter) {
    store.setInt("counter", counter);
    for (int key = 1; key <= 6; ++key)
        store.setString("key" + std::to_string(key), std::to_string(counter * key));
    store.setBool("odd", counter % 2 == 1);
    // Large enough that a flush takes a while, so kills land inside writes.
    store.setString("large",
                    std::to_string(counter) + std::string(16 * 1024, static_cast<char>('a' + counter % 26)));
}

std::map<std::string, std::string> generation(int counter) {
    MemoryStore expected;
    writeGeneration(expected, counter);
    return expected.entries();
}

// Shared between the test and its child through an anonymous shared mapping.
struct Progress {
    std::atomic<bool> loaded{false};  // the child has read the store and starts flushing
    std::atomic<int> lastFlushed{0};  // the counter of the last flush() that returned
};

// The child: flushes generation after generation and reports each one only once flush() returned.
[[noreturn]] void flushForever(const std::string& path, Progress* progress) {
    FileStore store(path);
    progress->loaded.store(true);
    for (int counter = store.getInt("counter") + 1;; ++counter) {
        writeGeneration(store, counter);
        if (!store.flush()) _exit(2);
        progress->lastFlushed.store(counter);
    }
}

bool waitUntilLoaded(const Progress& progress) {
    for (int wait = 0; wait < 50000 && !progress.loaded.load(); ++wait) usleep(100);
    return progress.loaded.load();
}

TEST(FileStoreKillTest, AKillAtAnyMomentLeavesOneWholeFlush) {
    test_support::TempDirectory folder;
    const std::string path = folder.file("store.json");
    {
        FileStore first(path);
        writeGeneration(first, 0);
        ASSERT_TRUE(first.flush());
    }
    void* sharedPage =
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(sharedPage, MAP_FAILED);
    auto* progress = new (sharedPage) Progress;

    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delayUs(0, 8000);
    int saved = 0;
    int killsDuringAFlush = 0;
    for (int round = 0; round < 300; ++round) {
        progress->loaded.store(false);
        progress->lastFlushed.store(saved);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) flushForever(path, progress);
        // The delay counts from the first flush, so that loading does not eat the kill window.
        EXPECT_TRUE(waitUntilLoaded(*progress));
        usleep(static_cast<useconds_t>(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself: " << status;
        if (std::filesystem::exists(path + ".tmp")) ++killsDuringAFlush;

        const int reported = progress->lastFlushed.load();
        FileStore loaded(path);
        ASSERT_FALSE(loaded.recoveredFromCorruptFile()) << "round " << round;
        const int counter = loaded.getInt("counter");
        ASSERT_TRUE(counter == reported || counter == reported + 1)
            << "round " << round << ": file holds " << counter << ", last completed flush " << reported;
        ASSERT_EQ(loaded.entries(), generation(counter)) << "round " << round << ": not one whole flush";
        saved = counter;
    }
    munmap(sharedPage, sizeof(Progress));
    // Guards the test itself: the kills must have hit flushes in progress, and flushes must have
    // completed in between, or the checks above prove nothing.
    EXPECT_GT(killsDuringAFlush, 0);
    EXPECT_GT(saved, 0);
}

}  // namespace
}  // namespace engine
