// Calls into the host activity: the class comes from a global reference kept on the loading
// thread, or through the app's class loader (FindClass on a thread that Java did not start sees
// only the system classes). Each call runs in its own local frame, so a thread that stays
// attached does not pile up references.
#include "JniHostBackend.h"

#include <algorithm>

#include "JniStrings.h"
#include "JniThread.h"
#include "engine/base/Log.h"

namespace acre::android {

namespace {

// Local references each call's frame is guaranteed to have room for; the calls here create only a
// handful.
constexpr jint kLocalFrame = 16;

std::string describe(const std::string& classPath, const std::string& method,
                     const std::string& signature) {
  return "host method " + classPath + "." + method + " " + signature;
}

// JNI takes names as C strings, so a name with a NUL inside would be cut short there and could
// match a different class or method.
bool hasNul(const std::string& s) {
  return s.find('\0') != std::string::npos;
}

}  // namespace

// Runs on the thread that loads the library, where FindClass can see the app's classes. A null
// libraryClass leaves the loader unset, and findClass then falls back to FindClass. Calling it
// again keeps the references already held.
void JniHostBackend::bind(JNIEnv* env, jclass libraryClass) {
  std::lock_guard lock(mutex_);
  if (libraryClass && !loader_) {
    jclass classClass = env->FindClass("java/lang/Class");
    // Each step runs only if the one before succeeded, because most JNI calls are not allowed
    // while an exception is pending.
    jmethodID getLoader =
        classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;")
                   : nullptr;
    jobject loader = getLoader ? env->CallObjectMethod(libraryClass, getLoader) : nullptr;
    if (env->ExceptionCheck()) {
      logError("cannot read the class loader of the library's classes: " +
               takePendingException(env));
    } else if (loader) {
      // A local reference is valid only on this thread and until the native call returns; the
      // global one serves later calls from other threads.
      loader_ = env->NewGlobalRef(loader);
    }
    if (loader) env->DeleteLocalRef(loader);
    if (classClass) env->DeleteLocalRef(classClass);
  }
  // The host class may not be loadable yet; a later call looks again and says so if it fails.
  if (!classes_.count(hostClass_)) {
    jclass host = env->FindClass(hostClass_.c_str());
    if (host) {
      classes_[hostClass_] = static_cast<jclass>(env->NewGlobalRef(host));
      env->DeleteLocalRef(host);
    } else {
      // A failed FindClass leaves an exception pending, which would otherwise surface in the Java
      // code that loaded the library.
      env->ExceptionClear();
    }
  }
}

// Returns a global reference that the cache owns, so callers must not delete it. On failure it
// returns null and leaves any exception pending for callStatic to report; nothing is cached, so
// the next call looks again.
jclass JniHostBackend::findClass(JNIEnv* env, const std::string& classPath) {
  std::lock_guard lock(mutex_);
  if (auto it = classes_.find(classPath); it != classes_.end()) return it->second;

  jclass local = nullptr;
  if (loader_) {
    std::string binaryName = classPath;
    // loadClass expects dots where JNI uses slashes: "a/b/Host" becomes "a.b.Host". The FindClass
    // branch below keeps the slashes.
    std::replace(binaryName.begin(), binaryName.end(), '/', '.');
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID loadClass = loaderClass ? env->GetMethodID(loaderClass, "loadClass",
                                                         "(Ljava/lang/String;)Ljava/lang/Class;")
                                      : nullptr;
    jstring name = loadClass ? toJavaString(env, binaryName) : nullptr;
    if (name) local = static_cast<jclass>(env->CallObjectMethod(loader_, loadClass, name));
  } else {
    local = env->FindClass(classPath.c_str());
  }
  if (env->ExceptionCheck() || !local) return nullptr;
  // The local references made here are not deleted one by one; the frame pushed by callStatic
  // releases them.
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  classes_[classPath] = global;
  return global;
}

// Shared path of all host calls: checks the names, attaches to the VM, opens a local frame, finds
// class and method, then lets invoke make the call. Returns true only if the method was found and
// came back without throwing; every failure logs a line and returns false.
bool JniHostBackend::callStatic(const std::string& classPath, const std::string& method,
                                const std::string& signature, const Invoke& invoke) {
  const std::string what = describe(classPath, method, signature);
  if (hasNul(classPath) || hasNul(method) || hasNul(signature)) {
    logError(what + " not called: the name holds a NUL character");
    return false;
  }
  JNIEnv* env = currentEnv();
  if (!env) {
    logError(what + " not called: this thread has no Java VM");
    return false;
  }
  // On failure no frame was pushed, so this path returns without popping one.
  if (env->PushLocalFrame(kLocalFrame) != 0) {
    logError(what + " not called: " + takePendingException(env));
    return false;
  }

  bool called = false;  // found, and returned without throwing
  if (jclass cls = findClass(env, classPath); !cls) {
    const std::string why = takePendingException(env);
    // The fallback text covers a lookup that gave null without throwing.
    logError(what + " not found: " + (why.empty() ? "no such class" : why));
  } else if (jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str()); !id) {
    logError(what + " not found: " + takePendingException(env));
  } else {
    // findClass has released the mutex by now, so the Java method runs without it held.
    invoke(env, cls, id);
    // A method that threw has not done its work (a gallery without permission saved nothing).
    called = !env->ExceptionCheck();
    if (!called) logError(what + " threw " + takePendingException(env));
  }
  // Reached whether the call worked or not, so each push has its pop. The class survives because
  // it is a global reference.
  env->PopLocalFrame(nullptr);
  return called;
}

bool JniHostBackend::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                          const std::string& signature, std::optional<bool> arg) {
  // JNI does not check variadic arguments against the signature, and a mismatch is undefined
  // behaviour. Only two pairings pass: "()V" without an argument and "(Z)V" with one; "(Z)V" with
  // an empty arg is refused.
  const bool noArgument = signature == "()V" && !arg;
  const bool oneBoolean = signature == "(Z)V" && arg;
  if (!noArgument && !oneBoolean) {
    logError(describe(classPath, method, signature) + " not called: " +
             (arg ? "one boolean argument" : "no argument") + " does not fit the signature");
    return false;
  }
  return callStatic(classPath, method, signature, [&](JNIEnv* env, jclass cls, jmethodID id) {
    if (arg) {
      env->CallStaticVoidMethod(cls, id, static_cast<jboolean>(*arg ? JNI_TRUE : JNI_FALSE));
    } else {
      env->CallStaticVoidMethod(cls, id);
    }
  });
}

void JniHostBackend::openURL(const std::string& url) {
  callStatic(hostClass_, kOpenURL, kOpenURLSignature, [&](JNIEnv* env, jclass cls, jmethodID id) {
    jstring jurl = toJavaString(env, url);
    // Without a string the Java method is not called; an exception left by the conversion is
    // logged by callStatic as if the method had thrown it.
    if (jurl) env->CallStaticVoidMethod(cls, id, jurl);
  });
}

void JniHostBackend::messageBox(const std::string& message, const std::string& title) {
  callStatic(hostClass_, kMessageBox, kMessageBoxSignature,
             [&](JNIEnv* env, jclass cls, jmethodID id) {
               jstring jmessage = toJavaString(env, message);
               // The title is converted only once the message has succeeded, so no JNI work is
               // done on top of a pending exception.
               jstring jtitle = jmessage ? toJavaString(env, title) : nullptr;
               if (jtitle) env->CallStaticVoidMethod(cls, id, jmessage, jtitle);
             });
}

}  // namespace acre::android
