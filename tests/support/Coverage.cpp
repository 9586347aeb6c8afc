/*
 * Rebuilds a frame's drawing on the CPU so that tests can ask which quad is on top of each cell.
 * The constructor copies the draw list's quads, turns each into a Shape with its alpha map, then
 * paints the shapes in drawing order into top_, where a later opaque quad overwrites an earlier
 * one. The queries walk a shape's cells again with the same opacity test and compare them with
 * top_. A quad is named by its index in drawing order, which quads_, shapes and top_ share, so a
 * greater index means drawn later.
 */
#include "tests/support/Coverage.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "tests/support/Harness.h"

namespace {

using acre::Quad;
using acre::Vec2;

// A texture's alpha, rows in the order the texture keeps them (a picture's from its top, a
// render target's from its bottom): the order texture coordinates address them in.
struct Alpha {
  int width = 0, height = 0;
  std::vector<uint8_t> a;
};

// A quad as a parallelogram (sprites' transforms are affine): its corner, the inverse of its
// two edges and its texture coordinates along them.
struct Shape {
  // Stays false for a quad without area or parked far off. Its box is then empty and the other
  // fields may be only partly filled, so test this before using them.
  bool ok = false;
  Vec2 origin;
  float i00 = 0, i01 = 0, i10 = 0, i11 = 0;  // cell - origin -> (s, t)
  float u0 = 0, v0 = 0, us = 0, vs = 0, ut = 0, vt = 0;
  int minX = 0, minY = 0, maxX = -1, maxY = -1;  // cells, inclusive, unclipped
  int opacity = 255;
  const Alpha* alpha = nullptr;        // null: a solid colour
  const acre::Image* image = nullptr;  // a picture's pixels (none for a render target)
};

class Rasteriser {
 public:
  // Builds a texture's alpha on first use and returns the cached map afterwards. The pointer
  // belongs to cache_, and null stands for a quad without a texture.
  const Alpha* alphaOf(const acre::Texture* texture) {
    if (!texture) return nullptr;
    auto found = cache_.find(texture);
    if (found != cache_.end()) return found->second.get();
    auto alpha = std::make_unique<Alpha>();
    if (const acre::Image* image = texture->isPicture() ? texture->pixels() : nullptr) {
      alpha->width = image->width;
      alpha->height = image->height;
      alpha->a.resize(static_cast<size_t>(image->width) * image->height);
      // Pixels are four bytes each with alpha last, so pixel 2 has its alpha at byte 11.
      for (size_t i = 0; i < alpha->a.size(); ++i) alpha->a[i] = image->rgba[i * 4 + 3];
    } else {
      // A render target: what was drawn into it, composed as the renderer composes alpha.
      alpha->width = texture->width();
      alpha->height = texture->height();
      alpha->a.assign(static_cast<size_t>(alpha->width) * alpha->height, 0);
      // compose calls shapeOf, which calls back here for the textures drawn into this target, so
      // targets within targets are resolved from the inside out.
      if (const acre::TextureDrawing* drawing = texture->drawing()) compose(drawing->list, *alpha);
    }
    // Nested calls may have added entries meanwhile. Pointers handed out earlier stay good,
    // because each Alpha has its own allocation that the map never moves.
    return cache_.emplace(texture, std::move(alpha)).first->second.get();
  }

