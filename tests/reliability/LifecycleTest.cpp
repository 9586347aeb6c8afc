// Background and foreground at every kind of moment: on the loading screen with its timers
// pending, inside a fade, with a button's delay pending, during a photo, with a finger down.
// While the app is away no frame runs, so a trip away and back leaves the game exactly where it
// was: the same event log, less the music and sound pausing, as a run that never left.
#include <gtest/gtest.h>

#include <functional>

#include "app/AppDelegate.h"
#include "engine/core/Engine.h"
#include "engine/node/Layer.h"
#include "engine/node/RenderTarget.h"
#include "scenes/LevelScreen.h"
#include "tests/engine-services/ServiceTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/Harness.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

using Steps = std::function<void(Harness&)>;

// The event log as JSON lines, without the pausing and resuming that a trip away adds.
std::vector<std::string> logOf(Harness& game) {
  std::vector<std::string> lines;
  for (const auto& e : game.journal().events()) {
    const std::string json = e.toJson();
    const bool pausing = json.find(R"("op":"pause)") != std::string::npos ||
                         json.find(R"("op":"resume)") != std::string::npos;
    if (!pausing) lines.push_back(json);
  }
  return lines;
}

struct Moment {
  const char* name;
  Steps before;  // up to the moment
  Steps after;   // from the moment on
};

// Title screen Play; the map's level 1 (the map at rest after its intro).
constexpr acre::Vec2 kPlay{521, 515};
constexpr acre::Vec2 kLevel1{188, 245};

void toTitle(Harness& g) {
  g.advance(6.5);
}
void toMap(Harness& g) {
  toTitle(g);
  g.tap(kPlay);
  g.advance(0.8 + 6.5 + 2.5);
}

class AtEveryMoment : public ::testing::TestWithParam<Moment> {};

TEST_P(AtEveryMoment, ATripAwayLeavesTheGameWhereItWas) {
  auto play = [](bool trip) {
    Harness game(std::make_unique<AppDelegate>());
    GetParam().before(game);
    if (trip) {
      game.background();
      game.advance(30);  // no frame runs while away
      game.foreground();
    }
    GetParam().after(game);
    EXPECT_FALSE(game.engine().director().hasEnded());
    EXPECT_TRUE(game.errors().empty());
    EXPECT_TRUE(game.engine().events().isEnabled());
    return std::pair(logOf(game), game.sceneName());
  };
  const auto stayed = play(false);
  const auto left = play(true);
  EXPECT_EQ(left.first, stayed.first);
  EXPECT_EQ(left.second, stayed.second);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, AtEveryMoment,
    ::testing::Values(
        // The jingle playing, the dots cycling, the route to the title 3 s away.
        Moment{"LoadingScreenTimersPending", [](Harness& g) { g.advance(3.0); },
               [](Harness& g) {
                 g.advance(4.0);
                 g.tap(kPlay);
                 g.advance(8);
               }},
        // Halfway through the fade from the loading screen to the title.
        Moment{"InsideTheFade", [](Harness& g) { g.advance(6.25); },
               [](Harness& g) {
                 g.advance(1);
                 g.tap(kPlay);
                 g.advance(8);
               }},
        // Play pressed: its 0.8 s delay, the button's press and the fade to come.
        Moment{"PlayPressedItsDelayPending",
               [](Harness& g) {
                 toTitle(g);
                 g.tap(kPlay);
                 g.advance(0.3);
               },
               [](Harness& g) { g.advance(10); }},
        // Level 1 tapped on the map: its burst flying, the 0.4 s route pending.
        Moment{"LevelTappedItsRoutePending",
               [](Harness& g) {
                 toMap(g);
                 g.tap(kLevel1);
                 g.advance(0.2);
               },
               [](Harness& g) { g.advance(8); }},
        // The loading screen bound for the map, its interstitial 3 s in still to come.
        Moment{"InterstitialPending",
               [](Harness& g) {
                 toTitle(g);
                 g.tap(kPlay);
                 g.advance(2.5);
               },
               [](Harness& g) { g.advance(8); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A finger on the map when the app leaves: the touch is cancelled, which the map takes as the
// finger lifted where it was. The game goes on as if the child had let go there, and the next
// tap opens a level as ever.
TEST(FingerDown, IsTakenAsLiftedWhereItWas) {
  auto play = [](bool trip) {
    Harness game(std::make_unique<AppDelegate>());
    toMap(game);
    game.touchDown({600, 400});
    for (int i = 1; i <= 10; ++i) game.touchMove({600.0f - 10 * i, 400});
    if (trip) {
      game.background();
      game.foreground();
      game.step();  // the frame the lifted finger takes in the other run
    } else {
      game.touchUp({500, 400});
    }
    game.advance(1);
    auto* map = game.layer<LevelScreen>();
    EXPECT_NE(map, nullptr);
    const float scroll = map ? map->mapLayer->getPositionX() : 0;
    game.tap(kLevel1 + acre::Vec2(scroll, 0));
    game.advance(0.4 + 6.5);
    EXPECT_EQ(game.sceneName(), "HorseView");
    return std::pair(logOf(game), scroll);
  };
  const auto lifted = play(false);
  const auto left = play(true);
  EXPECT_EQ(left.second, lifted.second);
  EXPECT_EQ(left.first, lifted.first);
}

// A photo asked for just before the app leaves is written with the first frame back, once.
TEST(Photo, AskedForJustBeforeTheAppLeavesIsWrittenWhenItComesBack) {
  acre::testing::TempDir dir;
  acre::HeadlessOptions options;
  options.writablePath = dir.path();
  options.gl = true;
  Harness game(std::make_unique<AppDelegate>(), options);
  ASSERT_TRUE(game.platform().hasGL()) << "the photo needs OpenGL ES";
  toTitle(game);
  auto target = acre::RenderTarget::create(1024, 768);
  target->begin();
  target->visit(*game.scene());
  target->end();
  target->saveToFile("ImageSave.png");
  target.reset();
  game.background();
  game.advance(5);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "ImageSave.png"));
  game.foreground();
  // Read on the first frame back, written by the worker, told kFileFrames frames later.
  for (uint64_t i = 0; i <= acre::Director::kFileFrames; ++i) game.step();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "ImageSave.png"));
  EXPECT_EQ(game.events("file").size(), 1u);
  game.advance(1);
  EXPECT_EQ(game.events("file").size(), 1u);
  EXPECT_TRUE(game.errors().empty());
}

}  // namespace
