// Small helpers for the drawing tests: fixture pictures built in memory, hand-made quads, and
// reading a screen picture back at a design-space point.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/gl/HeadlessGL.h"
#include "engine/image/Image.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace acre {

inline void PrintTo(const Color4B& c, std::ostream* os) {
  *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

}  // namespace acre

namespace render_test {

using acre::Color4B;

inline constexpr Color4B kRed{255, 0, 0, 255};
inline constexpr Color4B kGreen{0, 255, 0, 255};
inline constexpr Color4B kBlue{0, 0, 255, 255};
inline constexpr Color4B kYellow{255, 255, 0, 255};
inline constexpr Color4B kOpaqueWhite{255, 255, 255, 255};
inline constexpr Color4B kOpaqueBlack{0, 0, 0, 255};
inline constexpr Color4B kClear{0, 0, 0, 0};

// Channels equal within `tolerance` (blending rounds).
inline testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected,
                                          int tolerance = 2) {
  auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
      off(actual.a, expected.a)) {
    return testing::AssertionFailure()
           << testing::PrintToString(actual) << " is not " << testing::PrintToString(expected);
  }
  return testing::AssertionSuccess();
}

// A picture in four quadrants: top-left red, top-right green, bottom-left blue, bottom-right
// yellow, as the picture is seen (rows from the top).
inline acre::Image quadrants(int width, int height) {
  acre::Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool left = x < width / 2;
      const bool top = y < height / 2;
      image.set(x, y, top ? (left ? kRed : kGreen) : (left ? kBlue : kYellow));
    }
  }
  return image;
}

// The screen picture (rows from the top) at a design point, for a design space of
// `design` stretched over the whole picture.
inline Color4B screenAt(const acre::Image& screen, float x, float y,
                        acre::Size design = {1024, 768}) {
  const int px = static_cast<int>(x * screen.width / design.width);
  const int py = static_cast<int>(y * screen.height / design.height);
  return screen.at(px, screen.height - 1 - py);
}

// An axis-aligned quad over `rect` showing the part (u0, v0)-(u1, v1) of its texture, with
// v = 0 the top of the picture.
inline acre::Quad quad(const acre::Texture* texture, acre::Rect rect, Color4B color = kOpaqueWhite,
                       acre::BlendFunc blend = acre::kBlendDefault, float u0 = 0, float v0 = 0,
                       float u1 = 1, float v1 = 1) {
  acre::Quad q;
  q.texture = texture;
  q.blend = blend;
  q.v[0] = {rect.minX(), rect.minY(), u0, v1, color};  // bottom-left
  q.v[1] = {rect.maxX(), rect.minY(), u1, v1, color};  // bottom-right
  q.v[2] = {rect.minX(), rect.maxY(), u0, v0, color};  // top-left
  q.v[3] = {rect.maxX(), rect.maxY(), u1, v0, color};  // top-right
  return q;
}

// An engine drawing through the headless OpenGL ES renderer, with one empty running scene and a
// writable and asset folder of its own.
class GLScene : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = std::filesystem::temp_directory_path() / ("acre-render-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    renderer_ = acre::gl::createHeadlessRenderer();
    ASSERT_NE(renderer_, nullptr) << "no headless OpenGL ES";
    engine_ = std::make_unique<acre::Engine>(
        acre::EngineConfig{.assetPaths = {dir_}, .writablePath = dir_});
    director().setFrameSize({1024, 768});
    director().setDesignResolutionSize({1024, 768});
    director().setRenderer(renderer_.get());
    auto scene = acre::Scene::create();
    scene_ = scene.get();
    director().runWithScene(std::move(scene));
  }

  void TearDown() override {
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }

  acre::Director& director() { return engine_->director(); }

  acre::Image frame() {
    auto shot = director().captureFrame();
    EXPECT_TRUE(shot.has_value());
    return shot ? *shot : acre::Image();
  }

  // A sprite of one colour covering `rect`, placed by its lower-left corner.
  static std::unique_ptr<acre::Sprite> solid(acre::Rect rect, Color4B color) {
    auto sprite = acre::Sprite::createWithTexture(std::make_shared<acre::Texture>(
        "solid", acre::Image(int(rect.size.width), int(rect.size.height), color)));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(rect.origin);
    return sprite;
  }

  std::filesystem::path dir_;
  std::unique_ptr<acre::Renderer> renderer_;
  std::unique_ptr<acre::Engine> engine_;
  acre::Scene* scene_ = nullptr;
};

}  // namespace render_test