  Shape shapeOf(const Quad& quad) {
    Shape s;
    const auto& v = quad.v;
    s.origin = {v[0].x, v[0].y};
    const Vec2 e1{v[1].x - v[0].x, v[1].y - v[0].y};
    const Vec2 e2{v[2].x - v[0].x, v[2].y - v[0].y};
    const float det = e1.x * e2.y - e1.y * e2.x;
    // Edges that are parallel or of zero length have no inverse, so the division below must not be
    // reached.
    if (std::fabs(det) < 1e-6f) return s;
    // The inverse turns an offset from the corner into fractions of the two edges. With edges (10,
    // 0) and (0, 20) det is 200, i00 is 0.1 and i11 is 0.05, so the offset (5, 5) becomes s = 0.5,
    // t = 0.25.
    s.i00 = e2.y / det;
    s.i01 = -e2.x / det;
    s.i10 = -e1.y / det;
    s.i11 = e1.x / det;
    s.u0 = v[0].u;
    s.v0 = v[0].v;
    s.us = v[1].u - v[0].u;
    s.vs = v[1].v - v[0].v;
    s.ut = v[2].u - v[0].u;
    s.vt = v[2].v - v[0].v;
    float lx = v[0].x, hx = v[0].x, ly = v[0].y, hy = v[0].y;
    for (const auto& c : v) {
      lx = std::min(lx, c.x);
      hx = std::max(hx, c.x);
      ly = std::min(ly, c.y);
      hy = std::max(hy, c.y);
    }
    // Far-off (parked) sprites keep an empty box.
    if (hx < -1e6f || lx > 1e6f || hy < -1e6f || ly > 1e6f) return s;
    // The box is rounded outwards and only limits the search; texelAt decides each cell. A quad
    // from x = 2.2 to 5.1 gets cells 2 to 6, of which the centres 2.5, 3.5 and 4.5 pass.
    s.minX = static_cast<int>(std::floor(lx));
    s.maxX = static_cast<int>(std::ceil(hx));
    s.minY = static_cast<int>(std::floor(ly));
    s.maxY = static_cast<int>(std::ceil(hy));
    // The first corner's alpha stands for the whole quad.
    s.opacity = v[0].color.a;
    s.alpha = alphaOf(quad.texture);
    // Borrowed, unlike the alpha, which is copied: colourAt reads through this pointer later, so
    // the picture's pixels must still be there then.
    s.image = quad.texture && quad.texture->isPicture() ? quad.texture->pixels() : nullptr;
    s.ok = quad.texture == nullptr || s.alpha != nullptr;
    return s;
  }

 private:
  // Alpha blend factors (the alpha channel's part of a blend function).
  static float factor(uint32_t f, float src, float dst) {
    switch (f) {
      case acre::blend::kZero:
        return 0;
      case acre::blend::kOne:
        return 1;
      // In the alpha channel a colour factor is the alpha itself, so both kinds share a result.
      case acre::blend::kSrcColor:
      case acre::blend::kSrcAlpha:
        return src;
      case acre::blend::kOneMinusSrcColor:
      case acre::blend::kOneMinusSrcAlpha:
        return 1 - src;
      case acre::blend::kDstColor:
      case acre::blend::kDstAlpha:
        return dst;
      case acre::blend::kOneMinusDstColor:
      case acre::blend::kOneMinusDstAlpha:
        return 1 - dst;
      default:
        return 0;
    }
  }

  // Draws the list's quads in order over a map that starts at zero. Alpha 128 over 128, with
  // source factor one and destination factor one minus source alpha, gives 0.502 + 0.502 * 0.498 =
  // 0.752, stored as 192.
  void compose(const acre::DrawList& list, Alpha& into) {
    for (const Quad& quad : list.quads()) {
      const Shape s = shapeOf(quad);
      if (!s.ok) continue;
      for (int y = std::max(0, s.minY); y <= std::min(into.height - 1, s.maxY); ++y) {
        for (int x = std::max(0, s.minX); x <= std::min(into.width - 1, s.maxX); ++x) {
          const int a = alphaAt(s, {x + 0.5f, y + 0.5f});
          const float src = a / 255.f;
          uint8_t& d = into.a[static_cast<size_t>(y) * into.width + x];
          const float dst = d / 255.f;
          // Adding nothing leaves the cell as it was, so the arithmetic can be skipped.
          if (a == 0 && quad.blend.dst == acre::blend::kOne) continue;
          const float out =
              src * factor(quad.blend.src, src, dst) + dst * factor(quad.blend.dst, src, dst);
          // Additive quads can sum to more than 1, which would not fit a byte without the clamp.
          d = static_cast<uint8_t>(std::clamp(out, 0.f, 1.f) * 255 + 0.5f);
        }
      }
    }
  }

