// The test harness itself: a small application booted headless, touches and the back key in
// design coordinates frame by frame, background and foreground, and the journal readers.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/node/Layer.h"
#include "game/HostActivity.h"
#include "platform/runner/SimulatedHost.h"
#include "tests/support/Harness.h"

namespace {

// Notes each touch event as "<phase> x,y @frame" and each key as "key <code> @frame".
class Pad : public acre::Layer {
 public:
  std::string_view className() const override { return "Pad"; }

  bool init() override {
    if (!Layer::init()) return false;
    acre::TouchListener touch;
    touch.onBegan = [this](const acre::Touches& t) { note("began", t); };
    touch.onMoved = [this](const acre::Touches& t) { note("moved", t); };
    touch.onEnded = [this](const acre::Touches& t) { note("ended", t); };
    addTouchListener(touch);
    acre::KeyListener key;
    key.onKeyReleased = [this](int code) {
      log.push_back("key " + std::to_string(code) + " @" + std::to_string(frame()));
    };
    addKeyListener(key);
    return true;
  }

  std::vector<std::string> log;

 private:
  static uint64_t frame() { return acre::Engine::get().director().frameCount(); }
  // Logs the first touch only, so the list must not be empty. Coordinates are cut to whole
  // numbers, which lets the tests compare complete strings.
  void note(const char* phase, const acre::Touches& t) {
    const auto p = t.front().location;
    log.push_back(std::string(phase) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                  std::to_string(static_cast<int>(p.y)) + " @" + std::to_string(frame()));
  }
};

class PadApp : public acre::Application {
 public:
  bool applicationDidFinishLaunching() override {
    auto& engine = acre::Engine::get();
    // The design size is set before the scene runs, so the layer starts out in the 1024 x 768
    // coordinates that the tests use for their touches.
    engine.director().setDesignResolutionSize({1024, 768});
    engine.audio().playBackgroundMusic("bg_music.mp3");
    engine.director().runWithScene(acre::createSceneWith<Pad>());
    return true;
  }
  void applicationDidEnterBackground() override { acre::Engine::get().director().stopAnimation(); }
  void applicationWillEnterForeground() override {
    acre::Engine::get().director().startAnimation();
  }
};

// Constructing the harness is enough to launch the app: the scene, its layer and the one music
// record are there before any frame is asked for. The scene's name is the class name its layer
// reports.
TEST(Harness, BootsTheAppAndReachesItsLayer) {
  Harness game(std::make_unique<PadApp>());
  EXPECT_EQ(game.sceneName(), "Pad");
  ASSERT_NE(game.layer<Pad>(), nullptr);
  EXPECT_EQ(game.events("music").size(), 1u);
  game.advance(1.0);
  EXPECT_EQ(game.engine().director().frameCount(), 60u);
  EXPECT_NEAR(game.time(), 1.0, 1e-5);
}

// A tap takes two frames, one for the press and one for the release. The drag over three frames
// takes five: the press at the start, a move for each third of the way, (10,20), (20,40) and
// (30,60), and the release at the last point. Each call goes on from the frame where the one
// before stopped, so the key lands on frame 8.
TEST(Harness, TapDragAndBackKeyFrameByFrame) {
  Harness game(std::make_unique<PadApp>());
  Pad* pad = game.layer<Pad>();
  game.tap({100, 200});
  game.drag({0, 0}, {30, 60}, 3 * Harness::kFrame);
  game.keyBack();
  EXPECT_EQ(pad->log, (std::vector<std::string>{"began 100,200 @1", "ended 100,200 @2",
                                                "began 0,0 @3", "moved 10,20 @4", "moved 20,40 @5",
                                                "moved 30,60 @6", "ended 30,60 @7", "key 6 @8"}));
}

// Half a second gives 30 frames. The two seconds and the tap in the background add none, and the
// single step after the return makes 31. The log is read after that step, so a touch merely held
// back until the app's return would show up too.
TEST(Harness, InTheBackgroundNoFrameRuns) {
  Harness game(std::make_unique<PadApp>());
  game.advance(0.5);
  game.background();
  game.advance(2.0);
  game.tap({1, 1});
  EXPECT_EQ(game.engine().director().frameCount(), 30u);
  game.foreground();
  game.step();
  EXPECT_EQ(game.engine().director().frameCount(), 31u);
  // A tap while the app is away is dropped, as a phone gives a background activity nothing.
  EXPECT_TRUE(game.layer<Pad>()->log.empty());
}

TEST(Harness, ReadsTheRecordsSinceTheMark) {
  Harness game(std::make_unique<PadApp>());
  acre::Engine& engine = game.engine();
  engine.audio().playEffect("first.mp3");
  game.mark();
  // The `true` asks for a looping effect and is read back below from the record's "loop" field. As
  // events() starts at the mark, its front is this sound and not the first one.
  engine.audio().playEffect("second.mp3", true);
  engine.host().call(HostActivity::kCacheInterstitial);
  acre::logError("something went wrong");
  EXPECT_EQ(game.soundsPlayed(), std::vector<std::string>{"second.mp3"});
  EXPECT_TRUE(game.played("second.mp3"));
  EXPECT_FALSE(game.played("first.mp3"));
  EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"cacheInterstitial"});
  // The message is searched for in the list instead of comparing the whole list, so other errors
  // logged since the mark do not upset the test.
  const auto errors = game.errors();
  EXPECT_NE(std::find(errors.begin(), errors.end(), "something went wrong"), errors.end());
  EXPECT_TRUE(game.events("sound").front().boolean("loop"));
}

// The harness plays the host's part: after the game's request, videoWatched() reports the finished
// video, and the flag turns true in the engine's own store. The first check passes false as the
// default, so it holds whether the key is absent or stored as false.
TEST(Harness, AWatchedVideoIsWrittenIntoTheEnginesStore) {
  Harness game(std::make_unique<PadApp>());
  EXPECT_FALSE(game.engine().store().getBool("AllowApplovin", false));
  game.engine().host().call(HostActivity::kApplovinInterstitial);
  game.videoWatched();
  EXPECT_TRUE(game.engine().store().getBool("AllowApplovin", false));
}

}  // namespace
