// The fold-out settings panel of the activities: the settings button spins and slides Home,
// Levels and More apps out to its right; the back key leads to the level screen.
#include "overlays/setting_penal.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "game/DesignSpace.h"
#include "game/GameState.h"
#include "game/HostActivity.h"
#include "game/SceneRouter.h"

namespace {

// Positions and delays below are in design units and seconds; the positions are multiplied by
// scaleX or scaleY where they are used. With the panel closed, all four buttons share this x.
constexpr float kClosedX = 60;
constexpr float kRowY = 708;
constexpr float kStartLock = 1.5f;  // no taps while the activity comes in
// Outlasts both the slide (0.5 s) and the two halves of a press (0.6 s), so no tap lands on a
// button that is still moving from the last one.
constexpr float kPressLock = 0.8f;  // after settings, Levels and More apps
constexpr float kSlideTime = 0.5f;
constexpr float kPressTime = 0.3f;  // each half of a press
constexpr float kPressShrink = 0.05f;
constexpr float kSpinTime = 0.3f;
constexpr float kSpinDegrees = 720;
constexpr float kHomeDelay = 0.2f;
constexpr float kLevelsDelay = 0.4f;
constexpr float kMoreAppsDelay = 0.4f;
constexpr const char* kButtonSound = "buttons.mp3";

// Open x of button n (Home 2, Levels 3, More apps 4), before scaling.
constexpr float openX(int n) {
  // Gives 150, 240 and 330 for buttons 2, 3 and 4. The same spacing puts n = 1 at 60, which is
  // kClosedX, so the open row is even.
  return 90.0f * n - 30;
}

}  // namespace

std::unique_ptr<setting_penal> setting_penal::create() {
  return acre::createLayer<setting_penal>();
}

bool setting_penal::init() {
  if (!acre::Layer::init()) return false;
  auto& engine = acre::Engine::get();

  winSize = engine.director().getWinSize();
  // Fills the three scale factors, which every position and scale below depends on, so it comes
  // before the buttons are made.
  computeScaleFactors(winSize, scaleX, scaleY, scaleMean);

  addKeyListener({.onKeyReleased = [this](int keyCode) { onKeyReleased(keyCode); }});

  buttonScale = isIphone5 ? 0.9f : 1.0f;

  // Stacked under the settings button; the higher the number, the lower it lies.
  for (int n = 1; n <= 4; ++n) {
    auto button = acre::Sprite::create("Setting_" + std::to_string(n) + ".png");
    button->setPosition(kClosedX * scaleX, kRowY * scaleY);
    button->setScale(scaleX * buttonScale, scaleY * buttonScale);
    // The layer owns the sprite; the array keeps a plain pointer to it. Index 0 stays null, so
    // loops over the buttons start at 1.
    panelButtons[n] = addChild(std::move(button), 5 - n, kTagInactive);
  }
  // Taps reach only buttons tagged active. The other three lie under this one while the panel is
  // closed and must not answer for it.
  panelButtons[1]->setTag(kTagActive);

  isLocked = true;
  scheduleOnce(&setting_penal::Touch_true, kStartLock);

  auto nothing = [](const acre::Touches&) {};
  addTouchListener({.onBegan = [this](const acre::Touches& t) { onTouchBegan(t); },
                    .onMoved = nothing,
                    .onEnded = nothing,
                    .onCancelled = nothing});
  return true;
}

void setting_penal::onTouchBegan(const acre::Touches& touches) {
  // Only the first touch of a batch counts; the others are ignored.
  if (touches.empty() || isLocked) return;
  acre::Vec2 point = convertToNodeSpace(touches.front().location);
  for (int n = 1; n <= 4; ++n) {
    acre::Sprite* button = panelButtons[n];
    if (button->getTag() == kTagActive && button->getBoundingBox().containsPoint(point)) {
      pressButton(n);
      return;
    }
  }
}

void setting_penal::onKeyReleased(int keyCode) {
  // The back key does not look at isLocked, so it works even during the start lock.
  if (keyCode == acre::kKeyBack) Level_page();
}

