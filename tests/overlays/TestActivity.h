// A small activity on the shared frame and an application that runs it as the first scene, so
// the overlays and the frame are tested without the loading screen's routing.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "overlays/Hint.h"
#include "overlays/Particle.h"
#include "overlays/setting_penal.h"
#include "scenes/ActivityFrame.h"
#include "tests/support/Harness.h"

class TestActivity : public ActivityFrame {
 public:
  // The overlays the next TestActivity builds.
  static inline Overlays nextOverlays{};

  std::string_view className() const override { return "TestActivity"; }

  bool init() override {
    if (!initFrame(nextOverlays)) return false;
    auto bg = acre::Sprite::create("HorseView_Bg.png");
    bg->setPosition(512 * scaleX, 384 * scaleY);
    bgSprite = addChild(std::move(bg), 0);
    finishFrame();
    return true;
  }

  void scheduleCompletion(float delay) { scheduleOnce(&ActivityFrame::viewComplete, delay); }
  bool completionPending() const { return isScheduled(&ActivityFrame::viewComplete); }
  void releaseKey(int keyCode) { onKeyReleased(keyCode); }
  void inputOff() { TouchOff(); }

  // What the scene's own handlers saw: the first touch of each event, in layer coordinates.
  std::vector<acre::Vec2> began, moved, ended;
  int moreAppsPresses = 0;

 protected:
  void onTouchBegan(const acre::Touches& touches) override {
    acre::Vec2 p = firstTouch(touches);
    if (pressMoreApps(p)) ++moreAppsPresses;
    began.push_back(p);
  }
  void onTouchMoved(const acre::Touches& touches) override { moved.push_back(firstTouch(touches)); }
  void onTouchEnded(const acre::Touches& touches) override { ended.push_back(firstTouch(touches)); }
};

// Runs a TestActivity at once. With `designSize` the window is the 1024 x 768 design space;
// without it the window is the device screen, so the scale factors follow the screen.
class TestApp : public acre::Application {
 public:
  explicit TestApp(bool designSize = true) : designSize_(designSize) {}

  bool applicationDidFinishLaunching() override {
    auto& director = acre::Engine::get().director();
    director.setAnimationInterval(1.0 / 60);
    if (designSize_) director.setDesignResolutionSize({1024, 768});
    director.runWithScene(acre::createSceneWith<TestActivity>());
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}

 private:
  bool designSize_;
};

struct BootOptions {
  acre::Size screen{1024, 768};
  bool designSize = true;
  bool iphone5 = false;
  ActivityFrame::Overlays overlays{};
};

// A fresh run with the test activity on screen.
inline std::unique_ptr<Harness> bootActivity(BootOptions options = {}) {
  resetGameState();
  registerScenes();     // Home and Levels lead to the real loading screen
  isGameLoaded = true;  // an activity is only reached after the first pass of the loading screen
  isIphone5 = options.iphone5;
  TestActivity::nextOverlays = options.overlays;
  acre::HeadlessOptions headless;
  headless.screen = options.screen;
  // Particle files that would emit forever come first: the bursts set their own emission time.
  headless.assetPaths = {OVERLAYS_TEST_ASSETS, acre::HeadlessPlatform::defaultAssetDir()};
  return std::make_unique<Harness>(std::make_unique<TestApp>(options.designSize), headless);
}

// The centre of a node's box, in world coordinates.
inline acre::Vec2 centreOf(const acre::Node& node) {
  acre::Rect box = node.getBoundingBox();
  acre::Vec2 mid{box.midX(), box.midY()};
  return node.getParent() ? node.getParent()->convertToWorldSpace(mid) : mid;
}

// The lines of a scene dump for the first node whose label starts with `label`, with everything
// under it, indented from that node.
inline std::string subtreeOf(const std::string& dump, const std::string& label) {
  std::istringstream lines(dump);
  std::string line, found;
  size_t depth = std::string::npos;
  while (std::getline(lines, line)) {
    const size_t indent = line.find_first_not_of(' ');
    if (depth == std::string::npos) {
      if (line.compare(indent, label.size(), label) != 0) continue;
      depth = indent;
    } else if (indent <= depth) {
      break;
    }
    found += line.substr(depth) + "\n";
  }
  return found;
}
