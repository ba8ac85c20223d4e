/*
 * Builds the engine from what an Android host supplies, then passes the host's surface, frame,
 * touch, key and pause events on to it. The frame size is fixed at start, while the surface size
 * follows the device, and touches are mapped from the second to the first. The renderer and audio
 * player are handed over with the services; the game keeps plain pointers to them, and a null
 * gles2_ means that nothing is drawn. The host must make its GL context current before starting,
 * because the renderer is chosen once, there.
 */
#include "hosts/android/android_game.h"

#include <EGL/egl.h>

#include <algorithm>
#include <cmath>

#include "app/app_delegate.h"
#include "common/globals.h"
#include "engine/gl/gles2_renderer.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "services/ad_network.h"

namespace {

// The longest step one frame may advance the game: after a stall of 2 seconds it moves on by 0.1,
// not by 2.
constexpr float kMaxFrameSeconds = 0.1f;

// Used when the host brings no sound, so that HostAudioPlayer gets an object to call either way.
class SilentSound : public HostSound {
public:
    void playEffect(const std::string&, float) override {}
    void stopAllEffects() override {}
    void playMusic(const std::string&, bool, float) override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}
};

engine::Size pixels(int width, int height) { return {static_cast<float>(width), static_cast<float>(height)}; }

bool usableSize(int width, int height) { return width > 0 && height > 0; }

// The scene's own type, or that of the first screen layer in it (screens are layers in plain scenes).
std::string sceneType(const engine::Scene& scene) {
    if (scene.typeName() != "Scene") return std::string(scene.typeName());
    // Only direct children are looked at, in order. A screen nested inside a plain Layer is not
    // found, and the answer stays "Scene".
    for (const engine::Node* child : scene.children()) {
        const auto type = child->typeName();
        if (type != "Node" && type != "Layer" && type != "ColorLayer") return std::string(type);
    }
    return "Scene";
}

}  // namespace

// Null comes back only for an unusable size. A failed launch is logged and the game is still
// returned. The host's parts are moved out as they are used.
std::unique_ptr<AndroidGame> AndroidGame::start(const AndroidStart& settings, AndroidHost host) {
    if (!usableSize(settings.width, settings.height)) {
        engine::log("android: cannot start on a surface of %d x %d pixels", settings.width, settings.height);
        return nullptr;
    }
    std::unique_ptr<AndroidGame> game(new AndroidGame());
    game->frame_ = game->surface_ = pixels(settings.width, settings.height);

    engine::Services services;
    services.assetSource = host.assets ? std::move(host.assets)
                                       : std::make_shared<engine::FolderAssetSource>(settings.assetRoot);
    services.framePixels = game->frame_;
    services.store = std::make_unique<engine::FileStore>(settings.storePath);
    // The locator is built from services.assetSource, so the asset source has to be chosen before
    // this.
    auto audio = std::make_unique<HostAudioPlayer>(engine::AssetLocator(services.assetSource),
                                                   host.sound ? std::move(host.sound) : std::make_unique<SilentSound>());
    // The plain pointer must be taken before the move below empties the unique_ptr.
    game->audio_ = audio.get();
    services.audio = std::move(audio);
    engine::HttpSettings http;
    http.systemAuthorities = std::move(host.authorities);
    services.http = engine::makeCurlHttpClient(std::move(http));
    services.platform = std::move(host.platform);
    services.clock = std::make_unique<engine::SystemWallClock>();
    // EGL keeps the current context per thread, so this has to run on the thread that draws.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        auto renderer = std::make_unique<engine::Gles2Renderer>();
        game->gles2_ = renderer.get();
        services.renderer = std::move(renderer);
        engine::log("android: drawing with GL ES 2 (a GL context is current)");
    } else {
        services.renderer = std::make_unique<engine::NullRenderer>();
        engine::log("android: no GL context is current on this thread: drawing nothing (null renderer)");
    }

    game->app_ = &startApplication();
    game->engine_ = std::make_unique<engine::Engine>(std::move(services));
    if (!game->engine_->launch(*game->app_)) engine::log("android: the game did not finish launching");
    return game;
}

AndroidGame::~AndroidGame() = default;

void AndroidGame::surfaceCreated(int width, int height) {
    // GL names from a lost context mean nothing in the new one, so the renderer hears of the loss
    // before the textures are loaded again. An unusable size is only refused afterwards, in
    // surfaceChanged, which then keeps the previous surface size.
    if (gles2_) gles2_->notifyContextLost();
    engine_->reloadTextures();
    surfaceChanged(width, height);
    engine::log("android: a new surface for the running game: textures uploaded again");
}

