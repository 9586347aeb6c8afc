// The one conversion from a point on the screen to the game's design coordinates, used by every
// platform for every touch: the design space is stretched over the whole drawing surface (exact
// fit, no borders), the screen counts from its top-left corner downwards and the design space
// from its bottom-left corner upwards.
//
//   // a touch at (512, 0) pixels on a 2048 x 1536 surface: the top middle, (512, 768)
//   acre::Vec2 at = acre::screenToDesign({512, 0}, {2048, 1536}, {1024, 768});
//   // SDL's normalised finger positions are a surface of 1 x 1
//   acre::Vec2 f = acre::screenToDesign({e.tfinger.x, e.tfinger.y}, {1, 1}, design);
#pragma once

#include "engine/base/Geometry.h"

namespace acre {

// `screen` in the surface's units from its top-left corner; a surface without an area gives the
// origin.
Vec2 screenToDesign(Vec2 screen, Size surface, Size design);

}  // namespace acre
