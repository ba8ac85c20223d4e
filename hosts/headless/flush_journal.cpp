/*
 * Brackets each store flush with two journal lines, so that a reader can tell a save that
 * completed from one that was cut short. The journal only observes: when it cannot be opened or
 * written, that is logged and the flush goes on with its own result.
 */
#include "hosts/headless/flush_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/log.h"

JournalledFileStore::JournalledFileStore(std::string storePath, const std::string& journalPath)
    : FileStore(std::move(storePath)),
      journal_(::open(journalPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644)) {
    if (journal_ < 0) {
        engine::log("flush journal '%s' cannot be opened (%s); flushes go unrecorded", journalPath.c_str(),
                    std::strerror(errno));
    }
}

JournalledFileStore::~JournalledFileStore() {
    if (journal_ >= 0) ::close(journal_);
}

void JournalledFileStore::record(const char* what) {
    if (journal_ < 0) return;
    // A key not written yet reads "-", as the kill test reads it from the file.
    auto value = [this](const char* key) { return contains(key) ? getString(key) : std::string("-"); };
    // The line is built whole before it is written; a third flush with none of the keys set gives
    // "intent 3 - - -".
    const std::string line = std::string(what) + " " + std::to_string(flushes_) + " " + value("Chips_Total") +
                             " " + value("Power_Total") + " " + value("avalableNoOfChanceToViewVideo") + "\n";
    // One write: the page cache keeps it whole however the process ends.
    if (::write(journal_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        engine::log("flush journal: cannot record flush %lld (%s)", flushes_, std::strerror(errno));
    }
}

bool JournalledFileStore::flush() {
    // Counted before either line, so both carry the same number. A failed flush uses its number
    // up: "intent 2" without "done 2", then "intent 3".
    ++flushes_;
    record("intent");
    const bool saved = FileStore::flush();
    if (saved) record("done");
    return saved;
}

std::unique_ptr<engine::KeyValueStore> makeSessionStore(const HostOptions& options) {
    if (options.flushJournal.empty()) return std::make_unique<engine::FileStore>(options.storePath);
    return std::make_unique<JournalledFileStore>(options.storePath, options.flushJournal);
}
