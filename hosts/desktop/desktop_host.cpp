#include "hosts/desktop/desktop_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "app/app_delegate.h"
#include "engine/engine.h"
#include "engine/gl/gles2_renderer.h"
#include "engine/decimal_text.h"
#include "engine/log.h"
#include "engine/random.h"
#include "hosts/desktop/demo_ad_plugin.h"
#include "hosts/desktop/desktop_host_bridge.h"
#include "hosts/desktop/desktop_platform.h"
#include "hosts/desktop/recorded_ad_plugin.h"
#include "hosts/desktop/sdl_audio.h"
#include "hosts/headless/frame_wall_clock.h"
#include "hosts/headless/recorder.h"
#include "hosts/headless/state_dump.h"
#include "services/ad_network.h"
#include "services/ad_plugin.h"
#include "services/host_bridge.h"

namespace {

// The longest step one frame may take: after a stall the game moves on instead of jumping ahead.
constexpr float kMaxFrameSeconds = 0.1f;
// While the frame loop is stopped (the window is minimised) the host still answers the window
// system, at about the rate a frame would come.
constexpr Uint32 kIdleMilliseconds = 16;

// While recording, the game steps in frames of exactly this length (as many as real time allows),
// so that the headless replay, which steps the same frames, reaches the same state.
constexpr float kRecordedFrameSeconds = 1.0f / 60.0f;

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

// A recording (--record): the scenario being written and the wall clock that moves with the frames.
// Input is written only when the game hears it, not while the host's own dialog or demo video
// holds the overlay; the time the window spends minimised is written as a wall-clock move.
struct DesktopRecording {
    ScenarioRecorder& recorder;
    FrameWallClock& clock;
};

class DesktopLoop {
  public:
    // `quitRequested` becomes true when the game or the host asks to end the program; `recording`
    // (may be null) is written as the game runs.
    DesktopLoop(engine::Engine& engine, GameWindow& window, engine::Gles2Renderer& renderer,
                engine::Size framePixels, const bool& quitRequested, DesktopRecording* recording)
        : engine_(engine),
          window_(window),
          renderer_(renderer),
          touches_(window, framePixels),
          quitRequested_(quitRequested),
          recording_(recording) {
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
                owedSeconds_ = 0;
                SDL_Delay(kIdleMilliseconds);
                continue;
            }
            const float dt = std::min(kMaxFrameSeconds, static_cast<float>((now - last) / ticksPerSecond));
            last = now;
            if (recording_) {
                stepRecordedFrames(dt);
            } else {
                engine_.frame(dt);
            }
            SDL_GL_SwapWindow(window_.get());
            if (!firstFrameSeen_ && engine_.frameCount() >= 1) {
                firstFrameSeen_ = true;
                logFirstFrame(started);
                firstFrame_ = now;
            }
            if (!firstFrameSeen_) continue;  // a recording steps no frame until 1/60 s has passed
            if (quitAfterSeconds > 0 && static_cast<double>(now - firstFrame_) / ticksPerSecond >= quitAfterSeconds) {
                engine::log("desktop: closing after %.1f s of frames (--quit-after), %llu frames drawn",
                            quitAfterSeconds, static_cast<unsigned long long>(engine_.frameCount()));
                break;
            }
            waitForNextFrame(now, ticksPerSecond);
        }
    }

  private:
    // Whole frames of the fixed length for the time that passed; the rest waits for the next turn.
    void stepRecordedFrames(float dt) {
        owedSeconds_ += dt;
        while (owedSeconds_ >= kRecordedFrameSeconds) {
            owedSeconds_ -= kRecordedFrameSeconds;
            recording_->recorder.frame();
            recording_->clock.advanceFrame(kRecordedFrameSeconds);
            engine_.frame(kRecordedFrameSeconds);
        }
    }

    // True when the game hears input now (the host's dialogs and demo video take it otherwise).
    bool recordingInput() const { return recording_ && engine_.overlay().children().empty(); }

    // Writes the touch and moves it onto the pixels of the design point written (within a hair of
    // where it was), so that the game hears exactly what the replay will deliver.
    void recordTouch(std::string_view phase, engine::RawTouch& touch) {
        if (!recordingInput()) return;
        const engine::Vec2 design = designPointOf(engine_.view(), touch.pixels);
        const auto text = [](float value) { return engine::parseFloat(exactNumber(value)).value_or(0.0f); };
        touch.pixels = viewPixelsOf(engine_.view(), {text(design.x), text(design.y)});
        recording_->recorder.touch(phase, design);
    }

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
                touchAt(0, touches_.toView(event.button.x, event.button.y));
                recordTouch("down", touch_.front());
                engine_.touchesBegan(touch_);
                break;
            case SDL_MOUSEMOTION:
                if (!mouseDown_ || event.motion.which == SDL_TOUCH_MOUSEID) break;
                touchAt(0, touches_.toView(event.motion.x, event.motion.y));
                recordTouch("move", touch_.front());
                engine_.touchesMoved(touch_);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT || !mouseDown_ ||
                    event.button.which == SDL_TOUCH_MOUSEID)
                    break;
                mouseDown_ = false;
                touchAt(0, touches_.toView(event.button.x, event.button.y));
                recordTouch("up", touch_.front());
                engine_.touchesEnded(touch_);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                handleFinger(event.tfinger);
                break;
            case SDL_KEYUP:
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                    event.key.keysym.sym == SDLK_AC_BACK) {
                    if (recordingInput()) recording_->recorder.command("back");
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
                    if (recording_) {
                        recording_->recorder.command("background");
                        wentAway_ = std::chrono::steady_clock::now();
                    }
                    engine_.enterBackground();
                }
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
                if (background_) {
                    background_ = false;
                    if (recording_) recordTimeAway();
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

    // The wall clock went on while the window was minimised: the replay moves it as far, to the ms
    // as the scenario line reads back.
    void recordTimeAway() {
        using namespace std::chrono;
        const auto awayMs = duration_cast<milliseconds>(steady_clock::now() - wentAway_).count();
        const float seconds = static_cast<float>(awayMs) / 1000.0f;
        recording_->recorder.command("clock +" + exactNumber(seconds));
        recording_->clock.advanceMs(static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1000.0)));
        recording_->recorder.command("foreground");
    }

    // Finger positions come as fractions of the window.
    void handleFinger(const SDL_TouchFingerEvent& finger) {
        const engine::Size points = window_.windowSize();
        // Finger ids start after the mouse's 0.
        const int id = static_cast<int>(finger.fingerId & 0x3fffffff) + 1;
        const auto& touches = touchAt(id, touches_.toView(finger.x * points.width, finger.y * points.height));
        // A recording keeps one touch at a time: every finger is written as the scenario's touch.
        const std::string_view phase = finger.type == SDL_FINGERDOWN ? "down" : finger.type == SDL_FINGERUP ? "up" : "move";
        recordTouch(phase, touch_.front());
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
    DesktopRecording* recording_;
    std::vector<engine::RawTouch> touch_;  // reused for every event
    bool mouseDown_ = false;
    bool background_ = false;
    bool quit_ = false;
    bool firstFrameSeen_ = false;
    Uint64 firstFrame_ = 0;
    float owedSeconds_ = 0;  // recording: real time not yet stepped as frames
    std::chrono::steady_clock::time_point wentAway_;
};

}  // namespace

