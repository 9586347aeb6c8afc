// The OpenGL ES renderer on its own, with hand-made draw lists: exact fit, texture orientation,
// colour and blend arithmetic, batching, render targets, the x-ray mask and context lifetimes.
#include <gtest/gtest.h>

#include <functional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/gl/GLRenderer.h"
#include "engine/gl/HeadlessGL.h"
#include "tests/render/PixelTesting.h"
#include "tests/support/CaseName.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

using namespace render_test;
using acre::BlendFunc;
using acre::DrawList;
using acre::Image;
using acre::Rect;
using acre::Renderer;
using acre::Texture;
namespace blend = acre::blend;

// The check here is EXPECT because gtest's ASSERT returns with no value and so can't be used in a
// function that returns one. A null renderer still reaches the caller, so a test must do its own
// ASSERT_NE before it uses the pointer.
std::unique_ptr<Renderer> headless() {
  auto renderer = acre::gl::createHeadlessRenderer();
  EXPECT_NE(renderer, nullptr) << "no headless OpenGL ES";
  return renderer;
}

// Draws the list as one screen frame and reads that same frame back. A failed read is recorded as
// a test failure and gives an empty Image, so the caller goes on running.
Image drawAndRead(Renderer& renderer, const DrawList& list) {
  renderer.drawScreen(list);
  auto screen = renderer.readScreen();
  EXPECT_TRUE(screen.has_value());
  return screen ? *screen : Image();
}

// --- Exact fit ------------------------------------------------------------------------------

struct SurfaceCase {
  // In surface pixels, not design units.
  int width, height;
};

class ExactFitTest : public testing::TestWithParam<SurfaceCase> {};

// The quad spans x 100 to 300 and y 200 to 260 in a design space of 1024 x 768 with y upwards. The
// two axes scale on their own: on the 640 x 960 surface x is multiplied by 0.625 and y by 1.25,
// with no bars left at the sides.
TEST_P(ExactFitTest, DesignSpaceIsStretchedOverTheWholeSurface) {
  auto renderer = headless();
  ASSERT_NE(renderer, nullptr);
  const auto [w, h] = GetParam();
  renderer->setSurfaceSize(w, h);
  DrawList list;
  list.clear = kBlue;
  list.add(quad(nullptr, Rect(100, 200, 200, 60), kRed));
  const Image screen = drawAndRead(*renderer, list);

  ASSERT_EQ(screen.width, w);
  ASSERT_EQ(screen.height, h);
  // Inside, near each edge and in the middle; the quad sits low on the screen, so a screen read
  // upside down would miss it.
  for (auto [x, y] : {std::pair{101.f, 201.f}, {299.f, 259.f}, {200.f, 230.f}}) {
    // The samples are given in design units and the colours compared exactly, so a point one unit
    // inside an edge must show no mixing with the background.
    EXPECT_EQ(screenAt(screen, x, y), kRed) << x << ", " << y;
  }
  // Four points lie one unit outside an edge. The fifth, y 538, is the middle of the quad mirrored
  // about the screen's middle, and would be red if the picture were upside down.
  for (auto [x, y] : {std::pair{99.f, 230.f},
                      {301.f, 230.f},
                      {200.f, 199.f},
                      {200.f, 261.f},
                      {200.f, 768 - 230.f}}) {
    EXPECT_EQ(screenAt(screen, x, y), kBlue) << x << ", " << y;
  }
  // The corners of the design space are the corners of the surface.
  list.clearQuads();
  // One design unit must still reach a pixel centre on the smallest scale: at 640 pixels wide it
  // covers 0.625 of a pixel, which is enough to take in the centre at 0.5.
  list.add(quad(nullptr, Rect(0, 0, 1, 1), kGreen));
  list.add(quad(nullptr, Rect(1023, 767, 1, 1), kRed));
  const Image corners = drawAndRead(*renderer, list);
  // Read in raw surface pixels. Row 0 of a screen picture is its top, so the design origin, at the
  // bottom left, is found in row h - 1.
  EXPECT_EQ(corners.at(0, h - 1), kGreen);
  EXPECT_EQ(corners.at(w - 1, 0), kRed);
}

// The design's own size, a surface stretched in x alone, and one shrunk in x while it is stretched
// in y.
INSTANTIATE_TEST_SUITE_P(Surfaces, ExactFitTest,
                         testing::Values(SurfaceCase{1024, 768}, SurfaceCase{2048, 768},
                                         SurfaceCase{640, 960}));

// --- Pictures and colour --------------------------------------------------------------------

