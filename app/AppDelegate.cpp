// The application delegate: the launch sequence, the background and foreground calls, and the
// scene table.
#include "app/AppDelegate.h"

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

// Which scene each scene code builds.
constexpr SceneEntry kSceneTable[] = {
    {kSceneMain, &MainScreen::createScene},
    {kSceneHorse, &HorseView::createScene},
    {kSceneFruitVeggi, &FruitVeggiView::createScene},
    {kSceneScareCrow, &ScareCrowView::createScene},
    {kSceneFarm, &FarmView::createScene},
    {kSceneDressup, &DressupView::createScene},
    {kScenePig, &PigView::createScene},
    {kSceneTractor, &TractorView::createScene},
    {kSceneLevels, &LevelScreen::createScene},
};

}  // namespace

void registerScenes() {
  SceneRouter::clear();
  SceneRouter::registerLoadingScreen(&LoadingScreen::createScene);
  for (const SceneEntry& entry : kSceneTable) {
    SceneRouter::registerScene(entry.sceneCode, entry.create, scenePictures(entry.sceneCode));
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
