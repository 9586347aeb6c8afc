// The game inside the Android app: the one application delegate, the engine with the JNI host
// and the store in the writable directory that the host names, and the launch, frame, touch,
// key and lifecycle calls that the host makes through the library's native methods.
//
//   auto& platform = acre::android::AndroidPlatform::get();
//   platform.setWritablePath(filesDir);
//   platform.launch(assetDir, {1920, 1080});
//   while (platform.frame(1.0f / 60)) {}
#pragma once

#include <filesystem>
#include <memory>

#include "JniHostBackend.h"
#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/input/Touch.h"

namespace acre::android {

class AndroidPlatform {
 public:
  // The one platform of the process. It is never destroyed: the process ends without
  // unloading the library, and the Java VM may be gone by the time static objects go.
  static AndroidPlatform& get();

  // Made once, by the entry hook; later calls keep the first delegate.
  Application& createDelegate();
  Application* delegate() const { return delegate_.get(); }

  JniHostBackend& host() { return host_; }

  // The app's writable directory, given by the host before launch. A different directory
  // after launch is refused with one error line: the store already lives in the first one.
  void setWritablePath(const std::filesystem::path& dir);
  const std::filesystem::path& writablePath() const { return writablePath_; }

  // Makes the engine and launches the delegate once the host's drawing surface exists. False,
  // with one error line, when no writable directory was given or there is no delegate. A later
  // call (the host made a new surface) launches nothing again.
  bool launch(const std::filesystem::path& assetDir, Size screenPixels);
  bool launched() const { return engine_ != nullptr; }

  // One frame of `seconds` while the frame loop runs; false once the game has ended (the host
  // then finishes the activity).
  bool frame(float seconds);
  // A touch in the surface's pixels, origin top-left (as the host's views report it).
  void touch(TouchPhase phase, int id, float xPixels, float yPixels);
  void backKey();
  void pause();
  void resume();

 private:
  AndroidPlatform();

  std::unique_ptr<Application> delegate_;
  JniHostBackend host_;
  NullAudioBackend audio_;  // sound on a phone is not built yet
  std::filesystem::path writablePath_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace acre::android
