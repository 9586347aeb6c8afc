// OpenGL ES without a window: a surfaceless Mesa EGL display and an ES 2.0 context whose screen
// is an offscreen framebuffer of the surface size. Tests, the tour and shots draw through it.
//
//   auto renderer = acre::gl::createHeadlessRenderer();   // null: no EGL (one error line)
//   renderer->setSurfaceSize(1024, 768);
//   renderer->drawScreen(list);
//   std::optional<acre::Image> shot = renderer->readScreen();
#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace acre::gl {

// Each renderer has its own context and makes it current on every call, so several may live
// side by side on the main thread.
std::unique_ptr<acre::Renderer> createHeadlessRenderer();

}  // namespace acre::gl
