// The loading screen and the router: the cold start, the 6 s routing with its 0.5 s fade, the
// interstitial on the way to the level screen, the back key and the blinking dots.
#include <cmath>

#include "ShellGame.h"
#include "engine/core/Engine.h"
#include "engine/node/Scene.h"
#include "tests/support/CaseName.h"

namespace shell {
namespace {

using acre_test::PrintTo;  // cases print by their name

// The delegate of a run whose stored scene code is not 0 when the first loading screen starts.
class StoredCodeApp : public AppDelegate {
 public:
  explicit StoredCodeApp(int code) : code_(code) {}
  bool applicationDidFinishLaunching() override {
    whichLevelSelected = code_;
    return AppDelegate::applicationDidFinishLaunching();
  }

 private:
  int code_;
};

class ColdStart : public ::testing::TestWithParam<int> {};

TEST_P(ColdStart, PlaysTheJinglePreloadsAndShowsTheTitleAtSixSecondsWhateverTheCode) {
  Harness game(std::make_unique<StoredCodeApp>(GetParam()));
  EXPECT_EQ(game.soundsPlayed(), std::vector<std::string>{"wrenfield_loading.mp3"});
  EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"cacheInterstitial"});
  EXPECT_EQ(game.events("sound").front().t, 0.0);

  // Set up at launch, before the first frame: it routes on frame 360, 6 s in.
  game.step(frames(kRoute) - 1);
  EXPECT_EQ(game.sceneName(), "LoadingScreen");
  EXPECT_EQ(game.events("scene").size(), 1u);  // the first loading screen itself
  game.step();
  const auto scenes = game.events("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1].str("name"), "MainScreen");
  EXPECT_NEAR(scenes[1].t, kRoute, 1e-6);
  EXPECT_TRUE(isGameLoaded);
  EXPECT_EQ(whichLevelSelected, GetParam());  // routing does not touch the stored code
}

INSTANTIATE_TEST_SUITE_P(StoredCodes, ColdStart, ::testing::Values(0, 1, 5, 8, 42));

class LoadingScreenTest : public ShellTest {
 protected:
  // A later pass: the title screen is up, then a loading screen bound for `code` replaces it.
  void startLoadingFor(int code) {
    goToTitle();
    whichLevelSelected = code;
    game.engine().director().replaceScene(LoadingScreen::createScene());
    setUp = game.engine().director().frameCount();
    game.step();
    game.mark();
    start = game.time();
  }
  // Steps on to `n` frames after the set-up's.
  void stepTo(int n) {
    game.step(static_cast<int>(setUp + n - game.engine().director().frameCount()));
  }
  double start = 0;
  uint64_t setUp = 0;  // the frame the loading screen was set up in (its timers count after it)
};

TEST_F(LoadingScreenTest, ALaterPassIsSilentTakesNoTouchesAndDoesNotPreload) {
  startLoadingFor(kSceneMain);
  EXPECT_EQ(game.sceneName(), "LoadingScreen");
  game.advance(2);
  EXPECT_TRUE(game.soundsPlayed().empty());
  EXPECT_TRUE(game.hostCalls().empty());
  // Only the key listener of the loading screen is left once the title screen has gone.
  EXPECT_EQ(game.engine().events().listenerCount(), 1u);
}

struct RouteCase {
  int code;
  const char* scene;
};

class Routes : public LoadingScreenTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(Routes, EachCodeLeadsToItsSceneThroughAHalfSecondFade) {
  const RouteCase c = GetParam();
  startLoadingFor(c.code);
  stepTo(frames(kRoute) - 1);
  EXPECT_EQ(game.sceneName(), "LoadingScreen");
  stepTo(frames(kRoute));
  const auto scenes = game.events("scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].str("name"), c.scene);
  EXPECT_TRUE(game.engine().director().isInTransition());
  stepTo(frames(kRoute + kFade) - 1);
  EXPECT_TRUE(game.engine().director().isInTransition());
  stepTo(frames(kRoute + kFade));
  EXPECT_FALSE(game.engine().director().isInTransition());
  EXPECT_EQ(game.sceneName(), c.scene);
  EXPECT_EQ(whichLevelSelected, c.code);
}

INSTANTIATE_TEST_SUITE_P(SceneCodes, Routes,
                         ::testing::Values(RouteCase{0, "MainScreen"}, RouteCase{1, "HorseView"},
                                           RouteCase{2, "FruitVeggiView"},
                                           RouteCase{3, "ScareCrowView"}, RouteCase{4, "FarmView"},
                                           RouteCase{5, "DressupView"}, RouteCase{6, "PigView"},
                                           RouteCase{7, "TractorView"},
                                           RouteCase{8, "LevelScreen"}));

class Interstitial : public LoadingScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(Interstitial, ShowsOnlyOnTheWayToTheLevelScreenThreeSecondsIn) {
  const int code = GetParam();
  startLoadingFor(code);
  stepTo(frames(3) - 1);
  EXPECT_TRUE(game.hostCalls().empty());
  stepTo(frames(3));
  if (code == kSceneLevels) {
    EXPECT_EQ(game.hostCalls(),
              (std::vector<std::string>{"showInterstitial", "cacheInterstitial"}));
  } else {
    EXPECT_TRUE(game.hostCalls().empty());
  }
  game.advance(kRoute);
  if (code != kSceneLevels) {
    EXPECT_TRUE(game.hostCalls().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(SceneCodes, Interstitial, ::testing::Values(0, 1, 2, 7, 8));

TEST_F(LoadingScreenTest, BackKeySilencesTheJingleButRoutesOnTime) {
  game.advance(1);
  game.keyBack();
  ASSERT_EQ(count("sound", "op", "stopAll"), 1);
  EXPECT_EQ(game.sceneName(), "LoadingScreen");
  // Set up at launch: it still routes on frame 360.
  game.step(static_cast<int>(frames(kRoute) - 1 - game.engine().director().frameCount()));
  EXPECT_EQ(game.sceneName(), "LoadingScreen");
  game.step();
  EXPECT_EQ(game.sceneName(), "MainScreen");
}

TEST_F(LoadingScreenTest, TouchOffShutsTheBackKeyOutAndTouchOnLetsItInAgain) {
  auto* screen = game.layer<LoadingScreen>();
  ASSERT_NE(screen, nullptr);
  screen->TouchOff();
  game.keyBack();
  EXPECT_EQ(count("sound", "op", "stopAll"), 0);
  screen->TouchOn();
  game.keyBack();
  EXPECT_EQ(count("sound", "op", "stopAll"), 1);
}

TEST_F(LoadingScreenTest, AnUnknownCodeLeavesTheLoadingScreenUpWithItsDotsCycling) {
  startLoadingFor(9);
  game.advance(12);
  EXPECT_TRUE(game.events("scene").empty());
  EXPECT_EQ(game.sceneName(), "LoadingScreen");
  // 12 s in, the third cycle is 3.8 s old: dots 1..3 are up.
  auto* screen = game.layer<LoadingScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_FLOAT_EQ(screen->loadingDots[3]->getScaleX(), 1);
}

TEST_F(LoadingScreenTest, DotsGrowOneAfterTheOtherAndShrinkTogetherEvery4_1Seconds) {
  auto* screen = game.layer<LoadingScreen>();
  ASSERT_NE(screen, nullptr);
  struct Moment {
    double t;
    float dots[3];
  };
  const Moment moments[] = {
      {0.5, {0, 0, 0}}, {1.2, {1, 0, 0}}, {2.2, {1, 1, 0}}, {3.2, {1, 1, 1}},
      {4.0, {1, 1, 1}}, {4.3, {0, 0, 0}}, {5.0, {0, 0, 0}}, {5.3, {1, 0, 0}},
  };
  for (const Moment& m : moments) {
    game.advance(m.t - game.time());
    for (int i = 1; i <= 3; ++i) {
      EXPECT_FLOAT_EQ(screen->loadingDots[i]->getScaleX(), m.dots[i - 1])
          << "dot " << i << " at " << m.t << " s";
    }
  }
}

TEST_F(LoadingScreenTest, TheTitleRisesAtUniformSpeedAndIsStillMovingWhenTheSceneIsLeft) {
  auto* screen = game.layer<LoadingScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->titleSprite->getPosition(), acre::Vec2(512, -200));
  // 1500 units in 7 s: the middle of the window between 2.7 and 2.75 s, the top edge between
  // 4.5 and 4.55 s.
  auto yAt = [&](double t) {
    game.advance(t - game.time());
    return screen->titleSprite->getPositionY();
  };
  EXPECT_LT(yAt(2.7), 384);
  EXPECT_GT(yAt(2.75), 384);
  EXPECT_LT(yAt(4.5), 768);
  EXPECT_GT(yAt(4.55), 768);
  game.advance(5.95 - game.time());
  EXPECT_LT(screen->titleSprite->getPositionY(), 1300);
  EXPECT_EQ(screen->titleSprite->getPositionX(), 512);
}

TEST_F(LoadingScreenTest, TouchesHaveNoEffectOnTheLoadingScreen) {
  game.mark();
  game.tap({512, 384});
  game.drag({100, 100}, {900, 600}, 0.5);
  EXPECT_TRUE(game.soundsPlayed().empty());
  EXPECT_TRUE(game.hostCalls().empty());
  EXPECT_TRUE(game.events("scene").empty());
}

// Every activity's scene code builds its scene, and its back key leads through a loading screen
// (with the interstitial) to the level screen.
TEST_F(LoadingScreenTest, EachActivityCodeBuildsItsSceneAndItsBackKeyLeadsToTheMap) {
  const std::pair<int, const char*> activities[] = {
      {kSceneHorse, "HorseView"},         {kSceneFruitVeggi, "FruitVeggiView"},
      {kSceneScareCrow, "ScareCrowView"}, {kSceneFarm, "FarmView"},
      {kSceneDressup, "DressupView"},     {kScenePig, "PigView"},
      {kSceneTractor, "TractorView"},
  };
  goToTitle();
  for (const auto& [code, sceneClass] : activities) {
    SCOPED_TRACE(sceneClass);
    whichLevelSelected = code;
    game.engine().director().replaceScene(LoadingScreen::createScene());
    game.advance(kRoute + kFade + Harness::kFrame);
    ASSERT_EQ(game.sceneName(), sceneClass);
    game.mark();
    game.keyBack();
    EXPECT_EQ(whichLevelSelected, kSceneLevels);
    EXPECT_EQ(game.sceneName(), "LoadingScreen");
    game.advance(kRoute + kFade);
    EXPECT_EQ(game.sceneName(), "LevelScreen");
    EXPECT_EQ(game.hostCalls(),
              (std::vector<std::string>{"showInterstitial", "cacheInterstitial"}));
  }
}

}  // namespace
}  // namespace shell
