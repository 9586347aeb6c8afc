// Starts a run on one activity at once, without the loading screen's routing: the frame rate,
// the design size and the scene table (the settings panel and the back key leave through the
// loading screen), then the activity's scene. The game state is that of a new run with the
// first pass of the loading screen behind it, as when the level map opened the activity.
//
//   game = startActivity<FarmView>();
//   FarmView* farm = game->layer<FarmView>();
#pragma once

#include <memory>

#include "app/AppDelegate.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "tests/support/Harness.h"

template <class View>
class ActivityApp final : public acre::Application {
 public:
  bool applicationDidFinishLaunching() override {
    auto& director = acre::Engine::get().director();
    director.setAnimationInterval(1.0 / 60);
    director.setDesignResolutionSize({1024, 768});
    registerScenes();
    director.runWithScene(View::createScene());
    return true;
  }
  // As the game does: the frame loop stops and the fingers still down are cancelled.
  void applicationDidEnterBackground() override { pauseGame(); }
  void applicationWillEnterForeground() override { resumeGame(); }
};

template <class View>
std::unique_ptr<Harness> startActivity(acre::HeadlessOptions options = {}) {
  resetGameState();
  isGameLoaded = true;
  return std::make_unique<Harness>(std::make_unique<ActivityApp<View>>(), std::move(options));
}
