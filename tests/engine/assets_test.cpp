#include "engine/assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/media_fixture.h"

namespace engine::test {
namespace {

class AssetsTest : public MediaTest {
  protected:
    void touch(const std::string& name, const std::string& text = "x") const {
        std::filesystem::create_directories(std::filesystem::path(assetPath(name)).parent_path());
        std::ofstream(assetPath(name)) << text;
    }
    AssetLocator assets{assetDir.string()};
};

TEST_F(AssetsTest, FindsRegularFilesInTheAssetFolderOnly) {
    touch("Play_BG.png");
    touch("fonts/adventpro.ttf");
    std::filesystem::create_directories(assetPath("folder.png"));

    EXPECT_EQ(assets.find("Play_BG.png"), "Play_BG.png");
    EXPECT_EQ(assets.find("fonts/adventpro.ttf"), "fonts/adventpro.ttf");
    EXPECT_EQ(assets.origin("Play_BG.png"), assetPath("Play_BG.png"));
    EXPECT_FALSE(assets.find("Missing.png"));
    EXPECT_FALSE(assets.find("folder.png"));
    EXPECT_TRUE(logLines.empty()) << "a plain miss is the caller's to report";
}

TEST_F(AssetsTest, RefusesNamesThatLeaveTheFolderWithOneLogLine) {
    touch("inside.png");
    for (const char* name : {"../inside.png", "fonts/../../etc/passwd", "/etc/passwd", ""}) {
        logLines.clear();
        EXPECT_FALSE(assets.find(name)) << name;
        EXPECT_EQ(logLines.size(), 1u) << name;
    }
    // A dot-dot inside a longer name is not a parent step.
    touch("a..b.png");
    EXPECT_TRUE(assets.find("a..b.png"));
}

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
    EXPECT_EQ(assets.readText("empty.txt"), "");
    EXPECT_FALSE(assets.readText("absent.plist"));
}

}  // namespace
}  // namespace engine::test
