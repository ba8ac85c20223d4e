/*
 * Checks how the key-value store turns values into text and back, and how FileStore keeps that
 * text on disk. MemoryStore serves the conversion tests without touching files. The FileStore
 * tests work in a temporary folder and usually load the file again through a second store, so that
 * the values they compare come from disk and not from the first store's memory. Damaged files must
 * be moved aside unchanged, and a failed flush must leave the previous file as it was; captured
 * log lines show that each such event is reported once.
 */
#include "engine/store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <limits>

#include "engine/json.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_directory.h"

namespace engine {
namespace {

using test_support::LogCapture;
using test_support::readFile;
using test_support::TempDirectory;
using test_support::writeFile;

// ---- conversions ---------------------------------------------------------------------------------

TEST(KeyValueStoreTest, GettersParseTheWholeTextOrReadZero) {
    struct Case {
        const char* text;
        bool asBool;
        int asInt;
        float asFloat;
    };
    // Only "true" and "1" read as true, in that exact case. The int getter wants a whole decimal
    // integer, so "3.5" and "1e3" give 0 although the float getter accepts both. A leading space
    // or plus, or anything after the number, gives zero for both types.
    const Case cases[] = {
        {"true", true, 0, 0.0f},
        {"1", true, 1, 1.0f},
        {"false", false, 0, 0.0f},
        {"TRUE", false, 0, 0.0f},
        {"0", false, 0, 0.0f},
        {"42", false, 42, 42.0f},
        {"-7", false, -7, -7.0f},
        {"2147483647", false, INT_MAX, 2147483647.0f},
        {"-2147483648", false, INT_MIN, -2147483648.0f},
        {"2147483648", false, 0, 2147483648.0f},  // beyond 32 bits: not an int
        {"3.5", false, 0, 3.5f},
        {"1e3", false, 0, 1000.0f},
        {"12abc", false, 0, 0.0f},
        {" 5", false, 0, 0.0f},
        {"5 ", false, 0, 0.0f},
        {"+5", false, 0, 0.0f},
        {"", false, 0, 0.0f},
        {"abc", false, 0, 0.0f},
    };
    MemoryStore store;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        store.setString("key", c.text);
        EXPECT_EQ(store.getBool("key"), c.asBool);
        EXPECT_EQ(store.getInt("key"), c.asInt);
        EXPECT_EQ(store.getFloat("key"), c.asFloat);
        EXPECT_EQ(store.getString("key"), c.text);
    }
}

TEST(KeyValueStoreTest, SettersWriteTextThatReadsBackExactly) {
    MemoryStore store;
    for (int value : {0, -1, 100, INT_MAX, INT_MIN}) {
        store.setInt("int", value);
        EXPECT_EQ(store.getInt("int"), value);
        EXPECT_EQ(store.getString("int"), std::to_string(value));
    }
    // Values that a careless conversion would damage: thirds need many digits, the largest and the
    // smallest denormal float sit at the ends of the range, and negative zero has a sign to lose.
    const float floats[] = {0.1f,
                            1.0f / 3.0f,
                            -2.5f,
                            1e-7f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            -0.0f};
    for (float value : floats) {
        SCOPED_TRACE(value);
        store.setFloat("float", value);
        EXPECT_EQ(store.getFloat("float"), value);
        // Negative zero compares equal to zero, so the check above cannot notice a lost minus; the
        // sign bit can.
        EXPECT_EQ(std::signbit(store.getFloat("float")), std::signbit(value));
    }
    store.setFloat("float", 0.1f);
    EXPECT_EQ(store.getString("float"), "0.1");  // shortest text, not 0.100000001

    store.setBool("bool", true);
    EXPECT_EQ(store.getString("bool"), "true");
    EXPECT_TRUE(store.getBool("bool"));
    store.setBool("bool", false);
    EXPECT_EQ(store.getString("bool"), "false");
    EXPECT_FALSE(store.getBool("bool"));

    // A value read as another type converts the way the getters parse text.
    store.setFloat("whole", 3.0f);
    // The shortest text for 3.0f has no fraction, so the int getter can parse all of it.
    EXPECT_EQ(store.getInt("whole"), 3);
    store.setInt("one", 1);
    EXPECT_TRUE(store.getBool("one"));
    // The key still holds "false" from above, which is not a number.
    EXPECT_EQ(store.getInt("bool"), 0);
}

TEST(KeyValueStoreTest, KeysNeverWrittenOrErasedReadAsDefaults) {
    MemoryStore store;
    store.setInt("Chips_Total", 100);
    store.erase("Chips_Total");
    for (const char* key : {"Chips_Total", "never written"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store.contains(key));
        EXPECT_FALSE(store.getBool(key));
        EXPECT_EQ(store.getInt(key), 0);
        EXPECT_EQ(store.getFloat(key), 0.0f);
        EXPECT_EQ(store.getString(key), "");
    }
    EXPECT_TRUE(store.entries().empty());  // reading creates nothing
}

// ---- FileStore -----------------------------------------------------------------------------------

class FileStoreTest : public ::testing::Test {
  protected:
    TempDirectory folder;
    // Built from the folder, so the folder must stay declared above it: members are initialised in
    // declaration order.
    std::string path = folder.file("store.json");
    LogCapture log;

    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order, and the tests compare against exact lists.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FileStoreTest, EveryValueSurvivesAFlushAndAReload) {
    FileStore store(path);
    store.setBool("isMusicOn", true);
    store.setBool("Fist_time_User", false);
    // INT_MIN spelled as a difference, because 2147483648 does not fit in an int and negating it
    // would work on a wider type.
    store.setInt("Chips_Total", -2147483647 - 1);
    store.setFloat("volume", 0.1f);
    store.setString("nextSpinTime", "1700000000000");
    // Quotes, the backslash, the newline and the tab have to be escaped in JSON, so this text
    // comes back only if writing and parsing agree.
    store.setString("quotes", "say \"hi\"\\ \n\t{}");
    store.setString("unicode", "d\xc3\xa9j\xc3\xa0 \xe2\x82\xac");
    store.setString("empty", "");
    store.setString("", "empty key");
    ASSERT_TRUE(store.flush());

    FileStore reloaded(path);
    EXPECT_FALSE(reloaded.recoveredFromCorruptFile());
    EXPECT_EQ(reloaded.entries(), store.entries());
    EXPECT_TRUE(reloaded.getBool("isMusicOn"));
    EXPECT_EQ(reloaded.getInt("Chips_Total"), INT_MIN);
    EXPECT_EQ(reloaded.getFloat("volume"), 0.1f);
    // getString() gives "" for an absent key too; only contains() shows that the empty value was
    // really saved.
    EXPECT_TRUE(reloaded.contains("empty"));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"store.json"});  // no temporary left behind

    // The file is a plain JSON object of texts, so people and tools can read it.
    const auto onDisk = parseJson(readFile(path));
    ASSERT_TRUE(onDisk.has_value());
    ASSERT_TRUE(onDisk->is_object());
    for (const auto& [key, value] : onDisk->items()) ASSERT_TRUE(value.is_string()) << key;
    // The extra parentheses keep the macro from splitting its argument at the comma in the map's
    // type.
    EXPECT_EQ((onDisk->get<std::map<std::string, std::string>>()), store.entries());
}

