/*
 * Decodes image files on worker threads ahead of use, keyed by name. add() records an entry and a
 * place in the order, workers decode in that order, and take() hands the result over and forgets
 * the key. mutex_ guards the entries, the order and the closing flag, but is released during
 * decoding. A ticket ties each place in the order to one particular entry, so leftovers of a
 * removed key are recognised.
 */
#include "engine/image_decode_queue.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"

namespace engine {

// Zero workers becomes one, since queued entries need at least one thread.
ImageDecodeQueue::ImageDecodeQueue(unsigned workers) : workerCount_(std::max(1u, workers)) {}

ImageDecodeQueue::~ImageDecodeQueue() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        order_.clear();
    }
    // Idle workers wake and return; a busy one finishes its current decode first, so join() can
    // wait that long.
    queued_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void ImageDecodeQueue::startWorkers() {
    workers_.reserve(workerCount_);
    for (unsigned i = 0; i < workerCount_; ++i) workers_.emplace_back([this] { work(); });
}

void ImageDecodeQueue::add(const std::string& key, std::vector<std::uint8_t> bytes) {
    {
        std::lock_guard lock(mutex_);
        if (entries_.contains(key)) return;
        const std::uint64_t ticket = nextTicket_++;
        entries_.emplace(key, Entry{State::Queued, ticket, std::move(bytes), std::nullopt});
        order_.emplace_back(key, ticket);
    }
    // Threads start with the first add(). workers_ is read outside the lock, so add() must not run
    // on two threads at once.
    if (workers_.empty()) startWorkers();
    queued_.notify_one();
}

bool ImageDecodeQueue::holds(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return entries_.contains(key);
}

std::optional<Image> ImageDecodeQueue::take(const std::string& key) {
    std::unique_lock lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    if (it->second.state == State::Decoding) {
        const std::uint64_t ticket = it->second.ticket;
        // Only this thread removes entries, so the one waited for is still there when it is done.
        decoded_.wait(lock, [&] {
            it = entries_.find(key);
            return it == entries_.end() || it->second.ticket != ticket || it->second.state == State::Done;
        });
        if (it == entries_.end()) return std::nullopt;
    }
    // No worker has begun, so decoding here beats waiting behind the rest of the order.
    if (it->second.state == State::Queued) {
        // The worker that reaches its key in order_ finds no entry and passes over it.
        const std::vector<std::uint8_t> bytes = std::move(it->second.bytes);
        entries_.erase(it);
        lock.unlock();
        const LogSilence quiet;
        return decodeImage(bytes, key);
    }
    // Empty when the worker's decode failed, which looks the same as an unknown key.
    std::optional<Image> image = std::move(it->second.image);
    entries_.erase(it);
    return image;
}

void ImageDecodeQueue::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    order_.clear();
}

std::size_t ImageDecodeQueue::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void ImageDecodeQueue::work() {
    const LogSilence quiet;  // the caller decodes a failed file again and logs why
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [&] { return closing_ || !order_.empty(); });
        if (closing_) return;
        auto [key, ticket] = std::move(order_.front());
        order_.pop_front();
        const auto it = entries_.find(key);
        // If a key with ticket 5 is taken and added again as 6, the order still holds 5: it
        // mismatches and is skipped, and 6 is decoded at its own turn.
        if (it == entries_.end() || it->second.ticket != ticket || it->second.state != State::Queued) continue;
        it->second.state = State::Decoding;
        const std::vector<std::uint8_t> bytes = std::move(it->second.bytes);
        lock.unlock();
        std::optional<Image> image = decodeImage(bytes, key);
        lock.lock();
        // Taken off the queue or cleared meanwhile: the pixels are not wanted any more.
        if (const auto done = entries_.find(key); done != entries_.end() && done->second.ticket == ticket) {
            done->second.image = std::move(image);
            done->second.state = State::Done;
        }
        decoded_.notify_all();
    }
}

}  // namespace engine