TEST(GLRendererTest, PictureTopLeftIsTheTextureOrigin) {
  auto renderer = headless();
  ASSERT_NE(renderer, nullptr);
  Texture picture("quadrants", quadrants(40, 40));
  DrawList list;
  // With no texture coordinates given, the quad shows the whole picture.
  list.add(quad(&picture, Rect(100, 100, 40, 40)));
  // The top-right quarter of the picture alone.
  list.add(quad(&picture, Rect(300, 100, 40, 40), kOpaqueWhite, acre::kBlendDefault, 0.5f, 0.f, 1.f,
                0.5f));
  const Image screen = drawAndRead(*renderer, list);

  // Screen y runs upwards, so 135 is near the top of a quad that spans 100 to 140. The picture's
  // top-left quarter, red, must appear there, and its bottom-left one, blue, at y 105.
  EXPECT_EQ(screenAt(screen, 105, 135), kRed);
  EXPECT_EQ(screenAt(screen, 135, 135), kGreen);
  EXPECT_EQ(screenAt(screen, 105, 105), kBlue);
  EXPECT_EQ(screenAt(screen, 135, 105), kYellow);
  // Two samples sit two units in from opposite corners, so a range of coordinates that strayed
  // into a neighbouring quarter would show its colour there.
  for (auto [x, y] : {std::pair{302.f, 102.f}, {338.f, 138.f}, {320.f, 120.f}}) {
    EXPECT_EQ(screenAt(screen, x, y), kGreen) << x << ", " << y;
  }
}

// The expected colour is opaque in these cases, as the screen is what gets read.
struct TintCase {
  const char* name;
  Color4B picture, vertex, background, expected;
};

class TintTest : public testing::TestWithParam<TintCase> {};

// Each channel is picture x vertex / 255, and the resulting alpha then mixes the colour over the
// background. In "tintedPicture" red is 200 x 128 / 255 = 100, while green and blue, multiplied by
// 255, keep their 100 and 50.
TEST_P(TintTest, VertexColourMultipliesThePicture) {
  auto renderer = headless();
  ASSERT_NE(renderer, nullptr);
  const TintCase& c = GetParam();
  Texture picture("plain", Image(8, 8, c.picture));
  DrawList list;
  list.clear = c.background;
  list.add(quad(&picture, Rect(10, 10, 8, 8), c.vertex));
  // Compared with colorNear, as products such as 100.4 may be rounded either way. The sample is
  // the middle of the quad, which spans 10 to 18.
  EXPECT_TRUE(colorNear(screenAt(drawAndRead(*renderer, list), 14, 14), c.expected));
}

