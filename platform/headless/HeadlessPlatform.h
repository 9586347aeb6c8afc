// The game without a window: an engine with silent audio, the simulated host, a store in a
// writable directory and, when asked, the OpenGL ES renderer on a surfaceless EGL display.
// The headless runner and the test harness both stand on it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "platform/runner/SimulatedHost.h"

namespace acre {

struct HeadlessOptions {
  Size screen{1024, 768};                         // the device screen in pixels
  std::filesystem::path writablePath;             // empty: a fresh temporary directory
  std::vector<std::filesystem::path> assetPaths;  // empty: the generated assets of the build
  uint32_t seed = 1;
  bool gl = false;  // draw through OpenGL ES (pixels, shots, photos)
  // Decode and mix every sound as the desktop does (SDL2_mixer on SDL's dummy driver), so a
  // damaged sound gives its line; without it sounds are only looked up.
  bool sound = false;
};

class HeadlessPlatform {
 public:
  explicit HeadlessPlatform(HeadlessOptions options);
  ~HeadlessPlatform();

  // Creates the engine and launches the application.
  bool launch(Application& app);

  Engine& engine() { return *engine_; }
  SimulatedHost& host() { return *host_; }
  Renderer& renderer() { return *renderer_; }
  bool hasGL() const { return gl_; }

  // One frame of dt seconds (when the frame loop runs).
  void step(float dt = 1.0f / 60);
  void enterBackground();
  void enterForeground();
  // Waits until OpenGL ES has drawn everything asked of it so far.
  void finishDrawing();

  // The folder with the generated assets of this build.
  static std::filesystem::path defaultAssetDir();

 private:
  HeadlessOptions options_;
  std::filesystem::path tempDir_;  // made here and removed at the end; empty when given one
  NullAudioBackend silence_;
  std::unique_ptr<AudioBackend> sound_;
  std::unique_ptr<SimulatedHost> host_;  // writes into the engine's own store
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Renderer> renderer_;
  Application* app_ = nullptr;
  bool gl_ = false;
};

}  // namespace acre
