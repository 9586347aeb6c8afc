// The application delegate: the launch sequence, the background and foreground calls, and the
// scene table.
#include "app/AppDelegate.h"

#include <iterator>
#include <string>

#include "app/ScenePictures.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "game/DesignSpace.h"
#include "game/HostActivity.h"
#include "game/SceneRouter.h"
#include "scenes/DressupView.h"
#include "scenes/FarmView.h"
#include "scenes/FruitVeggiView.h"
#include "scenes/HorseView.h"
#include "scenes/LevelScreen.h"
#include "scenes/LoadingScreen.h"
#include "scenes/MainScreen.h"
#include "scenes/PigView.h"
#include "scenes/ScareCrowView.h"
#include "scenes/TractorView.h"

namespace {

constexpr const char* kBackgroundMusic = "bg_music.mp3";

struct SceneEntry {
  int sceneCode;
  std::unique_ptr<acre::Scene> (*create)();
};

// The scenes that are not activities.
constexpr SceneEntry kSceneTable[] = {
    {kSceneMain, &MainScreen::createScene},
    {kSceneLevels, &LevelScreen::createScene},
};

struct ActivityEntry {
  SceneRouter::Activity activity;
  std::unique_ptr<acre::Scene> (*create)();
};

// The activities in the order of their levels: the level the map shows, the scene code that
// plays it, where its area lies on the map (scaled by the screen), the picture that shades the
// map while it is locked, and its scene. Level n is scene code n; code 8 is the level screen,
// so an eighth activity takes code 9 (and a row here).
constexpr ActivityEntry kActivities[] = {
    {{1, kSceneHorse, {188, 245}, "Level_1.png"}, &HorseView::createScene},
    {{2, kSceneFruitVeggi, {393, 552}, "Level_2.png"}, &FruitVeggiView::createScene},
    {{3, kSceneScareCrow, {937, 400}, "Level_3.png"}, &ScareCrowView::createScene},
    {{4, kSceneFarm, {946, 193}, "Level_4.png"}, &FarmView::createScene},
    {{5, kSceneDressup, {806, 630}, "Level_5.png"}, &DressupView::createScene},
    {{6, kScenePig, {1771, 250}, "Level_6.png"}, &PigView::createScene},
    {{7, kSceneTractor, {1537, 590}, "Level_7.png"}, &TractorView::createScene},
};
// Each level's video may be watched once per run (isAdSeen is numbered by level, from 1).
static_assert(std::size(kActivities) < std::size(isAdSeen));

constexpr bool levelsInOrder() {
  for (size_t i = 0; i < std::size(kActivities); ++i) {
    if (kActivities[i].activity.level != static_cast<int>(i) + 1) return false;
  }
  return true;
}
static_assert(levelsInOrder(), "the activities are listed by their level, from 1");

}  // namespace

void registerScenes() {
  SceneRouter::clear();
  SceneRouter::registerLoadingScreen(&LoadingScreen::createScene);
  for (const SceneEntry& entry : kSceneTable) {
    SceneRouter::registerScene(entry.sceneCode, entry.create, scenePictures(entry.sceneCode));
  }
  for (const ActivityEntry& entry : kActivities) {
    SceneRouter::registerActivity(entry.activity, entry.create,
                                  scenePictures(entry.activity.sceneCode));
  }
}

AppDelegate::AppDelegate() {
  resetGameState();
  registerScenes();
}

acre::SurfaceAttributes AppDelegate::surfaceAttributes() const {
  return {.red = 8, .green = 8, .blue = 8, .alpha = 8, .depth = 24, .stencil = 8};
}

bool AppDelegate::applicationDidFinishLaunching() {
  return launch(&LoadingScreen::createScene);
}

bool AppDelegate::applicationDidFinishLaunchingAt(int sceneCode) {
  whichLevelSelected = sceneCode;
  isGameLoaded = true;
  return launch([sceneCode] {
    auto scene = SceneRouter::sceneFor(sceneCode);
    if (!scene) acre::logError("no scene has the scene code " + std::to_string(sceneCode));
    return scene;
  });
}

bool AppDelegate::launch(const SceneRouter::Factory& first) {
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
  auto scene = first();
  if (!scene) return false;
  director.runWithScene(std::move(scene));
  return true;
}

void pauseGame() {
  auto& engine = acre::Engine::get();
  engine.director().stopAnimation();
  engine.audio().pauseBackgroundMusic();
  engine.audio().pauseAllEffects();
}

void resumeGame() {
  auto& engine = acre::Engine::get();
  engine.director().startAnimation();
  engine.audio().resumeBackgroundMusic();
  engine.audio().resumeAllEffects();
}

void AppDelegate::applicationDidEnterBackground() {
  pauseGame();
}

void AppDelegate::applicationWillEnterForeground() {
  resumeGame();
}

const char* AppDelegate::hostClassPath() {
  return HostActivity::kClassPath;
}
