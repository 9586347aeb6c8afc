// A headless engine with one running scene and its layer, stepped frame by frame, for the tests
// of the engine core; and small pictures made in memory so that no asset file is needed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "platform/headless/HeadlessPlatform.h"

namespace acre::testing {

inline constexpr float kFrame = 1.0f / 60;

// A layer that notes the frame of each of its timers, so a test can ask when they fired.
class ProbeLayer : public Layer {
 public:
  std::string_view className() const override { return "ProbeLayer"; }

  void first() { note("first"); }
  void second() { note("second"); }
  void third() { note("third"); }

  std::vector<std::pair<std::string, uint64_t>> fired;  // (method, frame)
  std::vector<uint64_t> framesOf(const std::string& method) const {
    std::vector<uint64_t> frames;
    for (const auto& [name, frame] : fired) {
      if (name == method) frames.push_back(frame);
    }
    return frames;
  }

 private:
  void note(const std::string& method) {
    fired.emplace_back(method, Engine::get().director().frameCount());
  }
};

// Notes its own release.
class WatchedNode : public Node {
 public:
  explicit WatchedNode(bool* released) : released_(released) {}
  ~WatchedNode() override { *released_ = true; }

 private:
  bool* released_;
};

inline TexturePtr picture(int width, int height, const std::string& name = "picture") {
  return std::make_shared<Texture>(name, Image(width, height, Color4B{255, 255, 255, 255}));
}

inline std::unique_ptr<Scene> sceneWithProbe(ProbeLayer** layer) {
  auto scene = Scene::create();
  *layer = scene->addChild(createLayer<ProbeLayer>());
  return scene;
}

class World {
 public:
  explicit World(HeadlessOptions options = {}) : platform_(std::move(options)) {
    director().runWithScene(sceneWithProbe(&layer));
  }

  Engine& engine() { return platform_.engine(); }
  Director& director() { return engine().director(); }
  HeadlessPlatform& platform() { return platform_; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) platform_.step(kFrame);
  }
  // Steps until the director has done `frame` frames.
  void toFrame(uint64_t frame) {
    while (director().frameCount() < frame) platform_.step(kFrame);
  }

  ProbeLayer* layer = nullptr;

 private:
  HeadlessPlatform platform_;
};

}  // namespace acre::testing
