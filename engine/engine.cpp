// The engine context: default services, the frame loop, input dispatch and deferred destruction.
#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

#include "engine/frame_step.h"
#include "engine/node.h"

namespace engine {
namespace {

Engine* instance = nullptr;

enum Phase { kBegan = 0, kMoved = 1, kEnded = 2 };

// A screen's images decoded ahead are uploaded from this far through a fade (the first quarter leaves
// the workers time to decode), at most this many bytes of pixels a frame: a 2x screen's art takes
// some five frames of a half-second fade, and the frame that first draws it only draws.
constexpr double kUploadAheadFromFade = 0.25;
constexpr std::uint64_t kUploadAheadBytesPerFrame = 6ull << 20;

void fillDefaults(Services& s) {
    if (!s.store) s.store = std::make_unique<MemoryStore>();
    if (!s.audio) s.audio = std::make_unique<RecordingAudioPlayer>();
    if (!s.http) s.http = std::make_unique<FakeHttpClient>();
    if (!s.platform) s.platform = std::make_unique<RecordingPlatform>();
    if (!s.clock) s.clock = std::make_unique<SystemWallClock>();
    if (!s.renderer) s.renderer = std::make_unique<NullRenderer>();
}

// The listeners of every node of the scene, front-most node first, gathered before any is called:
// one added by a handler hears the next event.
template <class Listener, class ListenersOf>
std::vector<std::pair<Node*, Listener*>> listenersFrontFirst(Node& root, ListenersOf listenersOf) {
    std::vector<Node*> nodes;
    root.collectInDrawOrder(nodes);
    std::vector<std::pair<Node*, Listener*>> found;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        for (const auto& listener : listenersOf(**it)) found.emplace_back(*it, listener.get());
    }
    return found;
}

// One at a time, from the back: a destructor may hand more nodes to the graveyard. The vector keeps
// its capacity for the next frame.
void destroyAll(std::vector<std::unique_ptr<Node>>& graveyard) {
    while (!graveyard.empty()) {
        std::unique_ptr<Node> node = std::move(graveyard.back());
        graveyard.pop_back();
    }
}

// Pre-order: a node steps before its children.
void appendSubtree(Node* node, std::vector<Node*>& out) {
    out.push_back(node);
    for (Node* child : node->children()) appendSubtree(child, out);
}

}  // namespace

Engine::Engine(Services services)
    : services_(std::move(services)),
      assets_(services_.assetSource ? AssetLocator(services_.assetSource) : AssetLocator(services_.assetRoot)),
      view_(services_.framePixels) {
    assert(!instance && "Engine: only one engine may exist at a time");
    fillDefaults(services_);
    textures_ = std::make_unique<TextureCache>(assets_, *services_.renderer, view_);
    instance = this;
    // Always running, so what the host adds steps at once.
    overlay_ = std::make_unique<Node>();
    overlay_->onEnter();
}

// Scenes and the overlay go first, while every service (and Engine::get) still works for their
// destructors.
Engine::~Engine() {
    director_.clearScenes();
    overlay_->onExit();
    overlay_.reset();
    destroyAll(graveyard_);
    instance = nullptr;
}

Engine& Engine::get() {
    assert(instance && "Engine::get: no engine exists (create one first)");
    return *instance;
}

bool Engine::exists() {
    return instance != nullptr;
}

bool Engine::launch(Application& app) {
    app_ = &app;
    return app.applicationDidFinishLaunching();
}

void Engine::collectRunningNodes() {
    walk_.clear();
    director_.runningScenes(scenes_);
    for (Scene* scene : scenes_) appendSubtree(scene, walk_);
    appendSubtree(overlay_.get(), walk_);
}

