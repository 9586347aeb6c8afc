// An eighth activity, added the way the README tells: a scene class on the activity frame (here
// the overlays' test activity) and a row in the router's table of activities, with the next
// free scene code. The level map shows it from that row alone, and it plays from the map.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppDelegate.h"
#include "game/GameState.h"
#include "game/SceneRouter.h"
#include "scenes/LevelScreen.h"
#include "tests/overlays/TestActivity.h"
#include "tests/support/Harness.h"

namespace {

constexpr int kEighthLevel = 8;
constexpr int kEighthSceneCode = 9;                  // 8 is the level screen
constexpr acre::Vec2 kEighthArea{600, 120};          // clear of the seven areas
constexpr const char* kEighthShade = "Level_7.png";  // a shade picture of the game's set

// The game, launched on the level map, with one more activity in the router's table.
class GameWithEighthActivity final : public AppDelegate {
 public:
  bool applicationDidFinishLaunching() override {
    SceneRouter::registerActivity({kEighthLevel, kEighthSceneCode, kEighthArea, kEighthShade},
                                  &acre::createSceneWith<TestActivity>);
    return applicationDidFinishLaunchingAt(kSceneLevels);
  }
};

TEST(EighthActivity, ShowsOnTheMapFromItsRowAndPlaysFromIt) {
  resetGameState();
  TestActivity::nextOverlays = {};
  auto game = std::make_unique<Harness>(std::make_unique<GameWithEighthActivity>());
  game->advance(3);  // the map's intro scroll to its left end is over
  ASSERT_EQ(game->sceneName(), "LevelScreen");
  auto* map = game->layer<LevelScreen>();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->levelAreas.size(), 9u) << "eight areas, numbered from 1";
  EXPECT_EQ(map->levelAreas[kEighthLevel]->getPosition(), kEighthArea);
  EXPECT_TRUE(map->levelShades[kEighthLevel]->isVisible()) << "locked, as every level from 3";
  EXPECT_TRUE(map->videoIcons[kEighthLevel]->isVisible());

  // Locked: a tap asks for the video, which opens the level once watched.
  game->mark();
  game->tap(kEighthArea);
  game->advance(0.5);
  EXPECT_EQ(game->hostCalls(), std::vector<std::string>{"ApplovinInterstitial"});
  game->videoWatched();
  game->step();
  EXPECT_FALSE(map->levelShades[kEighthLevel]->isVisible());
  EXPECT_TRUE(isAdSeen[kEighthLevel]);

  // Open: a tap plays it, through the loading screen, with its scene code selected.
  game->tap(kEighthArea);
  EXPECT_EQ(whichLevelSelected, kEighthSceneCode);
  game->advance(1.5);
  EXPECT_EQ(game->sceneName(), "LoadingScreen");
  game->advance(6.5);
  EXPECT_EQ(game->sceneName(), "TestActivity");
  EXPECT_TRUE(game->errors().empty()) << game->errors().front();

  // Its back key leads to the level map, as every activity's does.
  game->keyBack();
  game->advance(7);
  EXPECT_EQ(game->sceneName(), "LevelScreen");
}

}  // namespace
