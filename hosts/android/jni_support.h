// The Java VM as the library sees it: the VM kept at load, a JNIEnv for the calling thread, the host
// class, and texts that cross as real UTF-8 both ways. JNI's own string calls speak modified UTF-8,
// which writes NUL and characters outside the Basic Multilingual Plane differently, so texts go
// through byte arrays and java.nio.charset.StandardCharsets.UTF_8 instead.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jni {

// At load, on the loading thread: keeps the VM and global references to the classes used later.
// False (after a log line) when the Java runtime classes are unusable; the host class may be
// missing (logged), and then every host method counts as missing.
bool initialise(JavaVM* vm, JNIEnv* env, const char* hostClassPath);

// The calling thread's JNIEnv. A thread the VM does not know yet is attached, and detached again
// when it ends. Null (after a log line) before load or when attaching fails.
JNIEnv* currentEnv();

// The host class (a global reference), or null when it was not found at load.
jclass hostClass();

// A Java string of the UTF-8 text (invalid bytes become U+FFFD); null when Java could not make one.
jstring newString(JNIEnv* env, std::string_view utf8);
// The UTF-8 text of a Java string; "" for null.
std::string toUtf8(JNIEnv* env, jstring text);

// Clears a pending Java exception and logs it as thrown by `what`; true when there was one.
bool clearException(JNIEnv* env, const char* what);

// The bytes of a Java byte array; empty for null.
std::vector<std::uint8_t> toBytes(JNIEnv* env, jbyteArray array);

// A static method of the host class that the library calls; `id` is null when the class lacks it.
struct StaticMethod {
    const char* name;
    const char* signature;
    jmethodID id = nullptr;
};

// Looks each method up in the host class, at load (the NoSuchMethodError of a missing one is
// cleared); one log line names those the class lacks.
void resolve(JNIEnv* env, StaticMethod* methods, std::size_t count);
template <std::size_t N>
void resolve(JNIEnv* env, StaticMethod (&methods)[N]) {
    resolve(env, methods, N);
}

// The calling thread's JNIEnv when the host class has `method`, else null (the call is skipped).
JNIEnv* envFor(const StaticMethod& method);

// A local reference that is deleted when it goes out of scope: a long-lived native thread must not
// pile up local references between returns to Java.
template <class Ref>
class Local {
public:
    Local(JNIEnv* env, Ref ref) : env_(env), ref_(ref) {}
    ~Local() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    Ref get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    Ref ref_;
};

}  // namespace jni
