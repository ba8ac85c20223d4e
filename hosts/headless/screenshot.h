// Offscreen rendering for --screenshot: a GL ES 2 context with no window (EGL pbuffer), a GL ES 2
// renderer drawing into it, and the capture of the current screen to a PNG at the view size. The
// frames on the way to the capture upload their textures as ever but draw no pixels unless asked:
// the picture is the same (every frame starts from a cleared framebuffer), and a run takes a
// fraction of the time.
#pragma once

#include <memory>
#include <string>

#include "engine/geometry.h"

namespace engine {
class Engine;
class EglOffscreen;
class Gles2Renderer;
class Renderer;
}  // namespace engine

class OffscreenTarget {
public:
    // Null (after a log line) when no offscreen GL context can be made on this machine.
    static std::unique_ptr<OffscreenTarget> create(engine::Size pixels);
    ~OffscreenTarget();

    // The renderer for the engine; call once. `drawEveryFrame` draws the frames before the capture
    // too (what a window would show; the check that skipping them changes no pixel).
    std::unique_ptr<engine::Renderer> makeRenderer(bool drawEveryFrame);
    // Draws the current screen once more (no time passes) and writes it as PNG.
    bool capture(engine::Engine& engine, const std::string& path);

private:
    explicit OffscreenTarget(std::unique_ptr<engine::EglOffscreen> context);
    std::unique_ptr<engine::EglOffscreen> context_;
    engine::Gles2Renderer* renderer_ = nullptr;  // owned by the engine
};