int runDesktop(const HostOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    const bool recording = !options.recordPath.empty();
    AppDelegate& app = startApplication();
    GameWindow window;
    if (!window.open(options.size, app.glContextAttributes())) return 1;

    // A recording always has a seed, so that the replay throws the same dice.
    std::optional<std::uint32_t> seed = options.seed;
    if (!seed && recording) seed = std::random_device{}();
    if (seed) engine::seedSharedRandom(*seed);
    auto renderer = std::make_unique<engine::Gles2Renderer>();
    engine::Gles2Renderer& rendererRef = *renderer;
    const engine::Size framePixels = window.drawableSize();

    engine::Services services;
    services.assetRoot = options.assetDir;
    services.framePixels = framePixels;
    auto store = std::make_unique<engine::FileStore>(options.storePath);
    const auto storeAtStart = store->entries();
    services.store = std::move(store);
    if (auto audio = SdlAudioPlayer::open(options.assetDir)) {
        services.audio = std::move(audio);
    } else {
        services.audio = std::make_unique<engine::RecordingAudioPlayer>();
    }
    if (recording && options.configUrl.empty()) {
        // The built-in address fails at once; the offline client fails at the next frame, as it
        // does in the headless replay, so the failure lands on the same frame there.
        services.http = std::make_unique<engine::FakeHttpClient>();
    } else {
        if (recording) engine::log("desktop: recording with --config-url: the replay has no server and may differ");
        engine::HttpSettings http;
        http.caFile = options.caFile;
        services.http = engine::makeCurlHttpClient(std::move(http));
    }
    if (!options.configUrl.empty()) AdNetwork::setConfigServer(options.configUrl);
    services.platform = std::make_unique<DesktopPlatform>();
    // A recording's wall clock starts now (saved timers behave as they would) and then moves with
    // the frames; the start is written into the recording.
    FrameWallClock* frameClock = nullptr;
    if (recording) {
        using namespace std::chrono;
        const std::int64_t nowMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        auto clock = std::make_unique<FrameWallClock>(options.wallClockStartMs.value_or(nowMs));
        frameClock = clock.get();
        services.clock = std::move(clock);
    } else {
        services.clock = std::make_unique<engine::SystemWallClock>();
    }
    services.renderer = std::move(renderer);

    std::unique_ptr<ScenarioRecorder> recorder;
    if (recording) {
        RecordingStart start;
        start.seed = *seed;
        start.framePixels = framePixels;
        start.wallClockStartMs = frameClock->startMs();
        start.offline = options.offline;
        start.store = storeAtStart;
        start.source = "the farkle desktop window";
        // The demo video's outcomes are written where they came; the replay's plug-in adds none.
        start.firstCommands = {"ads auto off"};
        recorder = ScenarioRecorder::create(options.recordPath, start);
        if (!recorder) return 2;
    }

    engine::Engine engine(std::move(services));
    bool quitRequested = false;
    setHostBridge(
        std::make_unique<DesktopHostBridge>(!options.offline, [&quitRequested] { quitRequested = true; }));
    if (recorder) {
        setAdPlugin(std::make_unique<RecordedAdPlugin>(
            std::make_unique<DemoAdPlugin>(), [&recorder](std::string_view line) { recorder->command(line); }));
    } else {
        setAdPlugin(std::make_unique<DemoAdPlugin>());
    }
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
    std::optional<DesktopRecording> recordingState;
    if (recorder) recordingState.emplace(DesktopRecording{*recorder, *frameClock});
    DesktopLoop(engine, window, rendererRef, framePixels, quitRequested,
                recordingState ? &*recordingState : nullptr)
        .run(started, options.quitAfterSeconds);
    if (recorder) {
        const std::string hash = stateHashOf(engine, frameClock->startMs());
        recorder->finish(hash);
        engine::log("desktop: recorded to %s (state hash %s)", recorder->path().c_str(), hash.c_str());
    }
    if (quitRequested) engine::log("desktop: closing at the player's request");
    return 0;
}
