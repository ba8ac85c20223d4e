// Shared by the tests of images, textures, labels, particles, progress bars and scroll views: a
// renderer that records what it is given, and a fixture with an engine on a temporary asset folder
// and a capture of the log.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_directory.h"

namespace engine::test {

// Keeps every uploaded image and every quad and clip of the frame, as a real backend would see them.
class RecordingRenderer : public Renderer {
  public:
    explicit RecordingRenderer(bool wantsPixels) : wantsPixels_(wantsPixels) {}

    bool wantsPixels() const override { return wantsPixels_; }
    TextureSlot createTexture(const Image& image) override {
        const TextureId id = next_++;
        live[id] = image;
        ++uploads;
        lastUpload = image;
        events.push_back("upload");
        return TextureSlot{id, 0, 0, 1, 1};
    }
    bool compactTextures(Size) override {
        events.push_back("gather");
        return false;
    }
    void destroyTexture(TextureId id) override {
        destroyed.push_back(id);
        live.erase(id);
    }
    // As a backend without pages: what is live, plus the image.
    std::uint64_t memoryAfterUpload(Size pixels) const override {
        std::uint64_t bytes = static_cast<std::uint64_t>(pixels.width * pixels.height) * 4;
        for (const auto& [id, image] : live) bytes += image.pixels.size();
        return bytes;
    }
    void beginFrame(Size, const Affine&, Color4) override { events.push_back("frame"); }
    void drawQuad(const Quad& quad) override {
        quads.push_back(quad);
        events.push_back("quad");
    }
    void pushClip(const Rect& rect) override {
        clips.push_back(rect);
        events.push_back("push");
    }
    void popClip() override { events.push_back("pop"); }
    void endFrame() override {}
    FrameStats lastFrameStats() const override { return {}; }
    bool contextLost() const override { return lost; }

    std::map<TextureId, Image> live;  // created and not destroyed
    std::vector<TextureId> destroyed;
    int uploads = 0;
    Image lastUpload;
    std::vector<Quad> quads;
    std::vector<Rect> clips;
    // In order: "frame" (its start), "quad", "push", "pop", "upload", "gather" (compactTextures).
    std::vector<std::string> events;
    bool lost = false;

  private:
    bool wantsPixels_;
    TextureId next_ = 1;
};

// An engine whose asset folder is a fresh temporary directory; log lines are captured in `logLines`.
class MediaTest : public ::testing::Test {
  protected:
    // Derived fixtures pass true to draw with pixels; the default renderer only measures.
    explicit MediaTest(bool wantsPixels = false) : assetDir(folder.path()) {
        auto recording = std::make_unique<RecordingRenderer>(wantsPixels);
        renderer = recording.get();
        Services services;
        services.assetRoot = assetDir.string();
        services.renderer = std::move(recording);
        engine = std::make_unique<Engine>(std::move(services));
    }

    std::string assetPath(const std::string& name) const { return (assetDir / name).string(); }

    // A solid image saved as a PNG in the asset folder.
    void writeImage(const std::string& name, int width, int height, Color4 color = {}) const {
        Image image;
        image.width = width;
        image.height = height;
        for (int i = 0; i < width * height; ++i)
            image.pixels.insert(image.pixels.end(), {color.r, color.g, color.b, color.a});
        ASSERT_TRUE(savePng(assetPath(name), image));
    }

    void copyFontAs(const std::string& name, const char* systemFile = kDejaVuSans) const {
        std::filesystem::copy_file(systemFile, assetPath(name),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    int logCount(const std::string& fragment) const {
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        }));
    }

    DrawContext context() { return DrawContext{renderer}; }
    // The image's texture as it stands after its first drawing (which uploads it); it stays until
    // the cache's next releaseUnused().
    const Texture* drawn(const std::string& image) {
        const TextureHold hold(engine->textures(), image);
        hold.slotToDraw();
        return hold.get();
    }

    static constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    test_support::TempDirectory folder;
    test_support::LogCapture capture;
    const std::filesystem::path assetDir;
    std::vector<std::string>& logLines = capture.lines;
    RecordingRenderer* renderer = nullptr;
    std::unique_ptr<Engine> engine;  // last member: goes first, while the log is still captured
};

// The same fixture drawing with pixels.
class PixelMediaTest : public MediaTest {
  protected:
    PixelMediaTest() : MediaTest(true) {}
};

}  // namespace engine::test
