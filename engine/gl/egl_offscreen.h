// A GL ES 2 context with no window: an EGL pbuffer of the view's size on Mesa's surfaceless
// platform (works with no display and no GPU, on llvmpipe), falling back to the default display.
// While it lives its context is current and the pbuffer is the default framebuffer, so a
// Gles2Renderer draws into it and readPixels() reads it back (headless screenshots, tests, benchmarks).
#pragma once

#include <memory>

#include "engine/application.h"

namespace engine {

class EglOffscreen {
  public:
    // Null, after one log line saying why, when EGL cannot give such a context here.
    static std::unique_ptr<EglOffscreen> create(int width, int height, const GLContextAttributes& bits = {});
    ~EglOffscreen();
    EglOffscreen(const EglOffscreen&) = delete;
    EglOffscreen& operator=(const EglOffscreen&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Makes this context current again (after another one was).
    bool makeCurrent();

  private:
    struct Handles;
    EglOffscreen(std::unique_ptr<Handles> handles, int width, int height);

    std::unique_ptr<Handles> handles_;
    int width_, height_;
};

}  // namespace engine
