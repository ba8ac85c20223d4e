/*
 * Builds a windowless GL ES 2 context in steps: open a display, choose a configuration, create the
 * context and the pbuffer, then make both current. The object takes over the handles as soon as a
 * display is open, so an early return after that destroys just what had been made. The display
 * itself is left initialised.
 */
#include "engine/gl/egl_offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/log.h"

namespace engine {

// The "no" values mark what was not made yet; the destructor tests them before it destroys
// anything.
struct EglOffscreen::Handles {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

namespace {

// The display is one per process and stays initialised until the process ends: later offscreen
// contexts reuse it, and terminating it would unload the driver with its allocations still held.
EGLDisplay openDisplay() {
    // An extension function has to be looked up at run time. When the lookup gives null, or its
    // display does not initialise, the default display is tried instead.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<EglOffscreen> EglOffscreen::create(int width, int height, const GLContextAttributes& bits) {
    if (width <= 0 || height <= 0) {
        log("offscreen: cannot make a %d x %d framebuffer", width, height);
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    handles->display = openDisplay();
    if (handles->display == EGL_NO_DISPLAY) {
        log("offscreen: no EGL display (error 0x%x)", eglGetError());
        return nullptr;
    }
    // From here on the destructor releases whatever was made.
    std::unique_ptr<EglOffscreen> offscreen(new EglOffscreen(std::move(handles), width, height));
    Handles& h = *offscreen->handles_;

    // The colour, depth and stencil sizes are minimums, so the chosen configuration may have more
    // bits than asked for. EGL_NONE ends the list.
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_RED_SIZE,
        bits.red,         EGL_GREEN_SIZE,  bits.green,          EGL_BLUE_SIZE,      bits.blue,
        EGL_ALPHA_SIZE,   bits.alpha,      EGL_DEPTH_SIZE,      bits.depth,         EGL_STENCIL_SIZE,
        bits.stencil,     EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count is tested as well.
    if (!eglChooseConfig(h.display, configAttributes, &config, 1, &configs) || configs == 0) {
        log("offscreen: no EGL configuration with a pbuffer, GL ES 2 and RGBA %d%d%d%d depth %d stencil %d",
            bits.red, bits.green, bits.blue, bits.alpha, bits.depth, bits.stencil);
        return nullptr;
    }
    // eglCreateContext makes a context for the API bound on this thread, so GL ES is bound before
    // it.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    h.context = eglCreateContext(h.display, config, EGL_NO_CONTEXT, contextAttributes);
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    h.surface = eglCreatePbufferSurface(h.display, config, surfaceAttributes);
    // The order matters: makeCurrent runs only once both the context and the surface exist.
    if (h.context == EGL_NO_CONTEXT || h.surface == EGL_NO_SURFACE || !offscreen->makeCurrent()) {
        log("offscreen: cannot make a GL ES 2 context with a %d x %d pbuffer (error 0x%x)", width, height,
            eglGetError());
        return nullptr;
    }
    return offscreen;
}

EglOffscreen::EglOffscreen(std::unique_ptr<Handles> handles, int width, int height)
    : handles_(std::move(handles)), width_(width), height_(height) {}

EglOffscreen::~EglOffscreen() {
    Handles& h = *handles_;
    // EGL puts off destroying a context or surface that is still current, so this one is released
    // first. Another context that is current by now stays so.
    if (eglGetCurrentContext() == h.context)
        eglMakeCurrent(h.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (h.surface != EGL_NO_SURFACE) eglDestroySurface(h.display, h.surface);
    if (h.context != EGL_NO_CONTEXT) eglDestroyContext(h.display, h.context);
}

bool EglOffscreen::makeCurrent() {
    return eglMakeCurrent(handles_->display, handles_->surface, handles_->surface, handles_->context) ==
           EGL_TRUE;
}

}  // namespace engine