TEST_F(FileStoreTest, AMissingFileIsAFirstRunAndCreatesNothingUntilFlushed) {
    FileStore store(path);
    EXPECT_TRUE(store.entries().empty());
    EXPECT_FALSE(store.recoveredFromCorruptFile());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(FileStore(path).entries().size(), 0u);
}

TEST_F(FileStoreTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The cases cover text that is not complete JSON, valid JSON whose top level is not an object,
    // and an object nested too deeply. The binary case passes its length of 11 because the leading
    // zero byte would otherwise end the string at once.
    const std::string cases[] = {
        "",
        "{\"Chips_Total\":\"100\",\"Power_To",  // cut short by a crash
        "{\"Chips_Total\":\"100\"}trailing",
        "[\"Chips_Total\", \"100\"]",
        "\"Chips_Total\"",
        "42",
        "null",
        std::string("\x00\xff\xfe garbage", 11),
        // Too deep to read safely: printing the member back as text would overflow the stack.
        "{\"Chips_Total\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE("file holding \"" + bytes + "\"");
        writeFile(path, bytes);
        // One capture serves the whole loop, so lines from the case before must go for the count
        // of 1 below to hold.
        log.lines.clear();

        FileStore store(path);
        EXPECT_TRUE(store.recoveredFromCorruptFile());
        EXPECT_TRUE(store.entries().empty());
        EXPECT_FALSE(std::filesystem::exists(path));
        const auto names = filesInFolder();
        // The original path is gone, so the single file left has to be the one kept aside.
        ASSERT_EQ(names.size(), 1u);
        const std::string aside = folder.file(names[0]);
        // Only the beginning is compared, since the rest of the name varies; rfind() from position
        // 0 can match nowhere but at the start.
        EXPECT_EQ(names[0].rfind("store.json.corrupt-", 0), 0u) << names[0];
        EXPECT_EQ(readFile(aside), bytes);  // byte for byte
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("'" + path + "' is unreadable"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("kept aside as '" + aside + "'"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("starting empty"), std::string::npos) << log.lines[0];

        // The next flush writes a good file beside the kept one.
        store.setInt("Chips_Total", 100);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(readFile(aside), bytes);
        FileStore reloaded(path);
        EXPECT_FALSE(reloaded.recoveredFromCorruptFile());
        EXPECT_EQ(reloaded.getInt("Chips_Total"), 100);

        // The next case again expects to find exactly one file in the folder.
        std::filesystem::remove(aside);
        std::filesystem::remove(path);
    }
}

