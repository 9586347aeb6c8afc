// The game's window: an SDL2 window titled "Acreland", resizable, with an OpenGL ES 2.0
// context of the drawing-surface attributes the application asks for, and vsync when the
// driver offers it.
//
//   auto window = acre::desktop::DesktopWindow::open({.size = {1024, 768}});  // null: no display
//   auto renderer = acre::gl::GLRenderer::create();   // on the window's current context
//   ... draw ... window->present();
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/base/Geometry.h"

struct SDL_Window;

namespace acre::desktop {

class DesktopWindow {
 public:
  struct Options {
    std::string title = "Acreland";
    Size size{1024, 768};  // in window units (pixels on a plain screen)
    SurfaceAttributes surface;
    bool vsync = true;
  };

  // Null, with one error line, when there is no display or no OpenGL ES 2.0 context.
  static std::unique_ptr<DesktopWindow> open(const Options& options);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  SDL_Window* sdl() const { return window_; }
  uint32_t id() const;
  // The window's size in the units of its mouse events, and its drawable size in pixels.
  Size size() const;
  Size drawableSize() const;
  bool hasVsync() const { return vsync_; }

  void present();
  // Waits until the display server has taken every request made so far (the last frame is on
  // the screen), where the display tells; used before a screenshot is taken from outside.
  void sync();
  // The X11 window id, when the window lives on X11.
  std::optional<unsigned long> x11Window() const;

  void showMessage(const std::string& message, const std::string& title);

 private:
  DesktopWindow() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
};

}  // namespace acre::desktop
