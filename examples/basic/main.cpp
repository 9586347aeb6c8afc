// The engine by itself, in one short program: an engine without a window, a scene with a
// sprite, an action that moves it across, and a touch on it that makes it jump. It draws
// through OpenGL ES when there is one and writes the last frame as example.png.
//
//   build/examples/basic/acre_example_basic [OUTPUT_DIR]
#include <cstdio>
#include <filesystem>

#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "engine/gl/HeadlessGL.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path out = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  std::error_code ignored;
  fs::create_directories(out, ignored);

  // 1. The engine: no sound, no host, no assets; its store and files go into `out`.
  acre::EngineConfig config;
  config.writablePath = out;
  acre::Engine engine(config);
  acre::Director& director = engine.director();
  director.setFrameSize({320, 240});                   // the surface, in pixels
  director.setDesignResolutionSize({320, 240});        // the space nodes are placed in
  auto renderer = acre::gl::createHeadlessRenderer();  // null without OpenGL ES
  if (renderer) {
    renderer->setSurfaceSize(320, 240);
    director.setRenderer(renderer.get());
    director.setDrawEveryFrame(true);
  }

  // 2. A scene with one sprite: a 32 x 32 orange square, made in code instead of read from a PNG.
  auto scene = acre::Scene::create();
  auto picture =
      std::make_shared<acre::Texture>("square", acre::Image(32, 32, {240, 140, 20, 255}));
  acre::Sprite* square = scene->addChild(acre::Sprite::createWithTexture(picture));
  square->setPosition({40, 120});

  // 3. An action: across the screen in two seconds.
  square->runAction(acre::act::moveTo(2, {280, 120}));

  // 4. A touch: one on the square makes it jump where it stands.
  int jumps = 0;
  acre::TouchListener listener;
  listener.onBegan = [square, &jumps](const acre::Touches& touches) {
    if (!acre::hitTest(*square, touches.front().location)) return;
    ++jumps;
    square->runAction(acre::act::jumpTo(0.5f, square->getPosition(), 40, 1));
  };
  square->addTouchListener(listener);
  director.runWithScene(std::move(scene));

  // 5. The frame loop: 60 frames a second for three seconds; a finger comes down on the square
  // after one second (touches are in design coordinates, origin bottom-left).
  for (int frame = 0; frame < 180; ++frame) {
    if (frame == 60) {
      director.queueTouches(acre::TouchPhase::Began,
                            {{.id = 1, .location = square->getPosition()}});
      director.queueTouches(acre::TouchPhase::Ended,
                            {{.id = 1, .location = square->getPosition()}});
    }
    director.step(1.0f / 60);
  }

  const acre::Vec2 at = square->getPosition();
  std::printf("the square ended at %.0f,%.0f after %d jump(s)\n", at.x, at.y, jumps);
  if (renderer) {
    if (auto shot = renderer->readScreen()) {
      const auto png = acre::encodePng(*shot);
      if (FILE* f = std::fopen((out / "example.png").c_str(), "wb")) {
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
        std::printf("its last frame: %s\n", (out / "example.png").c_str());
      }
    }
  }
  return at.x == 280 && at.y == 120 && jumps == 1 ? 0 : 1;
}
