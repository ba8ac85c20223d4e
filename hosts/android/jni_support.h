// The Java VM as the library sees it: the VM kept at load, a JNIEnv for the calling thread, the host
// class, and texts that cross as real UTF-8 both ways. JNI's own string calls speak modified UTF-8,
// which writes NUL and characters outside the Basic Multilingual Plane differently, so texts go
// through byte arrays and java.nio.charset.StandardCharsets.UTF_8 instead.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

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

}  // namespace jni
