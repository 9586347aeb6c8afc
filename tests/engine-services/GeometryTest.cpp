// Affine transforms: inverses and the boxes around transformed rectangles.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/base/Geometry.h"
#include "tests/support/CaseName.h"

namespace acre {
namespace {

using acre_test::PrintTo;  // cases print by their name

// Products apply from the right: scale first, then the turn, then the move. So neither the scale
// nor the turn affects the offset, and a scale of 0 puts every point at (x, y). Positive degrees
// turn counter-clockwise with y up.
AffineTransform turnScaleMove(float degrees, float sx, float sy, float x, float y) {
  const float r = degrees * std::numbers::pi_v<float> / 180;
  const AffineTransform scale{sx, 0, 0, sy, 0, 0};
  const AffineTransform turn{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
  return AffineTransform::translation(x, y) * turn * scale;
}

TEST(AffineTransform, InverseUndoesTheTransform) {
  const AffineTransform t = turnScaleMove(30, 2, 0.5f, 100, -40);
  const AffineTransform inv = t.inverse();
  // The tolerance is needed because the sines and cosines are rounded floats.
  for (Vec2 p : {Vec2{0, 0}, Vec2{12, -7}, Vec2{512, 384}}) {
    const Vec2 back = inv.apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
  // The loop applied t and then inv; this is the product the other way round, so the inverse is
  // checked from both sides. The offset gets a wider tolerance because it is computed from moves
  // as large as 100.
  const AffineTransform id = t * inv;
  EXPECT_NEAR(id.a, 1, 1e-6);
  EXPECT_NEAR(id.b, 0, 1e-6);
  EXPECT_NEAR(id.tx, 0, 1e-4);
}

// With scale 0 the determinant is 0, and dividing by it would give infinities or NaN. The inverse
// is expected to send points to the origin instead.
TEST(AffineTransform, ASquashedTransformHasNoInfiniteInverse) {
  const AffineTransform flat = turnScaleMove(0, 0, 0, 10, 10);  // scale 0
  const Vec2 p = flat.inverse().apply({300, 200});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_EQ(p, (Vec2{0, 0}));
}

struct BoxCase {
  const char* what;
  AffineTransform t;
  Rect in;
  Rect out;
};

class AffineBox : public ::testing::TestWithParam<BoxCase> {};

// A turned rectangle is no longer upright, so apply() gives the upright box around its corners,
// compared by position and size.
TEST_P(AffineBox, IsTheBoxAroundTheFourCorners) {
  const BoxCase& c = GetParam();
  const Rect r = c.t.apply(c.in);
  EXPECT_NEAR(r.minX(), c.out.minX(), 1e-3) << c.what;
  EXPECT_NEAR(r.minY(), c.out.minY(), 1e-3) << c.what;
  EXPECT_NEAR(r.size.width, c.out.size.width, 1e-3) << c.what;
  EXPECT_NEAR(r.size.height, c.out.size.height, 1e-3) << c.what;
}

// The eighth turn takes a square with corners at distance sqrt 2 from the origin, so its box
// reaches that far each way. Mirrored, x from 1 to 4 becomes -2 to -8: the box starts at -8 with
// width 6, never a negative width.
INSTANTIATE_TEST_SUITE_P(
    Cases, AffineBox,
    ::testing::Values(
        BoxCase{"moved", AffineTransform::translation(5, 6), {1, 2, 10, 20}, {6, 8, 10, 20}},
        BoxCase{"quarter turn", turnScaleMove(90, 1, 1, 0, 0), {0, 0, 40, 20}, {-20, 0, 20, 40}},
        BoxCase{"eighth turn",
                turnScaleMove(45, 1, 1, 0, 0),
                {-1, -1, 2, 2},
                {-std::numbers::sqrt2_v<float>, -std::numbers::sqrt2_v<float>,
                 2 * std::numbers::sqrt2_v<float>, 2 * std::numbers::sqrt2_v<float>}},
        BoxCase{"mirrored", turnScaleMove(0, -2, 1, 0, 0), {1, 0, 3, 1}, {-8, 0, 6, 1}},
        BoxCase{"zero size stays at the moved origin",
                turnScaleMove(30, 3, 3, 50, 60),
                {0, 0, 0, 0},
                {50, 60, 0, 0}},
        BoxCase{"scale 0 gives an empty box",
                turnScaleMove(0, 0, 0, 7, 8),
                {0, 0, 100, 50},
                {7, 8, 0, 0}}),
    [](const auto& info) {
      // gtest allows no spaces in test names, so "quarter turn" becomes quarter_turn. Two cases
      // must not end up with the same name.
      std::string name = info.param.what;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace acre
