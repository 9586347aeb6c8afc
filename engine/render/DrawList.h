// What a frame draws: textured, coloured quads in drawing order, in design coordinates
// (or a render target's pixel coordinates). Built by walking the node tree; a renderer turns it
// into pixels. The vertices are kept as the renderer hands them to GL, four a quad, with a
// small table of runs: consecutive quads that share a texture and a blend function, each run
// one draw call. Nodes write their vertices straight into the list while they are visited:
//
//   Vertex* v = list.appendQuad(texture, blend);   // bottom-left, bottom-right, top-left,
//   v[0] = ...; v[1] = ...; v[2] = ...; v[3] = ...; // top-right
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

// One quad on its own, as tests and a few callers build or read them.
struct Quad {
  const Texture* texture = nullptr;  // null: a solid colour (fades)
  BlendFunc blend;
  std::array<Vertex, 4> v;  // bottom-left, bottom-right, top-left, top-right
};

// Consecutive quads with the same texture and blend function.
struct DrawRun {
  const Texture* texture = nullptr;
  BlendFunc blend;
  uint32_t firstQuad = 0;
  uint32_t quads = 0;
};

class DrawList {
 public:
  Size viewport{1024, 768};  // the coordinate space of the quads
  Color4B clear{0, 0, 0, 255};
  std::vector<DrawRun> runs;

  // Room for one more quad of this texture and blend function, after the others: its four
  // vertices, for the caller to write.
  Vertex* appendQuad(const Texture* texture, BlendFunc blend) {
    if (runs.empty() || runs.back().texture != texture || runs.back().blend != blend) {
      runs.push_back(DrawRun{texture, blend, static_cast<uint32_t>(used_ / 4), 0});
    }
    ++runs.back().quads;
    if (used_ + 4 > vertices_.size()) grow(4);
    Vertex* v = vertices_.data() + used_;
    used_ += 4;
    return v;
  }
  void add(const Quad& quad) {
    Vertex* v = appendQuad(quad.texture, quad.blend);
    for (int i = 0; i < 4; ++i) v[i] = quad.v[i];
  }
  // Appends another list's quads, or one run of them.
  void append(const DrawList& other);
  void appendRun(const DrawList& other, const DrawRun& run);

  // The vertices, four a quad, as GL takes them.
  const Vertex* vertexData() const { return vertices_.data(); }
  size_t vertexCount() const { return used_; }
  size_t quadCount() const { return used_ / 4; }
  bool empty() const { return used_ == 0; }
  // Empties the list; its storage stays for the next frame.
  void clearQuads() {
    used_ = 0;
    runs.clear();
  }
  void reserveQuads(size_t quads) {
    if (quads * 4 > vertices_.size()) grow(quads * 4 - used_);
  }
  // The quads one by one (for tests and tools; drawing reads the runs and vertices).
  std::vector<Quad> quads() const;

 private:
  // Room for `more` vertices past the used ones (the storage at least doubles).
  void grow(size_t more);

  std::vector<Vertex> vertices_;  // the first used_ are the list's
  size_t used_ = 0;
};

}  // namespace acre
