// The application delegate: the launch sequence (frame rate, music, screen class, design space,
// the first loading screen), the background and foreground calls, and the scene table that tells
// which scene each scene code builds.
//
//   AppDelegate game;              // a new run: the game state starts from its initial values
//   platform.launch(entryHook);    // which calls game.applicationDidFinishLaunching()
#pragma once

#include "engine/core/Application.h"
#include "game/GameState.h"

// Registers the loading screen and the scene of every scene code with the router.
void registerScenes();

class AppDelegate : public acre::Application {
 public:
  AppDelegate();  // a new run: the game state starts from its initial values, the scenes are known
  acre::SurfaceAttributes surfaceAttributes() const override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};