void setting_penal::pressButton(int n) {
  auto& engine = acre::Engine::get();
  engine.audio().playEffect(kButtonSound);

  // The shrink is subtracted before scaling: 1.0 gives 0.95, and 0.9 gives 0.85.
  const float pressed = buttonScale - kPressShrink;
  // Builds a new action on each call. It captures locals by reference, so it must not outlive this
  // call.
  auto press = [&] {
    return acre::act::sequence(
        acre::act::scaleTo(kPressTime, scaleX * pressed, scaleY * pressed),
        acre::act::scaleTo(kPressTime, scaleX * buttonScale, scaleY * buttonScale));
  };

  switch (n) {
    case 1: {
      // Remembered before isOpen flips, because the slide and the spin direction below both depend
      // on the old state.
      const bool closing = isOpen;
      isOpen = !closing;
      isLocked = true;
      scheduleOnce(&setting_penal::Touch_true, kPressLock);
      // The slide starts on the next frame, while the button spins.
      if (closing) {
        scheduleOnce(&setting_penal::Setting_btn_effect_Close, 0);
      } else {
        scheduleOnce(&setting_penal::Setting_btn_effect_Open, 0);
      }
      panelButtons[1]->runAction(acre::act::spawn(
          press(), acre::act::rotateTo(kSpinTime, closing ? -kSpinDegrees : kSpinDegrees)));
      break;
    }
    case 2:
      // Home leaves after 0.2 s, while the first half of the press is still running.
      scheduleOnce(&setting_penal::Home_page, kHomeDelay);
      panelButtons[2]->runAction(press());
      break;
    case 3:
      isLocked = true;
      // Pressing Levels ends the pulse of a finished activity.
      panelButtons[3]->setScale(scaleMean * buttonScale);
      // Must come before the new press is started below, or it would stop that as well.
      panelButtons[3]->stopAllActions();
      scheduleOnce(&setting_penal::Touch_true, kPressLock);
      // Fires before the unlock at 0.8 s; leaveTo then drops the pending unlock, so the panel
      // stays locked while the scene changes.
      scheduleOnce(&setting_penal::Level_page, kLevelsDelay);
      panelButtons[3]->runAction(press());
      break;
    case 4:
      isLocked = true;
      scheduleOnce(&setting_penal::Touch_true, kPressLock);
      // This does not leave through leaveTo, so the unlock above still fires and the panel can be
      // used again afterwards.
      scheduleOnce(&setting_penal::more_app, kMoreAppsDelay);
      panelButtons[4]->runAction(
          acre::act::sequence(acre::act::scaleTo(kPressTime, scaleMean * pressed),
                              acre::act::scaleTo(kPressTime, scaleMean * buttonScale)));
      break;
    default:
      break;
  }
}

// The buttons become active as the slide starts, not when it ends; the lock set by pressButton
// covers the time between. isOpen is left to the caller.
void setting_penal::Setting_btn_effect_Open() {
  for (int n = 2; n <= 4; ++n) {
    panelButtons[n]->runAction(acre::act::moveTo(kSlideTime, {openX(n) * scaleX, kRowY * scaleY}));
    panelButtons[n]->setTag(kTagActive);
  }
}

void setting_penal::Setting_btn_effect_Close() {
  for (int n = 2; n <= 4; ++n) {
    panelButtons[n]->runAction(acre::act::moveTo(kSlideTime, {kClosedX * scaleX, kRowY * scaleY}));
    panelButtons[n]->setTag(kTagInactive);
  }
}

void setting_penal::Touch_true() {
  isLocked = false;
}

// The scene code is stored before the loading screen is shown, since it tells where to go next.
// Unscheduling drops timers still waiting, such as a delayed page change or unlock.
void setting_penal::leaveTo(int sceneCode) {
  auto& engine = acre::Engine::get();
  engine.audio().stopAllEffects();
  stopAllActions();
  unscheduleUpdate();
  unscheduleAllCallbacks();
  whichLevelSelected = sceneCode;
  SceneRouter::showLoadingScreen();
}

void setting_penal::Home_page() {
  leaveTo(kSceneMain);
}

void setting_penal::Level_page() {
  leaveTo(kSceneLevels);
}

void setting_penal::more_app() {
  HostActivity::openStorePage();
}

// Opens without a press of the settings button, so it sets isOpen itself; otherwise the next press
// would try to open the panel again. The pulse repeats every 0.6 s until case 3 of pressButton
// stops it.
void setting_penal::level_btn_effect() {
  Setting_btn_effect_Open();
  isOpen = true;
  panelButtons[3]->runAction(acre::act::repeatForever(
      acre::act::sequence(acre::act::scaleTo(kPressTime, scaleMean * (buttonScale - kPressShrink)),
                          acre::act::scaleTo(kPressTime, scaleMean * buttonScale))));
}
