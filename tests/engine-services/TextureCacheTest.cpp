// The texture cache: shared pictures, the visible placeholder with one error line per bad
// picture, and emptying it without pulling textures from under the sprites that use them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/files/FileLocator.h"
#include "engine/image/Image.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "tests/engine-services/ServiceTestSupport.h"
#include "tests/support/CaseName.h"

namespace acre {
namespace {

using acre_test::PrintTo;  // cases print by their name

using testing::ErrorLines;
using testing::TempDir;

class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files.setSearchPath({dir.path()});
    ASSERT_TRUE(savePng(dir.path() / "HorseView_Bg.png", Image(30, 20, {10, 20, 30, 255})));
    dir.write("broken.png", "not a png at all");
  }
  TempDir dir;
  FileLocator files;
  TextureCache cache{files};
};

TEST_F(TextureCacheTest, LoadsAPictureOnceAndSharesIt) {
  ErrorLines errors;
  TexturePtr a = cache.addImage("HorseView_Bg.png");
  TexturePtr b = cache.addImage("HorseView_Bg.png");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->width(), 30);
  EXPECT_EQ(a->height(), 20);
  EXPECT_FALSE(a->isPlaceholder());
  ASSERT_NE(a->image(), nullptr);
  EXPECT_EQ(a->image()->at(3, 3), (Color4B{10, 20, 30, 255}));
  EXPECT_TRUE(errors.lines().empty());
}

struct BadPicture {
  const char* name;
  const char* error;
};
std::ostream& operator<<(std::ostream& os, const BadPicture& c) {
  return os << c.name;
}

class TextureCachePlaceholder : public TextureCacheTest,
                                public ::testing::WithParamInterface<BadPicture> {};

TEST_P(TextureCachePlaceholder, StandsInWithOneErrorLine) {
  ErrorLines errors;
  const BadPicture& c = GetParam();
  TexturePtr first;
  for (int frame = 0; frame < 5; ++frame) {  // asked for again and again, as frames do
    TexturePtr t = cache.addImage(c.name);
    ASSERT_NE(t, nullptr);
    if (!first) first = t;
    EXPECT_EQ(t, first);
  }
  EXPECT_TRUE(first->isPlaceholder());
  EXPECT_EQ(first->name(), c.name);
  EXPECT_EQ(first->width(), TextureCache::kPlaceholderSize);
  EXPECT_EQ(first->height(), TextureCache::kPlaceholderSize);
  // Clearly visible: magenta and black squares.
  const Image* image = first->image();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->at(0, 0), (Color4B{255, 0, 255, 255}));
  EXPECT_EQ(image->at(8, 0), (Color4B{0, 0, 0, 255}));
  EXPECT_EQ(image->at(8, 8), (Color4B{255, 0, 255, 255}));
  EXPECT_EQ(errors.lines(), std::vector<std::string>{c.error});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextureCachePlaceholder,
    ::testing::Values(BadPicture{"absent.png", "missing picture: absent.png"},
                      BadPicture{"broken.png", "unreadable picture: broken.png: not a PNG picture"},
                      BadPicture{"../escape.png", "missing picture: ../escape.png"}));

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesThatSpritesStillUse) {
  ErrorLines errors;
  TexturePtr inUse = cache.addImage("HorseView_Bg.png");
  cache.addImage("broken.png");
  cache.addImage("absent.png");
  ASSERT_EQ(cache.size(), 3u);

  cache.removeUnusedTextures();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_TRUE(cache.contains("HorseView_Bg.png"));
  EXPECT_EQ(cache.addImage("HorseView_Bg.png"), inUse);

  // Emptied completely, the sprite's texture lives on; a new request loads a fresh one.
  cache.removeAllTextures();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(inUse->width(), 30);
  EXPECT_NE(cache.addImage("HorseView_Bg.png"), inUse);
}

TEST(NullRenderer, ReadsBackATransparentPictureOfTheTargetSize) {
  NullRenderer renderer;
  const Texture target("render-target", 12, 7);
  auto image = renderer.readTexture(target);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 12);
  EXPECT_EQ(image->height, 7);
  EXPECT_EQ(image->at(11, 6), (Color4B{0, 0, 0, 0}));
  EXPECT_EQ(target.image(), nullptr);  // a target's pixels live on the renderer's side
}

// A replaced scene's pictures leave the cache once the scene itself has gone, at the end of the
// frame; pictures the new scene shows stay the very same textures, and a placeholder stays so
// that its error line is not written again.
TEST(TextureCacheAcrossScenes, APictureGoesWithTheLastSceneThatShowsIt) {
  TempDir dir;
  for (const char* name : {"old.png", "both.png", "new.png", "faded.png"}) {
    ASSERT_TRUE(savePng(dir.path() / name, Image(8, 8, {1, 2, 3, 255})));
  }
  ErrorLines errors;
  Engine engine({.assetPaths = {dir.path()}, .writablePath = dir.path()});
  Director& director = engine.director();
  TextureCache& cache = engine.textures();
  constexpr float kFrame = 1.0f / 60;

  auto first = Scene::create();
  first->addChild(Sprite::create("old.png"));
  first->addChild(Sprite::create("both.png"));
  first->addChild(Sprite::create("absent.png"));
  director.runWithScene(std::move(first));
  director.step(kFrame);
  const TexturePtr shared = cache.addImage("both.png");

  auto second = Scene::create();
  second->addChild(Sprite::create("both.png"));
  second->addChild(Sprite::create("new.png"));
  director.replaceScene(std::move(second));
  EXPECT_TRUE(cache.contains("old.png"));  // until the old scene goes at the end of the frame
  director.step(kFrame);
  EXPECT_FALSE(cache.contains("old.png"));
  EXPECT_TRUE(cache.contains("new.png"));
  EXPECT_EQ(cache.addImage("both.png"), shared);
  EXPECT_TRUE(cache.contains("absent.png"));
  cache.addImage("absent.png");
  EXPECT_EQ(errors.lines(), std::vector<std::string>{"missing picture: absent.png"});

  // Through a fade the old scene is drawn until the fade ends, and its pictures stay as long.
  auto third = Scene::create();
  third->addChild(Sprite::create("faded.png"));
  director.replaceSceneWithFade(std::move(third), 0.5f, {0, 0, 0});
  for (int frame = 0; frame < 20; ++frame) director.step(kFrame);
  EXPECT_TRUE(cache.contains("new.png"));
  for (int frame = 0; frame < 20; ++frame) director.step(kFrame);
  EXPECT_FALSE(cache.contains("new.png"));
  EXPECT_TRUE(cache.contains("faded.png"));
}

}  // namespace
}  // namespace acre
