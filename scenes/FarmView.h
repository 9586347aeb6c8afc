// Planting the field, level 4: the child picks a vegetable, sweeps the dirt off the field with a
// broom, drags the seed bag over twelve pits and touches the clouds; the rain grows the crops.
//
//   auto scene = FarmView::createScene();   // the loading screen's router, scene code 4
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "scenes/ActivityFrame.h"

class FarmView : public ActivityFrame {
 public:
  static std::unique_ptr<FarmView> create();
  static std::unique_ptr<acre::Scene> createScene();

  std::string_view className() const override { return "FarmView"; }
  bool init() override;

  // The next step; reaching step 5 runs the finish: the clouds leave, the rain stops and the
  // completion follows 1.3 s later. Each crop's growth calls it too, so it runs once per crop
  // and raining cloud; the calls after the first finish only count on.
  void changeSeqNo();
  // viewComplete is the frame's: the level-complete burst and the pulsing Levels button.

  // The scene's own fields (the frame's come first: scale factors, settingsPanel,
  // particleLayer, hintLayer, bgSprite, moreAppsButton). Lists are numbered from 1.
  acre::Sprite* bgFrontSprite = nullptr;
  acre::Sprite* rainOverlays[5] = {};
  acre::Sprite* farmSprite = nullptr;
  acre::Sprite* dirtSprite = nullptr;
  acre::Sprite* pits[13] = {};
  acre::Vec2 pitPositions[13];
  acre::Sprite* crops[13] = {};
  acre::Vec2 cropPositions[13];
  // The growth frames of each crop, and its latest growth animation while it runs (null before
  // the rain and once that animation has ended).
  std::vector<std::string> cropAnimations[13];
  acre::Action* cropAnimates[13] = {};
  int pitsSown = 0;
  acre::Sprite* broomSprite = nullptr;
  acre::Layer* flashLayer = nullptr;
  acre::Sprite* flashSprite = nullptr;
  acre::Layer* vegetablePanelLayer = nullptr;
  acre::Sprite* panelShadeSprite = nullptr;
  acre::Sprite* vegetablePanelSprite = nullptr;
  acre::Sprite* vegetableButtons[4] = {};
  acre::Vec2 vegetablePositions[4];
  int chosenVegetable = 0;
  acre::Sprite* seedBag = nullptr;
  acre::Sprite* clouds[5] = {};
  acre::Vec2 cloudPositions[5];
  int draggedCloud = 0;
  acre::ParticleSystem* rainParticles[5] = {};
  int seqNo = 1;
  bool isDragging = false;
  bool isRainSoundOn = false;

 protected:
  void onTouchBegan(const acre::Touches& touches) override;
  void onTouchMoved(const acre::Touches& touches) override;
  void onTouchEnded(const acre::Touches& touches) override;

 private:
  // Step 1: the vegetable choice.
  void chooseVegetable(acre::Vec2 point);
  // Step 2: the broom.
  void pickUpBroom(acre::Vec2 point);
  void sweepDirt(acre::Vec2 point);
  void finishSweep();
  // Step 3: the seed bag.
  void pickUpSeedBag(acre::Vec2 point);
  void sowPits(acre::Vec2 point);
  void finishSowing();
  // Step 4: the clouds.
  void touchClouds(acre::Vec2 point);
  void startRain(int cloud);
  void growCrops();
  void dragCloud(acre::Vec2 point);
  // Step 5.
  void finishRain();

  // The full-screen flash between steps, after `delay`.
  void flash(float delay);
};