 public:
  // The texel of `s` under a design point, false off the quad.
  static bool texelAt(const Shape& s, Vec2 p, int width, int height, int& ix, int& iy) {
    if (!s.ok || width == 0 || height == 0) return false;
    const float dx = p.x - s.origin.x, dy = p.y - s.origin.y;
    const float ps = s.i00 * dx + s.i01 * dy;
    const float pt = s.i10 * dx + s.i11 * dy;
    // The far edges are excluded, so a cell centre lying exactly on an edge shared by two
    // adjoining quads laid out the same way belongs to one of them.
    if (ps < 0 || ps >= 1 || pt < 0 || pt >= 1) return false;
    const float u = s.u0 + s.us * ps + s.ut * pt;
    const float v = s.v0 + s.vs * ps + s.vt * pt;
    // A mirrored quad runs u from 1 down to 0, and u = 1 in a picture 4 wide would give texel 4;
    // the clamp brings it back to 3.
    ix = std::clamp(static_cast<int>(std::floor(u * width)), 0, width - 1);
    iy = std::clamp(static_cast<int>(std::floor(v * height)), 0, height - 1);
    return true;
  }
  static int alphaAt(const Shape& s, Vec2 p) {
    int ix = 0, iy = 0;
    // A solid colour has no texels, so a 1 x 1 size is passed just to test whether the point is
    // inside.
    if (!s.alpha) return texelAt(s, p, 1, 1, ix, iy) ? s.opacity : 0;
    if (!texelAt(s, p, s.alpha->width, s.alpha->height, ix, iy)) return 0;
    // Integer division rounds down: alpha 200 at opacity 128 gives 100, which is below kOpaque.
    return s.alpha->a[static_cast<size_t>(iy) * s.alpha->width + ix] * s.opacity / 255;
  }

 private:
  // Owns the alpha maps that the shapes point to, so it must live as long as they do.
  std::map<const acre::Texture*, std::unique_ptr<Alpha>> cache_;
};

}  // namespace

struct Coverage::Detail {
  Rasteriser rasteriser;
  std::vector<Shape> shapes;
};

Coverage::Coverage(const acre::DrawList& list) : quads_(list.quads()), detail_(new Detail) {
  width_ = static_cast<int>(std::lround(list.viewport.width));
  height_ = static_cast<int>(std::lround(list.viewport.height));
  top_.assign(static_cast<size_t>(width_) * height_, -1);
  for (const Quad& quad : quads_) detail_->shapes.push_back(detail_->rasteriser.shapeOf(quad));
  // Going upwards leaves in each cell the greatest index that is opaque there, or -1. The
  // comparisons with top_ in the queries rely on this.
  for (int q = 0; q < static_cast<int>(quads_.size()); ++q) {
    const Shape& s = detail_->shapes[q];
    // Additive pictures (sparkles, light) brighten what is below and hide none of it.
    if (!s.ok || quads_[q].blend.dst == acre::blend::kOne) continue;
    for (int y = std::max(0, s.minY); y <= std::min(height_ - 1, s.maxY); ++y)
      for (int x = std::max(0, s.minX); x <= std::min(width_ - 1, s.maxX); ++x)
        if (Rasteriser::alphaAt(s, {x + 0.5f, y + 0.5f}) >= kOpaque)
          top_[static_cast<size_t>(y) * width_ + x] = q;
  }
}

// Defined here, where Detail is complete, because unique_ptr needs the whole type to delete it.
Coverage::~Coverage() = default;
Coverage::Coverage(Coverage&&) noexcept = default;

Coverage Coverage::ofFrame(Harness& game) {
  return Coverage(game.engine().director().buildFrame());
}

std::string Coverage::pictureOf(int q) const {
  if (q < 0 || q >= static_cast<int>(quads_.size())) return {};
  const acre::Texture* t = quads_[q].texture;
  return t ? t->name() : std::string();
}

// An empty name finds the solid colours, since pictureOf returns an empty string for them.
std::vector<int> Coverage::quadsOf(const std::string& name) const {
  std::vector<int> found;
  for (int q = 0; q < static_cast<int>(quads_.size()); ++q)
    if (pictureOf(q) == name) found.push_back(q);
  return found;
}

acre::Vec2 Coverage::centreOf(int q) const {
  // Corners 0 and 3 lie opposite each other, so their midpoint is the centre. The index is not
  // checked here: q must be from 0 to quadCount() - 1, so test quadNear's -1 first.
  const auto& v = quads_[q].v;
  return {(v[0].x + v[3].x) / 2, (v[0].y + v[3].y) / 2};
}

