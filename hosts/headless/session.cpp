/*
 * Runs the game without a window by building an engine on recording and scripted backends and
 * driving it one fixed virtual frame at a time. open() wires everything up and launches the
 * application; close() takes it all down again, and a restart is simply one followed by the other.
 * Raw pointers to the clock, audio, platform, host and plug-in are kept beside their owners, so
 * they are valid only between open() and close(). Input methods first tell the recorder, if one is
 * set, then act on the engine, then most collect the sounds that were played. Lookups walk the
 * running scene to turn names or images into points that can be tapped, and snapshot() gathers
 * state and recordings into one JSON object.
 */
#include "hosts/headless/session.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "app/app_delegate.h"
#include "common/globals.h"
#include "engine/events.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "hosts/headless/flush_journal.h"
#include "hosts/headless/frame_wall_clock.h"
#include "hosts/headless/node_queries.h"
#include "hosts/headless/recorder.h"
#include "hosts/headless/scripted_ad_plugin.h"
#include "hosts/headless/scripted_host.h"
#include "hosts/headless/state_dump.h"
#include "services/ad_network.h"

namespace {

// Milliseconds since the Unix epoch. This is the one reading of real calendar time, used when
// neither a wall clock nor a seed is given.
std::int64_t systemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

template <class Match>
engine::Node* topMost(engine::Scene* scene, Match&& match) {
    // Collects the scene in draw order and walks it backwards, so where several nodes match, the
    // one drawn over the others wins. The cheap match runs before the visibility test, which has
    // to consider the node's ancestors.
    if (!scene) return nullptr;
    std::vector<engine::Node*> nodes;
    scene->collectInDrawOrder(nodes);  // the last one is the front-most
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (match(*it) && visibleInTree(*it)) return *it;
    }
    return nullptr;
}

// Takes the middle of the node in its own space and converts it to world space: a 100 by 40 node
// gives the local point (50, 20). Null passes through as nullopt, so callers can hand over a
// failed lookup directly.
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

// The engine takes touches in view pixels, while scripts speak in design points, so the conversion
// uses the view as it is at this moment.
std::vector<engine::RawTouch> touchAt(const engine::View& view, engine::Vec2 p) {
    engine::RawTouch touch;
    touch.pixels = viewPixelsOf(view, p);
    return {touch};
}

}  // namespace

HeadlessSession::HeadlessSession(const HostOptions& options, std::unique_ptr<engine::Renderer> renderer)
    : options_(options), configServerBefore_(AdNetwork::configServer()) {
    // Seeding happens here and not in open(), which is why a restart carries on with the random
    // sequence instead of repeating it.
    if (options.seed) engine::seedSharedRandom(*options.seed);
    // An explicit start wins over the seed's fixed moment, and the system clock is the last
    // resort.
    wallStartMs_ = options.wallClockStartMs ? *options.wallClockStartMs
                   : options.seed          ? FrameWallClock::kFixedStartMs
                                           : systemNowMs();
    open(std::move(renderer), wallStartMs_);
}

HeadlessSession::~HeadlessSession() { close(); }