TEST_F(FileStoreTest, TwoBadFilesInTheSameMillisecondAreBothKept) {
    writeFile(path, "first");
    FileStore first(path);
    writeFile(path, "second");
    // The second load follows at once, so a name made from the time alone could repeat and the
    // second file would overwrite the first.
    FileStore second(path);
    std::vector<std::string> kept;
    for (const auto& name : filesInFolder()) kept.push_back(readFile(folder.file(name)));
    // The contents are compared, not the names, so the order the names sort in must not matter.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

TEST_F(FileStoreTest, MembersThatAreNotTextKeepTheirJsonText) {
    writeFile(path, R"({"Chips_Total": 250, "isSoundOn": true, "volume": 0.5, "name": "x", "gone": null,
                        "list": [1, 2]})");
    FileStore store(path);
    EXPECT_FALSE(store.recoveredFromCorruptFile());
    EXPECT_EQ(store.getInt("Chips_Total"), 250);
    EXPECT_TRUE(store.getBool("isSoundOn"));
    EXPECT_EQ(store.getFloat("volume"), 0.5f);
    EXPECT_EQ(store.getString("name"), "x");
    // A null member is kept as the four letters of its JSON text, not dropped or read as empty.
    EXPECT_EQ(store.getString("gone"), "null");
    // The space after the comma is gone: the text is printed from the parsed value, not copied
    // from the file.
    EXPECT_EQ(store.getString("list"), "[1,2]");
    ASSERT_EQ(log.lines.size(), 1u);
    // Six members, of which only "name" is text, leave five to report, all in a single line.
    EXPECT_NE(log.lines[0].find("5 values were not text"), std::string::npos) << log.lines[0];
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"store.json"});
}

