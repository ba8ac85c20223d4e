/*
 * Pairs an offscreen GL context with the renderer the engine draws through. The create call makes
 * the context, makeRenderer hands over the renderer but keeps a raw pointer to it, and capture
 * uses that pointer to draw one last frame and save it.
 */
#include "hosts/headless/screenshot.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/gl/egl_offscreen.h"
#include "engine/gl/gles2_renderer.h"
#include "engine/image.h"
#include "engine/log.h"

OffscreenTarget::OffscreenTarget(std::unique_ptr<engine::EglOffscreen> context) : context_(std::move(context)) {}

// Defined here because unique_ptr needs the complete EglOffscreen type, which the header only
// forward-declares.
OffscreenTarget::~OffscreenTarget() = default;

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(engine::Size pixels) {
    auto context = engine::EglOffscreen::create(static_cast<int>(std::lround(pixels.width)),
                                                static_cast<int>(std::lround(pixels.height)));
    if (!context) return nullptr;
    return std::unique_ptr<OffscreenTarget>(new OffscreenTarget(std::move(context)));
}

std::unique_ptr<engine::Renderer> OffscreenTarget::makeRenderer(bool drawEveryFrame) {
    auto renderer = std::make_unique<engine::Gles2Renderer>();
    renderer->setDrawing(drawEveryFrame);
    renderer_ = renderer.get();
    return renderer;
}

bool OffscreenTarget::capture(engine::Engine& engine, const std::string& path) {
    context_->makeCurrent();
    // Must come before the frame below, or its pixels could be skipped; drawing stays on
    // afterwards.
    if (renderer_) renderer_->setDrawing(true);
    engine.frame(0);
    engine::Image image;
    if (!engine.renderer().readPixels(image)) {
        engine::log("screenshot: the renderer could not read the frame back");
        return false;
    }
    return engine::savePng(path, image);
}
