// Render targets drawn through OpenGL ES: the photo's PNG file written on the next frame, a sprite
// made from a target's texture, and the x-ray window cut from a picture by a mask.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gl/HeadlessGL.h"
#include "engine/node/Layer.h"
#include "engine/node/RenderTarget.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "tests/render/PixelTesting.h"

namespace render_test {

// Render targets draw through OpenGL ES, like the screen.
class TargetDrawing : public GLScene {};

TEST_F(TargetDrawing, PhotoFileIsWrittenWithAlpha) {
  acre::Layer* layer = scene_->addChild(acre::Layer::create());
  layer->addChild(solid({0, 0, 100, 50}, kRed));     // bottom left
  layer->addChild(solid({0, 718, 100, 50}, kBlue));  // top left
  acre::Sprite* button = layer->addChild(solid({900, 700, 60, 60}, kGreen));
  // A half-transparent panel: the photo keeps the alpha that drawing leaves.
  layer->addChild(solid({600, 100, 50, 50}, {255, 255, 255, 128}));

  button->setVisible(false);
  auto target = acre::RenderTarget::create(1024, 768);
  target->begin();
  target->visit(*layer);
  target->end();
  target->saveToFile("ImageSave.png");
  button->setVisible(true);
  target.reset();  // the director keeps it alive until the file is written

  const std::filesystem::path file = dir_ / "ImageSave.png";
  EXPECT_FALSE(std::filesystem::exists(file));
  // Read on the next frame, written by the worker, told kFileFrames frames later.
  for (uint64_t i = 0; i <= acre::Director::kFileFrames; ++i) director().step(1.0f / 60);
  ASSERT_TRUE(std::filesystem::exists(file));

  // The header: 1024 x 768, 8 bits per channel, colour type 6 (red, green, blue and alpha).
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GT(bytes.size(), 26u);
  auto be32 = [&](size_t at) {
    return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
  };
  EXPECT_EQ(be32(16), 1024);
  EXPECT_EQ(be32(20), 768);
  EXPECT_EQ(bytes[24], 8);
  EXPECT_EQ(bytes[25], 6);

  const auto photo = acre::loadPng(file);
  ASSERT_TRUE(photo.has_value());
  // Upright: rows from the top, as the screen shows the scene.
  EXPECT_EQ(photo->at(10, 767 - 10), kRed);
  EXPECT_EQ(photo->at(10, 10), kBlue);
  EXPECT_EQ(photo->at(930, 767 - 730), kClear);  // hidden while the photo was taken
  EXPECT_EQ(photo->at(500, 400), kClear);        // nothing drawn: transparent
  const Color4B panel = photo->at(625, 767 - 125);
  EXPECT_GT(panel.a, 0);
  EXPECT_LT(panel.a, 255);
  // The screen still shows the button that the photo left out.
  EXPECT_EQ(screenAt(frame(), 930, 730), kGreen);
}

TEST_F(TargetDrawing, SpriteOfATargetsTextureStandsUprightWhenFlipped) {
  auto picture = acre::Sprite::createWithTexture(
      std::make_shared<acre::Texture>("quadrants", quadrants(40, 40)));
  picture->setPosition(20, 20);
  auto target = acre::RenderTarget::create(40, 40);
  target->begin();
  target->visit(*picture);
  target->end();

  auto flipped = acre::Sprite::createWithTexture(target->getTexture());
  flipped->setFlippedY(true);
  flipped->setPosition(300, 300);
  scene_->addChild(std::move(flipped));
  auto plain = acre::Sprite::createWithTexture(target->getTexture());
  plain->setPosition(500, 300);
  scene_->addChild(std::move(plain));

  const acre::Image screen = frame();
  EXPECT_EQ(screenAt(screen, 290, 310), kRed);
  EXPECT_EQ(screenAt(screen, 310, 310), kGreen);
  EXPECT_EQ(screenAt(screen, 290, 290), kBlue);
  EXPECT_EQ(screenAt(screen, 310, 290), kYellow);
  // Without the flip, the texture shows upside down.
  EXPECT_EQ(screenAt(screen, 490, 310), kBlue);
  EXPECT_EQ(screenAt(screen, 490, 290), kRed);
}

// The x-ray window: a part of the skeleton picture, cut to the mask's shape in a new target.
std::unique_ptr<acre::Sprite> maskedSprite(const acre::TexturePtr& skeleton,
                                           const acre::TexturePtr& maskPicture, acre::Rect rect) {
  auto part = acre::Sprite::createWithTexture(skeleton, rect);
  auto mask = acre::Sprite::createWithTexture(maskPicture);
  const acre::Size size = mask->getContentSize();
  auto target = acre::RenderTarget::create(int(size.width), int(size.height));
  mask->setPosition(size.width / 2, size.height / 2);
  part->setPosition(part->getContentSize().width / 2, part->getContentSize().height / 2);
  mask->setBlendFunc({acre::blend::kOne, acre::blend::kZero});
  part->setBlendFunc({acre::blend::kDstAlpha, acre::blend::kZero});
  target->begin();
  target->visit(*mask);
  target->visit(*part);
  target->end();
  auto window = acre::Sprite::createWithTexture(target->getTexture());
  window->setFlippedY(true);
  return window;
}

TEST_F(TargetDrawing, MaskedWindowShowsThePictureOnlyUnderTheMask) {
  // The skeleton: four quarters of 180 x 160; the mask: an opaque disc of radius 70.
  auto skeleton = std::make_shared<acre::Texture>("skeleton", quadrants(360, 320));
  acre::Image disc(180, 160, kClear);
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 180; ++x) {
      const float dx = x + 0.5f - 90, dy = y + 0.5f - 80;
      if (dx * dx + dy * dy < 70 * 70) disc.set(x, y, kOpaqueWhite);
    }
  }
  auto mask = std::make_shared<acre::Texture>("mask", disc);

  scene_->addChild(solid({0, 0, 1024, 768}, kOpaqueWhite));
  // The middle of the skeleton: a quarter of each colour meets at the window's centre.
  acre::Sprite* window = scene_->addChild(maskedSprite(skeleton, mask, {90, 80, 180, 160}));
  window->setPosition(512, 384);
  EXPECT_EQ(window->getContentSize(), acre::Size(180, 160));

  acre::Image screen = frame();
  EXPECT_EQ(screenAt(screen, 482, 414), kRed);
  EXPECT_EQ(screenAt(screen, 542, 414), kGreen);
  EXPECT_EQ(screenAt(screen, 482, 354), kBlue);
  EXPECT_EQ(screenAt(screen, 542, 354), kYellow);
  // Outside the disc, inside the window's box: the scene behind shows through.
  for (auto [x, y] : {std::pair{427.f, 459.f}, {597.f, 459.f}, {427.f, 309.f}, {597.f, 309.f}}) {
    EXPECT_EQ(screenAt(screen, x, y), kOpaqueWhite) << x << ", " << y;
  }

  // A move rebuilds the window from another part; the sprite takes the new texture.
  window->setTexture(maskedSprite(skeleton, mask, {0, 0, 180, 160})->getTexture());
  screen = frame();
  for (auto [x, y] : {std::pair{482.f, 414.f}, {542.f, 414.f}, {482.f, 354.f}, {542.f, 354.f}}) {
    EXPECT_EQ(screenAt(screen, x, y), kRed) << x << ", " << y;
  }
  EXPECT_EQ(screenAt(screen, 427, 309), kOpaqueWhite);
}

}  // namespace render_test
