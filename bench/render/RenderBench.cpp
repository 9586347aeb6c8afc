// Drawing speed through headless OpenGL ES: N moving sprites that share one texture (frames per
// second and draw calls per frame), and one masked render of the x-ray window (180 x 160).
//
//   render_bench --benchmark_counters_tabular=true
//
// llvmpipe draws on other threads, so times are wall-clock (real time) and every frame ends in
// glFinish: the GPU's work is part of what is measured. build_us and submit_us split out the
// engine's own CPU cost: moving the sprites and building the draw list, then the renderer's
// calls up to the driver.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gl/HeadlessGL.h"
#include "engine/node/RenderTarget.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// An engine with the headless renderer and an empty running scene.
struct Stage {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("acre-render-bench-" + std::to_string(::getpid()));
  std::unique_ptr<acre::Renderer> renderer = acre::gl::createHeadlessRenderer();
  std::unique_ptr<acre::Engine> engine;
  acre::Scene* scene = nullptr;

  Stage() {
    std::filesystem::create_directories(dir);
    engine = std::make_unique<acre::Engine>(
        acre::EngineConfig{.assetPaths = {dir}, .writablePath = dir});
    if (!renderer) return;
    engine->director().setDesignResolutionSize({1024, 768});
    engine->director().setRenderer(renderer.get());
    auto s = acre::Scene::create();
    scene = s.get();
    engine->director().runWithScene(std::move(s));
  }
  ~Stage() {
    engine.reset();
    std::filesystem::remove_all(dir);
  }
};

acre::Image disc(int w, int h) {
  acre::Image image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f), dy = (y + 0.5f - h / 2.0f) / (h / 2.0f);
      image.set(
          x, y,
          dx * dx + dy * dy < 1 ? acre::Color4B{200, 230, 255, 200} : acre::Color4B{0, 0, 0, 0});
    }
  }
  return image;
}

void BM_MovingSprites(benchmark::State& state) {
  Stage stage;
  if (!stage.renderer) {
    state.SkipWithError("no headless OpenGL ES");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  auto bubble = std::make_shared<acre::Texture>("bubble", disc(16, 16));
  std::vector<acre::Sprite*> sprites;
  sprites.reserve(count);
  for (int i = 0; i < count; ++i) {
    sprites.push_back(stage.scene->addChild(acre::Sprite::createWithTexture(bubble)));
  }

  acre::Director& director = stage.engine->director();
  double buildUs = 0, submitUs = 0, calls = 0;
  int frame = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    // Every sprite drifts on its own small circle.
    const float t = frame++ / 60.0f;
    for (int i = 0; i < count; ++i) {
      const float phase = t + i * 0.37f;
      sprites[i]->setPosition(float(i * 37 % 1024) + 20 * std::cos(phase),
                              float(i * 53 % 768) + 20 * std::sin(phase));
    }
    const acre::DrawList list = director.buildFrame();
    const auto built = Clock::now();
    stage.renderer->drawScreen(list);
    const auto submitted = Clock::now();
    glFinish();
    buildUs += microseconds(built - start);
    submitUs += microseconds(submitted - built);
    calls += stage.renderer->drawCallsLastFrame();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = calls / frames;
  state.counters["build_us"] = buildUs / frames;
  state.counters["submit_us"] = submitUs / frames;
}
BENCHMARK(BM_MovingSprites)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the pig scene does on every move of the x-ray scanner: a part of the skeleton cut to the
// mask's shape in a new 180 x 160 target, and a new sprite of the target's texture.
// prepare_us: the sprites, the target and its draw list; submit_us: the renderer's GL calls;
// finish_us: waiting for the pixels (on llvmpipe: two textured passes over 180 x 160 pixels
// and waking its raster threads).
void BM_MaskedSprite(benchmark::State& state) {
  Stage stage;
  if (!stage.renderer) {
    state.SkipWithError("no headless OpenGL ES");
    return;
  }
  auto skeleton = std::make_shared<acre::Texture>("skeleton", disc(1024, 768));
  auto maskPicture = std::make_shared<acre::Texture>("mask", disc(180, 160));
  // Both pictures are on the GPU already, as after the first window of a scan.
  {
    acre::DrawList warm;
    acre::Quad q;
    q.texture = skeleton.get();
    warm.add(q);
    q.texture = maskPicture.get();
    warm.add(q);
    stage.renderer->drawScreen(warm);
    glFinish();
  }

  int move = 0;
  double prepareUs = 0, submitUs = 0, finishUs = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const float vx = 300 + (move % 200), vy = 300 + (move % 100);
    ++move;
    auto part = acre::Sprite::createWithTexture(skeleton, acre::Rect(vx - 370, vy - 240, 180, 160));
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
    const auto prepared = Clock::now();
    target->end();
    auto window = acre::Sprite::createWithTexture(target->getTexture());
    window->setFlippedY(true);
    const auto submitted = Clock::now();
    glFinish();
    finishUs += microseconds(Clock::now() - submitted);
    submitUs += microseconds(submitted - prepared);
    prepareUs += microseconds(prepared - start);
    benchmark::DoNotOptimize(window.get());
  }
  const double moves = static_cast<double>(state.iterations());
  state.counters["prepare_us"] = prepareUs / moves;
  state.counters["submit_us"] = submitUs / moves;
  state.counters["finish_us"] = finishUs / moves;
}
BENCHMARK(BM_MaskedSprite)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