// Everything the game may reach for while launching has to be in place before launch() on the last
// line: globals, bridge, plug-in, print sink and services. Each raw pointer is taken before its
// unique_ptr is moved away.
void HeadlessSession::open(std::unique_ptr<engine::Renderer> renderer, std::int64_t wallStartMs) {
    resetGlobalsToLoadValues();
    AdNetwork::destroyInstance();
    auto host = std::make_unique<ScriptedHost>(!options_.offline);
    host_ = host.get();
    setHostBridge(std::move(host));
    auto plugin = std::make_unique<ScriptedAdPlugin>();
    adPlugin_ = plugin.get();
    setAdPlugin(std::move(plugin));
    engine::setPrintSink([this](std::string_view line) { printed_.emplace_back(line); });

    engine::Services services;
    services.assetRoot = options_.assetDir;
    services.framePixels = options_.size;
    auto store = makeSessionStore(options_);
    // Copied before the store is handed over and before the game can write to it. A restart comes
    // through here as well, so startStore_ then holds what the store contained at that restart.
    startStore_ = store->entries();
    services.store = std::move(store);
    auto audio = std::make_unique<engine::RecordingAudioPlayer>();
    audio_ = audio.get();
    services.audio = std::move(audio);
    auto platform = std::make_unique<engine::RecordingPlatform>();
    platform_ = platform.get();
    services.platform = std::move(platform);
    if (options_.configUrl.empty()) {
        // Offline: remote services answer with a failure, so runs are repeatable.
        services.http = std::make_unique<engine::FakeHttpClient>();
    } else {
        engine::HttpSettings http;
        http.caFile = options_.caFile;
        services.http = engine::makeCurlHttpClient(std::move(http));
        AdNetwork::setConfigServer(options_.configUrl);
    }
    auto clock = std::make_unique<FrameWallClock>(wallStartMs);
    clock_ = clock.get();
    services.clock = std::move(clock);
    services.renderer = std::move(renderer);
    // From here the engine owns the services, so clock_, audio_ and platform_ live exactly as long
    // as engine_.
    engine_ = std::make_unique<engine::Engine>(std::move(services));
    app_ = &startApplication();
    engine_->launch(*app_);
}

// The engine goes first (its scenes may still use the services), then what the session installed.
void HeadlessSession::close() {
    // The sink set in open() captures this session and the globals are shared by the process, so
    // both are put back only after the engine, and the game code it runs, is gone.
    engine_.reset();
    setAdPlugin(nullptr);
    AdNetwork::destroyInstance();
    setHostBridge(nullptr);
    AdNetwork::setConfigServer(configServerBefore_);
    engine::setPrintSink({});
    resetGlobalsToLoadValues();
}

void HeadlessSession::restart() {
    if (recorder_) recorder_->command("restart");
    // Read before close(), because the clock is destroyed together with the engine. wallStartMs_
    // keeps the first start and is not moved.
    const std::int64_t now = clock_->nowMs();
    close();
    open(nullptr, now);
}

// Moves what the player has recorded into the session's own list, which outlives the audio player
// when a restart replaces it.
void HeadlessSession::takeSounds() {
    auto played = audio_->takePlayed();
    sounds_.insert(sounds_.end(), played.begin(), played.end());
}

void HeadlessSession::noteCommand(std::string_view line) {
    if (recorder_) recorder_->command(line);
}

std::string HeadlessSession::stateHash() { return stateHashOf(*engine_, wallStartMs_); }

void HeadlessSession::frame() {
    if (recorder_) recorder_->frame();
    // The wall clock moves with virtual time, so timers count down while a script waits.
    clock_->advanceFrame(kFrameSeconds);
    // Plug-in callbacks land before the frame, so the screens' per-frame polls see them in it.
    adPlugin_->advance(kFrameSeconds);
    engine_->frame(kFrameSeconds);
    takeSounds();
}

void HeadlessSession::wait(float seconds) {
    // Rounds to the nearest frame instead of truncating, so a quotient just under a whole number
    // loses no frame: 0.5 s is 30 frames, 0.01 s (0.6 of a frame) is 1, and 0.008 s (0.48) is 0.
    auto frames = static_cast<long>(std::lround(seconds / kFrameSeconds));
    for (long i = 0; i < frames; ++i) frame();
}

bool HeadlessSession::settle(double limitSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(limitSeconds);
    const auto frameTime = std::chrono::duration<double>(kFrameSeconds);
    while (engine_->http().pendingCount() > 0) {
        if (Clock::now() >= deadline) return false;
        // Replies arrive in real time, so the loop really sleeps between frames. With nothing
        // pending the loop is skipped and the result is true, even for a limit of 0.
        std::this_thread::sleep_for(frameTime);
        frame();
    }
    return true;
}

void HeadlessSession::tap(engine::Vec2 p) {
    if (recorder_) recorder_->tap(p);
    // One conversion serves both phases, so the release lands on the same pixels even if the press
    // handler changes the view. No frame runs between them.
    const auto touch = touchAt(engine_->view(), p);
    engine_->touchesBegan(touch);
    engine_->touchesEnded(touch);
    // Sounds played by the touch handlers belong to the next dump too.
    takeSounds();
}

