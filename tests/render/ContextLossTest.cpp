// A lost GL context, as a phone loses it in the background: every GL name is gone. The renderer
// forgets its names, a new one is made in the new context, and the next frame is the same
// picture: pictures uploaded again from their pixels, particle textures too, and render targets
// drawn again (the x-ray window, whose target is long gone, and a photo not yet written).
// Drawing on with the old names, the fault this prevents, shows a wrong picture.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/gl/GLRenderer.h"
#include "engine/node/Layer.h"
#include "engine/node/RenderTarget.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/render/PixelTesting.h"
#include "tests/support/EglPbuffer.h"

namespace render_test {
namespace {

namespace fs = std::filesystem;

// Pixels that differ by more than one step in a channel.
int differingPixels(const acre::Image& a, const acre::Image& b) {
  if (a.width != b.width || a.height != b.height) return a.width * a.height + 1;
  int n = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    for (size_t c = 0; c < 4; ++c) {
      if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 1) {
        ++n;
        break;
      }
    }
  }
  return n;
}

void clearGlErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

acre::TexturePtr disc(int width, int height, float radius) {
  acre::Image image(width, height, kClear);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float dx = x + 0.5f - width / 2.0f, dy = y + 0.5f - height / 2.0f;
      if (dx * dx + dy * dy < radius * radius) image.set(x, y, kOpaqueWhite);
    }
  }
  return std::make_shared<acre::Texture>("mask", image);
}

