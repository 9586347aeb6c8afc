// The level map: a picture about two screens wide that the player drags sideways, with the
// seven activities on it. Levels 3 to 7 stay locked until a rewarded video has been watched.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"

class LevelScreen : public acre::Layer {
 public:
  static std::unique_ptr<LevelScreen> create();
  static std::unique_ptr<acre::Scene> createScene();
  std::string_view className() const override { return "LevelScreen"; }
  bool init() override;

  // Clears the stored report, asks the host for a rewarded video, then polls for its report
  // every frame.
  void showVideoAd();
  // The unlock poll: when the host has reported a watched video, the level last tapped opens.
  void update(float dt) override;
  // On to the level in whichLevelSelected through the loading screen.
  void redirectToLevels();
  // Back to the title screen through the loading screen.
  void redirectToMain();
  void TouchOn();
  void TouchOff();

  float scaleX = 1, scaleY = 1, scaleMean = 1;
  acre::Vec2 touchStart;
  acre::Layer* mapLayer = nullptr;
  acre::Vec2 touchInMap;
  acre::Sprite* mapBg1Sprite = nullptr;
  acre::Sprite* mapBg2Sprite = nullptr;
  // One of each for every activity of the router's table, numbered from 1 by its level.
  std::vector<acre::Sprite*> levelAreas;
  std::vector<acre::Sprite*> levelShades;
  std::vector<acre::Sprite*> videoIcons;
  acre::Sprite* homeButton = nullptr;
  acre::Sprite* moreAppsButton = nullptr;

 private:
  void onTouchBegan(const acre::Touches& touches);
  void onTouchMoved(const acre::Touches& touches);
  void onTouchEnded(const acre::Touches& touches);
  void onKeyReleased(int keyCode);
  void chooseLevel(int n);
  void startUnseenTouch(acre::Vec2 p);

  // Where the finger was at the previous event, in the screen layer's coordinates: the map
  // moves by the finger's movement since then.
  acre::Vec2 previousTouch_;
  // A touch is under way: its began (or, when that was lost, its first move) has been seen.
  bool fingerDown_ = false;
};
