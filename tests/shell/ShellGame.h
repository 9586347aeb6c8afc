// A small fixture for the shell's tests: the game booted on the harness, with the roads to the
// title screen and to the level map, and the places to tap on them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/AppDelegate.h"
#include "scenes/LevelScreen.h"
#include "scenes/LoadingScreen.h"
#include "scenes/MainScreen.h"
#include "tests/support/Harness.h"

namespace shell {

// Title screen buttons.
inline constexpr acre::Vec2 kPlay{521, 515};
inline constexpr acre::Vec2 kTitleMore{964, 708};
inline constexpr acre::Vec2 kTitleVideo{60, 708};
// Level screen buttons.
inline constexpr acre::Vec2 kHome{49, 708};
inline constexpr acre::Vec2 kMapMore{977, 708};
// Level areas on the map, in the map's own coordinates (numbered from 1).
inline constexpr acre::Vec2 kLevelOnMap[8] = {{},         {188, 245}, {393, 552},  {937, 400},
                                              {946, 193}, {806, 630}, {1771, 250}, {1537, 590}};

// The loading screen routes 6 s after it starts; its fade lasts 0.5 s.
inline constexpr double kRoute = 6.0;
inline constexpr double kFade = 0.5;
// The map's first-visit scroll ends 2.5 s after the level screen's set-up.
inline constexpr double kIntroEnd = 2.5;

class ShellTest : public ::testing::Test {
 protected:
  explicit ShellTest(acre::HeadlessOptions options = {})
      : game(std::make_unique<AppDelegate>(), options) {}

  // From launch to the title screen, faded in.
  void goToTitle() {
    game.advance(kRoute + kFade);
    ASSERT_EQ(game.sceneName(), "MainScreen");
  }
  // Play on the title screen, then the loading screen, to the map with its intro scroll over.
  void goToMapFromTitle(bool waitForIntro = true) {
    game.tap(kPlay);
    game.advance(0.8 + kRoute + kFade);
    ASSERT_EQ(game.sceneName(), "LevelScreen");
    if (waitForIntro) game.advance(kIntroEnd);
  }
  void goToMap(bool waitForIntro = true) {
    goToTitle();
    goToMapFromTitle(waitForIntro);
  }

  LevelScreen* map() const { return game.layer<LevelScreen>(); }
  // Where level n is on the screen, with the map at its current scroll.
  acre::Vec2 levelOnScreen(int n) const {
    return kLevelOnMap[n] + acre::Vec2(map()->mapLayer->getPositionX(), 0);
  }
  bool locked(int n) const { return map()->levelShades[n]->isVisible(); }

  int count(const std::string& ev, const std::string& key, const std::string& value) const {
    int n = 0;
    for (const auto& e : game.events(ev)) n += e.str(key) == value;
    return n;
  }
  int hostCalls(const std::string& method) const {
    int n = 0;
    for (const auto& m : game.hostCalls()) n += m == method;
    return n;
  }

  Harness game;
};

}  // namespace shell
