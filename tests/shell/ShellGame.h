// A small fixture for the shell's tests: the game booted on the harness, with the roads to the
// title screen and to the level map, and the places to tap on them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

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

// The maker's developer page in the app store, the address every more-apps button opens.
inline constexpr const char* kStorePage =
    "https://play.google.com/store/apps/developer?id=Meadowkit";

// The lines of a scene dump that belong to the `nth` node whose label starts with `label`
// (Sprite "Level_3.png"): its own line and its action lines, without their indentation.
inline std::string dumpOf(const std::string& dump, const std::string& label, int nth = 1) {
  std::istringstream lines(dump);
  std::string line, found;
  size_t depth = std::string::npos;
  while (std::getline(lines, line)) {
    const size_t indent = line.find_first_not_of(' ');
    const std::string text = line.substr(indent);
    if (depth == std::string::npos) {
      if (text.rfind(label, 0) == 0 && --nth == 0) {
        depth = indent;
        found = text + "\n";
      }
    } else if (indent == depth + 2 && text.rfind("actions: ", 0) == 0) {
      found += text + "\n";
    } else {
      break;
    }
  }
  return found;
}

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
  // Steps frame by frame until `done`; the frames it took (`limit` when it never came).
  int framesUntil(const std::function<bool()>& done, int limit = 600) {
    int n = 0;
    while (!done() && n < limit) {
      game.step();
      ++n;
    }
    return n;
  }
  // The running scene's dump lines of one node (see dumpOf).
  std::string dumpOf(const std::string& label, int nth = 1) const {
    return shell::dumpOf(game.sceneDump(), label, nth);
  }
  int hostCalls(const std::string& method) const {
    int n = 0;
    for (const auto& m : game.hostCalls()) n += m == method;
    return n;
  }

  Harness game;
};

}  // namespace shell
