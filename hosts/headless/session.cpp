#include "hosts/headless/session.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/app_delegate.h"
#include "app/globals.h"
#include "engine/events.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/scene.h"

namespace {

std::int64_t systemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool visibleInTree(const engine::Node* node) {
    for (; node; node = node->parent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

template <class Match>
engine::Node* topMost(engine::Scene* scene, Match&& match) {
    if (!scene) return nullptr;
    std::vector<engine::Node*> nodes;
    scene->collectInDrawOrder(nodes);  // the last one is the front-most
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (match(*it) && visibleInTree(*it)) return *it;
    }
    return nullptr;
}

std::optional<engine::Vec2> centreOf(const engine::Node* node) {
    if (!node) return std::nullopt;
    auto size = node->contentSize();
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

// Depth first in insertion order: the order in which a screen made its nodes.
void collectInCreationOrder(engine::Node* node, std::vector<engine::Node*>& out) {
    out.push_back(node);
    for (auto* child : node->children()) collectInCreationOrder(child, out);
}

engine::RawTouch touchAt(const engine::View& view, engine::Vec2 p) {
    engine::RawTouch touch;
    touch.pixels = {p.x * view.scaleX(), view.frameSize().height - p.y * view.scaleY()};
    return touch;
}

bool anyListenerEnabled(const engine::Node* node) {
    for (const auto& l : node->touchListeners()) {
        if (l->isEnabled()) return true;
    }
    for (const auto* child : node->children()) {
        if (anyListenerEnabled(child)) return true;
    }
    return false;
}

}  // namespace

HeadlessSession::HeadlessSession(const HostOptions& options, std::unique_ptr<engine::Renderer> renderer) {
    if (options.seed) engine::seedSharedRandom(*options.seed);
    engine::Services services;
    services.assetRoot = options.assetDir;
    services.framePixels = options.size;
    services.store = std::make_unique<engine::FileStore>(options.storePath);
    auto audio = std::make_unique<engine::RecordingAudioPlayer>();
    audio_ = audio.get();
    services.audio = std::move(audio);
    auto platform = std::make_unique<engine::RecordingPlatform>();
    platform_ = platform.get();
    services.platform = std::move(platform);
    // Offline: remote services answer with a failure, so runs are repeatable.
    services.http = std::make_unique<engine::FakeHttpClient>();
    auto clock = std::make_unique<engine::ManualWallClock>(systemNowMs());
    clock_ = clock.get();
    services.clock = std::move(clock);
    services.renderer = std::move(renderer);
    engine_ = std::make_unique<engine::Engine>(std::move(services));
    app_ = &startApplication();
    engine_->launch(*app_);
}

HeadlessSession::~HeadlessSession() = default;

void HeadlessSession::frame() {
    // The wall clock moves with virtual time, so timers count down while a script waits.
    wallClockRemainderMs_ += kFrameSeconds * 1000.0;
    auto whole = static_cast<std::int64_t>(wallClockRemainderMs_);
    wallClockRemainderMs_ -= static_cast<double>(whole);
    clock_->advanceMs(whole);
    engine_->frame(kFrameSeconds);
    auto played = audio_->takePlayed();
    sounds_.insert(sounds_.end(), played.begin(), played.end());
}

void HeadlessSession::wait(float seconds) {
    auto frames = static_cast<long>(std::lround(seconds / kFrameSeconds));
    for (long i = 0; i < frames; ++i) frame();
}

void HeadlessSession::tap(engine::Vec2 p) {
    const auto& view = engine_->view();
    engine::RawTouch touch;
    touch.pixels = {p.x * view.scaleX(), view.frameSize().height - p.y * view.scaleY()};
    engine_->touchesBegan({touch});
    engine_->touchesEnded({touch});
    // Sounds played by the touch handlers belong to the next dump too.
    auto played = audio_->takePlayed();
    sounds_.insert(sounds_.end(), played.begin(), played.end());
}

void HeadlessSession::drag(engine::Vec2 from, engine::Vec2 to, float seconds) {
    const auto& view = engine_->view();
    engine_->touchesBegan({touchAt(view, from)});
    const long steps = std::max(1L, std::lround(seconds / kFrameSeconds));
    for (long i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        engine_->touchesMoved({touchAt(view, from + (to - from) * t)});
        frame();
    }
    engine_->touchesEnded({touchAt(view, to)});
    auto played = audio_->takePlayed();
    sounds_.insert(sounds_.end(), played.begin(), played.end());
}

void HeadlessSession::back() {
    engine_->keyReleased(engine::KeyCode::Back);
    auto played = audio_->takePlayed();
    sounds_.insert(sounds_.end(), played.begin(), played.end());
}

bool HeadlessSession::forceFaces(const std::vector<int>& faces) { return app_->forceNextThrow(faces); }

void HeadlessSession::moveWallClock(double seconds) {
    clock_->advanceMs(static_cast<std::int64_t>(std::llround(seconds * 1000.0)));
}

const engine::Node* HeadlessSession::visibleNamed(const std::string& name) const {
    return topMost(engine_->director().runningScene(), [&](const engine::Node* n) { return n->name() == name; });
}

std::optional<engine::Vec2> HeadlessSession::centreOfNamed(const std::string& name) const {
    return centreOf(visibleNamed(name));
}

std::optional<engine::Vec2> HeadlessSession::centreOfImage(const std::string& image) const {
    return centreOf(
        topMost(engine_->director().runningScene(), [&](const engine::Node* n) { return n->imageName() == image; }));
}

std::optional<engine::Vec2> HeadlessSession::centreOfImage(const std::string& image, int n) const {
    auto* scene = engine_->director().runningScene();
    if (!scene || n < 1) return std::nullopt;
    std::vector<engine::Node*> nodes;
    collectInCreationOrder(scene, nodes);
    for (auto* node : nodes) {
        if (node->imageName() == image && visibleInTree(node) && --n == 0) return centreOf(node);
    }
    return std::nullopt;
}

bool HeadlessSession::acceptsTouches() const {
    const auto& director = engine_->director();
    auto* scene = director.runningScene();
    return scene && !director.inTransition() && anyListenerEnabled(scene);
}

engine::Json HeadlessSession::snapshot(bool takeSounds) {
    engine::Json out = engine::Json::object();
    auto* scene = engine_->director().runningScene();
    std::string sceneName = "none";
    if (scene) {
        sceneName = std::string(scene->typeName());
        for (auto* child : scene->children()) {
            auto type = child->typeName();
            if (type != "Node" && type != "Layer" && type != "ColorLayer" && sceneName == "Scene") {
                sceneName = std::string(type);
            }
            child->dumpState(out);
        }
    }
    out["scene"] = sceneName;
    out["time"] = engine_->elapsedSeconds();
    engine::Json globals = engine::Json::object();
    dumpGlobals(globals);
    out["globals"] = std::move(globals);
    engine::Json store = engine::Json::object();
    for (const auto& [key, value] : engine_->store().entries()) store[key] = value;
    out["store"] = std::move(store);
    out["sounds"] = sounds_;
    out["music"] = {{"name", audio_->music()},
                    {"volume", audio_->musicVolume()},
                    {"effect_volume", audio_->effectVolume()}};
    engine::Json alerts = engine::Json::array();
    for (const auto& a : platform_->alerts) alerts.push_back({{"title", a.title}, {"message", a.message}});
    out["alerts"] = std::move(alerts);
    out["links"] = platform_->links;
    if (takeSounds) sounds_.clear();
    return out;
}
