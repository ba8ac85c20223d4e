// The key-value store: text conversions of the typed getters and setters, then FileStore's load
// (with the recovery of an unreadable file) and its kill-safe flush.
#include "engine/store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/decimal_text.h"
#include "engine/json.h"
#include "engine/log.h"

namespace engine {

namespace {

// The whole text as a number, so "12abc", " 12" and out-of-range values are not numbers at all
// (the getters then read 0) instead of half-parsed ones.
template <typename Number>
std::optional<Number> parseWhole(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::string describe(int error) {
    return std::generic_category().message(error);
}

enum class ReadOutcome { missing, read, failed };

ReadOutcome readWholeFile(const std::string& path, std::string& bytes, std::string& failure) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: a folder on the way is a file, so there is no store there either.
        if (errno == ENOENT || errno == ENOTDIR) return ReadOutcome::missing;
        failure = describe(errno);
        return ReadOutcome::failed;
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            bytes.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            failure = describe(errno);
            ::close(fd);
            return ReadOutcome::failed;
        }
    }
    ::close(fd);
    return ReadOutcome::read;
}

// Fills `values` from the file's bytes; returns why they are not a store, or "" when they are.
// Members that are not text (a hand-edited file) keep their JSON text, so nothing is lost.
std::string takeValues(const std::string& path, const std::string& bytes,
                       std::map<std::string, std::string>& values) {
    if (bytes.empty()) return "the file is empty";
    const std::optional<Json> parsed = parseJson(bytes);
    if (!parsed) return "not valid JSON: truncated or corrupt";
    if (!parsed->is_object()) return "not a JSON object";
    int converted = 0;
    for (const auto& [key, value] : parsed->items()) {
        if (value.is_string()) {
            values[key] = value.get_ref<const std::string&>();
        } else {
            values[key] = value.dump();
            ++converted;
        }
    }
    if (converted > 0)
        log("store '%s': %d values were not text; kept as their JSON text", path.c_str(), converted);
    return {};
}

// Writes `bytes` to a new `path` and syncs it to the disk; returns why it failed, or "".
std::string writeAndSync(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create '" + path + "': " + describe(errno);
    std::string failure;
    std::size_t written = 0;
    while (failure.empty() && written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count >= 0) {
            written += static_cast<std::size_t>(count);
        } else if (errno != EINTR) {
            failure = "cannot write '" + path + "': " + describe(errno);
        }
    }
    if (failure.empty() && ::fsync(fd) != 0) failure = "cannot sync '" + path + "': " + describe(errno);
    if (::close(fd) != 0 && failure.empty()) failure = "cannot close '" + path + "': " + describe(errno);
    return failure;
}

// A rename is only durable once the directory that holds the name is synced.
std::string syncDirectoryOf(const std::string& path) {
    std::string directory = std::filesystem::path(path).parent_path().string();
    if (directory.empty()) directory = ".";
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "cannot open folder '" + directory + "': " + describe(errno);
    std::string failure;
    if (::fsync(fd) != 0) failure = "cannot sync folder '" + directory + "': " + describe(errno);
    ::close(fd);
    return failure;
}

std::int64_t epochMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// ---- typed access ------------------------------------------------------------------------------

bool KeyValueStore::getBool(const std::string& key) const {
    const auto found = values_.find(key);
    return found != values_.end() && (found->second == "true" || found->second == "1");
}

int KeyValueStore::getInt(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? 0 : parseWhole<int>(found->second).value_or(0);
}

float KeyValueStore::getFloat(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? 0.0f : parseFloat(found->second).value_or(0.0f);
}

std::string KeyValueStore::getString(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::string() : found->second;
}

bool KeyValueStore::contains(const std::string& key) const {
    return values_.count(key) != 0;
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    values_[key] = value ? "true" : "false";
}

void KeyValueStore::setInt(const std::string& key, int value) {
    values_[key] = std::to_string(value);
}

void KeyValueStore::setFloat(const std::string& key, float value) {
    // The shortest text that reads back as the same float.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    values_[key].assign(text, result.ptr);
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

void KeyValueStore::erase(const std::string& key) {
    values_.erase(key);
}

// ---- FileStore ---------------------------------------------------------------------------------

FileStore::FileStore(std::string path) : path_(std::move(path)) {
    // A "<path>.tmp" left by a kill during a flush is never read: it may be incomplete, and the
    // file at `path` is the last complete flush.
    std::string bytes;
    std::string failure;
    switch (readWholeFile(path_, bytes, failure)) {
        case ReadOutcome::missing:
            return;
        case ReadOutcome::read:
            failure = takeValues(path_, bytes, values_);
            break;
        case ReadOutcome::failed:
            break;
    }
    if (failure.empty()) return;

    values_.clear();
    recovered_ = true;
    // The bad file is evidence (and maybe hand-recoverable), so it is renamed, never deleted; the
    // name gets a later millisecond rather than replacing an earlier one.
    std::string aside;
    std::error_code ignored;
    for (std::int64_t ms = epochMs(); aside.empty() || std::filesystem::exists(aside, ignored); ++ms) {
        aside = path_ + ".corrupt-" + std::to_string(ms);
    }
    if (::rename(path_.c_str(), aside.c_str()) != 0) {
        const std::string renameFailure = describe(errno);
        log("store '%s' is unreadable (%s); could not keep it aside as '%s' (%s); starting empty",
            path_.c_str(), failure.c_str(), aside.c_str(), renameFailure.c_str());
        return;
    }
    log("store '%s' is unreadable (%s); kept aside as '%s'; starting empty", path_.c_str(), failure.c_str(),
        aside.c_str());
}

bool FileStore::flush() {
    // Non-UTF-8 text cannot be JSON; its bad bytes are stored as U+FFFD rather than failing the flush.
    const std::string text = Json(values_).dump(-1, ' ', false, Json::error_handler_t::replace);
    const std::string temporary = path_ + ".tmp";

    // The old file stays in place until the new one is complete on the disk; the rename swaps them
    // in one step, so a kill at any moment leaves one whole flush at `path`.
    std::string failure = writeAndSync(temporary, text);
    if (failure.empty() && ::rename(temporary.c_str(), path_.c_str()) != 0) {
        failure = "cannot rename '" + temporary + "' to '" + path_ + "': " + describe(errno);
    }
    if (!failure.empty()) {
        ::unlink(temporary.c_str());
        log("store '%s' was not saved (%s); the file keeps its last saved values", path_.c_str(),
            failure.c_str());
        return false;
    }
    failure = syncDirectoryOf(path_);
    if (!failure.empty()) {
        log("store '%s' was saved but may not survive a power cut (%s)", path_.c_str(), failure.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
