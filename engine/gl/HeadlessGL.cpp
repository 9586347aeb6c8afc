// The headless renderer: owns a surfaceless EGL context and the offscreen screen framebuffer,
// and hands the drawing to a GLRenderer aimed at that framebuffer.
#include "engine/gl/HeadlessGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Memory.h"
#include "engine/gl/GLRenderer.h"

namespace acre::gl {

namespace {

// eglGetError also resets the stored error, so this must run right after the failing call, and
// once per failure. The digits come out lowest first and are inserted at the front: 12289 leaves
// remainders 1, 0, 0, 3 and reads "3001".
std::string eglFailure(const char* what) {
  static const char* digits = "0123456789abcdef";
  unsigned code = static_cast<unsigned>(eglGetError());
  std::string hex;
  // The test comes last so that a code of zero still yields one digit, "0".
  do {
    hex.insert(hex.begin(), digits[code % 16]);
    code /= 16;
  } while (code);
  return std::string("headless OpenGL ES is not available: ") + what + " failed (EGL error 0x" +
         hex + ")";
}

// The surfaceless display is one per process: initialised by the first renderer, terminated
// with the last, so that one renderer going away does not pull the display from another.
int displayUsers = 0;

// A renderer with its own surfaceless context: the screen is a texture-backed framebuffer, and
// every call makes the context current before the GL renderer draws.
class HeadlessRenderer final : public Renderer {
 public:
  // Also cleans up after an init() that stopped halfway, so each step checks whether its resource
  // was ever made. GL objects have to go while their context is current, hence the order: GL
  // renderer, framebuffer, texture, context, display.
  ~HeadlessRenderer() override {
    if (context_ != EGL_NO_CONTEXT) {
      makeCurrent();
      gl_.reset();
      const DriverCalls inDriver;
      if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
      if (color_) glDeleteTextures(1, &color_);
      // A context that is still current is only marked for deletion by eglDestroyContext, so it is
      // released first.
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display_, context_);
    }
    const DriverCalls inDriver;
    // Only a renderer whose eglInitialize succeeded was counted. With two alive, the first to go
    // takes the count from 2 to 1 and leaves the display running; the second reaches 0 and
    // terminates it.
    if (initialized_ && --displayUsers == 0) eglTerminate(display_);
  }

  // On false the object is only fit for destruction, since gl_ may be null and the drawing methods
  // use it unchecked.
  bool init() {
    if (!initContext()) return false;
    // The screen: a texture-backed framebuffer, resized with the surface.
    {
      const DriverCalls inDriver;
      glGenTextures(1, &color_);
      glGenFramebuffers(1, &framebuffer_);
    }
    gl_ = GLRenderer::create(framebuffer_);
    if (!gl_) return false;
    // Has to follow the creation of gl_, which it calls, and gives the texture its first storage;
    // until then the framebuffer has nothing attached.
    setSurfaceSize(1024, 768);
    return true;
  }

  // The display and the context: the driver's own work.
  bool initContext() {
    const DriverCalls inDriver;
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
      logError(eglFailure("eglGetPlatformDisplayEXT lookup"));
      return false;
    }
    display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY) {
      logError(eglFailure("the surfaceless display"));
      return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display_, &major, &minor)) {
      logError(eglFailure("eglInitialize"));
      return false;
    }
    // Recorded before the remaining steps, so that a failure in any of them still gives back this
    // renderer's share of the display.
    initialized_ = true;
    ++displayUsers;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
      logError(eglFailure("eglBindAPI"));
      return false;
    }
    // The surface type is named because EGL otherwise asks for window support, which a surfaceless
    // display need not offer. No pbuffer is created here.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // eglChooseConfig can succeed while matching nothing, so the count is checked as well.
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &configs) || configs < 1) {
      logError(eglFailure("eglChooseConfig (RGBA 8, ES 2.0)"));
      return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) {
      logError(eglFailure("eglCreateContext (ES 2.0)"));
      return false;
    }
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
      logError(eglFailure("eglMakeCurrent without a surface"));
      return false;
    }
    return true;
  }

  // Allocates new storage for the texture, so the previous picture is lost even when the size is
  // unchanged. Sizes below 1 become 1: 0 x 600 gives a 1 x 600 screen.
  void setSurfaceSize(int widthPixels, int heightPixels) override {
    makeCurrent();
    width_ = widthPixels > 0 ? widthPixels : 1;
    height_ = heightPixels > 0 ? heightPixels : 1;
    glBindTexture(GL_TEXTURE_2D, color_);
    // The default minifying filter expects mipmaps, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    // An incomplete framebuffer is only logged; the method carries on and reports nothing to its
    // caller.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      logError("headless screen of " + std::to_string(width_) + " x " + std::to_string(height_) +
               " pixels cannot be drawn into");
    }
    // Until the first frame the screen is black, as a window's would be.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    // glClear obeys the scissor rectangle, so with the test left on only part of the screen might
    // turn black.
    glClear(GL_COLOR_BUFFER_BIT);
    // Passes the clamped size, so the GL renderer and the texture agree.
    gl_->setSurfaceSize(width_, height_);
  }

  void drawScreen(const DrawList& list) override {
    makeCurrent();
    gl_->drawScreen(list);
  }
  std::optional<Image> readScreen() override {
    makeCurrent();
    return gl_->readScreen();
  }
  void drawToTexture(const Texture& target, const DrawList& list, bool clearFirst) override {
    makeCurrent();
    gl_->drawToTexture(target, list, clearFirst);
  }
  std::optional<Image> readTexture(const Texture& target) override {
    makeCurrent();
    return gl_->readTexture(target);
  }
  std::optional<Image> readTextureRows(const Texture& target, int firstRow, int rowCount) override {
    makeCurrent();
    return gl_->readTextureRows(target, firstRow, rowCount);
  }
  void prepareTexture(const Texture& texture) override {
    makeCurrent();
    gl_->prepareTexture(texture);
  }
  void deleteReleasedTextures() override {
    makeCurrent();
    gl_->deleteReleasedTextures();
  }
  // This and the next two getters do not switch contexts, so asking for the figures leaves another
  // renderer's context current.
  int drawCallsLastFrame() const override { return gl_->drawCallsLastFrame(); }
  double submitSecondsLastFrame() const override { return gl_->submitSecondsLastFrame(); }
  size_t textureBytes() const override { return gl_->textureBytes(); }

 private:
  // The current context belongs to the calling thread and is shared by all renderers on it.
  // Repeated calls to one renderer skip the switch; alternating between two switches each time.
  void makeCurrent() {
    if (eglGetCurrentContext() != context_) {
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    }
  }

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  bool initialized_ = false;
  GLuint color_ = 0;
  GLuint framebuffer_ = 0;
  int width_ = 1024;
  int height_ = 768;
  // Reset by hand in the destructor, because ordinary member destruction would come after the
  // context is gone.
  std::unique_ptr<GLRenderer> gl_;
};

}  // namespace

// When init() fails, the local pointer destroys the half-built renderer on return, which releases
// whatever it had acquired.
std::unique_ptr<Renderer> createHeadlessRenderer() {
  auto renderer = std::make_unique<HeadlessRenderer>();
  if (!renderer->init()) return nullptr;
  return renderer;
}

}  // namespace acre::gl
