// The pictures each scene has decoded ahead are those its set-up shows: none missing (it would
// be decoded on the game's thread when the scene is built), none more (it would only take
// memory). Scenes whose set-up draws lots (the shop's lists) are built with several seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/AppDelegate.h"
#include "app/ScenePictures.h"
#include "game/GameState.h"
#include "game/SceneRouter.h"
#include "tests/support/Harness.h"

namespace {

// The pictures in the cache just after the scene of `code` was built through a loading screen,
// less the loading screen's own; and whether every picture decoded ahead was taken.
struct Built {
  std::set<std::string> shown;
  size_t leftAhead = 0;
};

Built build(int code, uint32_t seed) {
  acre::HeadlessOptions options;
  options.seed = seed;
  Harness game(std::make_unique<AppDelegate>(), options);
  game.advance(6.6);  // the title screen
  const auto loading = game.engine().textures().names();
  whichLevelSelected = code;
  SceneRouter::showLoadingScreen();
  game.advance(6.05);  // built at 6 s
  Built built;
  for (const std::string& name : game.engine().textures().names()) {
    if (name.rfind("Loading", 0) != 0 && name.rfind("loading", 0) != 0) built.shown.insert(name);
  }
  built.leftAhead = game.engine().textures().decodingAhead();
  return built;
}

class ScenePictures : public ::testing::TestWithParam<int> {};

TEST_P(ScenePictures, AreThoseItsSetUpShows) {
  const int code = GetParam();
  std::set<std::string> shown;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    const Built built = build(code, seed);
    shown.insert(built.shown.begin(), built.shown.end());
  }
  const std::vector<std::string> listed = scenePictures(code);
  const std::set<std::string> table(listed.begin(), listed.end());
  EXPECT_EQ(table.size(), listed.size()) << "a picture listed twice";
  for (const std::string& name : shown) EXPECT_TRUE(table.count(name)) << "not listed: " << name;
  for (const std::string& name : table) EXPECT_TRUE(shown.count(name)) << "not shown: " << name;
}

TEST(ScenePictures, AreAllTakenByTheSceneBuiltAfterTheLoadingScreen) {
  const Built built = build(kScenePig, 1);
  EXPECT_EQ(built.leftAhead, 0u);
  EXPECT_FALSE(built.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Codes, ScenePictures,
                         ::testing::Values(kSceneMain, kSceneHorse, kSceneFruitVeggi,
                                           kSceneScareCrow, kSceneFarm, kSceneDressup, kScenePig,
                                           kSceneTractor, kSceneLevels));

}  // namespace
