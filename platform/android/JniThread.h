// The Java VM the library was loaded into, and the JNI environment of the calling thread. A
// thread the VM does not know (the game's own thread) is attached on its first call and
// detached again when it ends.
//
//   JNIEnv* env = acre::android::currentEnv();  // null: no VM, or the thread cannot attach
#pragma once

#include <jni.h>

namespace acre::android {

inline constexpr jint kJniVersion = JNI_VERSION_1_6;
// The name the VM shows for a thread the library attached.
inline constexpr const char* kAttachedThreadName = "acreland-native";

// Kept from the entry hook for the life of the process.
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

// The calling thread's environment, attaching the thread when the VM does not know it yet.
JNIEnv* currentEnv();

}  // namespace acre::android
