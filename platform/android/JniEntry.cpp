// The library's entry hook and the native methods of the library's Java class, which the host
// activity calls: the writable directory and the APK, the host's GL surface (created, changed,
// a frame drawn), touches, the back key and the background and foreground notifications; and
// the older launch and frame calls of a host that draws nothing.
#include <jni.h>

#include <exception>
#include <iterator>
#include <utility>

#include "AndroidLog.h"
#include "AndroidPlatform.h"
#include "JniStrings.h"
#include "JniThread.h"
#include "engine/base/Log.h"

namespace acre::android {

namespace {

// The Java class that loads the library and declares its native methods.
constexpr const char* kNativeClass = "com/meadowkit/tinybarnlot/AcrelandNative";

// A C++ exception must never unwind into the VM: it would end the process.
template <class F>
auto guarded(const char* call, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const std::exception& e) {
    logError(std::string(call) + " failed: " + e.what());
  } catch (...) {
    logError(std::string(call) + " failed");
  }
  return decltype(f())();
}

void nativeSetWritablePath(JNIEnv* env, jclass, jstring path) {
  guarded("nativeSetWritablePath", [&] {
    if (!path) {
      logError("nativeSetWritablePath: no directory given");
      return;
    }
    AndroidPlatform::get().setWritablePath(fromJavaString(env, path));
  });
}

void nativeSetApk(JNIEnv* env, jclass, jstring apkPath, jstring assetFolder) {
  guarded("nativeSetApk", [&] {
    if (!apkPath) {
      logError("nativeSetApk: no APK given");
      return;
    }
    AndroidPlatform::get().setAssetArchive(fromJavaString(env, apkPath),
                                           assetFolder ? fromJavaString(env, assetFolder) : "");
  });
}

void nativeSurfaceCreated(JNIEnv*, jclass) {
  guarded("nativeSurfaceCreated", [] { AndroidPlatform::get().surfaceCreated(); });
}

void nativeSurfaceChanged(JNIEnv*, jclass, jint widthPixels, jint heightPixels) {
  guarded("nativeSurfaceChanged", [&] {
    AndroidPlatform::get().surfaceChanged(
        Size(static_cast<float>(widthPixels), static_cast<float>(heightPixels)));
  });
}

jboolean nativeDrawFrame(JNIEnv*, jclass, jfloat seconds) {
  return guarded("nativeDrawFrame", [&]() -> jboolean {
    return AndroidPlatform::get().drawFrame(seconds) ? JNI_TRUE : JNI_FALSE;
  });
}

jboolean nativeLaunch(JNIEnv* env, jclass, jstring assetDir, jint widthPixels, jint heightPixels) {
  return guarded("nativeLaunch", [&]() -> jboolean {
    const bool ok = AndroidPlatform::get().launch(
        fromJavaString(env, assetDir),
        Size(static_cast<float>(widthPixels), static_cast<float>(heightPixels)));
    return ok ? JNI_TRUE : JNI_FALSE;
  });
}

jboolean nativeFrame(JNIEnv*, jclass, jfloat seconds) {
  return guarded("nativeFrame", [&]() -> jboolean {
    return AndroidPlatform::get().frame(seconds) ? JNI_TRUE : JNI_FALSE;
  });
}

void nativeTouch(JNIEnv*, jclass, jint phase, jint id, jfloat xPixels, jfloat yPixels) {
  guarded("nativeTouch", [&] {
    // The phase numbers of AcrelandNative: TOUCH_BEGAN, TOUCH_MOVED, TOUCH_ENDED, TOUCH_CANCELLED.
    constexpr TouchPhase kPhases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                      TouchPhase::Cancelled};
    if (phase < 0 || phase >= static_cast<jint>(std::size(kPhases))) {
      logError("nativeTouch: unknown touch phase " + std::to_string(phase));
      return;
    }
    AndroidPlatform::get().touch(kPhases[phase], id, xPixels, yPixels);
  });
}

void nativeBackKey(JNIEnv*, jclass) {
  guarded("nativeBackKey", [] { AndroidPlatform::get().backKey(); });
}

void nativePause(JNIEnv*, jclass) {
  guarded("nativePause", [] { AndroidPlatform::get().pause(); });
}

void nativeResume(JNIEnv*, jclass) {
  guarded("nativeResume", [] { AndroidPlatform::get().resume(); });
}

// The JDK's JNINativeMethod has char* fields where the NDK's are const.
JNINativeMethod method(const char* name, const char* signature, void* function) {
  return {const_cast<char*>(name), const_cast<char*>(signature), function};
}

const JNINativeMethod kNativeMethods[] = {
    method("nativeSetWritablePath", "(Ljava/lang/String;)V",
           reinterpret_cast<void*>(&nativeSetWritablePath)),
    method("nativeSetApk", "(Ljava/lang/String;Ljava/lang/String;)V",
           reinterpret_cast<void*>(&nativeSetApk)),
    method("nativeSurfaceCreated", "()V", reinterpret_cast<void*>(&nativeSurfaceCreated)),
    method("nativeSurfaceChanged", "(II)V", reinterpret_cast<void*>(&nativeSurfaceChanged)),
    method("nativeDrawFrame", "(F)Z", reinterpret_cast<void*>(&nativeDrawFrame)),
    method("nativeLaunch", "(Ljava/lang/String;II)Z", reinterpret_cast<void*>(&nativeLaunch)),
    method("nativeFrame", "(F)Z", reinterpret_cast<void*>(&nativeFrame)),
    method("nativeTouch", "(IIFF)V", reinterpret_cast<void*>(&nativeTouch)),
    method("nativeBackKey", "()V", reinterpret_cast<void*>(&nativeBackKey)),
    method("nativePause", "()V", reinterpret_cast<void*>(&nativePause)),
    method("nativeResume", "()V", reinterpret_cast<void*>(&nativeResume)),
};

// Registers the native methods and keeps what later threads need to find the host class. The
// library still loads when something is missing, so the host is never stopped by it.
void bindToJava(JNIEnv* env) {
  AndroidPlatform& platform = AndroidPlatform::get();
  jclass nativeClass = env->FindClass(kNativeClass);
  if (!nativeClass) {
    logError(std::string("the library's class ") + kNativeClass +
             " is missing; the host cannot call into the game: " + takePendingException(env));
  } else {
    // One at a time: a host that carries an older copy of the class still gets the methods it
    // declares (an older host launches and steps the game without the surface calls).
    std::string missing;
    for (const JNINativeMethod& m : kNativeMethods) {
      if (env->RegisterNatives(nativeClass, &m, 1) == JNI_OK) continue;
      takePendingException(env);
      missing += std::string(missing.empty() ? "" : ", ") + m.name + " " + m.signature;
    }
    if (!missing.empty()) {
      logError(std::string("the host's ") + kNativeClass + " does not declare " + missing +
               ": it is older than the library; those calls are not there");
    }
  }
  platform.host().bind(env, nativeClass);
  if (nativeClass) env->DeleteLocalRef(nativeClass);
}

}  // namespace

}  // namespace acre::android

// The entry hook: the VM calls it when the host loads the library.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  using namespace acre::android;
  const char* hook = __func__;
  guarded(hook, [&] {
    acre::setLogSink(platformLogSink());
    acre::debugLog("main", hook);
    setJavaVM(vm);
    AndroidPlatform::get().createDelegate();
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) == JNI_OK) {
      bindToJava(env);
    } else {
      acre::logError("JNI_OnLoad: the loading thread has no JNI environment");
    }
  });
  return kJniVersion;
}
