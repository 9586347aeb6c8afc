// The level map: the intro scroll, dragging with its half-way rule and its limits, taps against
// drags, open and locked levels, the video unlock poll and the reports it must not take, Home,
// More, the back key, and what a later visit and a new run keep.
#include <filesystem>

#include "ShellGame.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/support/CaseName.h"

namespace shell {
namespace {

using acre_test::PrintTo;  // cases print by their name

using acre::Vec2;

// The map's range: its left end at x 0, its right part at x -1019.
constexpr float kLeftEnd = 0;
constexpr float kRightPart = -1019;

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
  // The journal's store writes and host calls since the mark, in their order.
  std::vector<std::string> storeAndHost() const {
    std::vector<std::string> ops;
    const auto& all = const_cast<Harness&>(game).journal().events();
    for (const auto& e : all) {
      if (e.t < markTime) continue;
      if (e.ev == "store") {
        ops.push_back(e.str("op") == "set"
                          ? "set " + e.str("key") + "=" + (e.boolean("value") ? "true" : "false")
                          : e.str("op"));
      } else if (e.ev == "host") {
        ops.push_back("host " + e.str("method"));
      }
    }
    return ops;
  }
  void markNow() {
    game.mark();
    markTime = game.time();
  }
  double markTime = 0;
};

// What the child sees when the map has scrolled in: Home and More pulsing over the map, levels 1
// and 2 open, levels 3 to 7 darkened with their video icons, the hit areas invisible.
TEST_F(LevelScreenTest, TheMapShowsItsPulsingButtonsAndTheLockedLevelsShaded) {
  const std::string pulse =
      "actions: repeat(1000000)[sequence[scaleTo(3 0.95,1.05), scaleTo(3 1.05,0.95)]]\n";
  EXPECT_EQ(dumpOf("Sprite \"LevelScreen_HomeBtn.png\""),
            "Sprite \"LevelScreen_HomeBtn.png\" z=20 pos=(49,708) anchor=(0.5,0.5) "
            "scale=(0.95,1.05)\n" +
                pulse);
  EXPECT_EQ(dumpOf("Sprite \"MainScreen_MoreAppBtn.png\""),
            "Sprite \"MainScreen_MoreAppBtn.png\" z=20 pos=(977,708) anchor=(0.5,0.5) "
            "scale=(0.95,1.05)\n" +
                pulse);
  EXPECT_EQ(dumpOf("Layer"), "Layer z=0 pos=(0,0) anchor=(0.5,0.5) scale=(1,1)\n");
  EXPECT_EQ(dumpOf("Sprite \"LevelScreen_Bg_1.png\""),
            "Sprite \"LevelScreen_Bg_1.png\" z=0 pos=(1019,384) anchor=(0.5,0.5) scale=(1,1)\n");
  EXPECT_EQ(dumpOf("Sprite \"LevelScreen_Bg_2.png\""),
            "Sprite \"LevelScreen_Bg_2.png\" z=0 pos=(1024,384) anchor=(0.5,0.5) scale=(1,1)\n");
  const char* areas[] = {nullptr,   "188,245", "393,552",  "937,400",
                         "946,193", "806,630", "1771,250", "1537,590"};
  for (int n = 1; n <= 7; ++n) {
    const std::string open = n <= 2 ? " hidden" : "";
    const std::string pic = "Sprite \"Level_" + std::to_string(n) + ".png\"";
    EXPECT_EQ(dumpOf("Sprite \"MainScreen_Hay.png\"", n),
              "Sprite \"MainScreen_Hay.png\" z=0 pos=(" + std::string(areas[n]) +
                  ") anchor=(0.5,0.5) scale=(2.3,2.3) hidden\n");
    EXPECT_EQ(dumpOf(pic), pic + " z=0 pos=(1024,384) anchor=(0.5,0.5) scale=(1,1) opacity=150 " +
                               "tint=(0,0,0)" + open + "\n");
    EXPECT_EQ(dumpOf("Sprite \"VIDEO.png\"", n),
              "Sprite \"VIDEO.png\" z=0 pos=(" + std::string(areas[n]) +
                  ") anchor=(0.5,0.5) scale=(1,1) rot=-40" + open + "\n");
  }
  // Each level's three sprites come one after the other, the map pictures first.
  const std::string dump = game.sceneDump();
  EXPECT_LT(dump.find("LevelScreen_Bg_2.png"), dump.find("MainScreen_Hay.png"));
  EXPECT_LT(dump.find("Level_3.png"), dump.find("VIDEO.png\" z=0 pos=(937,400)"));
  EXPECT_LT(dump.find("VIDEO.png\" z=0 pos=(937,400)"), dump.find("pos=(946,193)"));
}

// The fixture starts past the intro; these start on the map's first frame.
class FirstVisit : public ShellTest {};

TEST_F(FirstVisit, TheMapSlidesFromItsRightPartToItsLeftEndDuringHalfASecondToTwoAndAHalf) {
  goToTitle();
  game.tap(kPlay);
  framesUntil([&] { return game.sceneName() == "LevelScreen"; }, frames(0.8 + kRoute + 1));
  auto* screen = map();
  ASSERT_NE(screen, nullptr);
  struct Moment {
    int frame;  // after the set-up's
    float x;
  };
  // 0.5 s of rest, then 1019 units in 2 s, 509.5 a second, 8.49 a frame.
  const Moment moments[] = {{0, -1019},
                            {frames(0.5), -1019},
                            {frames(0.5) + 1, -1010.51f},
                            {frames(1.5), -509.5f},
                            {frames(2.5) - 1, -8.49f},
                            {frames(2.5), 0},
                            {frames(4), 0}};
  int at = 0;
  for (const Moment& m : moments) {
    game.step(m.frame - at);
    at = m.frame;
    EXPECT_NEAR(screen->mapLayer->getPositionX(), m.x, 0.01) << "at frame " << m.frame;
  }
  EXPECT_EQ(screen->mapLayer->getNumberOfRunningActions(), 0);
}

TEST_F(FirstVisit, DuringTheIntroTheMapCannotBeDraggedNorALevelChosen) {
  goToMap(false);
  const double setUp = game.events("scene").back().t;
  game.advance(0.6);
  game.drag({600, 400}, {700, 400}, 0.2);
  // The scroll goes on by itself at 509.5 units a second; the drag adds nothing to it.
  const double scrolling = game.time() - setUp - 0.5;
  EXPECT_NEAR(map()->mapLayer->getPositionX(), -1019 + 509.5 * scrolling, 0.01);
  game.mark();
  game.tap(levelOnScreen(2));
  EXPECT_TRUE(game.soundsPlayed().empty());
  game.advance(1);
  EXPECT_EQ(game.sceneName(), "LevelScreen");
}

// A finger put down during the intro and moved left while it runs, then moved right in one
// event after it: the map stays at its left end (it went to x +200).
TEST_F(FirstVisit, AFingerPutDownDuringTheIntroLeavesTheMapWithinItsRange) {
  goToMap(false);
  game.advance(1);
  game.touchDown({600, 400});
  game.touchMove({300, 400});
  game.advance(2);
  ASSERT_EQ(map()->mapLayer->getNumberOfRunningActions(), 0);
  game.touchMove({500, 400});
  EXPECT_EQ(map()->mapLayer->getPositionX(), kLeftEnd);
  game.touchUp({500, 400});
  EXPECT_EQ(lvlPosX, kLeftEnd);
}

// The finger's path: `moves` move events of `dx` each, one after the other.
struct Stroke {
  float dx;
  int moves;
};

struct DragCase {
  const char* name;
  float startX;
  std::vector<Stroke> path;
  float endX;
};

class Drags : public LevelScreenTest, public ::testing::WithParamInterface<DragCase> {};

// The map follows the finger only while the finger's offset plus the map's x stays in the map's
// range, so one drag goes half-way to the edge; and the map itself never leaves that range.
TEST_P(Drags, TheMapFollowsHalfWayToTheEdgeAndStaysWithinItsRange) {
  const DragCase c = GetParam();
  scrollTo(c.startX);
  Vec2 finger{500, 400};
  game.touchDown(finger);
  for (const Stroke& s : c.path) {
    for (int i = 0; i < s.moves; ++i) {
      finger.x += s.dx;
      game.touchMove(finger);
      ASSERT_LE(mapX(), kLeftEnd) << "at finger x " << finger.x;
      ASSERT_GE(mapX(), kRightPart) << "at finger x " << finger.x;
    }
  }
  game.touchUp(finger);
  EXPECT_FLOAT_EQ(mapX(), c.endX);
  EXPECT_EQ(map()->mapLayer->getPositionY(), 0);
  EXPECT_EQ(lvlPosX, mapX());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Drags,
    ::testing::Values(
        // Right by 10 a move from -500: followed while -500 + 10 (k - 1) + 10 k <= 0, 25 moves.
        DragCase{"HalfWayRight", -500, {{10, 40}}, -250},
        // The next drag goes on by half of the rest: 13 moves.
        DragCase{"TheNextDragHalfOfTheRest", -250, {{10, 40}}, -120},
        DragCase{"AShortDragAllTheWay", -500, {{10, 10}}, -400},
        // Left from the left end: followed while -10 (k - 1) - 10 k >= -1019, 51 moves.
        DragCase{"HalfWayLeft", 0, {{-10, 80}}, -510},
        DragCase{"FromTheRightPartAllOfIt", -1019, {{10, 30}}, -719},
        DragCase{"NotPastTheLeftEnd", 0, {{10, 30}}, 0},
        DragCase{"NotPastTheRightPart", -1019, {{-10, 30}}, -1019},
        // Right until the map stops at -250 (finger at 750), on to 1000, then back left to 100
        // in one event: the finger's offset is back in range and the 900-unit step would take
        // the map to -1150.
        DragCase{"BackFromBeyondTheLeftEndInOneEvent", -500, {{10, 50}, {-900, 1}}, -1019},
        // The mirror: left until the map stops at -760, then back right by 1000 in one event
        // (it went to +240).
        DragCase{"BackFromBeyondTheRightPartInOneEvent", -500, {{-10, 50}, {1000, 1}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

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

// A finger put down while the map fades in sends no began (input is off during the fade). Its
// drag starts where it first moves, like any other: before, it started at the screen's corner
// and the first move jumped the map by the finger's whole distance from there.
TEST_F(LevelScreenTest, ADragWhoseBeganWasLostStartsWhereTheFingerFirstMoves) {
  scrollTo(-500);
  game.tap(kHome);
  game.advance(0.5 + kRoute + kFade);
  ASSERT_EQ(game.sceneName(), "MainScreen");
  game.tap(kPlay);
  game.advance(0.8 + kRoute + 0.2);
  ASSERT_EQ(game.sceneName(), "LevelScreen");
  ASSERT_TRUE(game.engine().director().isInTransition());
  game.touchDown({700, 400});  // lost
  game.advance(0.3);
  ASSERT_FALSE(game.engine().director().isInTransition());
  ASSERT_EQ(mapX(), -500);
  // From 700 to 600 by 10: a drag that began at 700 is followed all the way.
  for (int x = 700; x >= 600; x -= 10) game.touchMove({static_cast<float>(x), 400});
  EXPECT_FLOAT_EQ(mapX(), -600);
  game.touchUp({600, 400});
  EXPECT_FLOAT_EQ(lvlPosX, -600);
  EXPECT_EQ(whichLevelSelected, kSceneLevels) << "a drag chooses no level";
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
  EXPECT_EQ(dumpOf("ParticleSystem \"mapSelection.plist\""),
            "ParticleSystem \"mapSelection.plist\" z=0 pos=(188,245) anchor=(0,0) scale=(1,1)\n");
  EXPECT_FALSE(game.engine().events().isEnabled());
  EXPECT_EQ(whichLevelSelected, 1);
  // 0.4 s after the finger is lifted, the loading screen.
  EXPECT_EQ(framesUntil([&] { return !game.events("scene").empty(); }), frames(0.4));
  EXPECT_EQ(game.events("scene")[0].str("name"), "LoadingScreen");
  game.advance(kRoute + kFade);
  EXPECT_EQ(game.sceneName(), "HorseView");
  EXPECT_EQ(hostCalls("showInterstitial"), 0);
}

TEST_F(LevelScreenTest, ALockedLevelAsksForTheVideoAndOpensWhenItIsReported) {
  markNow();
  game.tap(levelOnScreen(3));
  EXPECT_EQ(game.soundsPlayed(), std::vector<std::string>{"button.mp3"});
  EXPECT_EQ(whichLevelSelected, 3);
  EXPECT_EQ(bursts(), 0);
  // 0.3 s after the finger is lifted: the stored report is cleared, then the video asked for.
  EXPECT_EQ(framesUntil([&] { return !game.hostCalls().empty(); }), frames(0.3));
  EXPECT_EQ(storeAndHost(), (std::vector<std::string>{"set AllowApplovin=false", "flush",
                                                      "host ApplovinInterstitial"}));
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
  EXPECT_EQ(count("store", "op", "flush"), 3);  // before the request, the host's, after the unlock
  EXPECT_EQ(dumpOf("Sprite \"Level_3.png\""),
            "Sprite \"Level_3.png\" z=0 pos=(1024,384) anchor=(0.5,0.5) scale=(1,1) opacity=150 "
            "tint=(0,0,0) hidden\n");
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

// Only a report after the level's own request opens it: one that came while the player was
// elsewhere is cleared by the next request, which then waits for its own video.
TEST_F(LevelScreenTest, AReportAfterLeavingOpensNothingOnALaterVisit) {
  game.tap(levelOnScreen(3));
  game.advance(0.5);
  game.tap(kHome);
  game.advance(0.5 + kRoute + kFade);
  ASSERT_EQ(game.sceneName(), "MainScreen");
  game.videoWatched();
  goToMapFromTitle();
  EXPECT_TRUE(locked(3));
  game.tap(levelOnScreen(4));
  game.advance(1);
  EXPECT_TRUE(locked(4));
  EXPECT_TRUE(locked(3));
  EXPECT_TRUE(map()->isUpdateScheduled());
  game.videoWatched();
  game.step();
  EXPECT_FALSE(locked(4));
  EXPECT_TRUE(locked(3));
}

TEST_F(LevelScreenTest, HomeLeadsToTheTitleWithoutAnInterstitial) {
  game.touchDown(kHome);
  EXPECT_EQ(game.soundsPlayed(), std::vector<std::string>{"general_click.mp3"});
  // The press beside the pulse, and the map's busy marker for 3 s.
  EXPECT_EQ(dumpOf("Sprite \"LevelScreen_HomeBtn.png\""),
            "Sprite \"LevelScreen_HomeBtn.png\" z=20 pos=(49,708) anchor=(0.5,0.5) "
            "scale=(0.95,1.05)\n"
            "actions: repeat(1000000)[sequence[scaleTo(3 0.95,1.05), scaleTo(3 1.05,0.95)]]\n"
            "actions: sequence[scaleTo(0.2 0.8,0.8), scaleTo(0.2 1,1), delay(3)]\n");
  EXPECT_EQ(dumpOf("Sprite \"LevelScreen_Bg_1.png\""),
            "Sprite \"LevelScreen_Bg_1.png\" z=0 pos=(1019,384) anchor=(0.5,0.5) scale=(1,1)\n"
            "actions: delay(3)\n");
  game.touchUp(kHome);
  // 0.5 s after the finger went down (the tap's lift is one of those frames): the loading
  // screen.
  EXPECT_EQ(framesUntil([&] { return !game.events("scene").empty(); }), frames(0.5) - 1);
  EXPECT_EQ(whichLevelSelected, kSceneMain);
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
  auto& director = game.engine().director();
  game.touchDown(kMapMore);
  const uint64_t touched = director.frameCount();
  ASSERT_EQ(game.events("url").size(), 1u);
  EXPECT_EQ(game.events("url")[0].str("url"), kStorePage);
  EXPECT_EQ(dumpOf("Sprite \"MainScreen_MoreAppBtn.png\""),
            "Sprite \"MainScreen_MoreAppBtn.png\" z=20 pos=(977,708) anchor=(0.5,0.5) "
            "scale=(0.95,1.05)\n"
            "actions: repeat(1000000)[sequence[scaleTo(3 0.95,1.05), scaleTo(3 1.05,0.95)]]\n"
            "actions: sequence[scaleTo(0.2 0.9,0.9), scaleTo(0.2 1,1), delay(1)]\n");
  game.touchUp(kMapMore);
  game.advance(0.5);
  game.tap(kHome);
  EXPECT_EQ(game.soundsPlayed().size(), 1u);
  // The busy marker's 1 s runs out 60 frames after the touch's: up to that frame both buttons
  // rest, on the next one they answer again.
  game.step(static_cast<int>(touched + frames(1) - 1 - director.frameCount()));
  game.touchDown(kMapMore);
  EXPECT_EQ(game.events("url").size(), 1u);
  game.touchDown(kMapMore);
  EXPECT_EQ(game.events("url").size(), 2u);
  game.touchUp(kMapMore);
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

// On a phone the store outlives the app: a report from a video of an earlier run (asked for on
// the title screen, or left unread) must not open the first locked level tapped in this one.
TEST(NewRun, AReportLeftInTheStoreByAnEarlierRunOpensNothing) {
  const auto dir = std::filesystem::temp_directory_path() / "acre-shell-stale-report";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  acre::HeadlessOptions options;
  options.writablePath = dir;
  {
    Harness earlier(std::make_unique<AppDelegate>(), options);
    earlier.advance(kRoute + kFade);
    earlier.videoWatched();
    ASSERT_TRUE(earlier.engine().store().getBool("AllowApplovin"));
  }
  Harness game(std::make_unique<AppDelegate>(), options);
  ASSERT_TRUE(game.engine().store().getBool("AllowApplovin"));
  game.advance(kRoute + kFade);
  game.tap(kPlay);
  game.advance(0.8 + kRoute + kFade + kIntroEnd);
  auto* screen = game.layer<LevelScreen>();
  ASSERT_NE(screen, nullptr);
  game.tap(kLevelOnMap[5]);
  game.advance(1);
  EXPECT_TRUE(screen->levelShades[5]->isVisible());
  EXPECT_FALSE(isAdSeen[5]);
  game.videoWatched();
  game.step();
  EXPECT_FALSE(screen->levelShades[5]->isVisible());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace shell
