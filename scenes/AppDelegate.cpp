// The application delegate: the launch sequence (frame rate, music, screen class, design space,
// the first loading screen), the background and foreground calls, and the game's global state.
#include "AppDelegate.h"

#include <algorithm>
#include <iterator>

#include "DesignSpace.h"
#include "LoadingScreen.h"
#include "engine/app/Engine.h"

int whichLevelSelected = kSceneMain;
bool isGameLoaded = false;
bool isLevelLoaded = false;
float lvlPosX = 0;
bool isAdSeen[20] = {};
bool isIphone5 = false;
setting_penal* Stng_FruitView = nullptr;

namespace {

constexpr const char* kBackgroundMusic = "bg_music.mp3";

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

AppDelegate::AppDelegate() {
  resetGameState();
}

acre::SurfaceAttributes AppDelegate::surfaceAttributes() const {
  return {.red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8};
}

bool AppDelegate::applicationDidFinishLaunching() {
  auto& engine = acre::Engine::get();
  auto& director = engine.director();
  // On a phone the host has already made the drawing view; elsewhere the platform opens a
  // window titled "Acreland" for it.
  if (!director.hasView()) director.setView(true);
  director.setDisplayStats(false);
  director.setAnimationInterval(1.0 / 60);

  // The music plays for the whole run; only the background and foreground calls touch it.
  engine.audio().playBackgroundMusic(kBackgroundMusic, true);

  // No design size is applied yet, so this is the device screen in pixels.
  const acre::Size screen = director.getFrameSize();
  isIphone5 = isSmallPhoneScreen(screen.width, screen.height);

  director.setDesignResolutionSize({kDesignWidth, kDesignHeight});
  director.runWithScene(LoadingScreen::createScene());
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  auto& engine = acre::Engine::get();
  engine.director().stopAnimation();
  engine.audio().pauseBackgroundMusic();
  engine.audio().pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
  auto& engine = acre::Engine::get();
  engine.director().startAnimation();
  engine.audio().resumeBackgroundMusic();
  engine.audio().resumeAllEffects();
}
