// The game as the Android host drives it through the glue natives, free of JNI: the engine with the
// device's services (the store file, the assets of the host's package or of a folder, the wall
// clock, libcurl trusting the given authorities, the host's platform and sound, and GL ES 2 when a
// GL context is current at start, else the null renderer), the application launched, then frames,
// touches, the back key, pause and resume.
//
// Everything runs on the thread that started the game (the host's render thread). The frame keeps
// the size of the surface at start: a surface of another size later shows it scaled to fit and
// centred, and touches are mapped back through the same fit.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/json.h"

#include "hosts/android/host_audio.h"

class AppDelegate;
namespace engine {
class Gles2Renderer;
}

struct AndroidStart {
    std::string storePath;  // the key-value store file
    std::string assetRoot;  // the folder of the game's images, sounds and fonts, when no source is given
    int width = 0, height = 0;  // the surface, pixels
};

// What the host provides.
struct AndroidHost {
    std::unique_ptr<engine::Platform> platform;
    std::shared_ptr<const engine::AssetSource> assets;  // null: the folder of AndroidStart
    std::unique_ptr<HostSound> sound;                   // null: silent
    std::string authorities;                            // PEM; empty: libcurl's built-in store
};

enum class TouchPhase { Began, Moved, Ended };

// A point of the surface (pixels, origin top-left) in the pixels of the frame the game lays out
// for, which is drawn as large as fits, centred.
engine::Vec2 surfaceToFramePixels(engine::Size frame, engine::Size surface, engine::Vec2 point);

class AndroidGame {
public:
    // Launches the game; null, after a log line, when the surface size is unusable.
    static std::unique_ptr<AndroidGame> start(const AndroidStart& settings, AndroidHost host);
    ~AndroidGame();

    // A new surface for the running game (the host made its GL context again): textures are
    // uploaded anew and the game goes on where it was.
    void surfaceCreated(int width, int height);
    void surfaceChanged(int width, int height);
    // One frame of `seconds` (clamped to 0-0.1: after a stall the game moves on instead of jumping).
    void drawFrame(float seconds);
    // A touch at surface pixels (origin top-left, y down).
    void touch(TouchPhase phase, int id, float x, float y);
    void backKey();
    void pause();
    void resume();

    // The running scene, its screens' fields, the volumes, the mediator, the store and the globals.
    engine::Json state() const;
    // For tests that look at the frame (readPixels).
    engine::Renderer& renderer() { return engine_->renderer(); }

private:
    AndroidGame() = default;

    std::unique_ptr<engine::Engine> engine_;
    AppDelegate* app_ = nullptr;
    HostAudioPlayer* audio_ = nullptr;
    engine::Gles2Renderer* gles2_ = nullptr;  // null with the null renderer
    engine::Size frame_;    // the frame the game lays out for, fixed at start
    engine::Size surface_;  // the surface now
    bool paused_ = false;
};
