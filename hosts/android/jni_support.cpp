/*
 * Keeps one VM pointer, plus class, method and charset handles, in file-level variables, and uses
 * them to find a JNIEnv for a thread, carry texts and byte arrays across, and turn Java exceptions
 * into log lines. initialise fills those variables and has to run first; before it, currentEnv and
 * newString give null and toUtf8 gives an empty string. resolve comes next, since it looks methods
 * up in the host class, and envFor relies on the ids it stored. No lock guards the variables, so
 * other threads must start using them only after initialise has returned.
 */
#include "hosts/android/jni_support.h"

#include "engine/log.h"

namespace jni {
namespace {

JavaVM* theVm = nullptr;
jclass theHostClass = nullptr;
jclass stringClass = nullptr;
jmethodID stringFromBytes = nullptr;  // String(byte[], Charset)
jmethodID stringGetBytes = nullptr;   // String.getBytes(Charset)
jmethodID objectToString = nullptr;
jobject utf8Charset = nullptr;

// FindClass gives a local reference, valid only on this thread and until the native call returns;
// the global one can be kept and used from other threads. When the class is not found, the Java
// exception is still pending and the caller must clear it.
jclass globalClass(JNIEnv* env, const char* path) {
    jclass local = env->FindClass(path);
    if (!local) return nullptr;
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

bool findRuntimeClasses(JNIEnv* env) {
    stringClass = globalClass(env, "java/lang/String");
    jclass charsets = env->FindClass("java/nio/charset/StandardCharsets");
    jclass object = env->FindClass("java/lang/Object");
    if (!stringClass || !charsets || !object) return false;
    stringFromBytes = env->GetMethodID(stringClass, "<init>", "([BLjava/nio/charset/Charset;)V");
    stringGetBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/nio/charset/Charset;)[B");
    // Looked up on Object, yet the call dispatches virtually, so each exception answers with its
    // own toString.
    objectToString = env->GetMethodID(object, "toString", "()Ljava/lang/String;");
    jfieldID utf8 = env->GetStaticFieldID(charsets, "UTF_8", "Ljava/nio/charset/Charset;");
    if (!stringFromBytes || !stringGetBytes || !objectToString || !utf8) return false;
    jobject charset = env->GetStaticObjectField(charsets, utf8);
    if (!charset) return false;
    utf8Charset = env->NewGlobalRef(charset);
    env->DeleteLocalRef(charset);
    env->DeleteLocalRef(charsets);
    env->DeleteLocalRef(object);
    return true;
}

// Detaches, when the thread ends, a thread that currentEnv attached.
struct Attachment {
    // Set only after attaching succeeded, so a failed attempt is not followed by a detach.
    bool attached = false;
    ~Attachment() {
        if (attached && theVm) theVm->DetachCurrentThread();
    }
};

// As a daemon: a thread of ours must never hold the VM back from exiting.
jint attachCurrentThread(JNIEnv** env) {
#ifdef __ANDROID__
    return theVm->AttachCurrentThreadAsDaemon(env, nullptr);  // the NDK's jni.h takes JNIEnv**
#else
    return theVm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(env), nullptr);
#endif
}

}  // namespace

bool initialise(JavaVM* vm, JNIEnv* env, const char* hostClassPath) {
    theVm = vm;
    if (!findRuntimeClasses(env)) {
        clearException(env, "the Java runtime's String and UTF_8");
        engine::log("android: the Java runtime lacks what texts need; the library cannot talk to Java");
        return false;
    }
    // Found here and kept, because FindClass on a thread attached from native code searches the
    // system class loader, which does not know an app's own classes.
    theHostClass = globalClass(env, hostClassPath);
    if (!theHostClass) {
        env->ExceptionClear();
        engine::log("android: no host class %s: every host method counts as missing", hostClassPath);
    }
    return true;
}

JNIEnv* currentEnv() {
    if (!theVm) {
        engine::log("android: Java is not reachable before the library is loaded by a VM");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    // GetEnv never attaches; it only reports. A Java thread, or one attached by an earlier call,
    // therefore returns on the next line.
    const jint got = theVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) {
        engine::log("android: no JNIEnv for this thread (error %d)", static_cast<int>(got));
        return nullptr;
    }
    // Constructed the first time a detached thread gets here; its destructor runs as that thread
    // ends.
    thread_local Attachment attachment;
    if (attachCurrentThread(&env) != JNI_OK) {
        engine::log("android: this thread could not be attached to the VM");
        return nullptr;
    }
    attachment.attached = true;
    return env;
}

jclass hostClass() { return theHostClass; }

jstring newString(JNIEnv* env, std::string_view utf8) {
    if (!stringClass) return nullptr;
    const auto length = static_cast<jsize>(utf8.size());
    jbyteArray bytes = env->NewByteArray(length);
    if (!bytes) {
        clearException(env, "making a text");
        return nullptr;
    }
    env->SetByteArrayRegion(bytes, 0, length, reinterpret_cast<const jbyte*>(utf8.data()));
    auto text = static_cast<jstring>(env->NewObject(stringClass, stringFromBytes, bytes, utf8Charset));
    // Deleting a local reference is allowed while an exception is pending, so doing it before the
    // check frees the array on both paths.
    env->DeleteLocalRef(bytes);
    if (clearException(env, "making a text")) return nullptr;
    return text;
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!text || !stringClass) return {};
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, stringGetBytes, utf8Charset));
    if (clearException(env, "reading a text") || !bytes) return {};
    // Counts UTF-8 bytes, not Java chars: U+1F600 is two chars in Java but four bytes here.
    std::string out(static_cast<std::size_t>(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()), reinterpret_cast<jbyte*>(out.data()));
    env->DeleteLocalRef(bytes);
    return out;
}

bool clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    // The throwable is fetched before clearing, which would lose it, and cleared before toString,
    // since Java methods must not be called with an exception pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string description = "an exception";
    if (thrown && objectToString) {
        auto text = static_cast<jstring>(env->CallObjectMethod(thrown, objectToString));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();  // its toString threw too: the plain words will do
        } else if (text) {
            description = toUtf8(env, text);
            env->DeleteLocalRef(text);
        }
    }
    if (thrown) env->DeleteLocalRef(thrown);
    engine::log("android: %s threw %s; cleared", what, description.c_str());
    return true;
}

// Copies the contents, so later changes to the vector do not reach Java; the array reference stays
// the caller's.
std::vector<std::uint8_t> toBytes(JNIEnv* env, jbyteArray array) {
    if (!array) return {};
    std::vector<std::uint8_t> out(static_cast<std::size_t>(env->GetArrayLength(array)));
    env->GetByteArrayRegion(array, 0, static_cast<jsize>(out.size()), reinterpret_cast<jbyte*>(out.data()));
    return out;
}

void resolve(JNIEnv* env, StaticMethod* methods, std::size_t count) {
    std::string missing;
    for (std::size_t i = 0; i < count; ++i) {
        StaticMethod& method = methods[i];
        // Without a host class each id becomes null, so all the names end up in the log line.
        method.id = theHostClass ? env->GetStaticMethodID(theHostClass, method.name, method.signature) : nullptr;
        if (method.id) continue;
        env->ExceptionClear();  // NoSuchMethodError: this host simply lacks it
        missing += missing.empty() ? "" : ", ";
        missing += method.name;
    }
    if (!missing.empty()) engine::log("android: the host class lacks %s; those calls are skipped", missing.c_str());
}

// Tests the id first, so a missing method neither attaches the thread nor logs again.
JNIEnv* envFor(const StaticMethod& method) { return method.id ? currentEnv() : nullptr; }

}  // namespace jni
