// Input while the app is in the background: a phone gives a background activity nothing, so
// touches and keys sent then are dropped, and a finger still down when the app leaves is
// cancelled at once, never left hanging until it comes back.
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "engine/core/Engine.h"
#include "engine/node/Layer.h"
#include "tests/support/Harness.h"

namespace {

using acre::TouchPhase;
using acre::Vec2;

// Notes each touch event as "<phase> id@x,y" and each key as "key <code>".
class Pad : public acre::Layer {
 public:
  std::string_view className() const override { return "Pad"; }
  bool init() override {
    if (!Layer::init()) return false;
    acre::TouchListener touch;
    touch.onBegan = [this](const acre::Touches& t) { note("began", t); };
    touch.onMoved = [this](const acre::Touches& t) { note("moved", t); };
    touch.onEnded = [this](const acre::Touches& t) { note("ended", t); };
    touch.onCancelled = [this](const acre::Touches& t) { note("cancelled", t); };
    addTouchListener(touch);
    acre::KeyListener key;
    key.onKeyReleased = [this](int code) { log.push_back("key " + std::to_string(code)); };
    addKeyListener(key);
    return true;
  }
  std::vector<std::string> log;

 private:
  void note(const char* phase, const acre::Touches& touches) {
    std::string line = phase;
    for (const acre::Touch& t : touches) {
      line += " " + std::to_string(t.id) + "@" + std::to_string(static_cast<int>(t.location.x)) +
              "," + std::to_string(static_cast<int>(t.location.y));
    }
    log.push_back(line);
  }
};

class PadApp : public acre::Application {
 public:
  bool applicationDidFinishLaunching() override {
    acre::Engine::get().director().runWithScene(acre::createSceneWith<Pad>());
    return true;
  }
  void applicationDidEnterBackground() override { acre::Engine::get().director().stopAnimation(); }
  void applicationWillEnterForeground() override {
    acre::Engine::get().director().startAnimation();
  }
};

class BackgroundInput : public ::testing::Test {
 protected:
  void touch(TouchPhase phase, acre::Touches touches) {
    game.engine().director().queueTouches(phase, std::move(touches));
  }
  std::vector<std::string>& log() { return game.layer<Pad>()->log; }
  Harness game{std::make_unique<PadApp>()};
};

TEST_F(BackgroundInput, TouchesAndKeysSentWhileAwayAreDropped) {
  game.step();
  game.background();
  touch(TouchPhase::Began, {{1, {10, 20}}});
  touch(TouchPhase::Ended, {{1, {10, 20}}});
  game.engine().director().queueKeyReleased(acre::kKeyBack);
  game.step(3);
  game.foreground();
  game.step(2);
  EXPECT_TRUE(log().empty());
}

TEST_F(BackgroundInput, AFingerDownWhenTheAppLeavesIsCancelledOnTheFirstFrameBack) {
  // One finger plays at a time: 1 owns the handlers, 2 (down with it) is never heard.
  touch(TouchPhase::Began, {{1, {10, 20}}, {2, {300, 400}}});
  game.step();
  touch(TouchPhase::Moved, {{2, {310, 410}}});
  game.step();
  touch(TouchPhase::Ended, {{1, {10, 20}}});
  touch(TouchPhase::Began, {{3, {50, 60}}});
  touch(TouchPhase::Moved, {{2, {320, 420}}, {3, {55, 65}}});
  game.step();
  // Finger 3 owns them when the app leaves: nothing is heard while the app is away (whatever
  // it carried would land, and sound, unseen).
  game.background();
  const std::vector<std::string> before{"began 1@10,20", "ended 1@10,20", "began 3@50,60",
                                        "moved 3@55,65"};
  EXPECT_EQ(log(), before);
  // Its end, sent while away, is dropped; the handlers hear it cancelled where they last saw
  // it on the first frame back, before anything else.
  touch(TouchPhase::Ended, {{3, {55, 65}}});
  game.foreground();
  EXPECT_EQ(log(), before);
  game.step();
  EXPECT_EQ(log().back(), "cancelled 3@55,65");
  EXPECT_EQ(log().size(), 5u);
  // Back again, a new touch is delivered as ever; a second trip away cancels nothing more.
  touch(TouchPhase::Began, {{4, {1, 2}}});
  touch(TouchPhase::Ended, {{4, {1, 2}}});
  game.step();
  game.background();
  game.foreground();
  EXPECT_EQ(log().back(), "ended 4@1,2");
  EXPECT_EQ(log().size(), 7u);
}

TEST_F(BackgroundInput, InputQueuedButNotYetDeliveredWhenTheAppLeavesIsDropped) {
  touch(TouchPhase::Began, {{1, {10, 20}}});
  game.engine().director().queueKeyReleased(acre::kKeyBack);
  game.background();  // before the frame that would have delivered them
  game.foreground();
  game.step(2);
  EXPECT_TRUE(log().empty());  // never began, so nothing to cancel either
}

// The game itself: on the title screen, the back key ends the app and Play leads to the map.
// Sent while the app is away, neither may act when it comes back.
TEST(BackgroundInputGame, TheBackKeyAndATapWhileAwayDoNothingOnTheTitleScreen) {
  Harness game(std::make_unique<AppDelegate>());
  game.advance(6.5);
  ASSERT_EQ(game.sceneName(), "MainScreen");
  game.mark();
  game.background();
  game.tap({521, 515});  // Play
  game.keyBack();
  game.foreground();
  game.advance(8);
  EXPECT_FALSE(game.engine().director().hasEnded());
  EXPECT_TRUE(game.events("quit").empty());
  EXPECT_EQ(game.sceneName(), "MainScreen");
  EXPECT_TRUE(game.soundsPlayed().empty());
}

}  // namespace
