/*
 * Passes sound commands to static Java methods chosen from one table. JavaSound turns its
 * arguments into JNI types, then call or callWithName makes the Java call and clears what it
 * throws. Nothing is remembered here about what plays or how loud, and the table has to be
 * resolved first.
 */
#include "hosts/android/java_sound.h"

#include "hosts/android/jni_support.h"

namespace java_sound {
namespace {

using jni::StaticMethod;

// The values index methods row by row, so a new method goes at the same place in both.
enum Method { kPlayEffect, kStopAllEffects, kPlayMusic, kStopMusic, kSetMusicVolume };
StaticMethod methods[] = {
    {"playEffect", "(Ljava/lang/String;F)V"},
    {"stopAllEffects", "()V"},
    {"playMusic", "(Ljava/lang/String;ZF)V"},
    {"stopMusic", "()V"},
    {"setMusicVolume", "(F)V"},
};

// The arguments go through C variadic parameters, which nothing checks against the signature;
// callers must cast to the exact JNI types, in order.
template <class... Arguments>
void call(Method which, Arguments... arguments) {
    const StaticMethod& method = methods[which];
    if (JNIEnv* env = jni::envFor(method)) {
        env->CallStaticVoidMethod(jni::hostClass(), method.id, arguments...);
        jni::clearException(env, method.name);
    }
}

// The asset's name is always the first Java argument, so this fits only rows whose signature
// starts with a String.
template <class... Arguments>
void callWithName(Method which, const std::string& asset, Arguments... arguments) {
    const StaticMethod& method = methods[which];
    JNIEnv* env = jni::envFor(method);
    if (!env) return;
    jni::Local name(env, jni::newString(env, asset));
    if (!name) return;
    env->CallStaticVoidMethod(jni::hostClass(), method.id, name.get(), arguments...);
    jni::clearException(env, method.name);
}

class JavaSound : public HostSound {
public:
    void playEffect(const std::string& asset, float volume) override {
        callWithName(kPlayEffect, asset, static_cast<jfloat>(volume));
    }
    void stopAllEffects() override { call(kStopAllEffects); }
    void playMusic(const std::string& asset, bool loop, float volume) override {
        // The order follows the signature's "ZF" after the name: loop first, then volume.
        callWithName(kPlayMusic, asset, static_cast<jboolean>(loop ? JNI_TRUE : JNI_FALSE), static_cast<jfloat>(volume));
    }
    void stopMusic() override { call(kStopMusic); }
    void setMusicVolume(float volume) override { call(kSetMusicVolume, static_cast<jfloat>(volume)); }
};

}  // namespace

void resolveMethods(JNIEnv* env) { jni::resolve(env, methods); }

std::unique_ptr<HostSound> make() { return std::make_unique<JavaSound>(); }

}  // namespace java_sound
