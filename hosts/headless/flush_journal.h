// The store of a headless session, and for kill tests a store whose every flush is journalled:
// "intent N CHIPS POWERS CHANCES" is appended before flush N starts and "done N ..." once it has
// completed (the values are the saved "Chips_Total", "Power_Total" and
// "avalableNoOfChanceToViewVideo" that flush writes). Each line is one write to a file opened for
// appending, so a kill leaves whole lines (a torn last line can only be the one being written).
// After a kill the store file must hold the state of the last "done" line, or of an "intent" line
// after it when the kill fell inside that flush: nothing older, nothing else.
#pragma once

#include <memory>
#include <string>

#include "engine/store.h"
#include "hosts/headless/options.h"

class JournalledFileStore : public engine::FileStore {
  public:
    // The journal is emptied first; a journal that cannot be opened logs one line and records nothing.
    JournalledFileStore(std::string storePath, const std::string& journalPath);
    ~JournalledFileStore() override;
    JournalledFileStore(const JournalledFileStore&) = delete;
    JournalledFileStore& operator=(const JournalledFileStore&) = delete;

    bool flush() override;

  private:
    void record(const char* what);

    int journal_ = -1;
    long long flushes_ = 0;
};

// The file store the options name, journalled when they ask for it (--flush-journal).
std::unique_ptr<engine::KeyValueStore> makeSessionStore(const HostOptions& options);
