// The library's JNI entry points: JNI_OnLoad, the seven native methods of the host interface, the
// ad plug-in's callbacks, the engine glue the host drives the game with, and a few diagnostics that
// the tests read. All are static natives of the host class, exported under the names formed from
// its class path (jni_names.h, made from the build setting).
//
// Any thread may call them. The game's thread is the one that called nativeStart (the host's render
// thread, which holds the GL context); nativeDrawFrame and nativeRunPending must come from it, and
// the diagnostics that read the game answer only there. Every native that changes the game is
// posted to GameCalls and runs on the game's thread at the start of the next frame, in the order
// the calls were made; one made before nativeStart is kept for the first frame. Nothing thrown
// inside reaches Java: a native that fails logs one line and returns a safe value (nothing, or a
// null string).
#include <jni.h>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "hosts/android/android_game.h"
#include "hosts/android/android_log.h"
#include "hosts/android/device_authorities.h"
#include "hosts/android/game_calls.h"
#include "hosts/android/java_ad_plugin.h"
#include "hosts/android/java_assets.h"
#include "hosts/android/java_host.h"
#include "hosts/android/java_sound.h"
#include "hosts/android/jni_names.h"
#include "hosts/android/jni_support.h"
#include "services/ad_network.h"
#include "services/build_settings.h"
#include "services/comman_bridge.h"
#include "services/host_bridge.h"
#include "services/native_methods.h"

namespace {

// The running game, touched on the game's thread only. Never destroyed: the process ends it
// (Android kills the process; a desktop VM exits), and tearing the engine down on an exiting thread
// without its GL context would do harm.
AndroidGame* game = nullptr;
std::atomic<bool> started{false};
std::atomic<std::thread::id> gameThread{};
GameCalls calls;

// Set before nativeStart by a test host; the device's folders otherwise.
std::mutex authorityFolderMutex;
std::string authorityFolder;

// What diagnosticMark posted, in the order the game ran it (game thread).
std::vector<std::string> marks;

template <class Body>
void guarded(const char* native, Body&& body) noexcept {
    try {
        body();
    } catch (const std::exception& error) {
        engine::log("android: %s failed: %s", native, error.what());
    } catch (...) {
        engine::log("android: %s failed", native);
    }
}

// One log line per native and kind of refusal: a host that draws frames too early would otherwise
// log 60 lines a second.
void logOnce(const std::string& what) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (reported.insert(what).second) engine::log("android: %s", what.c_str());
}

bool onGameThread() { return std::this_thread::get_id() == gameThread.load(); }

// The game, when the call comes from its thread; null (logged once) before nativeStart or off it.
AndroidGame* runningHere(const char* native) {
    if (!started.load()) {
        logOnce(std::string(native) + " before nativeStart; ignored");
        return nullptr;
    }
    if (!onGameThread()) {
        logOnce(std::string(native) + " off the game's thread; ignored");
        return nullptr;
    }
    return game;
}

// Posts `call` for the game's thread. It runs with the game there (runPending needs one).
void post(const char* native, std::function<void()> call) {
    guarded(native, [&] {
        if (!started.load()) logOnce(std::string(native) + " before nativeStart: kept for the first frame");
        calls.post([native, body = std::move(call)] { guarded(native, body); });
    });
}

// Posts `call` with the UTF-8 text of a Java string, read now on the calling thread (the string is
// only valid during the native call).
void postWithText(const char* native, JNIEnv* env, jstring text, std::function<void(const std::string&)> call) {
    guarded(native, [&] { post(native, [body = std::move(call), value = jni::toUtf8(env, text)] { body(value); }); });
}

void postToGame(const char* native, std::function<void(AndroidGame&)> call) {
    post(native, [body = std::move(call)] { body(*game); });
}

jstring textFor(JNIEnv* env, const char* native, std::string (*make)()) {
    jstring out = nullptr;
    guarded(native, [&] { out = jni::newString(env, make()); });
    return out;
}

std::string chosenAuthorities() {
    std::lock_guard lock(authorityFolderMutex);
    return readAuthorities(authorityFolder.empty() ? deviceAuthorityFolders() : std::vector{authorityFolder});
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    routeEngineOutput();
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    if (!jni::initialise(vm, env, build_settings::hostClassPath)) return JNI_ERR;
    java_host::resolveMethods(env);
    java_sound::resolveMethods(env);
    java_assets::resolveMethods(env);
    java_ad_plugin::resolveMethods(env);
    setHostBridge(java_host::makeHostBridge());
    setAdPlugin(java_ad_plugin::make());
    return JNI_VERSION_1_6;
}

