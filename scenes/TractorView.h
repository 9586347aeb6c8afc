// Tractor repair, level 7: suck up the spilt oil, pump up the back tyre, choose new wheels, weld
// nine cracks and paint the tractor, each with its tool from the panel on the right; the wheels
// and the colours come in a sub panel from the left. The camera button takes a photo.
//
//   auto scene = TractorView::createScene();   // the loading screen's router, scene code 7
#pragma once

#include <memory>
#include <string>

#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "scenes/ActivityFrame.h"

class TractorView : public ActivityFrame {
 public:
  static std::unique_ptr<TractorView> create();
  static std::unique_ptr<acre::Scene> createScene();

  std::string_view className() const override { return "TractorView"; }
  bool init() override;

  // Slides the sub panel in with the first page of the current step's choices.
  void showSubPanel();
  void hideSubPanel();
  // Ends the current step: the next step's icon lights up (after the wheels, the welder and the
  // paint take the panel).
  void changeSeqNo();
  // The tool panel leaves to the right, then the frame's completion: the level-complete burst
  // and the pulsing Levels button.
  void viewComplete() override;

  // The scene's own fields (the frame's come first: scale factors, settingsPanel,
  // particleLayer, hintLayer, bgSprite, moreAppsButton, cameraButton). Lists are numbered
  // from 1.
  acre::Sprite* clouds[4] = {};
  acre::Sprite* bgFrontSprite = nullptr;
  acre::Sprite* steeringSprite = nullptr;
  acre::Sprite* gearSprite = nullptr;
  acre::Sprite* seatSprite = nullptr;
  acre::Sprite* backBodySprite = nullptr;
  acre::Sprite* frontBodySprite = nullptr;  // takes the paint colour
  acre::Sprite* engineSprite = nullptr;
  acre::Sprite* wheelFanSprite = nullptr;  // takes the paint colour
  acre::Sprite* smallWheel1 = nullptr;
  acre::Sprite* smallWheel2 = nullptr;
  acre::Sprite* tyreSprite = nullptr;  // the back tyre, pumped up in step 2
  acre::Sprite* frontWheel = nullptr;
  acre::Sprite* backWheel = nullptr;
  acre::Sprite* oilSprite = nullptr;
  acre::Sprite* cracks[10] = {};
  acre::Vec2 crackPositions[10];
  acre::Layer* mainPanelLayer = nullptr;
  acre::Sprite* mainPanelSprite = nullptr;
  acre::Sprite* panelTools[6] = {};
  acre::Vec2 toolPositions[6];
  acre::Layer* subPanelLayer = nullptr;
  acre::Sprite* subPanelSprite = nullptr;
  acre::Sprite* wheelChoices[11] = {};
  acre::Vec2 subPanelSlots[11];
  acre::Sprite* colorSwatches[11] = {};
  acre::Sprite* pageUpButton = nullptr;
  acre::Sprite* pageDownButton = nullptr;
  acre::Sprite* closeButton = nullptr;
  acre::Sprite* oilSucker = nullptr;
  acre::Sprite* airPump = nullptr;
  acre::Sprite* weldingMachine = nullptr;
  acre::ParticleSystem* welderFire = nullptr;
  int cracksFixed = 0;
  acre::Color3B paintColors[11];
  bool isDragging = false;
  int seqNo = 1;
  // The wheel design and the colour chosen last (0: none yet), and whether the activity is done.
  int chosenWheel = 0;
  int chosenColor = 0;
  bool isComplete = false;

 protected:
  void onTouchBegan(const acre::Touches& touches) override;
  void onTouchMoved(const acre::Touches& touches) override;
  void onTouchEnded(const acre::Touches& touches) override;

 private:
  // Whether the touch lies in the node's box, in its parent's coordinates: a panel that has
  // slid away takes its buttons with it.
  bool hits(const acre::Node* node, acre::Vec2 point) const;

  // The sub panel's buttons and choices.
  bool pressPageButton(acre::Vec2 point);
  bool pressCloseButton(acre::Vec2 point);
  void showPage(int first);
  void settleChoices();
  void chooseFromSubPanel(acre::Vec2 point);
  void chooseWheel(int i);
  void chooseColor(int i);

  // The tool in the child's hand.
  bool canPickUp(int j, acre::Vec2 point) const;
  void pickUpTool(int j);
  void putBack(acre::Sprite* tool, int step);
  void parkWelder();

  // What each dragged tool does.
  void suckOil(acre::Vec2 point);
  void pumpAir(acre::Vec2 point);
  void weldCracks(acre::Vec2 point);
};
