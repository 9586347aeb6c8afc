// The loading screen, the only way from one scene to another: a splash with a rising title and
// blinking dots for six seconds, then the scene whose code is in whichLevelSelected.
#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"

class LoadingScreen : public acre::Layer {
 public:
  static std::unique_ptr<LoadingScreen> create();
  static std::unique_ptr<acre::Scene> createScene();
  std::string_view className() const override { return "LoadingScreen"; }
  bool init() override;

  // The maker's jingle, on the cold start only.
  void playSound();
  // Every dot shrinks away.
  void dotAction();
  // Shows an interstitial advertisement and preloads the next one.
  void ads_show();
  // The router: builds the scene for whichLevelSelected and fades to it.
  void levelRedirect();
  // The input switch every screen has: the whole event dispatcher on or off.
  void TouchOn();
  void TouchOff();

  acre::Size winSize;
  float scaleX = 1, scaleY = 1, scaleMean = 1;
  acre::Sprite* bgSprite = nullptr;
  acre::Sprite* titleSprite = nullptr;
  acre::Sprite* loadingTextSprite = nullptr;
  acre::Sprite* loadingDots[4] = {};  // numbered from 1
  acre::Vec2 dotPositions[5];         // numbered from 1

 private:
  void onKeyReleased(int keyCode);
  void onTouch(const acre::Touches& touches);
};
