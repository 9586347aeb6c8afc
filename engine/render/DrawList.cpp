// Draw lists: appending one to another, and reading the quads back one by one.
#include "engine/render/DrawList.h"

#include <algorithm>

namespace acre {

void DrawList::appendRun(const DrawList& other, const DrawRun& run) {
  if (runs.empty() || runs.back().texture != run.texture || runs.back().blend != run.blend) {
    runs.push_back(DrawRun{run.texture, run.blend, static_cast<uint32_t>(quadCount()), 0});
  }
  runs.back().quads += run.quads;
  const size_t count = static_cast<size_t>(run.quads) * 4;
  if (used_ + count > vertices_.size()) grow(count);
  std::copy_n(other.vertices_.data() + static_cast<size_t>(run.firstQuad) * 4, count,
              vertices_.data() + used_);
  used_ += count;
}

void DrawList::grow(size_t more) {
  vertices_.resize(std::max(used_ + more, std::max<size_t>(vertices_.size() * 2, 64)));
}

void DrawList::append(const DrawList& other) {
  for (const DrawRun& run : other.runs) appendRun(other, run);
}

std::vector<Quad> DrawList::quads() const {
  std::vector<Quad> out;
  out.reserve(quadCount());
  for (const DrawRun& run : runs) {
    for (uint32_t q = run.firstQuad; q < run.firstQuad + run.quads; ++q) {
      Quad& quad = out.emplace_back();
      quad.texture = run.texture;
      quad.blend = run.blend;
      for (int i = 0; i < 4; ++i) quad.v[i] = vertices_[q * 4 + i];
    }
  }
  return out;
}

}  // namespace acre