// The x-ray window: a part of a picture cut to a mask's shape in a temporary target.
std::unique_ptr<acre::Sprite> xrayWindow(const acre::TexturePtr& skeleton, acre::Rect rect) {
  auto part = acre::Sprite::createWithTexture(skeleton, rect);
  auto mask = acre::Sprite::createWithTexture(disc(180, 160, 70));
  auto target = acre::RenderTarget::create(180, 160);
  mask->setPosition(90, 80);
  part->setPosition(90, 80);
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

// A burst whose picture came inside its particle file, as the celebration files carry it.
std::shared_ptr<acre::ParticleConfig> burst() {
  auto config = std::make_shared<acre::ParticleConfig>();
  config->fileName = "burst.plist";
  config->valid = true;
  config->maxParticles = 60;
  config->lifespan = 2;
  config->angle = 90;
  config->angleVariance = 180;
  config->speed = 150;
  config->speedVariance = 50;
  config->startSize = 24;
  config->blend = acre::kBlendAdditive;
  config->texture =
      std::make_shared<acre::Texture>("burst.plist#textureImageData", quadrants(16, 16));
  return config;
}

class ContextLoss : public testing::Test {
 protected:
  void SetUp() override {
    // Each test its own folder: ctest runs them side by side.
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("acre-render-context-loss-" + std::string(info->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    first_ = std::make_unique<EglPbuffer>(kWidth, kHeight);
    ASSERT_TRUE(first_->ok()) << "no pbuffer on the surfaceless EGL display";
    renderer_ = acre::gl::GLRenderer::create();
    ASSERT_NE(renderer_, nullptr);
    engine_ = std::make_unique<acre::Engine>(
        acre::EngineConfig{.assetPaths = {dir_}, .writablePath = dir_, .seed = 7});
    director().setFrameSize({kWidth, kHeight});
    director().setDesignResolutionSize({1024, 768});
    director().setRenderer(renderer_.get());
    auto scene = acre::Scene::create();
    scene_ = scene.get();
    director().runWithScene(std::move(scene));
  }
  void TearDown() override {
    engine_.reset();
    renderer_.reset();
    second_.reset();
    first_.reset();
    fs::remove_all(dir_);
  }

  acre::Director& director() { return engine_->director(); }
  acre::Image frame() {
    auto shot = director().captureFrame();
    return shot ? *shot : acre::Image();
  }

  // The first context goes, a second one is current: the host's surface is made again.
  void loseTheContext() {
    first_.reset();
    second_ = std::make_unique<EglPbuffer>(kWidth, kHeight);
    ASSERT_TRUE(second_->ok());
  }
  // What the phone's library does on the new context's onSurfaceCreated.
  void makeTheRendererAgain() {
    renderer_->forgetContext();
    renderer_ = acre::gl::GLRenderer::create();
    ASSERT_NE(renderer_, nullptr);
    renderer_->setSurfaceSize(kWidth, kHeight);
    director().setRenderer(renderer_.get());
  }

  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;
  fs::path dir_;
  std::unique_ptr<EglPbuffer> first_, second_;
  std::unique_ptr<acre::gl::GLRenderer> renderer_;
  std::unique_ptr<acre::Engine> engine_;
  acre::Scene* scene_ = nullptr;
};

TEST_F(ContextLoss, TheNextFrameIsTheSamePictureAndThePendingPhotoIsWhole) {
  acre::Layer* layer = scene_->addChild(acre::Layer::create());
  auto background = acre::Sprite::createWithTexture(
      std::make_shared<acre::Texture>("background", quadrants(1024, 768)));
  background->setPosition(512, 384);
  layer->addChild(std::move(background));
  auto skeleton = std::make_shared<acre::Texture>("skeleton", quadrants(360, 320));
  acre::Sprite* window = layer->addChild(xrayWindow(skeleton, {90, 80, 180, 160}));
  window->setPosition(300, 500);
  skeleton.reset();  // only the window's drawing keeps the skeleton now
  auto particles = std::make_unique<acre::ParticleSystem>(burst());
  particles->setPosition(700, 300);
  layer->addChild(std::move(particles));
  for (int i = 0; i < 30; ++i) director().step(1.0f / 60);  // the burst is out

  // The photo of the layer is asked for; it is read on the next frame.
  auto photo = acre::RenderTarget::create(1024, 768);
  photo->begin();
  photo->visit(*layer);
  photo->end();
  photo->saveToFile("ImageSave.png");
  const std::optional<acre::Image> photoPixels = renderer_->readTexture(*photo->getTexture());
  ASSERT_TRUE(photoPixels.has_value());
  photo.reset();

  const acre::Image before = frame();
  ASSERT_EQ(before.width, kWidth);
  // The window shows the skeleton's four colours inside the disc, the background outside it.
  EXPECT_EQ(screenAt(before, 300 - 20, 500 + 20), kRed);
  EXPECT_EQ(screenAt(before, 300 + 20, 500 - 20), kYellow);

  loseTheContext();
  // Drawing on with the old names: the old context's program and textures are not there.
  const acre::Image stale = frame();
  EXPECT_GT(differingPixels(stale, before), kWidth * kHeight / 2);
  clearGlErrors();

  makeTheRendererAgain();
  const acre::Image after = frame();
  EXPECT_EQ(differingPixels(after, before), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // The photo is read from its drawing, made again in the new context, on the next frame, and
  // written by the worker.
  for (uint64_t i = 0; i <= acre::Director::kFileFrames; ++i) director().step(1.0f / 60);
  const auto written = acre::loadPng(dir_ / "ImageSave.png");
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(differingPixels(*written, photoPixels->flippedVertically()), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ContextLoss, ATargetDrawnBeforeThereIsARendererIsDrawnWhenOneComes) {
  // The game can draw a target while the host has no surface yet; the first renderer makes it.
  director().setRenderer(nullptr);
  auto skeleton = std::make_shared<acre::Texture>("skeleton", quadrants(360, 320));
  acre::Sprite* window = scene_->addChild(xrayWindow(skeleton, {90, 80, 180, 160}));
  window->setPosition(512, 384);
  director().setRenderer(renderer_.get());
  const acre::Image screen = frame();
  EXPECT_EQ(screenAt(screen, 482, 414), kRed);
  EXPECT_EQ(screenAt(screen, 542, 414), kGreen);
  EXPECT_EQ(screenAt(screen, 482, 354), kBlue);
  EXPECT_EQ(screenAt(screen, 542, 354), kYellow);
  EXPECT_EQ(screenAt(screen, 427, 309), kOpaqueBlack);  // outside the disc: the clear colour
}

}  // namespace

TEST_F(ContextLoss, APictureFromAFileKeepsOnlyTheFileAndIsDecodedAgainForTheNewContext) {
  // A map-sized shade around one spot (kept without its empty margins) and a plain picture.
  acre::Image shade(1024, 768, kClear);
  for (int y = 300; y < 360; ++y) {
    for (int x = 600; x < 700; ++x) shade.set(x, y, {20, 40, 200, 180});
  }
  ASSERT_TRUE(acre::savePng(dir_ / "shade.png", shade));
  ASSERT_TRUE(acre::savePng(dir_ / "quadrants.png", quadrants(64, 48)));
  acre::Sprite* plain = scene_->addChild(acre::Sprite::create("quadrants.png"));
  plain->setPosition(200, 200);
  acre::Sprite* spot = scene_->addChild(acre::Sprite::create("shade.png"));
  spot->setPosition(512, 384);
  ASSERT_TRUE(spot->getTexture()->keptPart().size.width < 1024) << "the margins are left out";

  const acre::Image before = frame();
  EXPECT_EQ(screenAt(before, 200 - 16, 200 + 12), kRed);
  // Uploaded: the pixels are gone from this side, the file is kept.
  for (acre::Sprite* sprite : {plain, spot}) {
    EXPECT_EQ(sprite->getTexture()->image(), nullptr);
    EXPECT_TRUE(sprite->getTexture()->hasFile());
  }

  loseTheContext();
  makeTheRendererAgain();
  const acre::Image after = frame();
  EXPECT_EQ(differingPixels(after, before), 0);
  EXPECT_EQ(plain->getTexture()->image(), nullptr) << "let go again once uploaded";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace render_test
