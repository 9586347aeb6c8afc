// The game's global state with its initial values, and the classification of the screen.
#include "game/GameState.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

int whichLevelSelected = kSceneMain;
bool isGameLoaded = false;
bool isLevelLoaded = false;
float lvlPosX = 0;
bool isAdSeen[20] = {};
bool isIphone5 = false;
setting_penal* Stng_FruitView = nullptr;

namespace {

struct ScreenSize {
  float width;
  float height;
};

// The small phone screens, in pixels. A screen wider than tall is looked up in the first list,
// any other (a square one too) in the second.
constexpr ScreenSize kSmallWideScreens[] = {
    {480, 320}, {960, 640}, {1920, 320}, {568, 320}, {1136, 640}};
constexpr ScreenSize kSmallTallScreens[] = {{320, 480}, {640, 960}, {320, 568}, {640, 1136}};

template <size_t N>
bool contains(const ScreenSize (&sizes)[N], float width, float height) {
  return std::any_of(std::begin(sizes), std::end(sizes),
                     [&](const ScreenSize& s) { return s.width == width && s.height == height; });
}

}  // namespace

void resetGameState() {
  whichLevelSelected = kSceneMain;
  isGameLoaded = false;
  isLevelLoaded = false;
  lvlPosX = 0;
  std::fill(std::begin(isAdSeen), std::end(isAdSeen), false);
  isIphone5 = false;
  Stng_FruitView = nullptr;
}

bool isSmallPhoneScreen(float width, float height) {
  if (width > height) return contains(kSmallWideScreens, width, height);
  return contains(kSmallTallScreens, width, height);
}
