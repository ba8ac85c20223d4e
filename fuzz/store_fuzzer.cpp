// The store file loader: FileStore reading a file of any bytes. Whatever the file holds, loading
// must not crash, an unreadable file must be kept aside byte for byte (never lost, never
// overwritten), and the store must then work: typed get and set, a flush, and a reload that gives
// back exactly what was flushed.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/temp_directory.h"

namespace {

using fuzz::require;
using test_support::readFile;
using test_support::writeFile;

const test_support::TempDirectory& scratch() {
    static test_support::TempDirectory folder;
    return folder;
}

// Every file the last load left in the folder, the store file first when it is there.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

void checkTypedAccessAndFlush(engine::FileStore& store) {
    store.setString("fuzz.text", "value \"quoted\"\n");
    store.setInt("fuzz.int", -42);
    store.setBool("fuzz.bool", true);
    store.setFloat("fuzz.float", 0.25f);
    require(store.getString("fuzz.text") == "value \"quoted\"\n", "a set text reads back");
    require(store.getInt("fuzz.int") == -42, "a set int reads back");
    require(store.getBool("fuzz.bool"), "a set bool reads back");
    require(store.getFloat("fuzz.float") == 0.25f, "a set float reads back");
    require(store.flush(), "flush succeeds in a writable folder");

    engine::FileStore reloaded(store.path());
    require(!reloaded.recoveredFromCorruptFile(), "a flushed store reloads without recovery");
    require(reloaded.entries() == store.entries(), "a reload gives back exactly what was flushed");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceEngineOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = fuzz::asText(data, size);
    const std::filesystem::path folder = scratch().path();
    for (const auto& file : filesIn(folder)) std::filesystem::remove(file);
    const std::string path = scratch().file("store.json");
    writeFile(path, bytes);

    engine::FileStore store(path);
    const auto files = filesIn(folder);
    if (store.recoveredFromCorruptFile()) {
        require(store.entries().empty(), "a store recovered from a bad file starts empty");
        require(!std::filesystem::exists(path), "the bad file is moved away from the store's name");
        require(files.size() == 1, "the bad file is kept aside as exactly one file");
        const std::string aside = files.front().filename().string();
        require(aside.rfind("store.json.corrupt-", 0) == 0, "the kept file is named <file>.corrupt-<ms>");
        require(readFile(files.front().string()) == bytes, "the kept file holds the bad bytes unchanged");
    } else {
        require(files.size() == 1 && readFile(path) == bytes, "loading a good file leaves it as it was");
    }
    checkTypedAccessAndFlush(store);
    return 0;
}
