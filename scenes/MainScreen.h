// The title screen: the farm with its house, drifting clouds, seven characters, a bouncing
// title and three buttons (Play, the rewarded video, more apps). The back key quits the app.
#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"

class MainScreen : public acre::Layer {
 public:
  static std::unique_ptr<MainScreen> create();
  static std::unique_ptr<acre::Scene> createScene();
  std::string_view className() const override { return "MainScreen"; }
  bool init() override;

  // Play: on to the level screen through the loading screen.
  void redirectToPlayArea();
  // Asks the host for a rewarded video; nothing in the game changes after it.
  void videoAd();
  // Opens the store page.
  void MoreApp();
  void TouchOn();
  void TouchOff();
  void EntrySound() {}
  // Scheduled after a video request; the title screen has nothing to do per frame.
  void update(float) override {}

  float scaleX = 1, scaleY = 1, scaleMean = 1;
  acre::Sprite* bgSprite = nullptr;
  acre::Sprite* houseSprite = nullptr;
  acre::Sprite* clouds[4] = {};  // numbered from 1
  acre::Sprite* moreAppsButton = nullptr;
  acre::Sprite* videoButton = nullptr;
  acre::Sprite* characters[8] = {};   // numbered from 1
  acre::Vec2 characterPositions[10];  // numbered from 1
  acre::Sprite* titleSprite = nullptr;
  acre::Sprite* playButton = nullptr;

 private:
  void onTouchBegan(const acre::Touches& touches);
  void onKeyReleased(int keyCode);
  // The press of a button: input off, a click, the button shrinks and comes back, and `action`
  // runs 0.8 s later.
  void pressButton(acre::Sprite* button, const char* sound, void (MainScreen::*action)());
};
