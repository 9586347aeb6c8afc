// The launch sequence, the screen classes, the background and foreground calls and the game
// state's life: what the application delegate does for the whole run.
#include <algorithm>

#include "ShellGame.h"
#include "engine/core/Engine.h"
#include "overlays/setting_penal.h"
#include "tests/support/CaseName.h"

namespace shell {
namespace {

using acre_test::PrintTo;  // cases print by their name

using acre::Size;

TEST_F(ShellTest, LaunchSetsUpTheEngineAndShowsTheLoadingScreen) {
  auto& director = game.engine().director();
  EXPECT_TRUE(director.hasView());
  EXPECT_FALSE(director.isDisplayStats());
  EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
  EXPECT_EQ(director.getWinSize(), Size(1024, 768));
  EXPECT_EQ(game.sceneName(), "LoadingScreen");

  const auto music = game.events("music");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].str("op"), "play");
  EXPECT_EQ(music[0].str("file"), "bg_music.mp3");
  EXPECT_TRUE(music[0].boolean("loop"));
  EXPECT_EQ(music[0].t, 0.0);
}

TEST_F(ShellTest, ReportsTheDrawingSurfaceAttributes) {
  const acre::SurfaceAttributes a = AppDelegate().surfaceAttributes();
  EXPECT_EQ(std::tuple(a.red, a.green, a.blue, a.alpha, a.depth, a.stencil),
            std::tuple(8, 8, 8, 8, 24, 8));
}

TEST_F(ShellTest, MusicPlaysThroughSceneChangesAndNothingElseTouchesIt) {
  goToMap();
  game.tap(levelOnScreen(1));
  game.advance(0.4 + kRoute + kFade);
  game.keyBack();
  game.advance(kRoute + kFade);
  EXPECT_EQ(game.sceneName(), "LevelScreen");
  EXPECT_EQ(game.events("music").size(), 1u);
}

TEST_F(ShellTest, BackgroundPausesAndForegroundResumesWhereItStopped) {
  game.advance(2);
  game.mark();
  game.background();
  EXPECT_FALSE(game.engine().director().isAnimating());
  // The frame loop stands still in the background: no time passes and nothing routes.
  game.step(600);
  EXPECT_EQ(game.sceneName(), "LoadingScreen");
  game.foreground();
  EXPECT_TRUE(game.engine().director().isAnimating());

  std::vector<std::string> ops;
  for (const auto& e : game.events("music")) ops.push_back("music " + e.str("op"));
  for (const auto& e : game.events("sound")) ops.push_back("sound " + e.str("op"));
  EXPECT_EQ(ops, (std::vector<std::string>{"music pause", "music resume", "sound pauseAll",
                                           "sound resumeAll"}));

  // The loading screen goes on from 2 s: the title comes 4 s later, not at once.
  game.advance(3.9);
  EXPECT_EQ(game.sceneName(), "LoadingScreen");
  game.advance(0.2);
  EXPECT_EQ(game.sceneName(), "MainScreen");
}

TEST(GameState, EveryNewRunStartsFromTheInitialValues) {
  whichLevelSelected = 7;
  isGameLoaded = true;
  isLevelLoaded = true;
  lvlPosX = -300;
  isAdSeen[3] = isAdSeen[19] = true;
  isIphone5 = true;
  Stng_FruitView = reinterpret_cast<setting_penal*>(&lvlPosX);

  AppDelegate app;
  EXPECT_EQ(whichLevelSelected, 0);
  EXPECT_FALSE(isGameLoaded);
  EXPECT_FALSE(isLevelLoaded);
  EXPECT_EQ(lvlPosX, 0);
  EXPECT_TRUE(std::none_of(std::begin(isAdSeen), std::end(isAdSeen), [](bool b) { return b; }));
  EXPECT_FALSE(isIphone5);
  EXPECT_EQ(Stng_FruitView, nullptr);
}

// --- Screen classes ---------------------------------------------------------------------------

struct ScreenCase {
  Size screen;
  bool small;
};

std::ostream& operator<<(std::ostream& os, const ScreenCase& c) {
  return os << c.screen.width << "x" << c.screen.height;
}

class RealScreens : public ::testing::TestWithParam<ScreenCase> {};

// The device screen is read before the design size applies; every scene then sees 1024 x 768,
// and the settings panel shrinks its buttons on the small phones.
TEST_P(RealScreens, SmallPhonesSetIsIphone5AndTheGameStillSeesTheDesignSpace) {
  const ScreenCase c = GetParam();
  acre::HeadlessOptions options;
  options.screen = c.screen;
  Harness game(std::make_unique<AppDelegate>(), options);
  EXPECT_EQ(isIphone5, c.small);
  EXPECT_EQ(game.engine().director().getWinSize(), Size(1024, 768));
  EXPECT_EQ(game.engine().director().getFrameSize(), c.screen);

  auto panel = setting_penal::create();
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->buttonScale, c.small ? 0.9f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RealScreens,
    ::testing::Values(ScreenCase{{960, 640}, true}, ScreenCase{{640, 960}, true},
                      ScreenCase{{1920, 320}, true}, ScreenCase{{1024, 768}, false},
                      ScreenCase{{1280, 720}, false}, ScreenCase{{1920, 1080}, false}));

TEST(ScreenClass, TheNineSmallSizesAndNothingElse) {
  const ScreenCase cases[] = {
      // wider than tall
      {{480, 320}, true},
      {{960, 640}, true},
      {{1920, 320}, true},
      {{568, 320}, true},
      {{1136, 640}, true},
      // not wider than tall
      {{320, 480}, true},
      {{640, 960}, true},
      {{320, 568}, true},
      {{640, 1136}, true},
      // the tall row has no counterpart of 1920 x 320; near sizes are not small phones
      {{320, 1920}, false},
      {{1920, 1280}, false},
      {{1920, 1080}, false},
      {{960.5f, 640}, false},
      {{2048, 1536}, false},
      // A square screen goes to the tall row, but neither row holds a square: whichever row it
      // were compared with, it would not be a small phone, so no case here could tell.
  };
  for (const ScreenCase& c : cases) {
    EXPECT_EQ(isSmallPhoneScreen(c.screen.width, c.screen.height), c.small) << c;
  }
}

}  // namespace
}  // namespace shell
