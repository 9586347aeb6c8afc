// Screen points to design coordinates: exact fit, the vertical axis turned over.
#include "engine/input/ScreenPoint.h"

namespace acre {

Vec2 screenToDesign(Vec2 screen, Size surface, Size design) {
  if (!(surface.width > 0) || !(surface.height > 0)) return {};
  return {screen.x * design.width / surface.width,
          (surface.height - screen.y) * design.height / surface.height};
}

}  // namespace acre
