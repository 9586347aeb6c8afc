// The level map: the intro scroll, dragging with its half-way rule, taps against drags, open and
// locked levels, the video unlock poll, Home, More, the back key, and what a later visit and a
// new run keep.
#include "ShellGame.h"
#include "engine/app/Engine.h"
#include "engine/particles/ParticleSystem.h"

namespace shell {
namespace {

using acre::Vec2;

class LevelScreenTest : public ShellTest {
 protected:
  void SetUp() override {
    goToMap();
    game.mark();
  }
  float mapX() const { return map()->mapLayer->getPositionX(); }
  // Puts the map at x as if the player had left it there.
  void scrollTo(float x) {
    map()->mapLayer->setPositionX(x);
    lvlPosX = x;
  }
  int bursts() const {
    int n = 0;
    for (auto* child : map()->mapLayer->getChildren()) {
      n += dynamic_cast<acre::ParticleSystem*>(child) != nullptr;
    }
    return n;
  }
};

TEST_F(LevelScreenTest, LevelsOneAndTwoAreOpenAndThreeToSevenLockedAtTheStartOfARun) {
  for (int n = 1; n <= 7; ++n) {
    const bool shouldBeLocked = n >= 3;
    EXPECT_EQ(locked(n), shouldBeLocked) << "level " << n;
    EXPECT_EQ(map()->videoIcons[n]->isVisible(), shouldBeLocked) << "level " << n;
    EXPECT_FALSE(map()->levelAreas[n]->isVisible());
    EXPECT_EQ(map()->levelAreas[n]->getPosition(), kLevelOnMap[n]);
    EXPECT_EQ(map()->videoIcons[n]->getPosition(), kLevelOnMap[n]);
    EXPECT_EQ(map()->videoIcons[n]->getRotation(), -40);
    EXPECT_EQ(map()->levelShades[n]->getOpacity(), 150);
    EXPECT_EQ(map()->levelShades[n]->getColor(), acre::kBlack);
  }
}

// The fixture starts past the intro; these start on the map's first frame.
class FirstVisit : public ShellTest {};

TEST_F(FirstVisit, TheMapSlidesFromItsRightPartToItsLeftEndDuringHalfASecondToTwoAndAHalf) {
  goToMap(false);
  auto* screen = map();
  const double setUp = game.events("scene").back().t;
  struct Moment {
    double t;
    float x;
  };
  const Moment moments[] = {{0.4, -1019}, {1.5, -509.5f}, {2.6, 0}, {4, 0}};
  for (const Moment& m : moments) {
    game.advance(setUp + m.t - game.time());
    EXPECT_NEAR(screen->mapLayer->getPositionX(), m.x, 10) << "at " << m.t << " s";
  }
}

TEST_F(FirstVisit, DuringTheIntroTheMapCannotBeDraggedNorALevelChosen) {
  goToMap(false);
  game.advance(0.6);
  const double setUp = game.events("scene").back().t;
  game.drag({600, 400}, {700, 400}, 0.2);
  // The scroll goes on by itself at 509.5 units a second; the drag adds nothing to it.
  const double scrolling = game.time() - setUp - 0.5;
  EXPECT_NEAR(map()->mapLayer->getPositionX(), -1019 + 509.5 * scrolling, 10);
  game.mark();
  game.tap(levelOnScreen(2));
  EXPECT_TRUE(game.soundsPlayed().empty());
  game.advance(1);
  EXPECT_EQ(game.sceneName(), "LevelScreen");
}

struct DragCase {
  float startX;
  float fingerDX;
  float endX;
};

class Drags : public LevelScreenTest, public ::testing::WithParamInterface<DragCase> {};

// The map follows the finger only until the finger's offset plus the map's x leaves the
// map's range, so one drag goes half-way to the edge.
TEST_P(Drags, OneDragGoesHalfWayToTheEdge) {
  const DragCase c = GetParam();
  scrollTo(c.startX);
  game.drag({500, 400}, {500 + c.fingerDX, 400}, 1);
  EXPECT_NEAR(mapX(), c.endX, 8) << "from " << c.startX << " by " << c.fingerDX;
  EXPECT_EQ(map()->mapLayer->getPositionY(), 0);
  EXPECT_EQ(lvlPosX, mapX());
}

INSTANTIATE_TEST_SUITE_P(
    HalfWay, Drags,
    ::testing::Values(DragCase{-500, 400, -250},     // follows 250 units, then stays
                      DragCase{-250, 400, -125},     // the next drag goes half of the rest
                      DragCase{-500, 100, -400},     // a short drag is followed all the way
                      DragCase{0, -800, -509.5f},    // to the left: half of the 1019 units
                      DragCase{-1019, 300, -719},    // from the right edge: all of it
                      DragCase{0, 300, 0},           // at the left end it cannot go further
                      DragCase{-1019, -300, -1019})  // nor at the right end
);

TEST_F(LevelScreenTest, BackAndForthInOneDragFollowsTheFingerBackIntoRange) {
  scrollTo(-500);
  game.touchDown({500, 400});
  for (int x = 510; x <= 900; x += 10) game.touchMove({static_cast<float>(x), 400});
  EXPECT_FLOAT_EQ(mapX(), -250);
  // Coming back left, the map follows again once the finger's offset plus its x is back in
  // range (at x 750), by the finger's movement: six steps of 10 down to x 700.
  for (int x = 890; x >= 700; x -= 10) game.touchMove({static_cast<float>(x), 400});
  EXPECT_FLOAT_EQ(mapX(), -310);
  game.touchUp({700, 400});
  EXPECT_EQ(lvlPosX, mapX());
}

struct TapCase {
  float fingerDX;
  bool chosen;
};

class TapOrDrag : public LevelScreenTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapOrDrag, LessThan35UnitsIsATapEvenIfTheMapFollowed) {
  const TapCase c = GetParam();
  scrollTo(-100);
  const Vec2 at = levelOnScreen(1);
  game.touchDown(at);
  game.touchMove(at + Vec2(c.fingerDX / 2, 0));
  game.touchUp(at + Vec2(c.fingerDX, 0));
  EXPECT_NE(mapX(), -100);  // the map followed the finger
  EXPECT_EQ(game.played("success_particle_4.mp3"), c.chosen);
  EXPECT_EQ(whichLevelSelected, c.chosen ? 1 : kSceneLevels);
}

INSTANTIATE_TEST_SUITE_P(Distances, TapOrDrag,
                         ::testing::Values(TapCase{20, true}, TapCase{34, true}, TapCase{35, false},
                                           TapCase{60, false}));

TEST_F(LevelScreenTest, AnOpenLevelBurstsAndLeadsToItsSceneWithoutAnInterstitial) {
  game.tap(levelOnScreen(1));
  EXPECT_EQ(game.soundsPlayed(), std::vector<std::string>{"success_particle_4.mp3"});
  EXPECT_EQ(bursts(), 1);
  EXPECT_FALSE(game.engine().events().isEnabled());
  EXPECT_EQ(whichLevelSelected, 1);
  game.advance(0.4 - 2 * Harness::kFrame - 0.02);
  EXPECT_TRUE(game.events("scene").empty());
  game.advance(0.05);
  ASSERT_EQ(game.events("scene").size(), 1u);
  EXPECT_EQ(game.events("scene")[0].str("name"), "LoadingScreen");
  game.advance(kRoute + kFade);
  EXPECT_EQ(game.sceneName(), "HorseView");
  EXPECT_EQ(hostCalls("showInterstitial"), 0);
}

TEST_F(LevelScreenTest, ALockedLevelAsksForTheVideoAndOpensWhenItIsReported) {
  game.tap(levelOnScreen(3));
  EXPECT_EQ(game.soundsPlayed(), std::vector<std::string>{"button.mp3"});
  EXPECT_EQ(whichLevelSelected, 3);
  EXPECT_EQ(bursts(), 0);
  game.advance(0.3 - 2 * Harness::kFrame - 0.02);
  EXPECT_TRUE(game.hostCalls().empty());
  game.advance(0.05);
  EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"ApplovinInterstitial"});
  EXPECT_TRUE(map()->isUpdateScheduled());

  game.advance(2);  // no report yet: still locked, still polling
  EXPECT_TRUE(locked(3));
  EXPECT_TRUE(map()->isUpdateScheduled());

  game.videoWatched();
  game.step();
  EXPECT_FALSE(locked(3));
  EXPECT_FALSE(map()->videoIcons[3]->isVisible());
  EXPECT_TRUE(isAdSeen[3]);
  EXPECT_FALSE(map()->isUpdateScheduled());
  EXPECT_FALSE(game.engine().store().getBool("AllowApplovin", true));
  EXPECT_GE(count("store", "op", "flush"), 1);
  // It does not start by itself; the next tap plays it.
  game.advance(1);
  EXPECT_EQ(game.sceneName(), "LevelScreen");
  game.tap(levelOnScreen(3));
  game.advance(0.4 + kRoute + kFade);
  EXPECT_EQ(game.sceneName(), "ScareCrowView");
}