// ---- the host interface ------------------------------------------------------------------------------

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(rewardAdSuccessCallback)(JNIEnv*, jclass) {
    post("rewardAdSuccessCallback", native_methods::rewardAdSuccessCallback);
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(rewardAdFailedCallback)(JNIEnv*, jclass) {
    post("rewardAdFailedCallback", native_methods::rewardAdFailedCallback);
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(volumeOff)(JNIEnv*, jclass) {
    post("volumeOff", native_methods::volumeOff);
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(volumeOn)(JNIEnv*, jclass) {
    post("volumeOn", native_methods::volumeOn);
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(saveShareCallback)(JNIEnv*, jclass) {
    post("saveShareCallback", native_methods::saveShareCallback);
}

// The two settings need no running game: the host sets its networks up whenever it likes.
JNIEXPORT jstring JNICALL FARKLE_JNI_METHOD(initScaleVal)(JNIEnv* env, jclass) {
    return textFor(env, "initScaleVal", native_methods::initScaleVal);
}

JNIEXPORT jstring JNICALL FARKLE_JNI_METHOD(initStartApp)(JNIEnv* env, jclass) {
    return textFor(env, "initStartApp", native_methods::initStartApp);
}

// ---- the ad plug-in's callbacks -------------------------------------------------------------------

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(adMobRewardCallback)(JNIEnv* env, jclass, jstring placement) {
    postWithText("adMobRewardCallback", env, placement, java_ad_plugin::adMobReward);
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(adMobWillDismissCallback)(JNIEnv* env, jclass, jstring placement) {
    postWithText("adMobWillDismissCallback", env, placement, java_ad_plugin::adMobWillDismiss);
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(adMobDidDismissCallback)(JNIEnv* env, jclass, jstring placement) {
    postWithText("adMobDidDismissCallback", env, placement, java_ad_plugin::adMobDidDismiss);
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(unityReadyCallback)(JNIEnv* env, jclass, jstring placement) {
    postWithText("unityReadyCallback", env, placement, java_ad_plugin::unityReady);
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(unityFinishCallback)(JNIEnv* env, jclass, jstring placement, jint state) {
    postWithText("unityFinishCallback", env, placement,
                 [state](const std::string& name) { java_ad_plugin::unityFinish(name, state); });
}

// ---- the engine glue ---------------------------------------------------------------------------------

// The host's GL surface exists (onSurfaceCreated), on the thread that will draw: the first call
// launches the game; a later one is a new surface and context for the game that is already running,
// which keeps its store and assets. With an empty assetRoot the assets come from the host's package
// (assetExists and readAsset of the host class).
JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeStart)(JNIEnv* env, jclass, jstring storePath,
                                                      jstring assetRoot, jint width, jint height) {
    guarded("nativeStart", [&] {
        gameThread = std::this_thread::get_id();  // a GL thread made again is the game's thread now
        if (game) {
            game->surfaceCreated(width, height);
            return;
        }
        AndroidStart settings{jni::toUtf8(env, storePath), jni::toUtf8(env, assetRoot), width, height};
        AndroidHost host;
        host.platform = java_host::makePlatform();
        if (settings.assetRoot.empty()) host.assets = java_assets::make();
        host.sound = java_sound::make();
        host.authorities = chosenAuthorities();
        game = AndroidGame::start(settings, std::move(host)).release();
        started = game != nullptr;
    });
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeSurfaceChanged)(JNIEnv*, jclass, jint width, jint height) {
    postToGame("nativeSurfaceChanged", [=](AndroidGame& g) { g.surfaceChanged(width, height); });
}

// Runs what was posted, then the frame.
JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeDrawFrame)(JNIEnv*, jclass, jfloat seconds) {
    guarded("nativeDrawFrame", [&] {
        AndroidGame* here = runningHere("nativeDrawFrame");
        if (!here) return;
        calls.runPending();
        here->drawFrame(seconds);
    });
}

// Runs what was posted without a frame: the host calls it on the game's thread before that thread
// stops drawing (an activity's pause), so the game hears the pause at once.
JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeRunPending)(JNIEnv*, jclass) {
    guarded("nativeRunPending", [&] {
        if (runningHere("nativeRunPending")) calls.runPending();
    });
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeTouchBegan)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    postToGame("nativeTouchBegan", [=](AndroidGame& g) { g.touch(TouchPhase::Began, id, x, y); });
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeTouchMoved)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    postToGame("nativeTouchMoved", [=](AndroidGame& g) { g.touch(TouchPhase::Moved, id, x, y); });
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeTouchEnded)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    postToGame("nativeTouchEnded", [=](AndroidGame& g) { g.touch(TouchPhase::Ended, id, x, y); });
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeBackKey)(JNIEnv*, jclass) {
    postToGame("nativeBackKey", [](AndroidGame& g) { g.backKey(); });
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativePause)(JNIEnv*, jclass) {
    postToGame("nativePause", [](AndroidGame& g) { g.pause(); });
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeResume)(JNIEnv*, jclass) {
    postToGame("nativeResume", [](AndroidGame& g) { g.resume(); });
}

// Another configuration server (scheme://host[:port]) for the ad orders, taken while the ad
// mediator does not exist yet (it is made a second after launch). Tests point it at loopback.
JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeSetConfigServer)(JNIEnv* env, jclass, jstring address) {
    postWithText("nativeSetConfigServer", env, address, [](const std::string& text) {
        if (AdNetwork::existing()) {
            engine::log("android: nativeSetConfigServer after the ad mediator was made; ignored");
            return;
        }
        AdNetwork::setConfigServer(text);
    });
}

// A folder of certificate authorities in the device's layout to trust in place of the device's
// own; only before nativeStart, which reads it. Tests point it at their own authority.
JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeSetAuthorityFolder)(JNIEnv* env, jclass, jstring folder) {
    guarded("nativeSetAuthorityFolder", [&] {
        if (started.load()) {
            engine::log("android: nativeSetAuthorityFolder after nativeStart; ignored");
            return;
        }
        std::lock_guard lock(authorityFolderMutex);
        authorityFolder = jni::toUtf8(env, folder);
    });
}