int Coverage::quadNear(const std::string& name, acre::Vec2 near, float within) const {
  int best = -1;
  float bestDistance = within;
  for (int q : quadsOf(name)) {
    // Quads of no size (a sprite at scale 0) or no opacity draw nothing.
    const Shape& s = detail_->shapes[q];
    if (!s.ok || s.opacity == 0) continue;
    const float d = centreOf(q).distance(near);
    // The limit itself counts as near enough, and of two quads equally near the one drawn later
    // wins.
    if (d <= bestDistance) {
      bestDistance = d;
      best = q;
    }
  }
  return best;
}

// A point stands for its cell: everything is measured at the cells' centres.
static acre::Vec2 cellOf(acre::Vec2 p) {
  // floor, unlike a plain cast, keeps negative points in their own cell: -0.3 becomes -0.5, not
  // 0.5.
  return {std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f};
}

int Coverage::opacityOf(int q) const {
  if (q < 0 || q >= static_cast<int>(detail_->shapes.size())) return 0;
  return detail_->shapes[q].opacity;
}

int Coverage::alphaAt(int q, acre::Vec2 p) const {
  if (q < 0 || q >= static_cast<int>(detail_->shapes.size())) return 0;
  // Looks at this quad alone: neither the frame's edges nor the quads drawn over it matter.
  return Rasteriser::alphaAt(detail_->shapes[q], cellOf(p));
}

acre::Color4B Coverage::colourAt(int q, acre::Vec2 p) const {
  if (q < 0 || q >= static_cast<int>(detail_->shapes.size())) return {0, 0, 0, 0};
  const Shape& s = detail_->shapes[q];
  int ix = 0, iy = 0;
  if (!s.image || !Rasteriser::texelAt(s, cellOf(p), s.image->width, s.image->height, ix, iy))
    return {0, 0, 0, 0};
  return s.image->at(ix, iy);
}

acre::Color4B Coverage::commonestColour(int q) const {
  std::map<uint32_t, int> colours;
  for (acre::Vec2 c : opaqueCells(q)) {
    const acre::Color4B k = colourAt(q, c);
    // Dividing by 8 puts nearby shades in one bucket, and the three bucket numbers are packed into
    // one key.
    ++colours[(k.r / 8u) << 16 | (k.g / 8u) << 8 | (k.b / 8u)];
  }
  if (colours.empty()) return {0, 0, 0, 0};
  const uint32_t common = std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                          })->first;
  // Unpacks the key and takes the middle of each bucket: red 200 falls in bucket 25 and comes back
  // as 204.
  return {static_cast<uint8_t>((common >> 16) * 8 + 4),
          static_cast<uint8_t>((common >> 8 & 255) * 8 + 4),
          static_cast<uint8_t>((common & 255) * 8 + 4), 255};
}

double Coverage::colourDistance(acre::Color4B a, acre::Color4B b) {
  const double r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
  return std::sqrt(r * r + g * g + bl * bl);
}

int Coverage::topAt(acre::Vec2 p) const {
  const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  return top_[static_cast<size_t>(y) * width_ + x];
}

// Calls f for the on-screen cells where the shape is opaque, by the same test the constructor uses
// for top_. Clipping to the frame keeps the callers' indices into top_ in range.
template <class F>
static void forOpaqueCells(const Shape& s, int width, int height, F f) {
  if (!s.ok) return;
  for (int y = std::max(0, s.minY); y <= std::min(height - 1, s.maxY); ++y)
    for (int x = std::max(0, s.minX); x <= std::min(width - 1, s.maxX); ++x)
      if (Rasteriser::alphaAt(s, {x + 0.5f, y + 0.5f}) >= Coverage::kOpaque) f(x, y);
}

Coverage::Seen Coverage::seen(int q) const {
  // A region far larger than a frame, so that no cell is left out.
  return seen(q, acre::Rect(-1e9f, -1e9f, 2e9f, 2e9f));
}