TEST_F(FileStoreTest, ATemporaryFileLeftByAKillIsIgnoredAndReplaced) {
    {
        FileStore store(path);
        store.setInt("Chips_Total", 100);
        ASSERT_TRUE(store.flush());
    }
    // Written after the first store has gone, as a process killed during its next flush would
    // leave the folder: a whole store.json beside a partial temporary.
    writeFile(path + ".tmp", "{\"Chips_Total\":\"99");  // the half-written next flush
    FileStore store(path);
    EXPECT_FALSE(store.recoveredFromCorruptFile());
    EXPECT_EQ(store.getInt("Chips_Total"), 100);
    store.setInt("Chips_Total", 150);
    ASSERT_TRUE(store.flush());
    // The flush has to get past the stale temporary and leave none of its own.
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"store.json"});
    EXPECT_EQ(FileStore(path).getInt("Chips_Total"), 150);
}

TEST_F(FileStoreTest, AFlushThatCannotCreateItsFileReturnsFalseAndLogs) {
    // A plain file stands where a folder is needed, so creating anything below it fails even for
    // root, whom a read-only folder would not stop.
    writeFile(folder.file("not-a-folder"), "");
    const std::string impossible = folder.file("not-a-folder") + "/store.json";
    FileStore store(impossible);
    store.setInt("Chips_Total", 100);
    EXPECT_FALSE(store.flush());
    // The count includes the constructor: loading from this path was silent, like any missing
    // file, and only the flush logged.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("'" + impossible + "' was not saved"), std::string::npos) << log.lines[0];
    EXPECT_EQ(store.getInt("Chips_Total"), 100);  // memory keeps the value for a later flush
}

// Stands in for a full disk: writes beyond `bytes` fail with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Ignored before the limit drops, because the signal's default action ends the process and
        // the test with it.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Only the soft limit is lowered. The hard one stays, since an unprivileged process could
        // not raise it again afterwards. The limit holds for the whole process, so an instance
        // should live no longer than the write it obstructs.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes first, in the reverse of the constructor's order, so that the old handler
        // is never active while the low limit still is.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(FileStoreTest, AFailedFlushLeavesTheLastSavedFileWhole) {
    struct Case {
        const char* what;
        // Puts the obstacle in place and returns the guard whose destruction lifts it, or null if
        // there is none; the folder of the second case stays until the loop removes it.
        std::function<std::unique_ptr<FileSizeLimit>()> obstruct;
    };
    const Case cases[] = {
        {"the disk fills up mid-write", [] { return std::make_unique<FileSizeLimit>(4096); }},
        {"the temporary file's name is taken by a folder",
         [this] {
             std::filesystem::create_directory(path + ".tmp");
             return nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            FileStore store(path);
            store.setInt("Chips_Total", 100);
            ASSERT_TRUE(store.flush());
        }
        const std::string saved = readFile(path);
        log.lines.clear();

        FileStore store(path);
        store.setInt("Chips_Total", 5000);
        // 100000 bytes are far beyond the limit of 4096, so the first case fails part of the way
        // through the data.
        store.setString("big", std::string(100000, 'x'));
        bool flushed;
        {
            // Held in a block of its own so that the size limit is lifted before the checks and
            // the next case write anything.
            auto obstruction = c.obstruct();
            flushed = store.flush();
        }
        EXPECT_FALSE(flushed);
        EXPECT_EQ(log.lines.size(), 1u);
        // Equal bytes show that the failed flush never wrote into the saved file itself.
        EXPECT_EQ(readFile(path), saved);
        EXPECT_EQ(FileStore(path).getInt("Chips_Total"), 100);
        // Asks for a regular file rather than for existence, because in the second case the
        // obstructing folder still has this name.
        EXPECT_FALSE(std::filesystem::is_regular_file(path + ".tmp"));  // no half-written temporary kept
        // Clears that folder for whatever runs next; in the first case there is nothing to remove,
        // which is not an error.
        std::filesystem::remove_all(path + ".tmp");
    }
}

}  // namespace
}  // namespace engine