void HeadlessSession::touchDown(engine::Vec2 p) {
    if (recorder_) recorder_->touch("down", p);
    engine_->touchesBegan(touchAt(engine_->view(), p));
    takeSounds();
}

void HeadlessSession::touchMove(engine::Vec2 p) {
    if (recorder_) recorder_->touch("move", p);
    engine_->touchesMoved(touchAt(engine_->view(), p));
    takeSounds();
}

void HeadlessSession::touchUp(engine::Vec2 p) {
    if (recorder_) recorder_->touch("up", p);
    engine_->touchesEnded(touchAt(engine_->view(), p));
    takeSounds();
}

void HeadlessSession::drag(engine::Vec2 from, engine::Vec2 to, float seconds) {
    touchDown(from);
    // At least one step, so a drag of 0 s still moves and t never divides by zero. For 0.1 s there
    // are 6 steps with t = 1/6, 2/6 up to 1, which puts the last move exactly on `to`. The phases
    // and frames record themselves, so the drag writes no line of its own.
    const long steps = std::max(1L, std::lround(seconds / kFrameSeconds));
    for (long i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from + (to - from) * t);
        frame();
    }
    touchUp(to);
}

void HeadlessSession::back() {
    if (recorder_) recorder_->command("back");
    engine_->keyReleased(engine::KeyCode::Back);
    takeSounds();
}

void HeadlessSession::background() {
    if (recorder_) recorder_->command("background");
    engine_->enterBackground();
}

void HeadlessSession::foreground() {
    if (recorder_) recorder_->command("foreground");
    engine_->enterForeground();
}

// Writes nothing to the recorder, unlike the input methods; a caller that wants it in the
// recording uses noteCommand().
bool HeadlessSession::forceFaces(const std::vector<int>& faces) { return app_->forceNextThrow(faces); }

void HeadlessSession::moveWallClock(double seconds) {
    if (recorder_) recorder_->command("clock +" + exactNumber(static_cast<float>(seconds)));
    // Only the wall clock jumps; no frame runs, so the game notices at its next frame or clock
    // reading. 1.5 s becomes 1500 ms.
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
        // The order of the tests matters: n goes down only for a visible node with the right
        // image. With n = 2 the first such node leaves 1 and the search goes on, the second
        // reaches 0 and is returned.
        if (node->imageName() == image && visibleInTree(node) && --n == 0) return centreOf(node);
    }
    return std::nullopt;
}

bool HeadlessSession::acceptsTouches() const {
    const auto& director = engine_->director();
    auto* scene = director.runningScene();
    // During a transition the answer is false even when listeners are enabled.
    return scene && !director.inTransition() && anyTouchListenerEnabled(scene);
}

engine::Json HeadlessSession::snapshot(bool takeRecorded) {
    engine::Json out = engine::Json::object();
    dumpGameState(*engine_, wallStartMs_, out);
    // Hashed while `out` holds only the game state, so the sounds, calls and printed lines added
    // below do not influence it. The leading :: is needed because the member stateHash() hides the
    // free function.
    out["state_hash"] = ::stateHash(out);
    out["wall_ms"] = engine_->clock().nowMs();
    out["sounds"] = sounds_;
    out["music"] = {{"name", audio_->music()},
                    {"volume", audio_->musicVolume()},
                    {"effect_volume", audio_->effectVolume()}};
    engine::Json alerts = engine::Json::array();
    for (const auto& a : platform_->alerts) alerts.push_back({{"title", a.title}, {"message", a.message}});
    out["alerts"] = std::move(alerts);
    out["links"] = platform_->links;
    out["host_calls"] = host_->calls();
    out["plugin_calls"] = adPlugin_->calls();
    out["stdout_lines"] = printed_;
    // The lists are already copied into `out`, so emptying them affects only the next snapshot.
    // Alerts and links are not emptied here and keep accumulating.
    if (takeRecorded) {
        sounds_.clear();
        printed_.clear();
        host_->takeCalls();
        adPlugin_->takeCalls();
    }
    return out;
}