Coverage::Seen Coverage::seen(int q, const acre::Rect& region) const {
  Seen seen;
  if (q < 0 || q >= static_cast<int>(detail_->shapes.size())) return seen;
  forOpaqueCells(detail_->shapes[q], width_, height_, [&](int x, int y) {
    if (!region.containsPoint({x + 0.5f, y + 0.5f})) return;
    ++seen.opaque;
    // Less than q is possible too: additive quads are never entered in top_, so their cells hold
    // an earlier quad or -1 and still count as visible unless a later quad covers them.
    if (top_[static_cast<size_t>(y) * width_ + x] <= q) ++seen.visible;
  });
  return seen;
}

Coverage::Seen Coverage::seen(const std::vector<int>& quads) const {
  Seen seen;
  const std::vector<acre::Vec2> cells = opaqueCells(quads);
  seen.opaque = static_cast<int>(cells.size());
  // Parts that hide each other do not lower the result: where quad 5 covers quad 3, the cell is
  // hidden for 3 alone but visible for {3, 5}.
  for (acre::Vec2 c : cells)
    seen.visible += std::find(quads.begin(), quads.end(), topAt(c)) != quads.end();
  return seen;
}

std::vector<acre::Vec2> Coverage::opaqueCells(int q) const {
  std::vector<acre::Vec2> cells;
  if (q < 0 || q >= static_cast<int>(detail_->shapes.size())) return cells;
  forOpaqueCells(detail_->shapes[q], width_, height_, [&](int x, int y) {
    cells.push_back({x + 0.5f, y + 0.5f});
  });
  return cells;
}

std::vector<acre::Vec2> Coverage::opaqueCells(const std::vector<int>& quads) const {
  std::vector<bool> taken(top_.size(), false);
  std::vector<acre::Vec2> cells;
  for (int q : quads) {
    if (q < 0 || q >= static_cast<int>(detail_->shapes.size())) continue;
    forOpaqueCells(detail_->shapes[q], width_, height_, [&](int x, int y) {
      const size_t i = static_cast<size_t>(y) * width_ + x;
      // Overlapping parts reach the same cell more than once; the first one records it.
      if (taken[i]) return;
      taken[i] = true;
      cells.push_back({x + 0.5f, y + 0.5f});
    });
  }
  return cells;
}

std::vector<acre::Vec2> Coverage::outside(const std::vector<acre::Vec2>& cells,
                                          const std::vector<int>& quads) const {
  std::vector<bool> drawn(top_.size(), false);
  for (int q : quads) {
    if (q < 0 || q >= static_cast<int>(detail_->shapes.size())) continue;
    forOpaqueCells(detail_->shapes[q], width_, height_,
                   [&](int x, int y) { drawn[static_cast<size_t>(y) * width_ + x] = true; });
  }
  std::vector<acre::Vec2> left;
  for (acre::Vec2 c : cells) {
    const int x = static_cast<int>(std::floor(c.x)), y = static_cast<int>(std::floor(c.y));
    const bool on = x >= 0 && y >= 0 && x < width_ && y < height_;
    // A cell off the frame cannot have been drawn, so it is kept, and the bounds test must come
    // before the lookup.
    if (!on || !drawn[static_cast<size_t>(y) * width_ + x]) left.push_back(c);
  }
  return left;
}

std::string Coverage::coveredBy(int q) const {
  std::map<std::string, int> cells;
  if (q >= 0 && q < static_cast<int>(detail_->shapes.size()))
    forOpaqueCells(detail_->shapes[q], width_, height_, [&](int x, int y) {
      const int top = top_[static_cast<size_t>(y) * width_ + x];
      // Only the topmost quad of a cell gets the credit, and quads showing the same picture add up
      // under one name.
      if (top <= q) return;
      const std::string name = pictureOf(top);
      ++cells[name.empty() ? std::string("a colour") : name];
    });
  std::vector<std::pair<std::string, int>> most(cells.begin(), cells.end());
  std::sort(most.begin(), most.end(), [](auto& a, auto& b) { return a.second > b.second; });
  std::string text;
  for (size_t i = 0; i < most.size() && i < 4; ++i)
    text += (text.empty() ? "" : ", ") + most[i].first + ": " + std::to_string(most[i].second);
  return text.empty() ? "nothing" : text;
}
