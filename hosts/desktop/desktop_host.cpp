#include "hosts/desktop/desktop_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "app/app_delegate.h"
#include "engine/engine.h"
#include "engine/gl/gles2_renderer.h"
#include "engine/log.h"
#include "engine/random.h"
#include "hosts/desktop/demo_ad_plugin.h"
#include "hosts/desktop/desktop_host_bridge.h"
#include "hosts/desktop/desktop_platform.h"
#include "hosts/desktop/sdl_audio.h"
#include "services/ad_network.h"
#include "services/ad_plugin.h"
#include "services/host_bridge.h"

namespace {

// The longest step one frame may take: after a stall the game moves on instead of jumping ahead.
constexpr float kMaxFrameSeconds = 0.1f;
// While the frame loop is stopped (the window is minimised) the host still answers the window
// system, at about the rate a frame would come.
constexpr Uint32 kIdleMilliseconds = 16;

const char* const kNoDisplay =
    "farkle: no display: run under Xvfb (xvfb-run -a farkle) or use --headless (see --help)";

class GameWindow {
  public:
    ~GameWindow() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    // A resizable window with a GL ES 2 context of the bits the application asks for.
    bool open(engine::Size size, const engine::GLContextAttributes& bits) {
        // Xvfb has no GLX for GL ES: EGL gives the context there, and works with real servers too.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "%s (%s)\n", kNoDisplay, SDL_GetError());
            return false;
        }
        // With no display SDL falls back to drivers that show nothing; only take one when asked.
        const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
            std::fprintf(stderr, "%s (SDL found only its '%s' video driver)\n", kNoDisplay, driver.data());
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, bits.red);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bits.green);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, bits.blue);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, bits.alpha);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, bits.depth);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, bits.stencil);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow("Farkle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(size.width), static_cast<int>(size.height),
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (!window_ || !context_) {
            std::fprintf(stderr, "%s (no GL ES 2 window: %s)\n", kNoDisplay, SDL_GetError());
            return false;
        }
        if (SDL_GL_SetSwapInterval(1) != 0) engine::log("desktop: no vsync (%s)", SDL_GetError());
        return true;
    }

    SDL_Window* get() const { return window_; }

    engine::Size drawableSize() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

    engine::Size windowSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// Window points (origin top-left) to the engine's view pixels. The game's geometry is fixed at
// launch as on a phone, so after a resize the frame keeps its launch size and is shown scaled and
// centred in the new drawable; touches are mapped back through the same fit.
class TouchMapper {
  public:
    TouchMapper(const GameWindow& window, engine::Size framePixels) : window_(window), frame_(framePixels) {}

    engine::Vec2 toView(float windowX, float windowY) const {
        const engine::Size drawable = window_.drawableSize(), points = window_.windowSize();
        const float toDrawableX = points.width > 0 ? drawable.width / points.width : 1;
        const float toDrawableY = points.height > 0 ? drawable.height / points.height : 1;
        const engine::PixelRect area = engine::fitCentred(frame_, drawable);
        if (area.width <= 0 || area.height <= 0) return {windowX, windowY};
        const float areaTop = drawable.height - static_cast<float>(area.y + area.height);
        return {(windowX * toDrawableX - static_cast<float>(area.x)) * frame_.width /
                    static_cast<float>(area.width),
                (windowY * toDrawableY - areaTop) * frame_.height / static_cast<float>(area.height)};
    }

  private:
    const GameWindow& window_;
    engine::Size frame_;
};

class DesktopLoop {
  public:
    // `quitRequested` becomes true when the game or the host asks to end the program.
    DesktopLoop(engine::Engine& engine, GameWindow& window, engine::Gles2Renderer& renderer,
                engine::Size framePixels, const bool& quitRequested)
        : engine_(engine),
          window_(window),
          renderer_(renderer),
          touches_(window, framePixels),
          quitRequested_(quitRequested) {
        touch_.reserve(1);
    }

