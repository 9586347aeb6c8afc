// The headless platform: an engine with silent audio, the simulated host on the engine's own
// store, a writable directory (a fresh temporary one unless given) and a renderer.
#include "platform/headless/HeadlessPlatform.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/base/Log.h"
#ifdef ACRE_HAVE_SDL_AUDIO
#include "platform/desktop/SdlAudioBackend.h"
#endif

#ifdef ACRE_HAVE_GL
#include <GLES2/gl2.h>

#include "engine/gl/HeadlessGL.h"
#endif

#ifndef ACRE_ASSET_DIR
#define ACRE_ASSET_DIR "assets"
#endif

namespace acre {

namespace {

// Gives an empty path when the folder cannot be made; the constructor tests for that and logs it.
std::filesystem::path makeTempDir() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  // mkdtemp overwrites the six X's in place, so this has to be a writable string, and after the
  // call it holds the real folder name.
  std::string pattern = (base / "acreland-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(HeadlessOptions options) : options_(std::move(options)) {
  std::filesystem::path writable = options_.writablePath;
  if (writable.empty()) {
    tempDir_ = makeTempDir();
    writable = tempDir_;
  } else {
    std::error_code ec;
    std::filesystem::create_directories(writable, ec);
  }
  std::vector<std::filesystem::path> assets = options_.assetPaths;
  if (assets.empty()) assets.push_back(defaultAssetDir());

#ifdef ACRE_HAVE_SDL_AUDIO
  if (options_.sound) sound_ = std::make_unique<desktop::SdlAudioBackend>("dummy");
#else
  if (options_.sound) logError("this build has no SDL2_mixer; sounds are not decoded");
#endif
  // The host is null here because it needs the engine's store, which exists only once the engine
  // does; setBackend below fills it in. The engine gets a bare pointer to the audio, which stays
  // owned by this object.
  engine_ = std::make_unique<Engine>(EngineConfig{.audio = sound_ ? sound_.get() : &silence_,
                                                  .host = nullptr,
                                                  .assetPaths = std::move(assets),
                                                  .writablePath = writable,
                                                  .seed = options_.seed});
  // An empty tempDir_ alone is normal when the caller gave a path; only both being empty means
  // that makeTempDir failed.
  if (tempDir_.empty() && options_.writablePath.empty()) {
    logError("could not make a temporary writable directory");
  }
  host_ = std::make_unique<SimulatedHost>(engine_->store());
  engine_->host().setBackend(*host_);

  if (options_.gl) {
#ifdef ACRE_HAVE_GL
    renderer_ = gl::createHeadlessRenderer();
    gl_ = renderer_ != nullptr;
    if (!gl_) logError("OpenGL ES is not available; drawing nothing");
#else
    logError("this build has no OpenGL ES; drawing nothing");
#endif
  }
  // Reached when OpenGL ES was not asked for, not built in or not available, so renderer() has an
  // object to return in each case.
  if (!renderer_) renderer_ = std::make_unique<NullRenderer>();
  Director& director = engine_->director();
  director.setFrameSize(options_.screen);
  director.setRenderer(renderer_.get());
  director.setDrawEveryFrame(false);
}

HeadlessPlatform::~HeadlessPlatform() {
  // The engine's textures go before the renderer that holds their pixels.
  engine_.reset();
  host_.reset();
  renderer_.reset();
  // Comes after the engine is gone, since its writable path is this folder. A folder the caller
  // named leaves tempDir_ empty and is kept.
  if (!tempDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
  }
}

// Only the address of the app is kept, so the app must outlive later background and foreground
// calls; before launch those do nothing.
bool HeadlessPlatform::launch(Application& app) {
  app_ = &app;
  engine_->director().setFrameSize(options_.screen);
  return app.applicationDidFinishLaunching();
}

void HeadlessPlatform::step(float dt) {
  Director& director = engine_->director();
  // A step while the loop is stopped or the game has ended is dropped, and its dt is not made up
  // later.
  if (!director.isAnimating() || director.hasEnded()) return;
  director.step(dt);
}

void HeadlessPlatform::finishDrawing() {
#ifdef ACRE_HAVE_GL
  // The headless renderer leaves its context current after each call.
  if (gl_) glFinish();
#endif
}

void HeadlessPlatform::enterBackground() {
  if (app_) app_->applicationDidEnterBackground();
}

void HeadlessPlatform::enterForeground() {
  if (app_) app_->applicationWillEnterForeground();
}

std::filesystem::path HeadlessPlatform::defaultAssetDir() {
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("ACRE_ASSETS"); env && *env) return env;
  return ACRE_ASSET_DIR;
}

}  // namespace acre
