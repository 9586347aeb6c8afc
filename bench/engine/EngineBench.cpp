// What the engine core costs per frame and per timer: one frame of many sprites that each run
// a repeating sequence (no drawing), and scheduling then cancelling many one-shot timers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class Stage : public acre::Layer {
 public:
  void tick() {}
};

// A running scene with one layer, on the headless platform without drawing.
struct World {
  acre::HeadlessPlatform platform{acre::HeadlessOptions{}};
  Stage* stage = nullptr;

  World() {
    auto scene = acre::Scene::create();
    stage = scene->addChild(acre::createLayer<Stage>());
    platform.engine().director().runWithScene(std::move(scene));
  }
};

void BM_FrameOfMovingSprites(benchmark::State& state) {
  World world;
  const int count = static_cast<int>(state.range(0));
  auto texture = std::make_shared<acre::Texture>("tiny", acre::Image(2, 2));
  for (int i = 0; i < count; ++i) {
    acre::Sprite* sprite = world.stage->addChild(acre::Sprite::createWithTexture(texture));
    sprite->setPosition(static_cast<float>(i % 1024), static_cast<float>(i % 768));
    sprite->runAction(acre::act::repeatForever(
        acre::act::sequence(acre::act::moveBy(0.5f, {10, 0}), acre::act::scaleTo(0.3f, 1.2f),
                            acre::act::fadeTo(0.2f, 150), acre::act::moveBy(0.5f, {-10, 0}),
                            acre::act::scaleTo(0.3f, 1.0f), acre::act::fadeTo(0.2f, 255))));
  }
  acre::Director& director = world.platform.engine().director();
  for (auto _ : state) {
    director.step(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
}
BENCHMARK(BM_FrameOfMovingSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ScheduleAndCancelTimers(benchmark::State& state) {
  World world;
  const int count = static_cast<int>(state.range(0));
  std::vector<Stage*> nodes;
  nodes.reserve(count);
  for (int i = 0; i < count; ++i) nodes.push_back(world.stage->addChild(std::make_unique<Stage>()));
  acre::Scheduler& scheduler = world.platform.engine().scheduler();
  for (auto _ : state) {
    for (Stage* node : nodes) node->scheduleOnce(&Stage::tick, 1.0f);
    for (Stage* node : nodes) node->unschedule(&Stage::tick);
    // The cancelled timers leave the list at the next tick.
    scheduler.tick(kFrame);
    benchmark::DoNotOptimize(scheduler.pendingTimers());
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
}
BENCHMARK(BM_ScheduleAndCancelTimers)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