    // Runs until the window is closed, or `quitAfterSeconds` after the first frame when that is above
    // 0; `started` is when the host began, for the first-frame line.
    void run(std::chrono::steady_clock::time_point started, double quitAfterSeconds) {
        Uint64 last = SDL_GetPerformanceCounter();
        const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
        while (!quit_ && !quitRequested_) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) handle(event);
            if (quit_ || quitRequested_) break;
            const Uint64 now = SDL_GetPerformanceCounter();
            if (!engine_.director().isAnimating()) {
                last = now;  // the time away is not game time
                SDL_Delay(kIdleMilliseconds);
                continue;
            }
            const float dt = std::min(kMaxFrameSeconds, static_cast<float>((now - last) / ticksPerSecond));
            last = now;
            engine_.frame(dt);
            SDL_GL_SwapWindow(window_.get());
            if (engine_.frameCount() == 1) {
                logFirstFrame(started);
                firstFrame_ = now;
            }
            if (quitAfterSeconds > 0 && static_cast<double>(now - firstFrame_) / ticksPerSecond >= quitAfterSeconds) {
                engine::log("desktop: closing after %.1f s of frames (--quit-after), %llu frames drawn",
                            quitAfterSeconds, static_cast<unsigned long long>(engine_.frameCount()));
                break;
            }
            waitForNextFrame(now, ticksPerSecond);
        }
    }

  private:
    static void logFirstFrame(std::chrono::steady_clock::time_point started) {
        using namespace std::chrono;
        engine::log(
            "desktop: first frame after %lld ms",
            static_cast<long long>(duration_cast<milliseconds>(steady_clock::now() - started).count()));
    }

    // Where the swap does not wait for the display (Xvfb, vsync refused), keep to the director's
    // frame interval instead of drawing as fast as the CPU allows.
    void waitForNextFrame(Uint64 frameStart, double ticksPerSecond) const {
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
        const double left = engine_.director().animationInterval() - spent;
        if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                handleWindow(event.window);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touch screens also send mouse events; the finger events below carry those.
                if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
                mouseDown_ = true;
                engine_.touchesBegan(touchAt(0, touches_.toView(event.button.x, event.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (!mouseDown_ || event.motion.which == SDL_TOUCH_MOUSEID) break;
                engine_.touchesMoved(touchAt(0, touches_.toView(event.motion.x, event.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT || !mouseDown_ ||
                    event.button.which == SDL_TOUCH_MOUSEID)
                    break;
                mouseDown_ = false;
                engine_.touchesEnded(touchAt(0, touches_.toView(event.button.x, event.button.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                handleFinger(event.tfinger);
                break;
            case SDL_KEYUP:
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                    event.key.keysym.sym == SDLK_AC_BACK) {
                    engine_.keyReleased(engine::KeyCode::Back);
                }
                break;
            default:
                break;
        }
    }

    void handleWindow(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                if (!background_) {
                    background_ = true;
                    engine_.enterBackground();
                }
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
                if (background_) {
                    background_ = false;
                    engine_.enterForeground();
                }
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                renderer_.setDrawableSize(window_.drawableSize());
                break;
            default:
                break;
        }
    }

    // Finger positions come as fractions of the window.
    void handleFinger(const SDL_TouchFingerEvent& finger) {
        const engine::Size points = window_.windowSize();
        // Finger ids start after the mouse's 0.
        const int id = static_cast<int>(finger.fingerId & 0x3fffffff) + 1;
        const auto& touches = touchAt(id, touches_.toView(finger.x * points.width, finger.y * points.height));
        if (finger.type == SDL_FINGERDOWN) engine_.touchesBegan(touches);
        if (finger.type == SDL_FINGERMOTION) engine_.touchesMoved(touches);
        if (finger.type == SDL_FINGERUP) engine_.touchesEnded(touches);
    }

    const std::vector<engine::RawTouch>& touchAt(int id, engine::Vec2 pixels) {
        touch_.assign(1, engine::RawTouch{id, pixels});
        return touch_;
    }

    engine::Engine& engine_;
    GameWindow& window_;
    engine::Gles2Renderer& renderer_;
    TouchMapper touches_;
    const bool& quitRequested_;
    std::vector<engine::RawTouch> touch_;  // reused for every event
    bool mouseDown_ = false;
    bool background_ = false;
    bool quit_ = false;
    Uint64 firstFrame_ = 0;
};

}  // namespace

int runDesktop(const HostOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    AppDelegate& app = startApplication();
    GameWindow window;
    if (!window.open(options.size, app.glContextAttributes())) return 1;

    if (options.seed) engine::seedSharedRandom(*options.seed);
    auto renderer = std::make_unique<engine::Gles2Renderer>();
    engine::Gles2Renderer& rendererRef = *renderer;
    const engine::Size framePixels = window.drawableSize();

    engine::Services services;
    services.assetRoot = options.assetDir;
    services.framePixels = framePixels;
    services.store = std::make_unique<engine::FileStore>(options.storePath);
    if (auto audio = SdlAudioPlayer::open(options.assetDir)) {
        services.audio = std::move(audio);
    } else {
        services.audio = std::make_unique<engine::RecordingAudioPlayer>();
    }
    engine::HttpSettings http;
    http.caFile = options.caFile;
    services.http = engine::makeCurlHttpClient(std::move(http));
    if (!options.configUrl.empty()) AdNetwork::setConfigServer(options.configUrl);
    services.platform = std::make_unique<DesktopPlatform>();
    services.clock = std::make_unique<engine::SystemWallClock>();
    services.renderer = std::move(renderer);

    engine::Engine engine(std::move(services));
    bool quitRequested = false;
    setHostBridge(
        std::make_unique<DesktopHostBridge>(!options.offline, [&quitRequested] { quitRequested = true; }));
    setAdPlugin(std::make_unique<DemoAdPlugin>());
    // The host's dialogs and the demo video live in the engine's overlay: they go before the engine.
    struct Uninstall {
        ~Uninstall() {
            setAdPlugin(nullptr);
            setHostBridge(nullptr);
        }
    } uninstall;

    if (!engine.launch(app)) {
        engine::log("desktop: the game did not launch");
        return 1;
    }
    if (!engine.view().windowName().empty())
        SDL_SetWindowTitle(window.get(), engine.view().windowName().c_str());
    DesktopLoop(engine, window, rendererRef, framePixels, quitRequested)
        .run(started, options.quitAfterSeconds);
    if (quitRequested) engine::log("desktop: closing at the player's request");
    return 0;
}
