// Sprites in a running scene drawn headless through OpenGL ES and read back from the screen:
// placement, transforms, flips, parts of pictures, tint, opacity, draw order, visibility, the
// placeholder of a missing picture, and batching.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gl/HeadlessGL.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/TextureCache.h"
#include "tests/render/PixelTesting.h"

namespace render_test {

class SceneDrawing : public GLScene {
 protected:
  // The 40 x 40 quadrant picture as a new sprite in the scene.
  acre::Sprite* addPicture(acre::Vec2 position, acre::Node* parent = nullptr, int z = 0) {
    auto sprite = acre::Sprite::createWithTexture(picture_);
    sprite->setPosition(position);
    return (parent ? parent : scene_)->addChild(std::move(sprite), z);
  }

  acre::Sprite* addSolid(acre::Rect rect, Color4B color, int z = 0) {
    return scene_->addChild(solid(rect, color), z);
  }

  acre::TexturePtr picture_ = std::make_shared<acre::Texture>("quadrants", quadrants(40, 40));
};

// The four quadrant colours, as seen on screen from the top-left, clockwise.
struct Corners {
  Color4B topLeft, topRight, bottomRight, bottomLeft;
};
inline constexpr Corners kUpright{kRed, kGreen, kYellow, kBlue};

// Checks the quadrant centres of a picture whose quarters are `quarter` wide and high on screen,
// with its centre at `centre`.
testing::AssertionResult showsPicture(const acre::Image& screen, acre::Vec2 centre,
                                      acre::Size quarter, Corners expected) {
  const float dx = quarter.width / 2, dy = quarter.height / 2;
  const struct {
    const char* where;
    float x, y;
    Color4B color;
  } probes[] = {{"top left", centre.x - dx, centre.y + dy, expected.topLeft},
                {"top right", centre.x + dx, centre.y + dy, expected.topRight},
                {"bottom right", centre.x + dx, centre.y - dy, expected.bottomRight},
                {"bottom left", centre.x - dx, centre.y - dy, expected.bottomLeft}};
  for (const auto& p : probes) {
    const Color4B seen = screenAt(screen, p.x, p.y);
    if (seen != p.color) {
      return testing::AssertionFailure()
             << p.where << " at (" << p.x << ", " << p.y << ") is " << testing::PrintToString(seen)
             << ", not " << testing::PrintToString(p.color);
    }
  }
  return testing::AssertionSuccess();
}

// --- Placement and transforms ---------------------------------------------------------------

struct AnchorCase {
  acre::Vec2 anchor;
  acre::Vec2 centre;  // where the picture's centre lands for a sprite at (200, 300)
};

class AnchorTest : public SceneDrawing, public testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, PositionPlacesTheAnchor) {
  acre::Sprite* sprite = addPicture({200, 300});
  sprite->setAnchorPoint(GetParam().anchor);
  const acre::Image screen = frame();
  EXPECT_TRUE(showsPicture(screen, GetParam().centre, {20, 20}, kUpright));
  // Just outside the picture's box: the black screen.
  const acre::Vec2 c = GetParam().centre;
  for (auto [x, y] :
       {std::pair{c.x - 21, c.y}, {c.x + 21, c.y}, {c.x, c.y - 21}, {c.x, c.y + 21}}) {
    EXPECT_EQ(screenAt(screen, x, y), kOpaqueBlack) << x << ", " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Anchors, AnchorTest,
                         testing::Values(AnchorCase{{0.5f, 0.5f}, {200, 300}},
                                         AnchorCase{{0, 0}, {220, 320}},
                                         AnchorCase{{1, 1}, {180, 280}},
                                         AnchorCase{{0, 1}, {220, 280}},
                                         AnchorCase{{0.25f, 0.75f}, {210, 290}}));

struct ScaleCase {
  float sx, sy;
  Corners expected;
};

class ScaleTest : public SceneDrawing, public testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleTest, ScaleStretchesAboutTheAnchor) {
  const auto [sx, sy, expected] = GetParam();
  addPicture({512, 384})->setScale(sx, sy);
  const acre::Image screen = frame();
  EXPECT_TRUE(showsPicture(screen, {512, 384}, {20 * std::abs(sx), 20 * std::abs(sy)}, expected));
  const float halfW = 20 * std::abs(sx), halfH = 20 * std::abs(sy);
  EXPECT_NE(screenAt(screen, 512 + halfW - 1, 384), kOpaqueBlack);
  EXPECT_EQ(screenAt(screen, 512 + halfW + 1, 384), kOpaqueBlack);
  EXPECT_NE(screenAt(screen, 512, 384 - halfH + 1), kOpaqueBlack);
  EXPECT_EQ(screenAt(screen, 512, 384 - halfH - 1), kOpaqueBlack);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaleTest,
                         testing::Values(ScaleCase{2, 2, kUpright}, ScaleCase{0.5f, 0.5f, kUpright},
                                         ScaleCase{3, 1, kUpright},
                                         // A negative x scale mirrors the picture.
                                         ScaleCase{-1, 1, {kGreen, kRed, kBlue, kYellow}}));

