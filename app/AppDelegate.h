// The application delegate: the launch sequence (frame rate, music, screen class, design space,
// the first loading screen), the background and foreground calls, and the scene table that tells
// which scene each scene code builds.
//
//   AppDelegate game;              // a new run: the game state starts from its initial values
//   platform.launch(entryHook);    // which calls game.applicationDidFinishLaunching()
#pragma once

#include "engine/core/Application.h"
#include "game/GameState.h"
#include "game/SceneRouter.h"

// Registers the loading screen and the scene of every scene code with the router.
void registerScenes();
// What the game does when the app goes to the background (the frame loop stops, the touches
// still down are cancelled, the sound pauses) and when it comes back.
void pauseGame();
void resumeGame();

class AppDelegate : public acre::Application {
 public:
  AppDelegate();  // a new run: the game state starts from its initial values, the scenes are known
  acre::SurfaceAttributes surfaceAttributes() const override;
  bool applicationDidFinishLaunching() override;
  // The same launch, with the scene of `sceneCode` in place of the first loading screen, and the
  // game state of a run whose loading screen has routed there (the scene code selected).
  bool applicationDidFinishLaunchingAt(int sceneCode) override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // The host class whose static methods the game calls, for a platform that looks it up
  // before the game runs (Android finds it on the Java thread).
  static const char* hostClassPath();

 private:
  // Frame rate, music, screen class and design space, then the first scene.
  bool launch(const SceneRouter::Factory& first);
};
