// Opens the SDL2 window with an OpenGL ES 2.0 context. The drawing-surface attributes come from
// the application; a driver that cannot give the depth or stencil asked for is asked again
// without them, so the game still opens.
#include "platform/desktop/DesktopWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xlib.h>
#endif

#include "engine/base/Log.h"

namespace acre::desktop {

namespace {

// SDL reads these values when the window and context are created, so they must be set before each
// attempt. The reset clears what an earlier attempt left behind.
void setAttributes(const SurfaceAttributes& s, bool withDepthAndStencil) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, s.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, s.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, s.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, s.alpha);
  // These sizes are minimums, so 0 accepts a configuration without the buffer.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, withDepthAndStencil ? s.depth : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, withDepthAndStencil ? s.stencil : 0);
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(const Options& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logError(std::string("no window: ") + SDL_GetError());
    return nullptr;
  }
  // The object is made only after SDL_InitSubSystem succeeded, because its destructor calls the
  // matching SDL_QuitSubSystem, also on the failure path below.
  std::unique_ptr<DesktopWindow> w(new DesktopWindow());
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // The first pass asks for the application's depth and stencil sizes, the second for 0 of both.
  // If only the context fails, the window is destroyed too, since its pixel format was chosen with
  // the old attributes.
  for (bool full : {true, false}) {
    setAttributes(options.surface, full);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, static_cast<int>(options.size.width),
                                  static_cast<int>(options.size.height), flags);
    if (!w->window_) continue;
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) break;
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->window_ || !w->context_) {
    logError(std::string("no OpenGL ES 2.0 window: ") + SDL_GetError());
    return nullptr;  // the destructor closes the video subsystem
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // True only when vsync was asked for and the driver accepted it; the platform relies on this
  // before it gives up its own timer.
  w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  return w;
}

DesktopWindow::~DesktopWindow() {
  // The context goes before the window it was created for. Both may be null after a failed open.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t DesktopWindow::id() const {
  return SDL_GetWindowID(window_);
}

Size DesktopWindow::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// On a high-density screen this is larger than size(), so the two must not be swapped: this one is
// for rendering, the other for mouse positions.
Size DesktopWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void DesktopWindow::present() {
  SDL_GL_SwapWindow(window_);
}

void DesktopWindow::sync() {
#ifdef SDL_VIDEO_DRIVER_X11
  SDL_SysWMinfo info;
  // SDL checks this version to know the layout of the structure, so it must be filled in before
  // the query.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
    // XSync returns once the server has processed the requests sent so far; False keeps the events
    // that are waiting in the queue. On any other video driver sync() returns without waiting.
    XSync(info.info.x11.display, False);
  }
#endif
}

// Empty when the build has no X11 support or the window runs on another driver, such as Wayland.
std::optional<unsigned long> DesktopWindow::x11Window() const {
#ifdef SDL_VIDEO_DRIVER_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
    return static_cast<unsigned long>(info.info.x11.window);
  }
#endif
  return std::nullopt;
}

void DesktopWindow::showMessage(const std::string& message, const std::string& title) {
  // The call blocks until the player closes the box, so no frames run meanwhile.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                               window_) != 0) {
    logError(std::string("cannot show the message box: ") + SDL_GetError());
  }
}

}  // namespace acre::desktop
