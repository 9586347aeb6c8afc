// Text across the JNI boundary: the game's UTF-8 strings as Java strings and back, by way of
// UTF-16 (JNI's own "modified UTF-8" differs for characters outside the basic plane and for
// NUL), and a pending Java exception turned into one line of text.
#pragma once

#include <jni.h>

#include <string>

namespace acre::android {

// A new local reference, or null (with a pending exception) when the VM is out of memory.
// Bytes that are not valid UTF-8 become U+FFFD.
jstring toJavaString(JNIEnv* env, const std::string& utf8);
std::string fromJavaString(JNIEnv* env, jstring s);

// Clears the pending exception and describes it ("java.lang.NoSuchMethodError: showInterstitial").
// Empty when none was pending.
std::string takePendingException(JNIEnv* env);

std::u16string utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const std::u16string& utf16);

}  // namespace acre::android