void AndroidGame::surfaceChanged(int width, int height) {
    if (!usableSize(width, height)) {
        engine::log("android: ignoring a surface of %d x %d pixels", width, height);
        return;
    }
    // frame_ stays as it was at start; only the surface that touches are mapped from changes.
    surface_ = pixels(width, height);
    if (gles2_) gles2_->setDrawableSize(surface_);
}

// The finite test comes first because clamp cannot sort out NaN. It also turns an infinite step
// into 0 rather than into the cap.
void AndroidGame::drawFrame(float seconds) {
    // NaN and negative steps are no time at all.
    const float dt = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, kMaxFrameSeconds) : 0.0f;
    engine_->frame(dt);
}

// Undoes the centred fit of the frame in the surface. With a frame of 1136 x 640 and an area of
// 2272 x 1280 at (0, 100) in a surface 1480 high, the area's top is 1480 - 1380 = 100, and a touch
// at (1136, 740) becomes (568, 320). Touches outside the area are not clamped, so they land
// outside the frame.
engine::Vec2 surfaceToFramePixels(engine::Size frame, engine::Size surface, engine::Vec2 point) {
    const engine::PixelRect area = engine::fitCentred(frame, surface);
    // An empty area would mean dividing by zero, so the point goes back unchanged.
    if (area.width <= 0 || area.height <= 0) return point;
    // area.y counts up from the bottom edge while touches count down from the top, hence the flip.
    const float areaTop = surface.height - static_cast<float>(area.y + area.height);
    return {(point.x - static_cast<float>(area.x)) * frame.width / static_cast<float>(area.width),
            (point.y - areaTop) * frame.height / static_cast<float>(area.height)};
}

void AndroidGame::touch(TouchPhase phase, int id, float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        engine::log("android: ignoring a touch at a position that is not a number");
        return;
    }
    // Each call carries one finger; several fingers arrive as separate calls, told apart by id.
    const std::vector<engine::RawTouch> touches{{id, surfaceToFramePixels(frame_, surface_, {x, y})}};
    switch (phase) {
        case TouchPhase::Began:
            engine_->touchesBegan(touches);
            break;
        case TouchPhase::Moved:
            engine_->touchesMoved(touches);
            break;
        case TouchPhase::Ended:
            engine_->touchesEnded(touches);
            break;
    }
}

void AndroidGame::backKey() { engine_->keyReleased(engine::KeyCode::Back); }

// The host may report a pause or a resume twice (activity and surface both do); the game hears each
// change once.
void AndroidGame::pause() {
    if (paused_) return;
    paused_ = true;
    engine_->enterBackground();
}

void AndroidGame::resume() {
    if (!paused_) return;
    paused_ = false;
    engine_->enterForeground();
}

engine::Json AndroidGame::state() const {
    engine::Json out = engine::Json::object();
    const engine::Scene* scene = engine_->director().runningScene();
    out["scene"] = scene ? sceneType(*scene) : "none";
    if (scene) {
        // Children write straight into the top-level object. The keys set below come later and so
        // replace a child's key of the same name, but "scene" is already set and could be replaced
        // by a child.
        for (const engine::Node* child : scene->children()) child->dumpState(out);
    }
    out["time"] = engine_->elapsedSeconds();
    out["frames"] = engine_->frameCount();
    out["paused"] = paused_;
    out["renderer"] = gles2_ ? "gles2" : "null";
    out["surface"] = {{"width", surface_.width}, {"height", surface_.height}};
    out["music"] = {{"name", audio_->music()},
                    {"looping", audio_->musicLooping()},
                    {"volume", audio_->musicVolume()},
                    {"effect_volume", audio_->effectVolume()}};
    // Asks for an existing mediator instead of calling getInstance(), which would create one and
    // send its request just because the state was read. Without one the key is left out.
    if (const AdNetwork* network = AdNetwork::existing()) {
        engine::Json mediator = engine::Json::object();
        network->dumpState(mediator);
        out["AdNetwork"] = std::move(mediator);
    }
    engine::Json store = engine::Json::object();
    for (const auto& [key, value] : engine_->store().entries()) store[key] = value;
    out["store"] = std::move(store);
    engine::Json globals = engine::Json::object();
    dumpGlobals(globals);
    out["globals"] = std::move(globals);
    return out;
}
