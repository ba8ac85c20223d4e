/*
 * Lets the game call its Java host through two stateless objects that share one table of static
 * methods. JavaHostBridge finds its row by the method's name and lets the row's signature decide
 * how to call it, while JavaPlatform goes straight to its two rows by index. Both ask for a JNIEnv
 * at every call and give up quietly or with a log line when there is none. The table has to be
 * resolved before either object is used.
 */
#include "hosts/android/java_host.h"

#include <cstring>
#include <string>

#include "engine/log.h"
#include "hosts/android/jni_support.h"

namespace java_host {
namespace {

using jni::StaticMethod;

// The five of HostBridge, then the platform's two.
enum PlatformMethod { kOpenLink = 5, kShowAlert = 6 };
// The first five rows are found by name and may change places among themselves; openLink and
// showAlert must stay at indexes 5 and 6 to match PlatformMethod.
StaticMethod methods[] = {
    {"isConnected", "()Z"},
    {"showNetworkErrorMessage", "()V"},
    {"showExitPop", "()V"},
    {"showApplovinRewardAd", "()Z"},
    {"showStartAppRewardAd", "()Z"},
    {"openLink", "(Ljava/lang/String;)V"},
    {"showAlert", "(Ljava/lang/String;Ljava/lang/String;)V"},
};

const StaticMethod& methodOf(HostMethod method) {
    for (const StaticMethod& known : methods) {
        if (std::strcmp(known.name, hostMethodName(method)) == 0) return known;
    }
    // Static because a reference to it is returned and must outlive this call.
    static const StaticMethod unknown{"", ""};  // a method without a row counts as missing
    return unknown;
}

// The JNI call used must fit the Java return type, so a new row that returns something other than
// boolean or void needs its own branch in call.
bool answersTrueOrFalse(const StaticMethod& method) { return std::strcmp(method.signature, "()Z") == 0; }

class JavaHostBridge : public HostBridge {
public:
    HostAnswer call(HostMethod method) override {
        const StaticMethod& target = methodOf(method);
        JNIEnv* env = jni::envFor(target);
        if (!env) return {};
        HostAnswer answer;
        // Says that the method exists and was called; it stays true even if the method throws, and
        // only the value is reset.
        answer.found = true;
        if (answersTrueOrFalse(target)) {
            const jboolean value = env->CallStaticBooleanMethod(jni::hostClass(), target.id);
            answer.value = value == JNI_TRUE;
        } else {
            env->CallStaticVoidMethod(jni::hostClass(), target.id);
        }
        // A method that threw has not given an answer: a "()Z" one counts as false.
        if (jni::clearException(env, target.name)) answer.value = false;
        return answer;
    }
};

class JavaPlatform : public engine::Platform {
public:
    void openLink(const std::string& url) override {
        JNIEnv* env = jni::envFor(methods[kOpenLink]);
        if (!env) {
            engine::log("android: the host has no openLink; not opening %s", url.c_str());
            return;
        }
        jni::Local text(env, jni::newString(env, url));
        if (!text) return;
        env->CallStaticVoidMethod(jni::hostClass(), methods[kOpenLink].id, text.get());
        jni::clearException(env, "openLink");
    }

    void showAlert(const std::string& title, const std::string& message) override {
        JNIEnv* env = jni::envFor(methods[kShowAlert]);
        if (!env) {
            engine::log("android: the host has no showAlert; alert \"%s\": %s", title.c_str(), message.c_str());
            return;
        }
        jni::Local titleText(env, jni::newString(env, title));
        // The message is converted only if the title was, and the alert is dropped if either
        // conversion failed.
        jni::Local messageText(env, titleText ? jni::newString(env, message) : nullptr);
        if (!titleText || !messageText) return;
        env->CallStaticVoidMethod(jni::hostClass(), methods[kShowAlert].id, titleText.get(), messageText.get());
        jni::clearException(env, "showAlert");
    }
};

}  // namespace

void resolveMethods(JNIEnv* env) { jni::resolve(env, methods); }

std::unique_ptr<HostBridge> makeHostBridge() { return std::make_unique<JavaHostBridge>(); }

std::unique_ptr<engine::Platform> makePlatform() { return std::make_unique<JavaPlatform>(); }

}  // namespace java_host
