// The VM pointer and the per-thread attachment: a thread the library attached keeps its
// environment until it ends, when its thread-local guard detaches it.
#include "JniThread.h"

#include <atomic>

namespace acre::android {

namespace {

std::atomic<JavaVM*> theVM{nullptr};

// Detaches, when the thread ends, a thread that this library attached (and only such a thread:
// threads that Java started, or that attached themselves, stay as they are).
struct AttachedThread {
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  ~AttachedThread() {
    if (vm) vm->DetachCurrentThread();
  }
};

thread_local AttachedThread attached;

}  // namespace

void setJavaVM(JavaVM* vm) {
  theVM.store(vm);
}

JavaVM* javaVM() {
  return theVM.load();
}

JNIEnv* currentEnv() {
  JavaVM* vm = javaVM();
  if (!vm) return nullptr;
  if (attached.vm == vm) return attached.env;

  JNIEnv* env = nullptr;
  const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
  if (state == JNI_OK) return env;
  if (state != JNI_EDETACHED) return nullptr;

  JavaVMAttachArgs args{kJniVersion, const_cast<char*>(kAttachedThreadName), nullptr};
  // A daemon thread never keeps the VM from shutting down.
#ifdef __ANDROID__
  if (vm->AttachCurrentThreadAsDaemon(&env, &args) != JNI_OK) return nullptr;
#else
  if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
    return nullptr;
  }
#endif
  attached.vm = vm;
  attached.env = env;
  return env;
}

}  // namespace acre::android
