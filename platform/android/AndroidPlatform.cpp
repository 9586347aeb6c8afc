// The phone's side of the engine: made on the host's first surface, stepped and drawn by the
// host's frame calls. The host makes every call except setWritablePath and setAssetArchive on
// the game's thread (its GL thread). Input and lifecycle calls that come before the launch (the
// surface is not there yet) find no game to go to and are dropped.
#include "AndroidPlatform.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string_view>
#include <system_error>

#include "app/AppDelegate.h"
#include "engine/base/Log.h"
#include "engine/files/FolderSource.h"
#include "engine/files/ZipSource.h"
#include "engine/input/ScreenPoint.h"

namespace acre::android {

namespace {

// The assets of a host that named no APK: none, and no more error lines about them.
class NoAssets final : public AssetSource {
 public:
  std::string describe() const override { return "no APK"; }
  bool usable() const override { return false; }
  bool contains(const std::string&) const override { return false; }
  AssetBytes read(const std::string&) const override { return {AssetStatus::Unavailable, {}, {}}; }
  AssetPlace locate(const std::string&) const override {
    return {AssetStatus::Unavailable, {}, {}};
  }
};

}  // namespace

AndroidPlatform& AndroidPlatform::get() {
  static AndroidPlatform* platform = new AndroidPlatform;
  return *platform;
}

AndroidPlatform::AndroidPlatform() : host_(AppDelegate::hostClassPath()) {}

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

void AndroidPlatform::setAssetArchive(const std::filesystem::path& archive,
                                      const std::string& folder) {
  if (engine_ && (archive != archive_ || folder != archiveFolder_)) {
    logError("the assets stay those of " + archive_.string() + ": the game runs already");
    return;
  }
  archive_ = archive;
  archiveFolder_ = folder;
}

// The game ended (the back key on the title screen) but Android kept the process: the next
// activity it starts is a new run, from the initial game state, as a new process would be.
void AndroidPlatform::endFinishedRun() {
  if (!engine_ || !engine_->director().hasEnded()) return;
  engine_.reset();
  delegate_ = std::make_unique<AppDelegate>();
}

bool AndroidPlatform::launch(const std::filesystem::path& assetDir, Size screenPixels) {
  endFinishedRun();
  if (engine_) return true;
  return start(std::make_unique<FolderSource>(assetDir), screenPixels);
}

bool AndroidPlatform::start(std::unique_ptr<AssetSource> assets, Size screenPixels) {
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

  // A phone plays a new game every run; the JVM tests fix the seed (ACRE_SEED) so that their
  // frames are the headless runner's.
  uint32_t seed = std::random_device{}();
  if (const char* fixed = std::getenv("ACRE_SEED"); fixed && *fixed) {
    seed = static_cast<uint32_t>(std::strtoul(fixed, nullptr, 10));
  }
  engine_ = std::make_unique<Engine>(EngineConfig{.audio = &audio_,
                                                  .host = &host_,
                                                  .assetPaths = {},
                                                  .writablePath = writablePath_,
                                                  .seed = seed});
  engine_->files().addSource(std::move(assets));
  // On a phone nobody reads the journal back, so a long session keeps none of it; the JVM tests
  // read it, and keep it with ACRE_KEEP_JOURNAL=1.
  const char* keep = std::getenv("ACRE_KEEP_JOURNAL");
  engine_->journal().setKeepEvents(keep != nullptr && std::string_view(keep) == "1");
  Director& director = engine_->director();
  director.setFrameSize(screenPixels);
  director.setView(true);  // the host's view is the drawing surface
  attachRenderer();
  return delegate_->applicationDidFinishLaunching();
}

void AndroidPlatform::surfaceCreated() {
  // Every call brings a new context: the old renderer's names went with the old one.
  if (renderer_) {
    renderer_->forgetContext();
    renderer_.reset();
  }
  endFinishedRun();  // a new activity after the game ended: its first surface starts a new run
  renderer_ = gl::GLRenderer::create();  // framebuffer 0: the host's surface
  if (!renderer_) logError("the game is not drawn: no renderer in the host's GL context");
  attachRenderer();
}

void AndroidPlatform::surfaceChanged(Size pixels) {
  if (pixels.width <= 0 || pixels.height <= 0) {
    logError("nativeSurfaceChanged: the surface has no size");
    return;
  }
  if (!engine_) {
    if (archive_.empty()) {
      logError(
          "no APK was given before the first surface (nativeSetApk): the game goes on "
          "without its pictures and sounds");
      start(std::make_unique<NoAssets>(), pixels);
    } else {
      start(ZipSource::open(archive_, archiveFolder_), pixels);
    }
    return;
  }
  engine_->director().setFrameSize(pixels);
}

void AndroidPlatform::attachRenderer() {
  if (!engine_) return;
  Director& director = engine_->director();
  director.setRenderer(renderer_.get());
  director.setDrawEveryFrame(renderer_ != nullptr);
}

bool AndroidPlatform::drawFrame(float seconds) {
  // Before the launch there is nothing to step, and nothing has ended.
  if (!engine_) return true;
  Director& director = engine_->director();
  if (director.hasEnded()) return false;
  // A host's clock may hand over nonsense; a frame never goes back in time.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  if (director.isAnimating()) {
    director.step(seconds);  // draws the frame as well
  } else if (renderer_) {
    renderer_->drawScreen(director.buildFrame());
  }
  return !director.hasEnded();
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
  const Vec2 location =
      screenToDesign({xPixels, yPixels}, director.getFrameSize(), director.getWinSize());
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
