// The engine context: one per process (tests create and destroy it per test). The host builds it
// with the services it wants, hands it the application, and drives it: launch, frame, input,
// background and foreground. Game code reaches the services through the accessors at the bottom.
//
// One frame: HTTP replies are delivered; every running node steps its actions, then its timers
// (a snapshot of the tree, so changes made by callbacks are safe); the director advances transitions
// and makes the scene changes asked for; the running scenes are drawn, then the host overlay;
// removed nodes are destroyed, and when a scene went, the textures no node holds any more. Touches and keys are not delivered to the scenes while a fade runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/http.h"
#include "engine/platform.h"
#include "engine/renderer.h"
#include "engine/store.h"
#include "engine/texture_cache.h"
#include "engine/view.h"

namespace engine {

// Backends the host chooses; any left empty gets the test backend (memory store, recording audio
// and platform, fake HTTP, system clock, null renderer).
struct Services {
    std::string assetRoot;  // the asset folder, read when no asset source is given
    std::shared_ptr<const AssetSource> assetSource;
    Size framePixels{1136, 640};
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<AudioPlayer> audio;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<WallClock> clock;
    std::unique_ptr<Renderer> renderer;
};

struct RawTouch {
    int id = 0;
    Vec2 pixels;  // view pixels, origin top-left, y down
};

class Engine {
public:
    explicit Engine(Services services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& get();      // asserts that an engine exists
    static bool exists();

    // ---- driven by the host ---------------------------------------------------------------------
    // Asks the application to launch; returns its answer.
    bool launch(Application& app);
    void frame(float dt);
    void touchesBegan(const std::vector<RawTouch>& touches);
    void touchesMoved(const std::vector<RawTouch>& touches);
    void touchesEnded(const std::vector<RawTouch>& touches);
    void keyReleased(KeyCode key);
    void enterBackground();
    void enterForeground();
    // The GL context was lost and made again: every texture is uploaded anew.
    void reloadTextures();
    // Time since the engine started, seconds of frame time.
    double elapsedSeconds() const { return elapsed_; }
    std::uint64_t frameCount() const { return frames_; }

    // ---- used by the engine and the game ----------------------------------------------------------
    Director& director() { return director_; }
    View& view() { return view_; }
    KeyValueStore& store() { return *services_.store; }
    AudioPlayer& audio() { return *services_.audio; }
    HttpClient& http() { return *services_.http; }
    Platform& platform() { return *services_.platform; }
    WallClock& clock() { return *services_.clock; }
    Renderer& renderer() { return *services_.renderer; }
    TextureCache& textures() { return *textures_; }
    const AssetLocator& assets() const { return assets_; }
    Application* application() const { return app_; }

    // Deferred destruction: the node is destroyed at the end of the current frame.
    void destroyLater(std::unique_ptr<class Node> node);

    // ---- host overlay ----------------------------------------------------------------------------
    // A node tree of the host's own (a dialog, a demo video), placed in design points from the
    // visible area's bottom-left corner. It is drawn above every scene, also above a fade, and its
    // actions and timers step with the frame; it stays across scene changes and the game never sees
    // it. While it has children it is modal: touches and keys go to its listeners only.
    Node& overlay() { return *overlay_; }

private:
    void dispatchTouches(int phase, const std::vector<RawTouch>& touches);
    // The node whose listeners hear input now: the modal overlay, the running scene, or none (also
    // during a fade).
    Node* inputRoot();
    void collectRunningNodes();
    // Makes what the running screen's nodes would make as they are first drawn (its labels' images).
    void prepareRunningScene();

    Services services_;
    AssetLocator assets_;
    View view_;
    Director director_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<Node> overlay_;
    Application* app_ = nullptr;
    std::vector<std::unique_ptr<Node>> graveyard_;
    std::vector<Node*> walk_;         // reused every frame
    std::vector<Scene*> scenes_;      // reused every frame
    std::vector<Touch> touchesDown_;  // where each touch was last seen, for previousLocation
    double elapsed_ = 0;
    std::uint64_t frames_ = 0;
    bool sceneToPrepare_ = false;  // the running scene came in; its labels are not made yet
};

// Accessors for game code.
inline Director& director() { return Engine::get().director(); }
inline KeyValueStore& store() { return Engine::get().store(); }
inline AudioPlayer& audio() { return Engine::get().audio(); }
inline HttpClient& http() { return Engine::get().http(); }
inline Platform& platform() { return Engine::get().platform(); }
inline WallClock& wallClock() { return Engine::get().clock(); }
inline View& view() { return Engine::get().view(); }

}  // namespace engine
