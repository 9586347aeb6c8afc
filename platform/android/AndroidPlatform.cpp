// The phone's side of the engine: made on the host's first surface, stepped by the host's frame
// calls. The host makes every call except setWritablePath on the game's thread (its GL thread).
// Input and lifecycle calls that come before the launch (the surface is not there yet) find no
// game to go to and are dropped.
#include "AndroidPlatform.h"

#include <cstdlib>
#include <random>
#include <string_view>
#include <system_error>

#include "app/AppDelegate.h"
#include "engine/base/Log.h"
#include "game/HostActivity.h"

namespace acre::android {

AndroidPlatform& AndroidPlatform::get() {
  static AndroidPlatform* platform = new AndroidPlatform;
  return *platform;
}

AndroidPlatform::AndroidPlatform() : host_(HostActivity::kClassPath) {}

Application& AndroidPlatform::createDelegate() {
  if (!delegate_) delegate_ = std::make_unique<AppDelegate>();
  return *delegate_;
}

void AndroidPlatform::setWritablePath(const std::filesystem::path& dir) {
  if (engine_ && dir != writablePath_) {
    logError("the writable directory stays " + writablePath_.string() + ": the game runs already");
    return;
  }
  writablePath_ = dir;
}

bool AndroidPlatform::launch(const std::filesystem::path& assetDir, Size screenPixels) {
  if (engine_) return true;
  if (!delegate_) {
    logError("cannot launch: the library's entry hook has not run");
    return false;
  }
  if (writablePath_.empty()) {
    logError("cannot launch: the host has not given the writable directory");
    return false;
  }
  if (screenPixels.width <= 0 || screenPixels.height <= 0) {
    logError("cannot launch: the drawing surface has no size");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(writablePath_, ec);
  if (ec) logError("cannot make the writable directory " + writablePath_.string());

  std::random_device seed;
  engine_ = std::make_unique<Engine>(EngineConfig{.audio = &audio_,
                                                  .host = &host_,
                                                  .assetPaths = {assetDir},
                                                  .writablePath = writablePath_,
                                                  .seed = seed()});
  // On a phone nobody reads the journal back, so a long session keeps none of it; the JVM tests
  // read it, and keep it with ACRE_KEEP_JOURNAL=1.
  const char* keep = std::getenv("ACRE_KEEP_JOURNAL");
  engine_->journal().setKeepEvents(keep != nullptr && std::string_view(keep) == "1");
  Director& director = engine_->director();
  director.setFrameSize(screenPixels);
  director.setView(true);  // the host's view is the drawing surface
  return delegate_->applicationDidFinishLaunching();
}

bool AndroidPlatform::frame(float seconds) {
  // Before the launch there is nothing to step, and nothing has ended.
  if (!engine_) return true;
  Director& director = engine_->director();
  if (director.hasEnded()) return false;
  if (director.isAnimating()) director.step(seconds);
  return !director.hasEnded();
}

void AndroidPlatform::touch(TouchPhase phase, int id, float xPixels, float yPixels) {
  if (!engine_) return;
  Director& director = engine_->director();
  const Size frame = director.getFrameSize();
  const Size win = director.getWinSize();
  // Exact fit: the design space is stretched over the surface, and its origin is bottom-left.
  const Vec2 location{xPixels * win.width / frame.width,
                      (frame.height - yPixels) * win.height / frame.height};
  director.queueTouches(phase, {Touch{id, location}});
}

void AndroidPlatform::backKey() {
  if (engine_) engine_->director().queueKeyReleased(kKeyBack);
}

void AndroidPlatform::pause() {
  if (engine_) delegate_->applicationDidEnterBackground();
}

void AndroidPlatform::resume() {
  if (engine_) delegate_->applicationWillEnterForeground();
}

}  // namespace acre::android
