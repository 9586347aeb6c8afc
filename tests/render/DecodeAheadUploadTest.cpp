// Pictures decoded ahead reach the GPU while the scene before runs (the headless renderer as
// the desktop's): the frames of the loading screen upload them, and their pixels go.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/gl/HeadlessGL.h"
#include "engine/image/Image.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/TextureCache.h"

TEST(DecodeAheadUpload, TheFramesBeforeTheSceneUploadItsPicturesAndLetGoOfTheirPixels) {
  const auto dir = std::filesystem::temp_directory_path() / "acre-decode-ahead-upload";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(acre::savePng(dir / "wide.png", acre::Image(300, 200, {10, 200, 30, 255})));
  auto renderer = acre::gl::createHeadlessRenderer();
  ASSERT_NE(renderer, nullptr) << "no headless OpenGL ES";
  auto engine =
      std::make_unique<acre::Engine>(acre::EngineConfig{.assetPaths = {dir}, .writablePath = dir});
  acre::Director& director = engine->director();
  director.setDesignResolutionSize({1024, 768});
  director.setRenderer(renderer.get());
  director.setDrawEveryFrame(true);
  director.runWithScene(acre::Scene::create());
  director.step(1.0f / 60);
  const size_t before = renderer->textureBytes();

  engine->textures().decodeAhead({"wide.png"});
  // The worker's decoding takes some frames at most; a frame counts, never the clock.
  for (int i = 0; i < 20000 && renderer->textureBytes() == before; ++i) {
    director.step(1.0f / 60);
  }
  EXPECT_EQ(renderer->textureBytes(), before + 300 * 200 * 4);

  // The scene that asks for it finds it on the GPU, its pixels gone (its file gives them back).
  const acre::TexturePtr picture = engine->textures().addImage("wide.png");
  EXPECT_NE(picture->gpu(), nullptr);
  EXPECT_EQ(picture->image(), nullptr);
  EXPECT_TRUE(picture->hasFile());
  std::filesystem::remove_all(dir);
}

// The scene that leads to another (a loading screen) arrives through a fade, and the scene it
// replaces is drawn through the fade's first half: the pictures of the scene to come are
// decoded and uploaded only once it has gone, so the two sets are never held at once.
TEST(DecodeAheadUpload, WaitsUntilTheSceneBeforeHasGoneWithItsFade) {
  const auto dir = std::filesystem::temp_directory_path() / "acre-decode-ahead-fade";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(acre::savePng(dir / "old.png", acre::Image(400, 300, {200, 10, 30, 255})));
  ASSERT_TRUE(acre::savePng(dir / "next.png", acre::Image(300, 200, {10, 200, 30, 255})));
  auto renderer = acre::gl::createHeadlessRenderer();
  ASSERT_NE(renderer, nullptr) << "no headless OpenGL ES";
  auto engine =
      std::make_unique<acre::Engine>(acre::EngineConfig{.assetPaths = {dir}, .writablePath = dir});
  acre::Director& director = engine->director();
  director.setDesignResolutionSize({1024, 768});
  director.setRenderer(renderer.get());
  director.setDrawEveryFrame(true);
  const size_t empty = renderer->textureBytes();
  auto old = acre::Scene::create();
  old->addChild(acre::Sprite::create("old.png"));
  director.runWithScene(std::move(old));
  director.step(1.0f / 60);
  const size_t oldBytes = 400 * 300 * 4, nextBytes = 300 * 200 * 4;
  ASSERT_EQ(renderer->textureBytes(), empty + oldBytes);

  director.replaceSceneWithFade(acre::Scene::create(), 0.5f, {0, 0, 0});
  engine->textures().decodeAhead({"next.png"});
  size_t most = 0;
  int frames = 0;
  // The fade takes 30 frames; the worker's decoding some more at most (frames count, never
  // the clock).
  for (; frames < 20000 && renderer->textureBytes() != empty + nextBytes; ++frames) {
    director.step(1.0f / 60);
    most = std::max(most, renderer->textureBytes());
    if (director.isInTransition()) {
      EXPECT_EQ(renderer->textureBytes(), empty + oldBytes);
    }
  }
  EXPECT_GE(frames, 30);
  EXPECT_EQ(renderer->textureBytes(), empty + nextBytes);
  EXPECT_LT(most, empty + oldBytes + nextBytes) << "both scenes' pictures held at once";
  const acre::TexturePtr next = engine->textures().addImage("next.png");
  EXPECT_NE(next->gpu(), nullptr);
  std::filesystem::remove_all(dir);
}
