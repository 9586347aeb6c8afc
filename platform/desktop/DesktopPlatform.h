// The game in a window: the engine with SDL2_mixer sound and the desktop host, the window's
// OpenGL ES renderer, the mouse, touch screen and keys, the window's background and foreground,
// and the frame loop of fixed 1/60 s steps at 60 frames per second. It is also a stage that the
// script runner plays on, in real time, or frame by frame in the frames mode.
//
//   acre::desktop::DesktopPlatform platform({.seed = 7});
//   if (!platform.launch(app)) return 1;   // no display, no OpenGL ES
//   platform.run();                        // until the window closes or the game ends
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/gl/GLRenderer.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/InputMapper.h"
#include "platform/desktop/InputRouter.h"
#include "platform/desktop/SdlAudioBackend.h"
#include "platform/runner/Runner.h"

union SDL_Event;

namespace acre::desktop {

struct DesktopOptions {
  Size window{1024, 768};
  uint32_t seed = 1;
  std::vector<std::filesystem::path> assetPaths;  // empty: the generated assets (or $ACRE_ASSETS)
  std::filesystem::path writablePath;             // empty: the XDG data folder
  std::filesystem::path picturesPath;             // empty: the XDG pictures folder
  bool modalMessages = true;                      // false: messages are printed only
  bool vsync = true;
  // False: the window's hidden and shown events leave the game alone, because the caller tells
  // the background and the foreground itself (a web page, from the browser's own events).
  bool windowDrivesBackground = true;
  std::ostream* out = nullptr;  // what the host prints; null: stdout
  // The host's photo and address handling; empty: the pictures folder and the opener program.
  std::function<void(const std::filesystem::path& photo)> savePhoto;
  std::function<void(const std::string& url)> openAddress;
  // Shows a message instead of the modal box.
  std::function<void(const std::string& message, const std::string& title)> showMessage;
};

class DesktopPlatform final : public runner::Stage {
 public:
  static constexpr float kFrame = 1.0f / 60;

  explicit DesktopPlatform(DesktopOptions options);
  ~DesktopPlatform() override;

  // Opens the window and its renderer, creates the engine and launches the application. False
  // (with one error line) when there is no display or no OpenGL ES 2.0.
  bool launch(Application& app);

  // The interactive loop: real time, the player's input, until the game ends or the window
  // is closed.
  void run();
  // One turn of that loop without its pacing, for a loop that the caller paces (the browser's
  // animation frames): the window's events, then one frame of `dt` seconds when the game is
  // not in the background.
  void runOnce(float dt = kFrame);

  // Plays the commands in real time so they can be watched; the player's input is left out
  // meanwhile. Closing the window ends it.
  void playScript(runner::Runner& runner, const std::vector<runner::Command>& commands);

  // The frames mode: time runs only when told. Each line read from `in` is a script command
  // (wait, tap, shot, ...) played at once; each press, move or release of the left mouse button
  // (or a finger) and each back key advances exactly one frame. Every line and every such event
  // is answered on `out` ("ok frame=N", "input began frame=N", ...) once its frame is on the
  // screen; a new window size is told as "resized width=W height=H", the background and the
  // foreground as "background" and "foreground". Ends at the end of `in`, when the game ends or
  // when the window is closed.
  void runFrames(int in, std::ostream& out, runner::Runner& runner);

  bool ended() const;
  DesktopHost& host() { return *host_; }
  DesktopWindow& window() { return *window_; }
  SdlAudioBackend& audio() { return *audio_; }
  uint64_t framesStepped() const { return frames_; }

  // --- runner::Stage ---------------------------------------------------------------------
  Engine& engine() override { return *engine_; }
  void step(float dt) override;
  void enterBackground() override;
  void enterForeground() override;
  void reportVideoWatched() override { host_->reportVideoWatched(); }
  bool canShoot() const override { return renderer_ != nullptr; }

  // Defaults of the desktop build.
  static std::filesystem::path defaultAssetDir();

 private:
  enum class Mode { Interactive, Script, Frames };

  // Window, quit and input events; input is taken only when `takeInput`, and then returned.
  std::optional<InputEvent> handle(const SDL_Event& e, bool takeInput);
  void handleWindow(const SDL_Event& e);
  // The window was closed: the game ends.
  void close();
  void resize();
  // One frame: the game's step, the host's card over it, then the frame on the screen.
  void frame(float dt = kFrame);
  void pace();
  void deliver(const InputEvent& in);

  DesktopOptions options_;
  std::unique_ptr<DesktopWindow> window_;
  std::unique_ptr<gl::GLRenderer> renderer_;
  std::unique_ptr<SdlAudioBackend> audio_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<DesktopHost> host_;
  Application* app_ = nullptr;
  InputMapper input_;
  InputRouter router_;
  Mode mode_ = Mode::Interactive;
  bool closed_ = false;
  bool windowBackground_ = false;  // the window is minimised or hidden
  bool appBackground_ = false;     // the application has been told it is in the background
  bool paceByVsync_ = false;
  uint64_t frames_ = 0;
  std::chrono::steady_clock::time_point nextFrame_;
  std::ostream* framesOut_ = nullptr;  // the frames mode's answers
};

}  // namespace acre::desktop
