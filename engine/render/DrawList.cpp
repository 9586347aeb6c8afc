// Draw lists: appending one to another, and reading the quads back one by one.
#include "engine/render/DrawList.h"

#include <algorithm>
#include <utility>

namespace acre {

DrawRun& DrawList::runFor(const Texture* texture, BlendFunc blend) {
  if (runs_.empty() || lastTexture_ != texture || lastBlend_ != bitsOf(blend)) {
    // Only the last run can be counted, so this must come before the push. With 20 vertices in the
    // list and a last run starting at quad 2, that run gets 3 quads and the new one starts at quad
    // 5.
    countLastRun();
    runs_.push_back(DrawRun{texture, blend, static_cast<uint32_t>(quadCount()), 0});
    lastTexture_ = texture;
    lastBlend_ = bitsOf(blend);
  }
  // Lets the following quads take the inline path again after clearQuads or a copy had set the
  // limit to end_.
  lastRunLimit_ = limit_;
  return runs_.back();
}

Vertex* DrawList::appendQuadSlowly(const Texture* texture, BlendFunc blend) {
  runFor(texture, blend);
  // Growing may move the storage, so end_ is read only afterwards.
  if (end_ == limit_) grow(4);
  Vertex* v = end_;
  end_ += 4;
  return v;
}

void DrawList::appendRun(const DrawList& other, const DrawRun& run) {
  runFor(run.texture, run.blend);
  const size_t count = static_cast<size_t>(run.quads) * 4;
  if (static_cast<size_t>(limit_ - end_) < count) grow(count);
  end_ = std::copy_n(other.vertices_.data() + static_cast<size_t>(run.firstQuad) * 4, count, end_);
}

void DrawList::grow(size_t more) {
  const size_t used = vertexCount();
  // A first quad gives max(4, 64) = 64 vertices; one more quad at 64 full gives max(68, 128) =
  // 128.
  vertices_.resize(std::max(used + more, std::max<size_t>(vertices_.size() * 2, 64)));
  end_ = vertices_.data() + used;
  limit_ = vertices_.data() + vertices_.size();
  // Without a run the limit stays at end_, so room reserved in an empty list cannot bypass runFor.
  lastRunLimit_ = runs_.empty() ? end_ : limit_;
}

DrawList& DrawList::operator=(const DrawList& other) {
  if (this == &other) return *this;
  viewport = other.viewport;
  clear = other.clear;
  // Going through runs() brings the last run's count up to date before it is copied.
  runs_ = other.runs();
  lastTexture_ = other.lastTexture_;
  lastBlend_ = other.lastBlend_;
  vertices_.assign(other.vertices_.data(), other.vertexData() + other.vertexCount());
  end_ = limit_ = vertices_.data() + vertices_.size();
  lastRunLimit_ = end_;  // full: the next quad makes room
  return *this;
}

DrawList& DrawList::operator=(DrawList&& other) noexcept {
  if (this == &other) return *this;
  viewport = other.viewport;
  clear = other.clear;
  runs_ = std::move(other.runs_);
  lastTexture_ = other.lastTexture_;
  lastBlend_ = other.lastBlend_;
  vertices_ = std::move(other.vertices_);  // the storage moves with its pointers
  // Null pointers match the emptied storage, and the equal limit sends the source's next quad
  // through runFor.
  end_ = std::exchange(other.end_, nullptr);
  limit_ = std::exchange(other.limit_, nullptr);
  lastRunLimit_ = std::exchange(other.lastRunLimit_, nullptr);
  other.runs_.clear();
  other.vertices_.clear();
  return *this;
}

void DrawList::append(const DrawList& other) {
  // The first run appended extends this list's last one when texture and blend function agree.
  for (const DrawRun& run : other.runs()) appendRun(other, run);
}

std::vector<Quad> DrawList::quads() const {
  std::vector<Quad> out;
  out.reserve(quadCount());
  for (const DrawRun& run : runs()) {
    for (uint32_t q = run.firstQuad; q < run.firstQuad + run.quads; ++q) {
      Quad& quad = out.emplace_back();
      quad.texture = run.texture;
      quad.blend = run.blend;
      for (int i = 0; i < 4; ++i) quad.v[i] = vertices_[static_cast<size_t>(q) * 4 + i];
    }
  }
  return out;
}

}  // namespace acre
