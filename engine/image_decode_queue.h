// Decodes image files on worker threads ahead of their first use. The texture cache hands over the
// files of a screen that is about to be drawn and takes each one's pixels when it draws it: a fade's
// first half hides the decoding, and a screen drawn at once has its images decoded on several cores
// while the drawing thread decodes too. What take() gives is exactly what decodeImage() gives for
// the same bytes.
//
// The queue never logs: a file that fails to decode comes back empty and the caller decodes it
// itself, where the failure is logged as it always is. Workers start with the first file handed
// over (a program that never hands one over has none) and are stopped and joined when the queue goes.
// Every call comes from one thread, the one that owns the queue.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/image.h"

namespace engine {

class ImageDecodeQueue {
  public:
    // At most `workers` threads (at least one).
    explicit ImageDecodeQueue(unsigned workers);
    ~ImageDecodeQueue();
    ImageDecodeQueue(const ImageDecodeQueue&) = delete;
    ImageDecodeQueue& operator=(const ImageDecodeQueue&) = delete;

    // Queues a file's bytes under `key` (its asset name); nothing when the key is already held.
    void add(const std::string& key, std::vector<std::uint8_t> bytes);
    // True while `key` is queued, being decoded or decoded and not yet taken.
    bool holds(const std::string& key) const;
    // The pixels of `key`, waiting while a worker decodes them; a file no worker has begun yet is
    // decoded at once on this thread rather than wait behind others. Nullopt when the key was never
    // handed over or its file does not decode (unlogged: the caller decodes it again to say why).
    std::optional<Image> take(const std::string& key);
    // Forgets every file held; a decode under way is thrown away when it ends.
    void clear();
    // Files held (queued, being decoded or decoded, not yet taken).
    std::size_t size() const;

  private:
    enum class State { Queued, Decoding, Done };
    struct Entry {
        State state = State::Queued;
        std::uint64_t ticket = 0;  // tells a decode's entry from a later one of the same key
        std::vector<std::uint8_t> bytes;
        std::optional<Image> image;
    };
    void startWorkers();
    void work();

    const unsigned workerCount_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;   // a file was queued, or the queue is closing
    std::condition_variable decoded_;  // a decode ended
    std::unordered_map<std::string, Entry> entries_;
    std::deque<std::pair<std::string, std::uint64_t>> order_;  // keys to decode, with their tickets
    std::uint64_t nextTicket_ = 1;
    bool closing_ = false;
    std::vector<std::thread> workers_;  // empty until the first file comes
};

}  // namespace engine
