// The host bridge on a phone: static methods of the host activity class called through JNI,
// from whichever thread the game runs on. A method the host lacks, or one that throws, gives
// one error line; the Java exception is cleared and the game goes on.
//
//   JniHostBackend host("com/meadowkit/tinybarnlot/AppActivity");
//   host.bind(env, libraryClass);  // in JNI_OnLoad, on the loading thread
//   host.call({"showInterstitial", "com/meadowkit/tinybarnlot/AppActivity", "()V"}, {});
#pragma once

#include <jni.h>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "engine/host/Host.h"

namespace acre::android {

class JniHostBackend : public HostBackend {
 public:
  // The host's own static methods behind the engine's message box and open-address calls.
  static constexpr const char* kOpenURL = "openURL";
  static constexpr const char* kOpenURLSignature = "(Ljava/lang/String;)V";
  static constexpr const char* kMessageBox = "messageBox";
  static constexpr const char* kMessageBoxSignature = "(Ljava/lang/String;Ljava/lang/String;)V";

  explicit JniHostBackend(std::string hostClass) : hostClass_(std::move(hostClass)) {}
  JniHostBackend(const JniHostBackend&) = delete;
  JniHostBackend& operator=(const JniHostBackend&) = delete;

  const std::string& hostClass() const { return hostClass_; }

  // On the loading thread, where FindClass sees the app's classes: keeps the host class when
  // it is there, and the class loader of `libraryClass` (the app's loader), through which
  // other threads find classes later. `libraryClass` may be null.
  void bind(JNIEnv* env, jclass libraryClass);

  // The engine's named operation: `where` is the class path, `form` the JNI signature.
  bool call(const HostMethod& method, std::optional<bool> arg) override {
    if (!method.name || !method.where || !method.form) return false;
    return callStaticVoidMethod(method.where, method.name, method.form, arg);
  }
  // Only "()V" without an argument and "(Z)V" with one are called; any other pairing is
  // refused with one error line, since the VM cannot check the arguments of a call.
  bool callStaticVoidMethod(const std::string& classPath, const std::string& method,
                            const std::string& signature, std::optional<bool> arg);
  // The host's openURL(String) and messageBox(String message, String title).
  void openURL(const std::string& url) override;
  void messageBox(const std::string& message, const std::string& title) override;

 private:
  using Invoke = std::function<void(JNIEnv*, jclass, jmethodID)>;
  // Looks the method up and runs `invoke` on it; false when the lookup failed.
  bool callStatic(const std::string& classPath, const std::string& method,
                  const std::string& signature, const Invoke& invoke);
  // A global reference to the class, or null with the Java exception still pending.
  jclass findClass(JNIEnv* env, const std::string& classPath);

  std::string hostClass_;
  std::mutex mutex_;          // guards the two fields below; the host may be called from any thread
  jobject loader_ = nullptr;  // global reference
  std::map<std::string, jclass> classes_;  // global references, by class path
};

}  // namespace acre::android
