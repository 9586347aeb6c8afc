// A steady frame allocates nothing: a running scene of moving sprites, with actions and a
// per-frame update, stepped and drawn through OpenGL ES, makes no call to operator new once its
// frames look alike (the director's draw list, the action walk and the renderer's vertices keep
// their storage). Its own program, as it counts every allocation of the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "engine/gl/HeadlessGL.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"

namespace {
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

class Drift : public acre::Layer {
 public:
  std::vector<acre::Sprite*> sprites;
  void update(float) override {
    ++frame_;
    for (size_t i = 0; i < sprites.size(); ++i) {
      sprites[i]->setPosition(float((i * 37 + frame_) % 1000), float((i * 53) % 740));
    }
  }

 private:
  int frame_ = 0;
};

TEST(FrameAllocation, ASteadyFrameOfMovingSpritesAllocatesNothing) {
  const auto dir = std::filesystem::temp_directory_path() / "acre-frame-allocation";
  std::filesystem::create_directories(dir);
  auto renderer = acre::gl::createHeadlessRenderer();
  ASSERT_NE(renderer, nullptr) << "no headless OpenGL ES";
  auto engine =
      std::make_unique<acre::Engine>(acre::EngineConfig{.assetPaths = {dir}, .writablePath = dir});
  acre::Director& director = engine->director();
  director.setDesignResolutionSize({1024, 768});
  director.setRenderer(renderer.get());
  director.setDrawEveryFrame(true);

  auto picture = std::make_shared<acre::Texture>("dot", acre::Image(4, 4, {255, 255, 255, 255}));
  auto scene = acre::Scene::create();
  Drift* layer = scene->addChild(acre::createLayer<Drift>());
  for (int i = 0; i < 2000; ++i) {
    layer->sprites.push_back(layer->addChild(acre::Sprite::createWithTexture(picture)));
  }
  // A few nodes with actions that run for ever, among the many without.
  for (int i = 0; i < 2000; i += 100) {
    layer->sprites[i]->runAction(acre::act::repeatForever(
        acre::act::sequence(acre::act::fadeTo(0.5f, 100), acre::act::fadeTo(0.5f, 255))));
  }
  director.runWithScene(std::move(scene));
  layer->scheduleUpdate();

  for (int i = 0; i < 10; ++i) director.step(1.0f / 60);
  const long before = allocations;
  for (int i = 0; i < 120; ++i) director.step(1.0f / 60);
  EXPECT_EQ(allocations - before, 0);
  EXPECT_EQ(renderer->drawCallsLastFrame(), 1);

  engine.reset();
  renderer.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
