/*
 * Checks how asset names turn into files and bytes. The first group writes small files into a
 * temporary folder and asks an `AssetLocator` for them by name, covering misses, names that leave
 * the folder, sound formats and text. The second puts an in-memory source into the engine's
 * services and follows images, text and a font through the engine to that source. In both,
 * captured log lines are part of the result: some misses must be silent and others must log
 * exactly once.
 */
#include "engine/assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/texture_cache.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_directory.h"

#include "tests/engine/media_fixture.h"

namespace engine::test {
namespace {

class AssetsTest : public MediaTest {
  protected:
    // Creates the folders in between and replaces an existing file. The stream is a temporary, so
    // it is closed and its text written out by the end of the statement, before a lookup follows.
    void touch(const std::string& name, const std::string& text = "x") const {
        std::filesystem::create_directories(std::filesystem::path(assetPath(name)).parent_path());
        std::ofstream(assetPath(name)) << text;
    }
    // Built from the base class's folder, which is already set when this member is initialised.
    AssetLocator assets{assetDir.string()};
};

TEST_F(AssetsTest, FindsRegularFilesInTheAssetFolderOnly) {
    touch("Play_BG.png");
    touch("fonts/adventpro.ttf");
    // A folder with an image's name exists on disk but must still count as a miss.
    std::filesystem::create_directories(assetPath("folder.png"));

    // `find` answers with the name relative to the asset folder, while `origin` gives the full
    // path.
    EXPECT_EQ(assets.find("Play_BG.png"), "Play_BG.png");
    EXPECT_EQ(assets.find("fonts/adventpro.ttf"), "fonts/adventpro.ttf");
    EXPECT_EQ(assets.origin("Play_BG.png"), assetPath("Play_BG.png"));
    EXPECT_FALSE(assets.find("Missing.png"));
    EXPECT_FALSE(assets.find("folder.png"));
    EXPECT_TRUE(logLines.empty()) << "a plain miss is the caller's to report";
}

TEST_F(AssetsTest, RefusesNamesThatLeaveTheFolderWithOneLogLine) {
    touch("inside.png");
    // The second name goes down one folder and up two, so it ends outside although it starts
    // inside. The last two are an absolute path and an empty name.
    for (const char* name : {"../inside.png", "fonts/../../etc/passwd", "/etc/passwd", ""}) {
        // Cleared for each name, so the count below belongs to that name alone.
        logLines.clear();
        EXPECT_FALSE(assets.find(name)) << name;
        EXPECT_EQ(logLines.size(), 1u) << name;
    }
    // A dot-dot inside a longer name is not a parent step.
    touch("a..b.png");
    EXPECT_TRUE(assets.find("a..b.png"));
}

// An exact match wins, as with `click.mp3`. Only when it is absent are other endings tried on the
// same stem, and a stem with no file at all gives nothing.
TEST_F(AssetsTest, SoundsFallBackToTheSameStemInAnotherFormat) {
    touch("farkle.wav");
    touch("click.mp3");
    touch("both.ogg");
    touch("both.mp3");
    EXPECT_EQ(assets.findSound("farkle.mp3"), "farkle.wav");
    EXPECT_EQ(assets.findSound("click.mp3"), "click.mp3");
    EXPECT_EQ(assets.findSound("both.wav"), "both.ogg");  // .ogg is tried first
    EXPECT_FALSE(assets.findSound("silent.mp3"));
}

TEST_F(AssetsTest, ReadsTextOfAnAsset) {
    touch("Play_Btn.plist", "<plist/>\n");
    EXPECT_EQ(assets.readText("Play_Btn.plist"), "<plist/>\n");
    touch("empty.txt", "");
    // An empty file is a successful read of no text and must stay distinct from a missing one,
    // which gives no value.
    EXPECT_EQ(assets.readText("empty.txt"), "");
    EXPECT_FALSE(assets.readText("absent.plist"));
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// A host's package as the engine meets it: names to bytes, nothing on disk. It counts the reads.
class PackageSource : public AssetSource {
  public:
    bool contains(const std::string& name) const override { return files.count(name) != 0; }
    // The prefix shows in a result that this source answered and not a folder on disk.
    std::string origin(const std::string& name) const override { return "package:" + name; }
    std::optional<std::vector<std::uint8_t>> read(const std::string& name) const override {
        // Noted before the lookup, so reads that miss are recorded too.
        reads.push_back(name);
        const auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }

    std::map<std::string, std::vector<std::uint8_t>> files;
    // Mutable because `read` is const in the interface but has to record its calls.
    mutable std::vector<std::string> reads;
};

// Binary mode keeps the bytes unchanged. A file that can't be opened gives an empty vector, not an
// error.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Images, the particle file and fonts come from the engine's asset source alone; a miss is still the
// placeholder with one log line.
TEST(AssetSourceOfAHost, ImagesTextAndFontsAreReadThroughIt) {
    test_support::TempDirectory scratch;
    Image image;
    image.width = 12;
    image.height = 7;
    // Four bytes a pixel, 336 in all. The odd size of 12 by 7 is what later identifies this image.
    image.pixels.assign(12 * 7 * 4, 200);
    ASSERT_TRUE(savePng(scratch.file("art.png"), image));

    // Shared, so the test can still look at `reads` after the services have been moved into the
    // engine.
    auto package = std::make_shared<PackageSource>();
    package->files["Play_BG.png"] = fileBytes(scratch.file("art.png"));
    package->files["Play_Btn.plist"] = {'<', 'p', '/', '>'};
    package->files["Arial Rounded MT Bold.ttf"] = fileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // Starts before the engine is built, so lines logged during its construction are caught as
    // well.
    test_support::LogCapture log;
    Services services;
    services.assetRoot = scratch.path().string();  // not read: the source is given
    services.assetSource = package;
    Engine engine(std::move(services));

    const Texture* art = engine.textures().get("Play_BG.png");
    // The size matches the packed image, which shows that its bytes were really decoded.
    EXPECT_EQ(art->size, Size(12, 7));
    EXPECT_FALSE(art->placeholder);
    EXPECT_EQ(engine.assets().readText("Play_Btn.plist"), "<p/>");
    EXPECT_EQ(engine.assets().origin("Play_BG.png"), "package:Play_BG.png");

    // A system font the pack holds under its family's name is the pack's, with no substitute logged.
    auto label = Label::createWithSystemFont("12345", "Arial Rounded MT Bold", 48);
    EXPECT_GT(label->contentSize().width, 0);
    // A width above 0 alone could come from a substitute font, so the recorded read shows that the
    // pack was asked for this one.
    EXPECT_NE(std::find(package->reads.begin(), package->reads.end(), "Arial Rounded MT Bold.ttf"),
              package->reads.end());
    for (const std::string& line : log.lines) EXPECT_EQ(line.find("Arial Rounded MT Bold"), std::string::npos) << line;

    // A miss still returns a usable texture, so callers get no null here; the flag tells it from
    // real art.
    const Texture* missing = engine.textures().get("scratch_art.png");
    EXPECT_TRUE(missing->placeholder);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "missing image 'scratch_art.png': showing a placeholder"), 1);
}

}  // namespace
}  // namespace engine::test
