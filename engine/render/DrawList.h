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
#include <cstring>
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

  // Room for one more quad of this texture and blend function, after the others: its four
  // vertices, for the caller to write.
  Vertex* appendQuad(const Texture* texture, BlendFunc blend) {
    return joinsLastRun(texture, blend) ? appendToLastRun() : appendQuadSlowly(texture, blend);
  }
  // appendQuad in two steps, so that a caller can keep the common case light: whether a quad
  // of this texture and blend function joins the last run in the room there is, and if so the
  // room for it (else appendQuadSlowly makes the run or the room).
  bool joinsLastRun(const Texture* texture, BlendFunc blend) const {
    return texture == lastTexture_ && bitsOf(blend) == lastBlend_ &&
           end_ != lastRunLimit_;
  }
  Vertex* appendToLastRun() {
    Vertex* v = end_;
    end_ += 4;
    return v;
  }
  // appendQuad for a new run or a full storage.
  Vertex* appendQuadSlowly(const Texture* texture, BlendFunc blend);
  void add(const Quad& quad) {
    Vertex* v = appendQuad(quad.texture, quad.blend);
    for (int i = 0; i < 4; ++i) v[i] = quad.v[i];
  }
  // Appends another list's quads, or one run of them.
  void append(const DrawList& other);
  void appendRun(const DrawList& other, const DrawRun& run);

  // The runs in drawing order: consecutive quads that share a texture and a blend function.
  const std::vector<DrawRun>& runs() const {
    countLastRun();
    return runs_;
  }
  // The vertices, four a quad, as GL takes them.
  const Vertex* vertexData() const { return vertices_.data(); }
  size_t vertexCount() const { return static_cast<size_t>(end_ - vertices_.data()); }
  size_t quadCount() const { return vertexCount() / 4; }
  bool empty() const { return end_ == vertices_.data(); }
  // Empties the list; its storage stays for the next frame.
  void clearQuads() {
    end_ = vertices_.data();
    runs_.clear();
    lastRunLimit_ = end_;
  }
  void reserveQuads(size_t quads) {
    if (quads * 4 > vertices_.size()) grow(quads * 4 - vertexCount());
  }
  // The quads one by one (for tests and tools; drawing reads the runs and vertices).
  std::vector<Quad> quads() const;

  DrawList() = default;
  DrawList(const DrawList& other) { *this = other; }
  DrawList& operator=(const DrawList& other);
  DrawList(DrawList&& other) noexcept { *this = std::move(other); }
  DrawList& operator=(DrawList&& other) noexcept;

 private:
  // Room for `more` vertices past the used ones (the storage at least doubles).
  void grow(size_t more);
  // The run that the next quad of its texture and blend function joins.
  DrawRun& runFor(const Texture* texture, BlendFunc blend);
  // A blend function's bits, to compare in one.
  static uint64_t bitsOf(BlendFunc blend) {
    static_assert(sizeof(BlendFunc) == sizeof(uint64_t));
    uint64_t bits;
    std::memcpy(&bits, &blend, sizeof bits);
    return bits;
  }
  // The last run's count of quads, which appending does not keep: it is all the quads from
  // the run's first on.
  void countLastRun() const {
    if (!runs_.empty())
      runs_.back().quads = static_cast<uint32_t>(quadCount()) - runs_.back().firstQuad;
  }

  // Every run's count but the last one's is kept (see countLastRun).
  mutable std::vector<DrawRun> runs_;
  // The last run's texture and blend function, and where the room it may take without a look
  // ends: the storage's end, or end_ while there is no run (so that the first quad makes one).
  const Texture* lastTexture_ = nullptr;
  uint64_t lastBlend_ = 0;  // its bits, compared at once
  Vertex* lastRunLimit_ = nullptr;

  // Four vertices a quad; those before end_ are the list's, the storage ends at limit_.
  std::vector<Vertex> vertices_;
  Vertex* end_ = nullptr;
  Vertex* limit_ = nullptr;
};

}  // namespace acre
