// The bunnymark on this engine: one Sprite per bunny with its own tint, moved by a layer's
// per-frame update and drawn by Director::step through the OpenGL ES renderer on the headless
// EGL screen, as the game draws. The engine's own CPU is the step's CPU time without that of
// the renderer's GL calls; the driver's share is the rest of the frame.
#include <GLES2/gl2.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "bench/bunnymark/Bunnymark.h"
#include "engine/core/Engine.h"
#include "engine/gl/HeadlessGL.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"

namespace {

class Field : public acre::Layer {
 public:
  void place(std::vector<bunnymark::Bunny> bunnies, const acre::TexturePtr& texture, int size) {
    bunnies_ = std::move(bunnies);
    size_ = size;
    sprites_.reserve(bunnies_.size());
    for (const bunnymark::Bunny& b : bunnies_) {
      acre::Sprite* sprite = addChild(acre::Sprite::createWithTexture(texture));
      sprite->setColor({b.r, b.g, b.b});
      sprite->setPosition(b.x, b.y);
      sprites_.push_back(sprite);
    }
    scheduleUpdate();
  }
  void update(float) override {
    bunnymark::move(bunnies_, size_);
    for (size_t i = 0; i < sprites_.size(); ++i) {
      sprites_[i]->setPosition(bunnies_[i].x, bunnies_[i].y);
    }
  }

 private:
  std::vector<bunnymark::Bunny> bunnies_;
  std::vector<acre::Sprite*> sprites_;
  int size_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  bunnymark::Options options;
  if (!bunnymark::parse(argc, argv, options)) return 2;
  if (options.nearest) {
    std::fprintf(stderr, "bunnymark_engine: the engine samples pictures linearly only\n");
    return 2;
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("acre-bunnymark-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::unique_ptr<acre::Renderer> renderer = acre::gl::createHeadlessRenderer();
  if (!renderer) return 1;
  auto engine =
      std::make_unique<acre::Engine>(acre::EngineConfig{.assetPaths = {dir}, .writablePath = dir});
  acre::Director& director = engine->director();
  director.setDesignResolutionSize({bunnymark::kWidth, bunnymark::kHeight});
  director.setFrameSize({bunnymark::kWidth, bunnymark::kHeight});
  director.setRenderer(renderer.get());
  director.setDrawEveryFrame(true);

  acre::Image image;
  image.width = image.height = options.size;
  image.rgba = bunnymark::picture(options.size);
  auto texture = std::make_shared<acre::Texture>("bunny", std::move(image));
  auto scene = acre::Scene::create();
  Field* field = scene->addChild(acre::createLayer<Field>());
  director.runWithScene(std::move(scene));
  field->place(bunnymark::spawn(options), texture, options.size);

  bunnymark::Meter meter(options);
  while (meter.running()) {
    const double start = bunnymark::threadCpuMs();
    director.step(1.0f / 60);
    // The step without the renderer's GL calls (timed the same way, on the same thread).
    meter.cpuMs(bunnymark::threadCpuMs() - start - renderer->submitSecondsLastFrame() * 1000);
    glFinish();
    meter.drawCalls(renderer->drawCallsLastFrame());
  }
  meter.report("engine");
  engine.reset();
  renderer.reset();
  std::filesystem::remove_all(dir);
  return 0;
}
