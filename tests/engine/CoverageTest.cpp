// The test support that looks at what is drawn: the coverage map of a draw list (pictures'
// alpha through their quads, in drawing order, render targets composed as drawn) and the random
// strokes that keep to a drawn shape.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "engine/render/Texture.h"
#include "tests/support/Coverage.h"
#include "tests/support/Strokes.h"

namespace {

using acre::Color4B;
using acre::Quad;
using acre::Vec2;

// A picture w x h, opaque where `opaque(x, y)` holds (x from the left, y from the top).
template <class F>
std::shared_ptr<acre::Texture> picture(const char* name, int w, int h, F opaque) {
  acre::Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (opaque(x, y)) image.set(x, y, {200, 100, 50, 255});
  return std::make_shared<acre::Texture>(name, std::move(image));
}
std::shared_ptr<acre::Texture> solid(const char* name, int w, int h) {
  return picture(name, w, h, [](int, int) { return true; });
}

// The quad of a whole picture with its lower-left corner at `at`, axis-aligned, `w` x `h`.
Quad quad(const acre::Texture& t, Vec2 at, float w, float h, uint8_t opacity = 255,
          acre::BlendFunc blend = acre::kBlendDefault) {
  Quad q;
  q.texture = &t;
  q.blend = blend;
  const Color4B c{255, 255, 255, opacity};
  q.v[0] = {at.x, at.y, 0, 1, c};
  q.v[1] = {at.x + w, at.y, 1, 1, c};
  q.v[2] = {at.x, at.y + h, 0, 0, c};
  q.v[3] = {at.x + w, at.y + h, 1, 0, c};
  return q;
}

acre::DrawList listOf(std::vector<Quad> quads, acre::Size viewport = {100, 100}) {
  acre::DrawList list;
  list.viewport = viewport;
  for (const Quad& q : quads) list.add(q);
  return list;
}

TEST(CoverageTest, APictureDrawnLaterCoversWhereItIsOpaqueAndNotWhereItIsClear) {
  const auto below = solid("below.png", 20, 20);
  // Opaque in its right half only.
  const auto above = picture("above.png", 20, 20, [](int x, int) { return x >= 10; });
  const Coverage frame(listOf({quad(*below, {10, 10}, 20, 20), quad(*above, {10, 10}, 20, 20)}));
  EXPECT_EQ(frame.quadNear("below.png", {20, 20}), 0);
  const Coverage::Seen seen = frame.seen(0);
  EXPECT_EQ(seen.opaque, 400);
  EXPECT_EQ(seen.visible, 200);
  EXPECT_DOUBLE_EQ(seen.fraction(), 0.5);
  EXPECT_EQ(frame.topAt({12, 20}), 0);
  EXPECT_EQ(frame.topAt({25, 20}), 1);
  EXPECT_EQ(frame.topAt({5, 5}), -1);
  EXPECT_EQ(frame.coveredBy(0), "above.png: 200");
  // The picture's colour at a point, before tint and opacity.
  EXPECT_EQ(frame.colourAt(0, {12, 20}), (Color4B{200, 100, 50, 255}));
  EXPECT_EQ(frame.colourAt(1, {12, 20}).a, 0);
}

TEST(CoverageTest, FaintAndAdditivePicturesHideNothing) {
  const auto below = solid("below.png", 10, 10);
  const auto over = solid("over.png", 10, 10);
  const Coverage faint(listOf({quad(*below, {0, 0}, 10, 10), quad(*over, {0, 0}, 10, 10, 127)}));
  EXPECT_EQ(faint.seen(0).visible, 100) << "under half opaque";
  EXPECT_EQ(faint.seen(1).opaque, 0);
  const Coverage half(listOf({quad(*below, {0, 0}, 10, 10), quad(*over, {0, 0}, 10, 10, 128)}));
  EXPECT_EQ(half.seen(0).visible, 0) << "half opaque covers";
  const Coverage light(listOf(
      {quad(*below, {0, 0}, 10, 10), quad(*over, {0, 0}, 10, 10, 255, acre::kBlendAdditive)}));
  EXPECT_EQ(light.seen(0).visible, 100) << "additive light";
  // A sprite at scale 0 or at opacity 0 is not the one looked for.
  const Coverage hidden(listOf(
      {quad(*below, {0, 0}, 10, 10), quad(*below, {0, 0}, 0, 0), quad(*below, {0, 0}, 10, 10, 0)}));
  EXPECT_EQ(hidden.quadNear("below.png", {5, 5}), 0);
}

TEST(CoverageTest, TurnedScaledAndFlippedQuadsSampleTheirPicture) {
  // Opaque in its top-left quarter (picture coordinates, y down).
  const auto corner = picture("corner.png", 10, 10, [](int x, int y) { return x < 5 && y < 5; });
  // Turned 90 degrees anticlockwise about its lower-left corner at (50, 50), twice the size:
  // the picture's top edge now runs along the left, the top-left quarter lies lower left.
  Quad turned;
  turned.texture = corner.get();
  const Color4B c{255, 255, 255, 255};
  turned.v[0] = {50, 50, 0, 1, c};  // bottom-left of the picture
  turned.v[1] = {50, 70, 1, 1, c};  // bottom-right
  turned.v[2] = {30, 50, 0, 0, c};  // top-left
  turned.v[3] = {30, 70, 1, 0, c};  // top-right
  Quad flipped = quad(*corner, {0, 0}, 10, 10);
  std::swap(flipped.v[0].v, flipped.v[2].v);  // upside down
  std::swap(flipped.v[1].v, flipped.v[3].v);
  const Coverage frame(listOf({turned, flipped}));
  EXPECT_EQ(frame.seen(0).opaque, 100);
  EXPECT_EQ(frame.alphaAt(0, {35, 55}), 255);
  EXPECT_EQ(frame.alphaAt(0, {45, 55}), 0);
  EXPECT_EQ(frame.alphaAt(0, {35, 65}), 0);
  EXPECT_EQ(frame.alphaAt(1, {2, 2}), 255) << "the top-left quarter at the bottom";
  EXPECT_EQ(frame.alphaAt(1, {2, 8}), 0);
}

TEST(CoverageTest, ARenderTargetShowsWhatWasComposedIntoIt) {
  // A mask opaque in a disc, and a film opaque everywhere drawn with the mask's alpha: the
  // window is opaque inside the disc alone.
  const auto mask = picture("mask.png", 20, 20, [](int x, int y) {
    return (x - 9.5) * (x - 9.5) + (y - 9.5) * (y - 9.5) < 64;
  });
  const auto film = solid("film.png", 20, 20);
  auto target = std::make_shared<acre::Texture>("render-target", 20, 20);
  target->keepDrawing(
      listOf({quad(*mask, {0, 0}, 20, 20, 255, {acre::blend::kOne, acre::blend::kZero}),
              quad(*film, {0, 0}, 20, 20, 255, {acre::blend::kDstAlpha, acre::blend::kZero})},
             {20, 20}),
      true);
  const Coverage frame(listOf({quad(*target, {40, 40}, 20, 20)}));
  EXPECT_EQ(frame.alphaAt(0, {50, 50}), 255);
  EXPECT_EQ(frame.alphaAt(0, {41, 41}), 0);
  const int disc = frame.seen(0).opaque;
  EXPECT_GT(disc, 180);
  EXPECT_LT(disc, 220);  // about pi x 8 x 8
  EXPECT_EQ(frame.seen(0, acre::Rect(45, 45, 10, 10)).opaque, 100);
}

TEST(CoverageTest, AnObjectInPartsIsSeenWhereItsOwnPartsAreOnTop) {
  const auto part = solid("part.png", 10, 10);
  const auto cover = solid("cover.png", 10, 10);
  const Coverage frame(listOf(
      {quad(*part, {0, 0}, 10, 10), quad(*part, {5, 0}, 10, 10), quad(*cover, {10, 0}, 10, 10)}));
  EXPECT_EQ(frame.opaqueCells(std::vector<int>{0, 1}).size(), 150u);
  const Coverage::Seen seen = frame.seen(std::vector<int>{0, 1});
  EXPECT_EQ(seen.opaque, 150);
  EXPECT_EQ(seen.visible, 100) << "the second part covers the first, the cover the second";
}

TEST(RandomStrokesTest, StrokesKeepToTheShapeAtAChildsSpeedAndRepeatWithTheirSeed) {
  // An L-shaped figure: a straight stroke may not cut across its corner.
  std::vector<Vec2> cells;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if (x < 60 || y < 60) cells.push_back({x + 0.5f, y + 0.5f});
  RandomStrokes hand(cells, 7), again(cells, 7), other(cells, 8);
  EXPECT_TRUE(hand.onShape(hand.start()));
  Vec2 at = hand.start();
  bool differs = false;
  std::set<std::pair<int, int>> visited;
  for (int i = 0; i < 6000; ++i) {
    const Vec2 p = hand.next();
    ASSERT_TRUE(hand.onShape(p)) << "frame " << i;
    const float step = p.distance(at);
    ASSERT_LE(step, RandomStrokes::kFastest / 60 + 1e-3f) << "frame " << i;
    EXPECT_EQ(again.next(), p) << "the same seed, the same strokes";
    differs = differs || other.next() != p;
    visited.insert({static_cast<int>(p.x) / 20, static_cast<int>(p.y) / 20});
    at = p;
  }
  EXPECT_TRUE(differs) << "another seed, other strokes";
  EXPECT_GT(visited.size(), 50u) << "the strokes roam the whole figure (64 squares of 20)";
  // Carried straight at the middle speed.
  const std::vector<Vec2> carry = straightStroke({0, 0}, {90, 0});
  EXPECT_EQ(carry.size(), 12u);  // 90 units at 450 a second: 0.2 s
  EXPECT_EQ(carry.back(), (Vec2{90, 0}));
  EXPECT_DOUBLE_EQ(median({3, 1, 2}), 2);
  EXPECT_DOUBLE_EQ(median({4, 1, 2, 3}), 2.5);
}

}  // namespace
