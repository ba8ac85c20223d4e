// The key-value store: bool, int, float and text values under string keys, kept as text (a value of
// another type converts the way the getters parse it). A key never written reads as false, 0, 0.0 or
// "". Writes change memory; flush() makes them durable.
//
// FileStore survives a kill at any moment: flush writes a temporary file, syncs it and renames it
// over the old one, so the file on disk is always a complete earlier flush. A store file that
// cannot be read (corrupt, truncated, empty) is logged, kept aside as "<file>.corrupt-<ms>", and
// the game starts with an empty store; it never crashes and never overwrites the bad file.
#pragma once

#include <map>
#include <string>

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    bool getBool(const std::string& key) const;
    int getInt(const std::string& key) const;  // 32-bit signed; unparsable text reads as 0
    float getFloat(const std::string& key) const;
    std::string getString(const std::string& key) const;
    bool contains(const std::string& key) const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void erase(const std::string& key);

    // Returns false (and logs) when the values could not be made durable.
    virtual bool flush() = 0;
    // Every key with its text, sorted by key (dumps and tests).
    const std::map<std::string, std::string>& entries() const { return values_; }

protected:
    std::map<std::string, std::string> values_;
};

// Kept in memory only; flush() counts calls for tests.
class MemoryStore : public KeyValueStore {
public:
    bool flush() override {
        ++flushes_;
        return true;
    }
    int flushCount() const { return flushes_; }

private:
    int flushes_ = 0;
};

class FileStore : public KeyValueStore {
public:
    // Loads `path` if it exists (see the recovery rule above).
    explicit FileStore(std::string path);
    bool flush() override;
    const std::string& path() const { return path_; }
    // Set when loading found an unreadable file and moved it aside.
    bool recoveredFromCorruptFile() const { return recovered_; }

private:
    std::string path_;
    bool recovered_ = false;
};

}  // namespace engine