struct RotationCase {
  float degrees;
  Corners expected;
};

class RotationTest : public SceneDrawing, public testing::WithParamInterface<RotationCase> {};

TEST_P(RotationTest, PositiveDegreesTurnClockwise) {
  addPicture({400, 400})->setRotation(GetParam().degrees);
  EXPECT_TRUE(showsPicture(frame(), {400, 400}, {20, 20}, GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Turns, RotationTest,
                         testing::Values(RotationCase{90, {kBlue, kRed, kGreen, kYellow}},
                                         RotationCase{180, {kYellow, kBlue, kRed, kGreen}},
                                         RotationCase{-90, {kGreen, kYellow, kBlue, kRed}},
                                         RotationCase{360, kUpright}));

TEST_F(SceneDrawing, FortyFiveDegreesPutsACornerOnTop) {
  addPicture({400, 400})->setRotation(45);
  const acre::Image screen = frame();
  // Turned clockwise, the top-left (red) corner points straight up and the top-right (green)
  // corner to the right.
  EXPECT_EQ(screenAt(screen, 400, 425), kRed);
  EXPECT_EQ(screenAt(screen, 425, 400), kGreen);
  EXPECT_EQ(screenAt(screen, 400, 375), kYellow);
  EXPECT_EQ(screenAt(screen, 375, 400), kBlue);
  EXPECT_EQ(screenAt(screen, 418, 418), kOpaqueBlack);  // the old corner is now empty
}

struct FlipCase {
  bool x, y;
  Corners expected;
};

class FlipTest : public SceneDrawing, public testing::WithParamInterface<FlipCase> {};

TEST_P(FlipTest, FlipsMirrorThePictureInPlace) {
  acre::Sprite* sprite = addPicture({300, 300});
  sprite->setFlippedX(GetParam().x);
  sprite->setFlippedY(GetParam().y);
  EXPECT_TRUE(showsPicture(frame(), {300, 300}, {20, 20}, GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Flips, FlipTest,
                         testing::Values(FlipCase{false, true, {kBlue, kYellow, kGreen, kRed}},
                                         FlipCase{true, false, {kGreen, kRed, kBlue, kYellow}},
                                         FlipCase{true, true, {kYellow, kBlue, kRed, kGreen}}));

TEST_F(SceneDrawing, SubRectangleShowsThatPartOfThePicture) {
  // Picture coordinates run from the top-left: (20, 0, 20, 20) is the green quarter.
  auto green = acre::Sprite::createWithTexture(picture_, acre::Rect(20, 0, 20, 20));
  green->setPosition(200, 200);
  EXPECT_EQ(green->getContentSize(), acre::Size(20, 20));
  scene_->addChild(std::move(green));
  // The middle of the picture: a quarter of each colour, 10 x 10 each.
  auto middle = acre::Sprite::createWithTexture(picture_, acre::Rect(10, 10, 20, 20));
  middle->setPosition(400, 200);
  scene_->addChild(std::move(middle));

  const acre::Image screen = frame();
  for (auto [x, y] : {std::pair{191.f, 191.f}, {209.f, 209.f}, {200.f, 200.f}}) {
    EXPECT_EQ(screenAt(screen, x, y), kGreen) << x << ", " << y;
  }
  EXPECT_EQ(screenAt(screen, 211, 200), kOpaqueBlack);
  EXPECT_TRUE(showsPicture(screen, {400, 200}, {10, 10}, kUpright));
  EXPECT_EQ(screenAt(screen, 411, 200), kOpaqueBlack);
}

struct LookCase {
  const char* name;
  acre::Color3B tint;
  int opacity;
  Color4B expected;  // a white picture over the black screen
};

class LookTest : public SceneDrawing, public testing::WithParamInterface<LookCase> {};

TEST_P(LookTest, TintAndOpacityColourThePicture) {
  auto sprite = acre::Sprite::createWithTexture(
      std::make_shared<acre::Texture>("white", acre::Image(20, 20, kOpaqueWhite)));
  sprite->setPosition(100, 100);
  sprite->setColor(GetParam().tint);
  sprite->setOpacity(GetParam().opacity);
  scene_->addChild(std::move(sprite));
  EXPECT_TRUE(colorNear(screenAt(frame(), 100, 100), GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Looks, LookTest,
    testing::Values(LookCase{"plain", acre::kWhite, 255, kOpaqueWhite},
                    LookCase{"tint", {255, 128, 0}, 255, {255, 128, 0, 255}},
                    LookCase{"halfOpacity", acre::kWhite, 128, {128, 128, 128, 255}},
                    LookCase{"dimmedGuide", acre::kWhite, 150, {150, 150, 150, 255}},
                    LookCase{"tintAndOpacity", {0, 200, 100}, 128, {0, 100, 50, 255}},
                    LookCase{"transparent", acre::kWhite, 0, kOpaqueBlack}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Order and visibility -------------------------------------------------------------------

TEST_F(SceneDrawing, HigherZDrawsOnTopAndEqualZKeepsArrivalOrder) {
  // Three overlapping strips: first (z 1), second (z 0), third (z 1).
  addSolid({100, 100, 200, 50}, kRed, 1);
  addSolid({150, 100, 200, 50}, kBlue, 0);
  addSolid({250, 100, 200, 50}, kGreen, 1);
  const acre::Image screen = frame();
  EXPECT_EQ(screenAt(screen, 125, 125), kRed);
  EXPECT_EQ(screenAt(screen, 200, 125), kRed);    // z 1 over z 0, though added before it
  EXPECT_EQ(screenAt(screen, 275, 125), kGreen);  // the later of two z 1 nodes on top
  EXPECT_EQ(screenAt(screen, 400, 125), kGreen);
}

TEST_F(SceneDrawing, ReorderingPutsTheNodeAfterItsSiblingsOfTheSameZ) {
  acre::Sprite* red = addSolid({100, 100, 100, 50}, kRed);
  addSolid({150, 100, 100, 50}, kBlue);
  EXPECT_EQ(screenAt(frame(), 175, 125), kBlue);
  red->setLocalZOrder(0);
  EXPECT_EQ(screenAt(frame(), 175, 125), kRed);
  red->setLocalZOrder(-1);  // under the parent's level: beneath the blue strip again
  EXPECT_EQ(screenAt(frame(), 175, 125), kBlue);
}

TEST_F(SceneDrawing, HiddenNodesAndTheirChildrenAreNotDrawn) {
  acre::Sprite* hidden = addPicture({100, 100});
  hidden->setVisible(false);
  acre::Node* parent = scene_->addChild(acre::Node::create());
  parent->setVisible(false);
  addPicture({300, 100}, parent);
  acre::Sprite* shown = addPicture({500, 100});
  const acre::Image screen = frame();
  EXPECT_EQ(screenAt(screen, 100, 100), kOpaqueBlack);
  EXPECT_EQ(screenAt(screen, 290, 110), kOpaqueBlack);
  EXPECT_TRUE(showsPicture(screen, {500, 100}, {20, 20}, kUpright));
  // Hidden does not mean transparent: the sprite's opacity is left alone.
  EXPECT_EQ(hidden->getOpacity(), 255);
  EXPECT_EQ(shown->getOpacity(), 255);
}

TEST_F(SceneDrawing, ChildrenFollowTheirParentsTransform) {
  acre::Node* parent = scene_->addChild(acre::Node::create());
  parent->setPosition(300, 300);
  parent->setRotation(90);
  parent->setScale(2);
  // 20 to the right of the parent's origin: turned clockwise, that is 40 below it.
  addPicture({20, 0}, parent);
  // A grandchild inherits both transforms.
  acre::Node* middle = parent->addChild(acre::Node::create());
  middle->setPosition(-60, 0);
  middle->setScale(0.5f);
  addPicture({0, 0}, middle);

  const acre::Image screen = frame();
  EXPECT_TRUE(showsPicture(screen, {300, 260}, {40, 40}, {kBlue, kRed, kGreen, kYellow}));
  EXPECT_TRUE(showsPicture(screen, {300, 420}, {20, 20}, {kBlue, kRed, kGreen, kYellow}));
}

// --- Pictures from files --------------------------------------------------------------------

TEST_F(SceneDrawing, MissingPictureDrawsThePlaceholderAndLogsOneLine) {
  auto first = acre::Sprite::create("Nowhere_To_Be_Found.png");
  first->setPosition(200, 200);
  scene_->addChild(std::move(first));
  auto second = acre::Sprite::create("Nowhere_To_Be_Found.png");
  second->setPosition(600, 200);
  acre::Sprite* again = scene_->addChild(std::move(second));
  EXPECT_EQ(again->getContentSize(),
            acre::Size(acre::TextureCache::kPlaceholderSize, acre::TextureCache::kPlaceholderSize));

  frame();
  const acre::Image screen = frame();
  // A checkerboard of magenta and black squares of 8 x 8 points, starting magenta top-left.
  const float left = 200 - 32, top = 200 + 32;
  EXPECT_EQ(screenAt(screen, left + 4, top - 4), (Color4B{255, 0, 255, 255}));
  EXPECT_EQ(screenAt(screen, left + 12, top - 4), kOpaqueBlack);
  EXPECT_EQ(screenAt(screen, left + 12, top - 12), (Color4B{255, 0, 255, 255}));
  EXPECT_EQ(screenAt(screen, 600 - 28, 232 - 4), (Color4B{255, 0, 255, 255}));

  const auto errors = engine_->journal().eventsOf("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].str("msg").find("Nowhere_To_Be_Found.png"), std::string::npos);
}

TEST_F(SceneDrawing, PictureFileIsDrawnAsItIsSeen) {
  ASSERT_TRUE(acre::savePng(dir_ / "Quadrants.png", quadrants(40, 40)));
  auto sprite = acre::Sprite::create("Quadrants.png");
  sprite->setPosition(150, 150);
  scene_->addChild(std::move(sprite));
  EXPECT_TRUE(showsPicture(frame(), {150, 150}, {20, 20}, kUpright));
  EXPECT_TRUE(engine_->journal().eventsOf("error").empty());
}

// A large picture that is empty around one spot keeps only the spot on both sides, and draws
// as the whole picture would: turned, scaled, flipped, in part, and with a blend that writes
// even empty pixels. Placed upright the pixels are the same; turned, the texture coordinates
// are interpolated from other numbers, and a few channels may round to the next value.
TEST_F(SceneDrawing, APictureKeptWithoutItsEmptyMarginsDrawsAsTheWholePicture) {
  acre::Image whole(600, 400);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) {
      const auto fade = static_cast<uint8_t>(255 - 4 * (x + y) / 2);
      whole.set(330 + x, 150 + y, Color4B{uint8_t(4 * x), uint8_t(6 * y), 200, fade});
    }
  }
  ASSERT_TRUE(acre::savePng(dir_ / "Shade.png", whole));
  const acre::TexturePtr kept = engine_->textures().addImage("Shade.png");
  EXPECT_EQ(kept->width(), 600);
  EXPECT_EQ(kept->height(), 400);
  EXPECT_EQ(kept->keptPart(), acre::Rect(329, 149, 62, 42));
  ASSERT_NE(kept->image(), nullptr);
  EXPECT_EQ(kept->image()->width, 62);
  const acre::TexturePtr full = std::make_shared<acre::Texture>("Shade", whole);
  ASSERT_EQ(full->keptPart(), acre::Rect(0, 0, 600, 400));

  struct Case {
    const char* name;
    std::function<void(acre::Sprite&)> setUp;
    bool rounding = false;
  };
  const Case cases[] = {
      {"placed", [](acre::Sprite&) {}},
      {"turned and scaled",
       [](acre::Sprite& s) {
         s.setRotation(33);
         s.setScale(1.7f, 0.8f);
       },
       true},
      {"flipped", [](acre::Sprite& s) { s.setFlippedX(true), s.setFlippedY(true); }},
      {"in part", [](acre::Sprite& s) { s.setTextureRect(acre::Rect(340, 100, 200, 80)); }},
      {"writing empty pixels",
       [](acre::Sprite& s) {
         s.setBlendFunc({acre::blend::kOne, acre::blend::kZero});
         s.setScale(0.6f);
       }},
  };
  for (const Case& c : cases) {
    auto draw = [&](const acre::TexturePtr& texture) {
      scene_->removeAllChildren();
      addSolid(acre::Rect(0, 0, 1024, 768), Color4B{40, 90, 60, 255});
      auto sprite = acre::Sprite::createWithTexture(texture);
      sprite->setPosition(480, 360);
      c.setUp(*sprite);
      scene_->addChild(std::move(sprite));
      return frame();
    };
    const acre::Image a = draw(kept), b = draw(full);
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    int most = 0, differing = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
      const int d = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
      most = std::max(most, d);
      differing += d != 0;
    }
    EXPECT_LE(most, c.rounding ? 1 : 0) << c.name;
    EXPECT_LE(differing, c.rounding ? 16 : 0) << c.name;
  }
}

// --- Batching -------------------------------------------------------------------------------

TEST_F(SceneDrawing, HundredAndFiveBubblesCostOneDrawCall) {
  auto bubble = std::make_shared<acre::Texture>("bubble", acre::Image(16, 16, kOpaqueWhite));
  acre::Node* layer = scene_->addChild(acre::Node::create(), 5);
  for (int i = 0; i < 105; ++i) {
    auto sprite = acre::Sprite::createWithTexture(bubble);
    sprite->setPosition(20 + (i % 15) * 60.0f, 40 + (i / 15) * 60.0f);
    sprite->setScale(1 + (i % 3) * 0.25f);
    sprite->setRotation(i * 7.0f);
    sprite->setOpacity(255 - i);
    layer->addChild(std::move(sprite));
  }
  const acre::Image screen = frame();
  EXPECT_EQ(renderer_->drawCallsLastFrame(), 1);
  EXPECT_TRUE(colorNear(screenAt(screen, 20, 40), kOpaqueWhite));
  EXPECT_TRUE(colorNear(screenAt(screen, 20 + 14 * 60, 40 + 6 * 60), {151, 151, 151, 255}));

  // A picture of another texture in the middle of the run splits it in three.
  auto other = acre::Sprite::createWithTexture(picture_);
  other->setPosition(900, 700);
  layer->addChild(std::move(other));
  other = acre::Sprite::createWithTexture(bubble);
  layer->addChild(std::move(other));
  layer->getChildren()[50]->setLocalZOrder(1);
  frame();
  EXPECT_EQ(renderer_->drawCallsLastFrame(), 3);
}

}  // namespace render_test
