// The game inside the Android app: the one application delegate, the engine with the JNI host,
// the store in the writable directory and the assets in the APK that the host names, the
// renderer in the host's GL context, and the surface, frame, touch, key and lifecycle calls that
// the host makes through the library's native methods.
//
//   auto& platform = acre::android::AndroidPlatform::get();
//   platform.setWritablePath(filesDir);
//   platform.setAssetArchive(apkPath, "assets");
//   // on the host's GL thread, its context current:
//   platform.surfaceCreated();
//   platform.surfaceChanged({1920, 1080});  // the first one launches the game
//   while (platform.drawFrame(1.0f / 60)) {}
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "JniHostBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/gl/GLRenderer.h"
#include "engine/input/Touch.h"

namespace acre::android {

class AndroidPlatform {
 public:
  // The one platform of the process. It is never destroyed: the process ends without
  // unloading the library, and the Java VM may be gone by the time static objects go.
  static AndroidPlatform& get();

  // Made once, by the entry hook; later calls keep the first delegate. (A new run after the
  // game ended has a new delegate.)
  Application& createDelegate();
  Application* delegate() const { return delegate_.get(); }

  JniHostBackend& host() { return host_; }

  // The app's writable directory, given by the host before launch. A different directory
  // after launch is refused with one error line: the store already lives in the first one.
  void setWritablePath(const std::filesystem::path& dir);
  const std::filesystem::path& writablePath() const { return writablePath_; }

  // The app's archive (its APK) and the folder inside it that holds the assets, given by the
  // host before the first surface. A different one after launch is refused with one error line.
  void setAssetArchive(const std::filesystem::path& archive, const std::string& folder);

  // The host's GL surface, called on its GL thread with its context current. Created: at the
  // start and after every loss of the context, whose GL names are then forgotten and everything
  // made again in the new one. Changed: the surface's size in pixels; the first call launches the
  // game, reading its assets from the archive. A frame: one step of the game, drawn into the
  // surface (exact fit); false once the game has ended. In the background the frame loop is
  // stopped, and a frame draws the picture again without stepping.
  void surfaceCreated();
  void surfaceChanged(Size pixels);
  bool drawFrame(float seconds);

  // Makes the engine and launches the delegate once the host's drawing surface exists, with the
  // assets read from a folder on disk (the older host, which steps frames and draws nothing).
  // False, with one error line, when no writable directory was given or there is no delegate.
  // A later call (the host made a new surface) launches nothing again, unless the game has
  // ended: Android keeps the process, and its next activity starts a new run.
  bool launch(const std::filesystem::path& assetDir, Size screenPixels);
  bool launched() const { return engine_ != nullptr; }

  // One frame of `seconds` while the frame loop runs, drawn when the host's surface is there;
  // false once the game has ended (the host then finishes the activity).
  bool frame(float seconds);
  // A touch in the surface's pixels, origin top-left (as the host's views report it).
  void touch(TouchPhase phase, int id, float xPixels, float yPixels);
  void backKey();
  void pause();
  void resume();

 private:
  AndroidPlatform();
  // The engine with `assets` as its only asset source, and the delegate launched.
  bool start(std::unique_ptr<AssetSource> assets, Size screenPixels);
  // The current renderer (or none) is the one the director draws with.
  void attachRenderer();
  // Lets a run that has ended go, with its delegate; a new delegate waits for the next launch.
  void endFinishedRun();

  std::unique_ptr<Application> delegate_;
  JniHostBackend host_;
  NullAudioBackend audio_;  // sound on a phone is not built yet
  std::filesystem::path writablePath_;
  std::filesystem::path archive_;
  std::string archiveFolder_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<gl::GLRenderer> renderer_;  // in the host's current GL context
};

}  // namespace acre::android