// While the loop is stopped the host still calls in; nothing moves, not even time.
void Engine::frame(float dt) {
    if (!director_.isAnimating()) return;
    http().pump();

    // The walk is a snapshot: nodes added by callbacks wait for the next frame, and nodes removed
    // (no longer running) are skipped; removed nodes live on in the graveyard until the frame ends.
    collectRunningNodes();
    frame_step::begin();
    for (Node* node : walk_) {
        if (node->isRunning()) node->stepActions(dt);
    }
    for (Node* node : walk_) {
        if (node->isRunning()) node->stepTimers(dt);
    }
    frame_step::end();
    director_.step(dt);
    if (director_.takeSceneArrival()) textures_->screenChanged();

    textures_->followView();  // a new frame size may ask for the other image set
    // A screen that has just come in has its images decoded while the fade hides it, or while this
    // frame begins when nothing does.
    const bool entered = director_.takeSceneEntry();
    if (entered) {
        if (Scene* scene = director_.runningScene()) {
            std::vector<const Texture*> images;
            scene->collectImagesToDraw(images);
            textures_->decodeAhead(images);
            sceneToPrepare_ = true;
        }
    }
    Renderer& r = renderer();
    r.beginFrame(view_.frameSize(), view_.designToPixels(), Color4{0, 0, 0, 255});
    // From a quarter of the way through a fade the incoming screen's images go up a few a frame and
    // its labels are rasterised; a screen that comes in without a fade has all of that done before
    // its first frame draws anything: an upload between two draws makes the GPU finish the first.
    if (director_.fadeProgress() >= kUploadAheadFromFade) {
        if (!director_.drawsRunningScene()) {
            textures_->uploadAhead(kUploadAheadBytesPerFrame);
        } else if (entered) {  // no fade: this frame draws it
            textures_->uploadAhead(std::numeric_limits<std::uint64_t>::max(), /*oldScreenShows=*/false);
        }
        if (std::exchange(sceneToPrepare_, false)) prepareRunningScene();
    }
    DrawContext ctx{&r, view_.scaleX()};
    director_.draw(ctx);
    overlay_->visit(ctx, Affine::identity(), 255);
    r.endFrame();
    // What the running screen's first frame did not draw is not kept waiting.
    if (director_.drawsRunningScene()) textures_->dropDecodedAhead();

    destroyAll(graveyard_);
    // The art of a screen that went is freed with it; what the screens still showing use stays.
    if (director_.takeSceneDeparture()) textures_->releaseUnused();
    textures_->endFrame();
    elapsed_ += dt;
    ++frames_;
}

void Engine::prepareRunningScene() {
    Scene* scene = director_.runningScene();
    if (!scene || !renderer().wantsPixels()) return;
    const float pixelsPerPoint = view_.scaleX();
    scene->forEachToDraw([&](Node& node) { node.prepareToDraw(pixelsPerPoint); });
}

void Engine::destroyLater(std::unique_ptr<Node> node) {
    if (node) graveyard_.push_back(std::move(node));
}

// ---- input ------------------------------------------------------------------------------------------

void Engine::touchesBegan(const std::vector<RawTouch>& touches) {
    dispatchTouches(kBegan, touches);
}
void Engine::touchesMoved(const std::vector<RawTouch>& touches) {
    dispatchTouches(kMoved, touches);
}
void Engine::touchesEnded(const std::vector<RawTouch>& touches) {
    dispatchTouches(kEnded, touches);
}

void Engine::dispatchTouches(int phase, const std::vector<RawTouch>& raw) {
    // Convert, and remember where each touch was for the next event's previousLocation (also
    // during a fade, so the first event after it has a sensible one).
    std::vector<Touch> touches;
    touches.reserve(raw.size());
    for (const RawTouch& r : raw) {
        Touch t{r.id, view_.pixelsToDesign(r.pixels), {}};
        const auto known = std::find_if(touchesDown_.begin(), touchesDown_.end(),
                                        [&](const Touch& d) { return d.id == r.id; });
        t.previousLocation = (phase == kBegan || known == touchesDown_.end()) ? t.location : known->location;
        if (phase == kEnded) {
            if (known != touchesDown_.end()) touchesDown_.erase(known);
        } else if (known != touchesDown_.end()) {
            known->location = t.location;
        } else {
            touchesDown_.push_back(t);
        }
        touches.push_back(t);
    }

    Node* root = inputRoot();
    if (!root || touches.empty()) return;

    // A listener whose node leaves the tree, or that is switched off, by an earlier handler of the
    // same event is skipped.
    const auto listeners = listenersFrontFirst<TouchListener>(
        *root, [](const Node& n) -> const auto& { return n.touchListeners(); });
    for (auto [node, listener] : listeners) {
        if (!node->isRunning() || !listener->isEnabled()) continue;
        const auto& handler = phase == kBegan   ? listener->onTouchesBegan
                              : phase == kMoved ? listener->onTouchesMoved
                                                : listener->onTouchesEnded;
        if (handler) handler(touches);
    }
}

// Only the release is delivered (hosts report the back key when it comes up); ignored during a
// fade, like touches.
void Engine::keyReleased(KeyCode key) {
    Node* root = inputRoot();
    if (!root) return;
    const auto listeners = listenersFrontFirst<KeyListener>(
        *root, [](const Node& n) -> const auto& { return n.keyListeners(); });
    for (auto [node, listener] : listeners) {
        if (node->isRunning() && listener->isEnabled() && listener->onKeyReleased)
            listener->onKeyReleased(key);
    }
}

Node* Engine::inputRoot() {
    if (!overlay_->children().empty()) return overlay_.get();
    Scene* scene = director_.runningScene();
    return scene && !director_.inTransition() ? scene : nullptr;
}

// ---- lifecycle --------------------------------------------------------------------------------------

void Engine::enterBackground() {
    if (app_) app_->applicationDidEnterBackground();
}

void Engine::enterForeground() {
    if (app_) app_->applicationWillEnterForeground();
}

void Engine::reloadTextures() {
    textures_->reloadAll();
}

}  // namespace engine
