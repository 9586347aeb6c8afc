// Key code 6, the back key, is the only key a screen handles: every other key leaves the loading
// screen, the title, the map and an activity with its settings panel as they are.
#include <functional>

#include "ShellGame.h"
#include "engine/core/Engine.h"
#include "tests/support/CaseName.h"

namespace shell {
namespace {

using acre_test::PrintTo;  // cases print by their name

struct ScreenCase {
  const char* name;
  const char* scene;
  int backKeyStops;  // how many "stop every sound" the back key brings
  std::function<void(ShellTest&)> reach;
};

class OtherKeys : public ShellTest, public ::testing::WithParamInterface<ScreenCase> {
 public:
  void goTo(const ScreenCase& c) { c.reach(*this); }
  void toMap() { goToMap(); }
  void toTitle() { goToTitle(); }
  void toHorse() {
    goToMap();
    game.tap(levelOnScreen(1));
    game.advance(0.4 + kRoute + kFade + 2);  // the settings panel's start lock is over
  }
};

TEST_P(OtherKeys, LeaveTheScreenAsItIs) {
  const ScreenCase& c = GetParam();
  goTo(c);
  ASSERT_EQ(game.sceneName(), c.scene);
  const int code = whichLevelSelected;
  game.mark();
  // 4 is Android's own back key code; the engine's back key is 6.
  for (int key : {0, 4, 5, 7, 66, 82}) {
    game.engine().director().queueKeyReleased(key);
    game.step();
  }
  game.advance(1);
  EXPECT_EQ(game.sceneName(), c.scene);
  EXPECT_TRUE(game.events("scene").empty());
  EXPECT_EQ(count("sound", "op", "stopAll"), 0);
  EXPECT_TRUE(game.hostCalls().empty());
  EXPECT_FALSE(game.engine().director().hasEnded());
  EXPECT_EQ(whichLevelSelected, code);
  // The back key after them is still heard.
  game.keyBack();
  EXPECT_EQ(count("sound", "op", "stopAll"), c.backKeyStops);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, OtherKeys,
    ::testing::Values(ScreenCase{"Loading", "LoadingScreen", 1, [](ShellTest&) {}},
                      ScreenCase{"Title", "MainScreen", 1,
                                 [](ShellTest& t) { static_cast<OtherKeys&>(t).toTitle(); }},
                      ScreenCase{"Map", "LevelScreen", 1,
                                 [](ShellTest& t) { static_cast<OtherKeys&>(t).toMap(); }},
                      // the activity's frame and its settings panel each stop every sound
                      ScreenCase{"Activity", "HorseView", 2,
                                 [](ShellTest& t) { static_cast<OtherKeys&>(t).toHorse(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shell
