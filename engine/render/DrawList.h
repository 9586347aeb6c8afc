// What a frame draws: textured, coloured quads in drawing order, in design coordinates
// (or a render target's pixel coordinates). Built by walking the node tree; a renderer turns it
// into pixels, batching consecutive quads that share a texture and a blend function.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"

namespace acre {

class Texture;

struct Vertex {
  float x = 0, y = 0;  // position
  float u = 0, v = 0;  // texture coordinates, (0, 0) = top-left of the picture
  Color4B color;       // tint and opacity, multiplied with the texture
};

struct Quad {
  const Texture* texture = nullptr;  // null: a solid colour (fades)
  BlendFunc blend;
  std::array<Vertex, 4> v;  // bottom-left, bottom-right, top-left, top-right
};

struct DrawList {
  Size viewport{1024, 768};  // the coordinate space of the quads
  Color4B clear{0, 0, 0, 255};
  std::vector<Quad> quads;
};

}  // namespace acre