TEST_F(LevelScreenTest, TheReportGoesToTheLevelTappedLast) {
  game.tap(levelOnScreen(3));
  game.advance(0.5);
  game.tap(levelOnScreen(4));
  game.advance(0.5);
  game.videoWatched();
  game.step();
  EXPECT_TRUE(locked(3));
  EXPECT_FALSE(locked(4));
  EXPECT_FALSE(isAdSeen[3]);
  EXPECT_TRUE(isAdSeen[4]);
}

TEST_F(LevelScreenTest, AReportAfterLeavingIsReadByTheNextRequestOnALaterVisit) {
  game.tap(levelOnScreen(3));
  game.advance(0.5);
  game.tap(kHome);
  game.advance(0.5 + kRoute + kFade);
  ASSERT_EQ(game.sceneName(), "MainScreen");
  game.videoWatched();
  goToMapFromTitle();
  EXPECT_TRUE(locked(3));
  game.tap(levelOnScreen(4));
  game.advance(0.3 + 2 * Harness::kFrame);
  EXPECT_FALSE(locked(4));
  EXPECT_TRUE(locked(3));
}

TEST_F(LevelScreenTest, HomeLeadsToTheTitleWithoutAnInterstitial) {
  game.tap(kHome);
  EXPECT_EQ(game.soundsPlayed(), std::vector<std::string>{"general_click.mp3"});
  game.advance(0.5 - 2 * Harness::kFrame - 0.02);
  EXPECT_TRUE(game.events("scene").empty());
  game.advance(0.05);
  EXPECT_EQ(whichLevelSelected, kSceneMain);
  ASSERT_EQ(game.events("scene").size(), 1u);
  game.advance(kRoute + kFade);
  EXPECT_EQ(game.sceneName(), "MainScreen");
  EXPECT_EQ(hostCalls("showInterstitial"), 0);
}

