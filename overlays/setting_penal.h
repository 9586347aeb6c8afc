// The fold-out settings panel in the top-left corner of every activity: settings, Home, Levels
// and More apps. It also owns the back key of the activities: it leads to the level screen.
#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/node/Layer.h"
#include "engine/node/Sprite.h"

// The class and its methods keep the game's own spelling (`setting_penal`, `Touch_true`,
// `Home_page`, `more_app`, ...) on purpose: the journal names the layer "setting_penal", and the
// scenes, tests and the game's documents speak of them by these names.
class setting_penal : public acre::Layer {
 public:
  static constexpr int kTagActive = 10;
  static constexpr int kTagInactive = 100;

  static std::unique_ptr<setting_penal> create();
  std::string_view className() const override { return "setting_penal"; }
  bool init() override;

  void Setting_btn_effect_Open();
  void Setting_btn_effect_Close();
  void Touch_true();
  void Home_page();
  void Level_page();
  void more_app();
  // The activity is complete: the panel opens and the Levels button pulses until pressed.
  void level_btn_effect();

  acre::Size winSize;
  float scaleX = 1, scaleY = 1, scaleMean = 1;
  acre::Sprite* panelButtons[5] = {};  // 1 settings, 2 Home, 3 Levels, 4 More apps
  bool isOpen = false;
  bool isLocked = true;
  float buttonScale = 1;

 private:
  void onTouchBegan(const acre::Touches& touches);
  void onKeyReleased(int keyCode);
  void pressButton(int n);
  // Home and Levels: sound effects stop, the panel's actions and timers end, and a loading
  // screen bound for `sceneCode` replaces the scene at once.
  void leaveTo(int sceneCode);
};