// Alpha can come from the vertex or from the picture with the same outcome: 255 x 128 / 255 = 128
// over black. At alpha 0 the background must come through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Colours, TintTest,
    testing::Values(
        TintCase{"tint", kOpaqueWhite, {255, 128, 0, 255}, kOpaqueBlack, {255, 128, 0, 255}},
        TintCase{"tintedPicture",
                 {200, 100, 50, 255},
                 {128, 255, 255, 255},
                 kOpaqueBlack,
                 {100, 100, 50, 255}},
        // Half opacity over black: half the colour.
        TintCase{"opacity", kOpaqueWhite, {255, 255, 255, 128}, kOpaqueBlack, {128, 128, 128, 255}},
        // A half-transparent picture pixel at full opacity mixes the same way.
        TintCase{
            "pictureAlpha", {255, 255, 255, 128}, kOpaqueWhite, kOpaqueBlack, {128, 128, 128, 255}},
        TintCase{"invisible", kOpaqueWhite, {255, 255, 255, 0}, kBlue, kBlue}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Blend functions ------------------------------------------------------------------------

struct BlendCase {
  const char* name;
  BlendFunc blend;
  // The destination is what the target holds before the source is drawn with the blend under test.
  Color4B destination, source, expected;
};

class BlendTest : public testing::TestWithParam<BlendCase> {};

// In a render target, where the alpha channel is kept: the destination is put in place with
// ONE/ZERO, then the source is drawn over it.
TEST_P(BlendTest, FactorsAreTheOpenGLOnesAsGiven) {
  auto renderer = headless();
  ASSERT_NE(renderer, nullptr);
  const BlendCase& c = GetParam();
  Texture target("target", 8, 8);
  DrawList list;
  // Makes one unit of the list one pixel of the target. The screen lists leave the viewport at its
  // default, in which an 8-unit quad would cover far less than this target.
  list.viewport = {8, 8};
  // With ONE/ZERO the result is source x 1 + destination x 0, alpha included. Mixing by source
  // alpha instead would scale the destination's colour before the blend under test ever saw it.
  list.add(quad(nullptr, Rect(0, 0, 8, 8), c.destination, {blend::kOne, blend::kZero}));
  list.add(quad(nullptr, Rect(0, 0, 8, 8), c.source, c.blend));
  renderer->drawToTexture(target, list, true);
  const auto pixels = renderer->readTexture(target);
  ASSERT_TRUE(pixels.has_value());
  EXPECT_TRUE(colorNear(pixels->at(4, 4), c.expected));
}

// The clear colour has alpha 0 and the quad alpha 128, yet the picture read from the screen has
// alpha 255 throughout. The colours still mix by the quad's alpha: red 128, blue 255 x 127 / 255 =
// 127.
TEST(GLRendererTest, ScreenPictureIsOpaque) {
  auto renderer = headless();
  ASSERT_NE(renderer, nullptr);
  DrawList list;
  list.clear = {0, 0, 255, 0};
  list.add(quad(nullptr, Rect(0, 0, 64, 64), {255, 0, 0, 128}));
  const Image screen = drawAndRead(*renderer, list);
  EXPECT_TRUE(colorNear(screenAt(screen, 32, 32), {128, 0, 127, 255}));
  EXPECT_EQ(screenAt(screen, 100, 100), kBlue);
}

// The default blend must not multiply the source alpha by itself: over nothing, 128 stays 128,
// where 128 x 128 / 255 would leave 64. The last three cases apply their factor to alpha as well:
// 255 x 128 / 255 = 128 for the destination's alpha, and 255 x (1 - 1) = 0 for the inverse of an
// opaque destination.
INSTANTIATE_TEST_SUITE_P(Factors, BlendTest,
                         testing::Values(BlendCase{"defaultMixesBySourceAlphaAndStaysOpaque",
                                                   acre::kBlendDefault,
                                                   {0, 0, 255, 255},
                                                   {255, 0, 0, 128},
                                                   {128, 0, 127, 255}},
                                         BlendCase{"defaultOverNothingKeepsItsOwnAlpha",
                                                   acre::kBlendDefault,
                                                   {0, 0, 0, 0},
                                                   {255, 0, 0, 128},
                                                   {128, 0, 0, 128}},
                                         BlendCase{"additiveAddsOnTop",
                                                   acre::kBlendAdditive,
                                                   {0, 0, 200, 255},
                                                   {255, 0, 0, 128},
                                                   {128, 0, 200, 255}},
                                         BlendCase{"oneZeroReplaces",
                                                   {blend::kOne, blend::kZero},
                                                   {90, 90, 90, 255},
                                                   {10, 20, 30, 40},
                                                   {10, 20, 30, 40}},
                                         BlendCase{"dstAlphaZeroTakesTheDestinationsAlpha",
                                                   {blend::kDstAlpha, blend::kZero},
                                                   {0, 0, 0, 128},
                                                   {200, 100, 50, 255},
                                                   {100, 50, 25, 128}},
                                         BlendCase{"dstColorZeroMultiplies",
                                                   {blend::kDstColor, blend::kZero},
                                                   {255, 128, 0, 255},
                                                   {128, 255, 255, 255},
                                                   {128, 128, 0, 255}},
                                         BlendCase{"oneMinusDstColorInverts",
                                                   {blend::kOneMinusDstColor, blend::kZero},
                                                   {255, 0, 255, 255},
                                                   kOpaqueWhite,
                                                   {0, 255, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The quads span x 100 to 116 and 108 to 124, so they share 108 to 116. One layer adds 255 x 128 /
// 255 = 128 of red; two add 256, which is held at 255.
TEST(GLRendererTest, AdditiveParticlesAddUpWhereTheyOverlap) {
  auto renderer = headless();
  ASSERT_NE(renderer, nullptr);
  // A particle picture: white, half transparent; the particle's colour tints it red.
  Texture particle("particle", Image(16, 16, {255, 255, 255, 128}));
  DrawList list;
  list.add(quad(&particle, Rect(100, 100, 16, 16), kRed, acre::kBlendAdditive));
  list.add(quad(&particle, Rect(108, 100, 16, 16), kRed, acre::kBlendAdditive));
  const Image screen = drawAndRead(*renderer, list);
  EXPECT_TRUE(colorNear(screenAt(screen, 104, 108), {128, 0, 0, 255}));
  EXPECT_TRUE(colorNear(screenAt(screen, 112, 108), {255, 0, 0, 255}));
  EXPECT_TRUE(colorNear(screenAt(screen, 120, 108), {128, 0, 0, 255}));
  // Overlapping quads may share a call, since OpenGL blends the primitives of one call in their
  // order.
  EXPECT_EQ(renderer->drawCallsLastFrame(), 1);
}

// Black at a given alpha leaves 255 - alpha of the red beneath it, so 128 leaves 127.
struct FadeCase {
  uint8_t alpha;
  uint8_t expectedRed;
};

class FadeTest : public testing::TestWithParam<FadeCase> {};

TEST_P(FadeTest, FadeQuadCoversTheWholeScreenWithItsAlpha) {
  auto renderer = headless();
  ASSERT_NE(renderer, nullptr);
  // A surface smaller than the design space, so that the quad has to be scaled to reach the edges
  // exactly.
  renderer->setSurfaceSize(800, 600);
  DrawList list;
  list.add(quad(nullptr, Rect(0, 0, 1024, 768), kRed));
  list.add(quad(nullptr, Rect(0, 0, 1024, 768), {0, 0, 0, GetParam().alpha}));
  const Image screen = drawAndRead(*renderer, list);
  // These are surface pixels: the four outermost corners and the middle. A fade quad that fell a
  // pixel short would leave full red in a corner.
  for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}}) {
    EXPECT_TRUE(colorNear(screen.at(x, y), {GetParam().expectedRed, 0, 0, 255})) << x << ", " << y;
  }
}

// Both ends count: alpha 0 must leave the scene untouched and 255 must hide it wholly.
INSTANTIATE_TEST_SUITE_P(Alphas, FadeTest,
                         testing::Values(FadeCase{0, 255}, FadeCase{128, 127}, FadeCase{255, 0}));

// --- Batching -------------------------------------------------------------------------------

struct BatchCase {
  const char* name;
  // Texture index per quad (-1: solid colour) and whether the quad is additive.
  std::vector<std::pair<int, bool>> quads;
  // An exact number, so a run split without need fails just as a wrong merge does.
  int expectedCalls;
};

class BatchTest : public testing::TestWithParam<BatchCase> {};

// Quads may share a call when they follow one another with the same texture and the same blend.
// The count of calls is checked first, then the pixels, so a batch that dropped quads can't pass
// by its low count.
TEST_P(BatchTest, RunsOfOneTextureAndBlendGoOutInOneCall) {
  auto renderer = headless();
  ASSERT_NE(renderer, nullptr);
  Texture a("a", Image(4, 4, kRed));
  Texture b("b", Image(4, 4, kGreen));
  const Texture* textures[] = {&a, &b};
  DrawList list;
  const auto& quads = GetParam().quads;
  for (size_t i = 0; i < quads.size(); ++i) {
    const auto [index, additive] = quads[i];
    // A grid of 32 quads to a row, 30 units apart and 20 wide, so they don't overlap: quad 40 goes
    // to x 240, y 30. A full row ends at 950, inside the 1024 units of the screen.
    const Rect where(float(i % 32) * 30, float(i / 32) * 30, 20, 20);
    // Pictures are drawn with a white vertex colour to keep their own; a solid quad has no picture
    // and takes its blue from the vertices.
    list.add(quad(index < 0 ? nullptr : textures[index], where, index < 0 ? kBlue : kOpaqueWhite,
                  additive ? acre::kBlendAdditive : acre::kBlendDefault));
  }
  const Image screen = drawAndRead(*renderer, list);
  EXPECT_EQ(renderer->drawCallsLastFrame(), GetParam().expectedCalls);
  // Every quad is drawn, whatever batch it went out in.
  for (size_t i = 0; i < quads.size(); ++i) {
    // Additive quads need no colour of their own here: an opaque picture added to the black
    // background gives the same result as one mixed over it.
    const Color4B expected = quads[i].first < 0 ? kBlue : quads[i].first == 0 ? kRed : kGreen;
    EXPECT_EQ(screenAt(screen, float(i % 32) * 30 + 10, float(i / 32) * 30 + 10), expected)
        << "quad " << i;
  }
}

// A run of quads that are not additive, with one texture index for the whole run (-1 for solid
// colour).
std::vector<std::pair<int, bool>> repeated(int texture, int count) {
  return std::vector<std::pair<int, bool>>(count, {texture, false});
}

// Where textures take turns, the two quads of texture 0 are not brought together: that would
// change the order of drawing, which matters wherever quads overlap. A solid quad between two
// pictures ends the run too, and an empty list makes no call.
INSTANTIATE_TEST_SUITE_P(
    Runs, BatchTest,
    testing::Values(BatchCase{"bubblesSharingATexture", repeated(0, 105), 1},
                    BatchCase{"solidQuads", repeated(-1, 40), 1}, BatchCase{"nothing", {}, 0},
                    BatchCase{"texturesTakeTurns", {{0, false}, {1, false}, {0, false}}, 3},
                    BatchCase{"twoRuns", {{0, false}, {0, false}, {1, false}, {1, false}}, 2},
                    BatchCase{"blendBreaksARun", {{0, false}, {0, true}, {0, false}}, 3},
                    BatchCase{"solidBetweenPictures", {{0, false}, {-1, false}, {0, false}}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// At four vertices a quad, 16-bit indices reach 65536 / 4 = 16384 quads. The 20,001 quads here
// need 80,004 vertices, so indices that wrapped round would draw early quads again in place of the
// late ones.
TEST(GLRendererTest, LongRunPastSixteenBitIndicesDrawsEveryQuad) {
  auto renderer = headless();
  ASSERT_NE(renderer, nullptr);
  Texture dot("dot", Image(2, 2, kOpaqueWhite));
  DrawList list;
  // 20,000 one-point quads, then one red marker quad that must come out last and on top.
  for (int i = 0; i < 20000; ++i) {
    // A thousand quads to a row fill 20 rows; the last one, i = 19999, lands at (999, 19).
    list.add(quad(&dot, Rect(float(i % 1000), float(i / 1000), 1, 1), kBlue));
  }
  // Shares its place with the last blue quad, so red shows there only if it is drawn after it.
  list.add(quad(&dot, Rect(999, 19, 1, 1), kRed));
  const Image screen = drawAndRead(*renderer, list);
  EXPECT_EQ(screenAt(screen, 0.5f, 0.5f), kBlue);
  EXPECT_EQ(screenAt(screen, 998.5f, 19.5f), kBlue);
  EXPECT_EQ(screenAt(screen, 999.5f, 19.5f), kRed);
  // Just above the last row, where nothing was drawn: a stray quad would show here.
  EXPECT_EQ(screenAt(screen, 500.5f, 20.5f), kOpaqueBlack);
  // Room for one call with wider indices, or for two with the run split at 16384 quads.
  EXPECT_LE(renderer->drawCallsLastFrame(), 2);
}

// --- Render targets -------------------------------------------------------------------------

DrawList targetList(int w, int h) {
  DrawList list;
  // One unit to a pixel, with y upwards as on the screen.
  list.viewport = {float(w), float(h)};
  // Takes effect when drawToTexture is told to clear; otherwise the target's earlier pixels stay.
  list.clear = kClear;
  return list;
}

// The row read back equals the y drawn at: the strip at y 0 to 8 fills rows 0 to 7. This is the
// reverse of readScreen, whose row 0 is the top, so a caller who wants an upright picture must
// flip it.
TEST(GLRendererTest, TargetPixelsReadBackAsGLStoresThem) {
  auto renderer = headless();
  ASSERT_NE(renderer, nullptr);
  Texture target("target", 64, 32);
  DrawList list = targetList(64, 32);
  list.add(quad(nullptr, Rect(0, 0, 64, 8), kRed));    // along the bottom
  list.add(quad(nullptr, Rect(0, 24, 32, 8), kBlue));  // top left
  renderer->drawToTexture(target, list, true);
  const auto pixels = renderer->readTexture(target);
  ASSERT_TRUE(pixels.has_value());
  ASSERT_EQ(pixels->width, 64);
  ASSERT_EQ(pixels->height, 32);
  // The first row is the bottom of the drawing.
  EXPECT_EQ(pixels->at(0, 0), kRed);
  EXPECT_EQ(pixels->at(63, 7), kRed);
  EXPECT_EQ(pixels->at(10, 12), kClear);
  EXPECT_EQ(pixels->at(10, 30), kBlue);
  // Beside the blue quad, which ends at x 32: transparent here shows that left and right aren't
  // swapped.
  EXPECT_EQ(pixels->at(40, 30), kClear);
}

TEST(GLRendererTest, TargetKeepsItsPixelsUnlessCleared) {
  auto renderer = headless();
  ASSERT_NE(renderer, nullptr);
  Texture target("target", 16, 16);
  // A target never drawn into reads back transparent.
  auto blank = renderer->readTexture(target);
  ASSERT_TRUE(blank.has_value());
  EXPECT_EQ(blank->at(8, 8), kClear);

  DrawList left = targetList(16, 16);
  left.add(quad(nullptr, Rect(0, 0, 8, 16), kRed));
  DrawList right = targetList(16, 16);
  right.add(quad(nullptr, Rect(8, 0, 8, 16), kGreen));

  renderer->drawToTexture(target, left, true);
  // Passing false keeps what is there: the list draws on the right half alone, so the red on the
  // left must come from the pass before.
  renderer->drawToTexture(target, right, false);
  auto both = renderer->readTexture(target);
  ASSERT_TRUE(both.has_value());
  EXPECT_EQ(both->at(2, 2), kRed);
  EXPECT_EQ(both->at(12, 2), kGreen);

  // The same list with true wipes the red half first, then draws the green one.
  renderer->drawToTexture(target, right, true);
  auto cleared = renderer->readTexture(target);
  ASSERT_TRUE(cleared.has_value());
  EXPECT_EQ(cleared->at(2, 2), kClear);
  EXPECT_EQ(cleared->at(12, 2), kGreen);
}

// Storage left by a released target can be given to a new one of the same size, with the old
// pixels still in it. The red that fills the earlier targets would show wherever that storage was
// handed on without being cleared.
TEST(GLRendererTest, NewTargetStartsTransparentAfterAnotherOfItsSizeWasReleased) {
  auto renderer = headless();
  ASSERT_NE(renderer, nullptr);
  DrawList red = targetList(20, 10);
  red.add(quad(nullptr, Rect(0, 0, 20, 10), kRed));
  DrawList corner = targetList(20, 10);
  corner.add(quad(nullptr, Rect(0, 0, 5, 5), kGreen));
  // The targets made inside a round are released at its end, so the later rounds start with more
  // used storage to draw from than the first.
  for (int round = 0; round < 3; ++round) {
    auto earlier = std::make_unique<Texture>("earlier", 20, 10);
    renderer->drawToTexture(*earlier, red, true);
    auto keep = std::make_unique<Texture>("kept", 20, 10);
    renderer->drawToTexture(*keep, red, true);
    // Released before the new targets exist and while "kept" is still alive, so there is both
    // storage that may be reused and storage that must not be.
    earlier.reset();
    // Drawn without clearing first, and read without drawing: both start from transparent.
    Texture drawn("drawn", 20, 10);
    renderer->drawToTexture(drawn, corner, false);
    Texture untouched("untouched", 20, 10);
    const auto a = renderer->readTexture(drawn);
    const auto b = renderer->readTexture(untouched);
    const auto k = renderer->readTexture(*keep);
    ASSERT_TRUE(a && b && k);
    EXPECT_EQ(a->at(2, 2), kGreen);
    // The green quad covers 5 x 5, so (15, 8) lies outside it and shows what the target started
    // with.
    EXPECT_EQ(a->at(15, 8), kClear);
    EXPECT_EQ(b->at(15, 8), kClear);
    EXPECT_EQ(k->at(15, 8), kRed);  // a live target is never handed out again
  }
}

TEST(GLRendererTest, ReleasedTargetsKeepTheirStorageForTheNextUntilTheSceneGoes) {
  auto renderer = headless();
  ASSERT_NE(renderer, nullptr);
  // Measured first so that the checks count just what the targets add.
  const size_t before = renderer->textureBytes();
  DrawList red = targetList(64, 32);
  red.add(quad(nullptr, Rect(0, 0, 64, 32), kRed));
  auto first = std::make_unique<Texture>("first", 64, 32);
  renderer->drawToTexture(*first, red, true);
  // Must come before the next target is drawn: storage still held by a live texture can't be
  // passed on.
  first.reset();
  // The next target of that size takes the storage the first left (the x-ray window's moves).
  auto second = std::make_unique<Texture>("second", 64, 32);
  renderer->drawToTexture(*second, red, true);
  // 64 x 32 x 4 = 8192 bytes, one target's worth; fresh storage for the second would make it
  // 16384.
  EXPECT_EQ(renderer->textureBytes(), before + 64 * 32 * 4);
  second.reset();
  EXPECT_EQ(renderer->textureBytes(), before + 64 * 32 * 4) << "kept for the next target";
  // A scene has gone: the director has the renderer let go of it.
  renderer->deleteReleasedTextures();
  EXPECT_EQ(renderer->textureBytes(), before);
}

#if defined(__GLIBC__)
// A photo: the whole screen, many pictures, drawn into a target and then to the screen. The
// driver's storage for the passes is back to what one pass needs afterwards (a software
// rasteriser would otherwise keep a second pass's worth, with a state per picture drawn, for
// as long as no frame needs two passes in flight again).
TEST(GLRendererTest, APassIntoATargetLeavesTheDriverNoMoreStorageThanTheScreenNeeds) {
  auto renderer = headless();
  ASSERT_NE(renderer, nullptr);
  std::vector<std::unique_ptr<Texture>> pictures;
  DrawList list;
  list.clear = kBlue;
  // Eighty separate textures, so no two neighbours can share a draw call and the pass carries a
  // state for each picture.
  for (int i = 0; i < 80; ++i) {
    pictures.push_back(
        std::make_unique<Texture>("p" + std::to_string(i), Image(16, 16, {uint8_t(i), 9, 9, 255})));
    // Ten to a row and eight rows; at 120 x 100 with steps of 100 and 90 they overlap and cover
    // nearly the whole screen.
    list.add(quad(pictures.back().get(), Rect(float(i % 10) * 100, float(i / 10) * 90, 120, 100)));
  }
  auto frame = [&] {
    renderer->drawScreen(list);
    ASSERT_TRUE(renderer->readScreen().has_value());  // waits for the frame
  };
  // The first frames upload the pictures and let the driver's own storage grow to its usual size,
  // which must be over before the heap is measured.
  for (int i = 0; i < 5; ++i) frame();
  auto heap = [] {
    const struct mallinfo2 m = mallinfo2();
    // Both figures are needed: glibc serves large blocks by mmap and counts them in hblkhd, not in
    // uordblks.
    return m.uordblks + m.hblkhd;
  };
  const size_t steady = heap();
  for (int round = 0; round < 3; ++round) {
    // At four bytes a pixel this is 1024 x 768 x 4 = 3,145,728 bytes.
    auto photo = std::make_unique<Texture>("photo", 1024, 768);
    renderer->drawToTexture(*photo, list, true);
    // Drawn straight after the photo, as in a running program, so the target's pass and the
    // screen's follow one another closely.
    frame();
    photo.reset();
    // Needed for a fair measure: resetting the Texture alone leaves its storage waiting for the
    // next target of that size.
    renderer->deleteReleasedTextures();
    for (int i = 0; i < 5; ++i) frame();
  }
  // The allowance is less than a third of one photo's pixels, so even a single photo kept in the
  // heap would go over it.
  EXPECT_LT(heap(), steady + 1000 * 1000) << "the driver kept " << (heap() - steady) << " bytes";
}
#endif

// A target's first row is the bottom of the drawing, but v = 0 goes to the top of a quad. Drawn
// like a loaded picture, the target therefore shows its bottom half, red, on top.
TEST(GLRendererTest, TargetTextureIsUpsideDownUntilFlipped) {
  auto renderer = headless();
  ASSERT_NE(renderer, nullptr);
  Texture target("target", 32, 32);
  DrawList drawing = targetList(32, 32);
  drawing.add(quad(nullptr, Rect(0, 0, 32, 16), kRed));    // bottom half
  drawing.add(quad(nullptr, Rect(0, 16, 32, 16), kBlue));  // top half
  renderer->drawToTexture(target, drawing, true);

  DrawList screen;
  screen.add(quad(&target, Rect(100, 100, 32, 32)));
  // With v running from the bottom (a vertical flip) the drawing stands upright.
  screen.add(quad(&target, Rect(200, 100, 32, 32), kOpaqueWhite, acre::kBlendDefault, 0, 1, 1, 0));
  const Image shown = drawAndRead(*renderer, screen);
  // In a quad that spans y 100 to 132, 104 is near its lower edge. The left quad shows the
  // drawing's top half there, the flipped one its bottom half.
  EXPECT_EQ(screenAt(shown, 116, 104), kBlue);
  EXPECT_EQ(screenAt(shown, 116, 128), kRed);
  EXPECT_EQ(screenAt(shown, 216, 104), kRed);
  EXPECT_EQ(screenAt(shown, 216, 128), kBlue);
}

// Two passes over the same pixels: the mask goes in first, then the skeleton is multiplied by the
// alpha the mask left. The order can't be changed, as DST_ALPHA reads what is already in the
// target.
TEST(GLRendererTest, XrayMaskKeepsThePictureOnlyWhereTheMaskIsOpaque) {
  auto renderer = headless();
  ASSERT_NE(renderer, nullptr);
  // The mask: opaque in its top-left quarter, half transparent in the top-right one,
  // transparent below.
  Image maskPixels(18, 16, kClear);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 18; ++x)
      maskPixels.set(x, y, x < 9 ? kOpaqueWhite : Color4B{255, 255, 255, 128});
  }
  Texture mask("mask", maskPixels);
  Texture skeleton("skeleton", quadrants(36, 32));

  Texture window("window", 18, 16);
  DrawList list = targetList(18, 16);
  // ONE/ZERO stores the mask's alpha exactly as it is. Its white doesn't survive, because the ZERO
  // of the next quad drops the old colour.
  list.add(quad(&mask, Rect(0, 0, 18, 16), kOpaqueWhite, {blend::kOne, blend::kZero}));
  // The skeleton's top-left 18 x 16 (its red quarter, with a blue strip of its lower-left).
  list.add(quad(&skeleton, Rect(0, 0, 18, 16), kOpaqueWhite, {blend::kDstAlpha, blend::kZero}, 0, 0,
                0.5f, 0.5f));
  renderer->drawToTexture(window, list, true);
  const auto stored = renderer->readTexture(window);
  ASSERT_TRUE(stored.has_value());
  const Image seen = stored->flippedVertically();  // as a flipped sprite shows it

  EXPECT_EQ(seen.at(2, 2), kRed);
  EXPECT_EQ(seen.at(8, 7), kRed);
  // Mask alpha 128 scales colour and alpha alike: 255 x 128 / 255 = 128 for both.
  EXPECT_TRUE(colorNear(seen.at(14, 2), {128, 0, 0, 128}));
  // Where the mask's alpha is 0 the product is 0 in every channel, so no skeleton colour is left
  // behind under a transparent pixel.
  EXPECT_EQ(seen.at(2, 12), kClear);
  EXPECT_EQ(seen.at(14, 12), kClear);
}

// --- Bad input and lifetimes ----------------------------------------------------------------

TEST(GLRendererTest, PictureTooLargeForTheGpuDrawsItsColourAndLogsOnce) {
  auto renderer = headless();
  ASSERT_NE(renderer, nullptr);
  std::vector<std::string> errors;
  // Keeps error messages alone, so that other log lines don't disturb the count below.
  acre::setLogSink([&](const std::string&, const std::string& msg, bool isError) {
    if (isError) errors.push_back(msg);
  });
  // Too wide for a texture but one pixel high, so the picture itself takes just 160,000 bytes.
  Texture huge("huge.png", Image(40000, 1, kRed));
  DrawList list;
  // Green over a red picture tells the outcomes apart: multiplied together they would give black,
  // so plain green means that the quad was drawn without its picture.
  list.add(quad(&huge, Rect(10, 10, 20, 20), kGreen));
  // The first of two frames with the same picture; the second would log the error again if the
  // failure weren't remembered.
  drawAndRead(*renderer, list);
  const Image screen = drawAndRead(*renderer, list);
  // The sink holds a reference to the local errors, so it has to go before the checks below, which
  // may leave the test early.
  acre::setLogSink(nullptr);
  EXPECT_EQ(screenAt(screen, 20, 20), kGreen);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("huge.png"), std::string::npos);
}

// The picture outlives the first renderer and is then drawn by another, so a GPU handle left from
// the destroyed context must not be used again.
TEST(GLRendererTest, TexturesFollowTheRendererThatDrawsThem) {
  Texture picture("quadrants", quadrants(20, 20));
  DrawList list;
  list.add(quad(&picture, Rect(0, 0, 20, 20)));
  {
    auto first = headless();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(screenAt(drawAndRead(*first, list), 2, 18), kRed);
  }
  // The first context is gone; a new renderer uploads the picture again.
  auto second = headless();
  // Both contexts exist before either one draws, so whichever was made current last is wrong for
  // one of them.
  auto third = headless();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(screenAt(drawAndRead(*second, list), 2, 18), kRed);
  // Two renderers side by side keep to their own contexts and pictures.
  DrawList green;
  green.clear = kGreen;
  EXPECT_EQ(screenAt(drawAndRead(*third, green), 2, 18), kGreen);
  // Drawn after the third renderer had its turn: yellow, the picture's bottom-right quarter, shows
  // that the second went back to its own context.
  EXPECT_EQ(screenAt(drawAndRead(*second, list), 18, 2), kYellow);
  auto secondScreen = second->readScreen();
  ASSERT_TRUE(secondScreen.has_value());
  // Far outside the 20 x 20 picture, the second screen is black while the third's is green, so a
  // read from the wrong context would show.
  EXPECT_EQ(screenAt(*secondScreen, 500, 500), kOpaqueBlack);
}

}  // namespace