TEST_F(LevelScreenTest, TheBackKeyLeadsToTheTitleWithoutAnInterstitial) {
  game.tap(levelOnScreen(5));   // a video request due in 0.3 s
  LevelScreen* screen = map();  // still alive under the fade to the loading screen
  game.keyBack();
  EXPECT_EQ(count("sound", "op", "stopAll"), 1);
  EXPECT_EQ(whichLevelSelected, kSceneMain);
  EXPECT_FALSE(screen->isUpdateScheduled());
  game.advance(kRoute + kFade);
  EXPECT_EQ(game.sceneName(), "MainScreen");
  EXPECT_TRUE(game.hostCalls().empty());  // neither the video nor an interstitial
}

TEST_F(LevelScreenTest, MoreOpensTheStorePageAtOnceAndRestsBothButtonsForOneSecond) {
  game.tap(kMapMore);
  ASSERT_EQ(game.events("url").size(), 1u);
  EXPECT_EQ(game.events("url")[0].str("url"), ACRE_STORE_PAGE_URL);
  game.advance(0.5);
  game.tap(kHome);
  game.tap(kMapMore);
  EXPECT_EQ(game.soundsPlayed().size(), 1u);
  game.advance(0.6);
  game.tap(kMapMore);
  EXPECT_EQ(game.events("url").size(), 2u);
}

TEST_F(LevelScreenTest, AfterHomeBothButtonsRestUntilTheSceneIsLeft) {
  game.tap(kHome);
  game.advance(0.2);
  game.tap(kMapMore);
  game.tap(kHome);
  EXPECT_EQ(game.soundsPlayed().size(), 1u);
  EXPECT_TRUE(game.events("url").empty());
  EXPECT_TRUE(map()->mapBg1Sprite->getNumberOfRunningActions() > 0);
}

TEST_F(LevelScreenTest, ALaterVisitKeepsTheMapWhereItWasAndTheUnlockedLevelsOpen) {
  game.drag({800, 400}, {500, 400}, 0.5);
  const float left = mapX();
  ASSERT_LT(left, -100);
  game.tap(levelOnScreen(4));
  game.advance(0.5);
  game.videoWatched();
  game.step();
  game.tap(kHome);
  game.advance(0.5 + kRoute + kFade);
  goToMapFromTitle(false);
  EXPECT_EQ(mapX(), left);
  EXPECT_EQ(map()->mapLayer->getNumberOfRunningActions(), 0);
  EXPECT_FALSE(locked(4));
  EXPECT_TRUE(locked(3));
}

TEST(NewRun, LocksTheLevelsAgainAndPlaysTheIntroAgain) {
  {
    Harness first(std::make_unique<AppDelegate>());
    first.advance(kRoute + kFade);
    first.tap(kPlay);
    first.advance(0.8 + kRoute + kFade + kIntroEnd);
    first.tap(kLevelOnMap[3]);
    first.advance(0.5);
    first.videoWatched();
    first.step();
    ASSERT_TRUE(isAdSeen[3]);
  }
  Harness second(std::make_unique<AppDelegate>());
  second.advance(kRoute + kFade);
  second.tap(kPlay);
  second.advance(0.8 + kRoute + kFade);
  auto* screen = second.layer<LevelScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->levelShades[3]->isVisible());
  EXPECT_GT(screen->mapLayer->getNumberOfRunningActions(), 0);
}

}  // namespace
}  // namespace shell
