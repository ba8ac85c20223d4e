/*
 * Carries ad requests from the game to static Java methods and ad outcomes back to the game.
 * Requests go through JavaAdPlugin, which picks a row of the methods table and uses call, callWith
 * or ask, depending on whether the Java method takes a placement and gives an answer. Reward,
 * dismissal and finish outcomes arrive through free functions, which pass them to the listener
 * last set for that network. The table and the two listeners belong to the file, not to a plug-in
 * object, so all plug-in objects share them. The table has to be resolved before a request can
 * reach Java.
 */
#include "hosts/android/java_ad_plugin.h"

#include "engine/log.h"
#include "hosts/android/jni_support.h"

namespace java_ad_plugin {
namespace {

using jni::StaticMethod;

// Each value is the index of its row in methods, so both lists must keep the same order; a row out
// of step would call another Java method, perhaps with the wrong arguments.
enum Method {
    kAdMobInitialise,
    kUnityInitialise,
    kAdMobSetListener,
    kUnitySetListener,
    kAdMobPreload,
    kAdMobIsAvailable,
    kAdMobShow,
    kUnityIsReady,
    kUnityShow,
};
StaticMethod methods[] = {
    {"adMobInitialise", "()V"},
    {"unityInitialise", "()V"},
    {"adMobSetListener", "()V"},
    {"unitySetListener", "()V"},
    {"adMobPreload", "(Ljava/lang/String;)V"},
    {"adMobIsAvailable", "(Ljava/lang/String;)Z"},
    {"adMobShow", "(Ljava/lang/String;)V"},
    {"unityIsReady", "(Ljava/lang/String;)Z"},
    {"unityShow", "(Ljava/lang/String;)V"},
};

// Game thread only: set by the game, read by the callbacks.
AdPluginListener* adMobListener = nullptr;
AdPluginListener* unityListener = nullptr;

void call(Method which) {
    const StaticMethod& method = methods[which];
    if (JNIEnv* env = jni::envFor(method)) {
        env->CallStaticVoidMethod(jni::hostClass(), method.id);
        jni::clearException(env, method.name);
    }
}

void callWith(Method which, const std::string& placement) {
    const StaticMethod& method = methods[which];
    JNIEnv* env = jni::envFor(method);
    if (!env) return;
    jni::Local text(env, jni::newString(env, placement));
    // Without the Java text the call is dropped, rather than passing null as the placement.
    if (!text) return;
    env->CallStaticVoidMethod(jni::hostClass(), method.id, text.get());
    jni::clearException(env, method.name);
}

// False for a missing method and for one that threw.
bool ask(Method which, const std::string& placement) {
    const StaticMethod& method = methods[which];
    JNIEnv* env = jni::envFor(method);
    if (!env) return false;
    jni::Local text(env, jni::newString(env, placement));
    if (!text) return false;
    const jboolean answer = env->CallStaticBooleanMethod(jni::hostClass(), method.id, text.get());
    // After a throw the returned value means nothing, so the exception is checked before the
    // answer is read.
    if (jni::clearException(env, method.name)) return false;
    return answer == JNI_TRUE;
}

class JavaAdPlugin : public AdPlugin {
public:
    void initialiseAdMob() override { call(kAdMobInitialise); }
    void initialiseUnity() override { call(kUnityInitialise); }
    void setAdMobListener(AdPluginListener* listener) override {
        // Stored before the Java side is told, so a callback that follows from the call below
        // finds the listener.
        adMobListener = listener;
        call(kAdMobSetListener);
    }
    void setUnityListener(AdPluginListener* listener) override {
        unityListener = listener;
        call(kUnitySetListener);
    }
    void preloadAdMob(const std::string& placement) override { callWith(kAdMobPreload, placement); }
    bool isAdMobAvailable(const std::string& placement) override { return ask(kAdMobIsAvailable, placement); }
    void showAdMob(const std::string& placement) override { callWith(kAdMobShow, placement); }
    bool isUnityReady(const std::string& placement) override { return ask(kUnityIsReady, placement); }
    void showUnity(const std::string& placement) override { callWith(kUnityShow, placement); }
};

// A callback before the game set its listener: nothing is waiting for it.
AdPluginListener* listening(AdPluginListener* listener, const char* callback) {
    // Setting a null listener later has the same effect as never having set one.
    if (!listener) engine::log("android: %s before the game listens; ignored", callback);
    return listener;
}

}  // namespace

void resolveMethods(JNIEnv* env) { jni::resolve(env, methods); }

std::unique_ptr<AdPlugin> make() { return std::make_unique<JavaAdPlugin>(); }

void adMobReward(const std::string& placement) {
    if (auto* listener = listening(adMobListener, "adMobRewardCallback")) listener->onAdMobReward(placement);
}

void adMobWillDismiss(const std::string& placement) {
    if (auto* listener = listening(adMobListener, "adMobWillDismissCallback")) listener->onAdMobWillDismiss(placement);
}

void adMobDidDismiss(const std::string& placement) {
    if (auto* listener = listening(adMobListener, "adMobDidDismissCallback")) listener->onAdMobDidDismiss(placement);
}

// The game waits for no ready signal: it asks unityIsReady when it wants a video.
void unityReady(const std::string& placement) { engine::log("android: Unity Ads has '%s' ready", placement.c_str()); }

void unityFinish(const std::string& placement, int state) {
    // Starting from Error means only 0 and 1 change the result: 2 passes quietly as an error,
    // while 7 is logged first and then reported the same way.
    UnityFinishState finish = UnityFinishState::Error;
    if (state == 0) {
        finish = UnityFinishState::Completed;
    } else if (state == 1) {
        finish = UnityFinishState::Skipped;
    } else if (state != 2) {
        engine::log("android: unityFinishCallback with the state %d; taken as an error", state);
    }
    if (auto* listener = listening(unityListener, "unityFinishCallback")) listener->onUnityFinish(placement, finish);
}

}  // namespace java_ad_plugin