// ---- diagnostics ---------------------------------------------------------------------------------------

// The game's state as one JSON text (see AndroidGame::state); null before nativeStart and off the
// game's thread.
JNIEXPORT jstring JNICALL FARKLE_JNI_METHOD(diagnosticState)(JNIEnv* env, jclass) {
    jstring out = nullptr;
    guarded("diagnosticState", [&] {
        if (AndroidGame* here = runningHere("diagnosticState"))
            out = jni::newString(env, here->state().dump(-1, ' ', false, engine::Json::error_handler_t::replace));
    });
    return out;
}

// Starts a rewarded-video request, as a screen's watch-now button does.
JNIEXPORT void JNICALL FARKLE_JNI_METHOD(diagnosticRequestRewardVideo)(JNIEnv*, jclass) {
    post("diagnosticRequestRewardVideo", [] { AdNetwork::getInstance()->showRewardAd(); });
}

// Posts a mark like any call that changes the game; when it runs, the text is noted (with " off the
// game's thread" should it ever run elsewhere), so a test sees the order in which the game ran calls.
JNIEXPORT void JNICALL FARKLE_JNI_METHOD(diagnosticMark)(JNIEnv* env, jclass, jstring text) {
    postWithText("diagnosticMark", env, text, [](const std::string& mark) {
        marks.push_back(onGameThread() ? mark : mark + " off the game's thread");
    });
}

// The marks run since the last call, one a line; null before nativeStart and off the game's thread.
JNIEXPORT jstring JNICALL FARKLE_JNI_METHOD(diagnosticTakeMarks)(JNIEnv* env, jclass) {
    jstring out = nullptr;
    guarded("diagnosticTakeMarks", [&] {
        if (!runningHere("diagnosticTakeMarks")) return;
        std::string text;
        for (const std::string& mark : marks) text += mark + "\n";
        marks.clear();
        out = jni::newString(env, text);
    });
    return out;
}

// One device service of CommanBridge by name, on the game's thread: "isInternetConnected" answers
// "true" or "false"; "showNetworkErrorMessage", "showExitDialog" and "showMoreApps" answer "". Null
// for another name, before nativeStart and off the game's thread.
JNIEXPORT jstring JNICALL FARKLE_JNI_METHOD(diagnosticBridgeCall)(JNIEnv* env, jclass, jstring operation) {
    jstring out = nullptr;
    guarded("diagnosticBridgeCall", [&] {
        if (!runningHere("diagnosticBridgeCall")) return;
        const std::string name = jni::toUtf8(env, operation);
        CommanBridge& bridge = *CommanBridge::getInstance();
        std::string answer;
        if (name == "isInternetConnected") {
            answer = bridge.isInternetConnected() ? "true" : "false";
        } else if (name == "showNetworkErrorMessage") {
            bridge.showNetworkErrorMessage();
        } else if (name == "showExitDialog") {
            bridge.showExitDialog();
        } else if (name == "showMoreApps") {
            bridge.showMoreApps();
        } else {
            engine::log("android: diagnosticBridgeCall: no operation \"%s\"", name.c_str());
            return;
        }
        out = jni::newString(env, answer);
    });
    return out;
}

}  // extern "C"
