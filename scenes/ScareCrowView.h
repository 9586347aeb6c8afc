// Scarecrow, level 3: a farmyard with an apple tree, six bare plots and a heap of cut grass, and a
// tool panel at the right edge that offers one tool at a time. The child builds the scarecrow
// from five jigsaw pieces, stitches its torn hat, collects five apples, sows and waters the plots
// and lets the machine bale the grass.
//
//   auto scene = ScareCrowView::createScene();   // the loading screen's router, scene code 3
#pragma once

#include <memory>
#include <string>

#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "scenes/ActivityFrame.h"

class ScareCrowView : public ActivityFrame {
 public:
  static std::unique_ptr<ScareCrowView> create();
  static std::unique_ptr<acre::Scene> createScene();

  std::string_view className() const override { return "ScareCrowView"; }
  bool init() override;

  // The tool panel slides back in from the right edge, or out past it.
  void showMainPanel();
  void hideMainPanel();
  // Ends the current step: the next tool lights up; from step 5 on the panel shows the second
  // pair of tools in the places of the first two.
  void changeSeqNo();
  // The celebration of the assembled scarecrow, standing in the field.
  void toolComplete();
  // "Wow! Well done!", the level-complete burst and the pulsing Levels button.
  void viewComplete() override;
  // The assembled scarecrow falls apart into the tray of five pieces.
  void shuffleJigSawParts();

  // The scene's own fields (the frame's come first: scale factors, settingsPanel,
  // particleLayer, hintLayer (never shown here), bgSprite, moreAppsButton). Lists are numbered
  // from 1.
  acre::Sprite* bgFrontSprite = nullptr;  // drawn over the passing tractor
  acre::Sprite* bgTractorSprite = nullptr;
  acre::Sprite* grassStrip = nullptr;
  acre::Sprite* clouds[5] = {};
  acre::Sprite* appleTreeSprite = nullptr;
  acre::Sprite* basketSprite = nullptr;
  acre::Sprite* basketFrontSprite = nullptr;
  acre::Sprite* apples[10] = {};  // 255 on the tree, 254 in the basket
  acre::Vec2 appleTreePositions[10];
  acre::Vec2 basketPositions[10];
  int applesCollected = 0;
  acre::Sprite* farmSprite = nullptr;
  acre::Sprite* grassShoots[10] = {};
  acre::Sprite* plots[10] = {};  // 255 bare, 250 sown, 248 watered (then faded to 0)
  acre::Vec2 plotPositions[10];
  int plotsSeeded = 0;
  int plotsWatered = 0;
  acre::Sprite* waterJug = nullptr;
  acre::ParticleSystem* seedParticles = nullptr;
  acre::ParticleSystem* waterParticles = nullptr;
  acre::Sprite* grassBundles[10] = {};  // the third is made by the machine
  acre::Vec2 bundlePositions[10];
  acre::Sprite* grassHeap = nullptr;
  acre::Sprite* machineSprite = nullptr;
  acre::Sprite* scarecrowSprite = nullptr;  // the finished scarecrow in the field

  // The jigsaw pop-up: scale 0 while closed.
  acre::Layer* puzzleLayer = nullptr;
  acre::Sprite* puzzleShade = nullptr;
  acre::Sprite* scarecrowShadow = nullptr;
  acre::Sprite* puzzlePanel = nullptr;
  // A piece in its final place: 255 shown, 150 a faint guide while its thumb is dragged, 0
  // waiting for it.
  acre::Sprite* puzzleParts[10] = {};
  acre::Sprite* puzzleThumbs[10] = {};  // the pieces as dragged; scale 0 once placed
  acre::Vec2 partPositions[10];
  acre::Vec2 thumbPositions[10];
  int partsPlaced = 0;
  int selectedPart = 0;

  // The hat pop-up: scale 0 while closed.
  acre::Layer* capLayer = nullptr;
  acre::Sprite* capShade = nullptr;
  acre::Sprite* capPopup = nullptr;
  acre::Sprite* capSprite = nullptr;
  acre::Sprite* patches[10] = {};  // a visible patch has been stitched
  acre::Sprite* needleSprite = nullptr;
  acre::Sprite* threadSprite = nullptr;  // the reel the needle is taken from
  acre::Vec2 patchPositions[10];
  acre::Vec2 needlePositions[10];
  int patchesStitched = 0;

  // The tool panel: 255 the tool on offer, 155 not on offer, 250 used.
  acre::Layer* toolPanelLayer = nullptr;
  acre::Sprite* toolPanelSprite = nullptr;
  acre::Sprite* tools[10] = {};
  acre::Vec2 toolPositions[10];
  acre::Sprite* waterProbe = nullptr;  // behind the background; its box is the jug's spout

  int seqNo = 1;  // the step, 1..6; 7 once the machine has been started
  bool isDragging = false;

 protected:
  void onTouchBegan(const acre::Touches& touches) override;
  void onTouchMoved(const acre::Touches& touches) override;
  void onTouchEnded(const acre::Touches& touches) override;

 private:
  std::unique_ptr<acre::ParticleSystem> hiddenParticles(const char* file) const;
  std::unique_ptr<acre::Layer> popUpLayer() const;
  void buildFarmyard();
  void buildToolPanel();
  void buildJigsaw();
  void buildHat();

  // Where the child touches: a point of the scene in the space of one of its layers, and
  // whether a picture (in any layer) is under it.
  acre::Vec2 inLayer(const acre::Node* layer, acre::Vec2 point) const;
  bool isUnder(const acre::Node* picture, acre::Vec2 point) const;
  static bool isOpen(const acre::Layer* popUp) { return popUp->getScaleX() != 0; }
  void playEffect(const char* file) const;

  // The taps on the panel, one per step.
  void tapTool(acre::Vec2 point);
  void openJigsaw();
  void openHat();
  void startAppleTask();
  void pickApples(acre::Vec2 point);
  void takeSeeds();
  void takeJug(acre::Vec2 point);
  void startMachine();

  // The farm tasks while the finger moves, and the finger lifted.
  void sowPlots(acre::Vec2 point);
  void waterPlots(acre::Vec2 point);
  void release();

  // The jigsaw and the hat.
  void pickJigsawPiece(acre::Vec2 point);
  void dragJigsawPiece(acre::Vec2 point);
  void snapJigsawPiece(int part);
  void releaseJigsawPiece();
  void pickNeedle(acre::Vec2 point);
  void dragNeedle(acre::Vec2 point);
  void stitchPatch(int patch);
};
