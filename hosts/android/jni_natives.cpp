// The library's JNI entry points: JNI_OnLoad, the seven native methods of the host interface, the
// engine glue the host drives the game with, and a few diagnostics that the tests read. All are
// static natives of the host class, exported under the names formed from its class path
// (jni_names.h, made from the build setting).
//
// Every native runs on the calling thread, which must be the host's render thread: the game has no
// locks. Nothing thrown inside reaches Java: a native that fails logs one line and returns a safe
// value (nothing, or a null string).
#include <jni.h>

#include <exception>
#include <memory>
#include <set>
#include <string>

#include "engine/log.h"
#include "hosts/android/android_game.h"
#include "hosts/android/android_log.h"
#include "hosts/android/java_host.h"
#include "hosts/android/jni_names.h"
#include "hosts/android/jni_support.h"
#include "services/ad_network.h"
#include "services/build_settings.h"
#include "services/comman_bridge.h"
#include "services/host_bridge.h"
#include "services/native_methods.h"

namespace {

// The running game. Never destroyed: the process ends it (Android kills the process; a desktop VM
// exits), and tearing the engine down on an exiting thread without its GL context would do harm.
AndroidGame* game = nullptr;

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

// The game, or null when the host calls before nativeStart (or after a start that failed), with one
// log line per native: a host that draws frames without a game would otherwise log 60 lines a second.
AndroidGame* running(const char* native) {
    static std::set<std::string> reported;
    if (!game && reported.insert(native).second) engine::log("android: %s before nativeStart; ignored", native);
    return game;
}

void forward(const char* native, void (*method)()) {
    guarded(native, [&] {
        if (running(native)) method();
    });
}

jstring textFor(JNIEnv* env, const char* native, std::string (*make)()) {
    jstring out = nullptr;
    guarded(native, [&] { out = jni::newString(env, make()); });
    return out;
}

template <class Method>
void withGame(const char* native, Method&& method) {
    guarded(native, [&] {
        if (AndroidGame* target = running(native)) method(*target);
    });
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    routeEngineOutput();
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    if (!jni::initialise(vm, env, build_settings::hostClassPath)) return JNI_ERR;
    java_host::resolveMethods(env, jni::hostClass());
    setHostBridge(java_host::makeHostBridge());
    return JNI_VERSION_1_6;
}

// ---- the host interface ------------------------------------------------------------------------------

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(rewardAdSuccessCallback)(JNIEnv*, jclass) {
    forward("rewardAdSuccessCallback", native_methods::rewardAdSuccessCallback);
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(rewardAdFailedCallback)(JNIEnv*, jclass) {
    forward("rewardAdFailedCallback", native_methods::rewardAdFailedCallback);
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(volumeOff)(JNIEnv*, jclass) {
    forward("volumeOff", native_methods::volumeOff);
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(volumeOn)(JNIEnv*, jclass) {
    forward("volumeOn", native_methods::volumeOn);
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(saveShareCallback)(JNIEnv*, jclass) {
    guarded("saveShareCallback", native_methods::saveShareCallback);
}

// The two settings need no running game: the host sets its networks up whenever it likes.
JNIEXPORT jstring JNICALL FARKLE_JNI_METHOD(initScaleVal)(JNIEnv* env, jclass) {
    return textFor(env, "initScaleVal", native_methods::initScaleVal);
}

JNIEXPORT jstring JNICALL FARKLE_JNI_METHOD(initStartApp)(JNIEnv* env, jclass) {
    return textFor(env, "initStartApp", native_methods::initStartApp);
}

// ---- the engine glue ---------------------------------------------------------------------------------

// The host's GL surface exists (onSurfaceCreated): the first call launches the game; a later one is
// a new surface and context for the game that is already running, which keeps its store and assets.
JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeStart)(JNIEnv* env, jclass, jstring storePath,
                                                      jstring assetRoot, jint width, jint height) {
    guarded("nativeStart", [&] {
        if (game) {
            game->surfaceCreated(width, height);
            return;
        }
        AndroidStart settings{jni::toUtf8(env, storePath), jni::toUtf8(env, assetRoot), width, height};
        game = AndroidGame::start(settings, java_host::makePlatform()).release();
    });
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeSurfaceChanged)(JNIEnv*, jclass, jint width, jint height) {
    withGame("nativeSurfaceChanged", [&](AndroidGame& g) { g.surfaceChanged(width, height); });
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeDrawFrame)(JNIEnv*, jclass, jfloat seconds) {
    withGame("nativeDrawFrame", [&](AndroidGame& g) { g.drawFrame(seconds); });
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeTouchBegan)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    withGame("nativeTouchBegan", [&](AndroidGame& g) { g.touch(TouchPhase::Began, id, x, y); });
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeTouchMoved)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    withGame("nativeTouchMoved", [&](AndroidGame& g) { g.touch(TouchPhase::Moved, id, x, y); });
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeTouchEnded)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    withGame("nativeTouchEnded", [&](AndroidGame& g) { g.touch(TouchPhase::Ended, id, x, y); });
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeBackKey)(JNIEnv*, jclass) {
    withGame("nativeBackKey", [](AndroidGame& g) { g.backKey(); });
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativePause)(JNIEnv*, jclass) {
    withGame("nativePause", [](AndroidGame& g) { g.pause(); });
}

JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeResume)(JNIEnv*, jclass) {
    withGame("nativeResume", [](AndroidGame& g) { g.resume(); });
}

// Another configuration server (scheme://host[:port]) for the ad orders; only before nativeStart,
// before the mediator exists. Tests point it at loopback.
JNIEXPORT void JNICALL FARKLE_JNI_METHOD(nativeSetConfigServer)(JNIEnv* env, jclass, jstring address) {
    guarded("nativeSetConfigServer", [&] {
        if (AdNetwork::existing()) {
            engine::log("android: nativeSetConfigServer after the ad mediator was made; ignored");
            return;
        }
        AdNetwork::setConfigServer(jni::toUtf8(env, address));
    });
}

// ---- diagnostics ---------------------------------------------------------------------------------------

// The game's state as one JSON text (see AndroidGame::state); null before nativeStart.
JNIEXPORT jstring JNICALL FARKLE_JNI_METHOD(diagnosticState)(JNIEnv* env, jclass) {
    jstring out = nullptr;
    withGame("diagnosticState", [&](AndroidGame& g) {
        out = jni::newString(env, g.state().dump(-1, ' ', false, engine::Json::error_handler_t::replace));
    });
    return out;
}

// Starts a rewarded-video request, as a screen's watch-now button does.
JNIEXPORT void JNICALL FARKLE_JNI_METHOD(diagnosticRequestRewardVideo)(JNIEnv*, jclass) {
    withGame("diagnosticRequestRewardVideo", [](AndroidGame&) { AdNetwork::getInstance()->showRewardAd(); });
}

// One device service of CommanBridge by name: "isInternetConnected" answers "true" or "false";
// "showNetworkErrorMessage", "showExitDialog" and "showMoreApps" answer "". Null for another name.
JNIEXPORT jstring JNICALL FARKLE_JNI_METHOD(diagnosticBridgeCall)(JNIEnv* env, jclass, jstring operation) {
    jstring out = nullptr;
    withGame("diagnosticBridgeCall", [&](AndroidGame&) {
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
