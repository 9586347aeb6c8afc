// Pig doctor, level 6: a dirty, hurt pig in the farmyard and eight tools on a two-page panel,
// used in any order (x-ray and bone puzzle, thorns, band-aids, injuries, medicine, injection,
// soap, shower) until every task is done.
//
//   auto scene = PigView::createScene();   // the loading screen's router, scene code 6
#pragma once

#include <memory>
#include <string>

#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "scenes/ActivityFrame.h"

class PigView : public ActivityFrame {
 public:
  static std::unique_ptr<PigView> create();
  static std::unique_ptr<acre::Scene> createScene();

  std::string_view className() const override { return "PigView"; }
  bool init() override;

  // The soap sound is over: every sound effect stops.
  void cutSound();
  // The arrows (or the injection spot) of the tool in hand show; hideHint hides them all.
  void showHint();
  void hideHint();
  // The soap is back in its dish.
  void changeDishTexture();
  void openBandAidPopUp();
  void closeBandAidPopUp();
  // The scan is over: the x-ray layer opens with the bone puzzle.
  void setXray();
  // The assembled skeleton flies apart; the loose bones wait at the sides of the board.
  void shuffleBoneParts();
  // One x-ray window: the part `rect` of the skeleton picture (its own coordinates, origin
  // top-left) cut to the shape of the scanner's mask. Not yet in the scene.
  std::unique_ptr<acre::Sprite> getMaskedSprite(const acre::Rect& rect);
  // No viewComplete: the touch-moved handler ends the level when the eighth task is done.

  // The scene's own fields (the frame's come first: scale factors, settingsPanel,
  // particleLayer, hintLayer, bgSprite, moreAppsButton). Lists are numbered from 1.
  acre::Sprite* tractorSprite = nullptr;
  acre::Sprite* bgFrontSprite = nullptr;
  acre::Sprite* clouds[5] = {};
  acre::Layer* toolPanelLayer = nullptr;
  acre::Sprite* panelSprite = nullptr;
  acre::Sprite* pageUpButton = nullptr;
  acre::Sprite* pageDownButton = nullptr;
  acre::Sprite* panelTools[10] = {};
  acre::Sprite* useTools[10] = {};
  acre::Vec2 toolPositions[10];
  acre::ParticleSystem* showerParticles = nullptr;
  acre::Sprite* pigSprite = nullptr;
  acre::Sprite* dirtSprites[10] = {};
  acre::Vec2 dirtPositions[10];
  acre::Sprite* thorns[10] = {};
  acre::Sprite* wounds[10] = {};
  acre::Sprite* injuries[10] = {};
  acre::Sprite* bandAids[10] = {};
  acre::Vec2 thornPositions[10];
  acre::Vec2 woundPositions[10];
  acre::Vec2 injuryPositions[10];
  bool isDragging = false;
  int selectedTool = 0;
  acre::Layer* bandAidLayer = nullptr;
  acre::Sprite* bandAidPopupSprite = nullptr;
  acre::Sprite* bandAidShadeSprite = nullptr;
  acre::Sprite* bandAidChoices[20] = {};
  acre::Vec2 bandAidChoicePositions[20];
  int woundIndex = 0;
  acre::Sprite* xrayView = nullptr;
  acre::Sprite* fractureMark = nullptr;
  acre::Layer* xrayLayer = nullptr;
  acre::Sprite* xrayShadeSprite = nullptr;
  acre::Sprite* xrayPanelSprite = nullptr;
  acre::Sprite* bonePieces[20] = {};
  acre::Sprite* boneTargets[20] = {};
  acre::Sprite* xrayCloseButton = nullptr;
  acre::Sprite* skeletonBgSprite = nullptr;
  acre::Vec2 boneTargetPositions[20];
  acre::Vec2 boneStartPositions[20];
  int bonesPlaced = 0;
  int draggedBone = 0;
  int thornsPlucked = 0;
  int woundsCovered = 0;
  int injuriesCleaned = 0;
  int soapCount = 0;
  acre::Sprite* thornArrows[10] = {};
  acre::Sprite* woundArrows[10] = {};
  acre::Sprite* injuryArrows[10] = {};
  acre::Sprite* injectionMark = nullptr;
  acre::Vec2 thornArrowPositions[10];
  acre::Vec2 woundArrowPositions[10];
  acre::Vec2 injuryArrowPositions[10];
  acre::Sprite* soapBubbles[150] = {};
  acre::Vec2 bubblePositions[150];
  bool taskDone[9] = {};
  bool isSoapSoundOn = false;

 protected:
  void onTouchBegan(const acre::Touches& touches) override;
  void onTouchMoved(const acre::Touches& touches) override;
  void onTouchEnded(const acre::Touches& touches) override;

 private:
  // The first touch measured from the top-left corner of the screen, y down.
  acre::Vec2 viewPoint(const acre::Touches& touches) const;

  // The three modes: the yard, the band-aid pop-up and the bone puzzle.
  static bool isOpen(const acre::Layer* popUp);
  void turnPage(acre::Sprite* pressed, acre::Sprite* other, int firstTool);
  bool pressPageButtons(acre::Vec2 point);

  // One tool in the child's hand.
  void pickUp(int tool, acre::Vec2 point, acre::Vec2 view);
  void putBack();
  void putBackHeldTool();
  void sendHome(int tool);
  void celebrateAtPig();
  bool allTasksDone() const;

  // What each tool does while it moves over the pig.
  void scanPig(acre::Vec2 point, acre::Vec2 view);
  void pluckThorns();
  void coverWounds();
  void chooseBandAid(acre::Vec2 point);
  void cleanInjuries();
  void giveMedicine(acre::Vec2 point);
  void giveInjection();
  void latherPig(acre::Vec2 point);
  void showerPig(acre::Vec2 point);

  // The bone puzzle.
  void pickBone(acre::Vec2 point);
  void pressCloseButton(acre::Vec2 point);
  void dragBone(acre::Vec2 point);
  void dropBone();
  void removeXrayView();
  void keepBandAidPopUpOnTop();
};
