// Horse care, level 1: the horse behind the fence and the nine tools on the panel, used one step
// at a time (dirt, brush, rinse, pills, injection, thorns, soap, shower, food) until it has eaten.
//
//   auto scene = HorseView::createScene();   // the loading screen's router, scene code 1
#pragma once

#include <memory>
#include <string>

#include "engine/actions/Action.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "scenes/ActivityFrame.h"

class HorseView : public ActivityFrame {
 public:
  static std::unique_ptr<HorseView> create();
  static std::unique_ptr<acre::Scene> createScene();

  std::string_view className() const override { return "HorseView"; }
  bool init() override;

  // Ends the current step and prepares the next: its icon lights up and its voice-over follows.
  void changeSeqNo();
  // The standing horse with its thorns takes the place of the horse behind the fence.
  void changeCharacter();
  // Voice-over voiceNo; a new one stops the one before.
  void audioSnd();
  // Tool sound sfxNo; a new one stops the one before.
  void sfxSnd();
  // Ends the soap sound of the shower step, and with it every sound effect.
  void cutSound();
  // viewComplete is the frame's: the level-complete burst and the pulsing Levels button.

  // The scene's own fields (the frame's come first: scale factors, settingsPanel,
  // particleLayer, hintLayer, bgSprite, moreAppsButton). Lists are numbered from 1.
  acre::Sprite* fenceSprite = nullptr;
  acre::Sprite* horseSprite = nullptr;
  acre::Sprite* horseLegs[10] = {};
  acre::Sprite* teethDirtSprite = nullptr;
  acre::Sprite* dirtPieces[15] = {};
  acre::Sprite* teethFoamSprite = nullptr;
  acre::Vec2 legPositions[10];
  acre::Vec2 dirtPiecePositions[15];
  acre::Sprite* thorns[10] = {};
  acre::Sprite* injuries[10] = {};
  acre::Vec2 thornPositions[10];
  acre::Sprite* panelSprite = nullptr;
  acre::Sprite* panelTools[15] = {};
  acre::Sprite* useTools[15] = {};
  acre::Vec2 toolPositions[15];
  acre::Sprite* soapBubbles[150] = {};
  acre::Vec2 bubblePositions[150];
  acre::ParticleSystem* showerParticles = nullptr;
  int seqNo = 1;
  bool isDragging = false;
  int selectedTool = 0;
  int dirtRemoved = 0;
  int thornsPlucked = 0;
  int soapCount = 0;
  bool isSoapSoundOn = false;
  int voiceNo = 1;
  unsigned voiceId = 0;
  int sfxNo = 0;
  unsigned sfxId = 0;

 protected:
  void onTouchBegan(const acre::Touches& touches) override;
  void onTouchMoved(const acre::Touches& touches) override;
  void onTouchEnded(const acre::Touches& touches) override;

 private:
  // One tool in the child's hand.
  bool canPickUp(int tool, acre::Vec2 point) const;
  void pickUp(int tool);
  void letGo();
  acre::Sprite* fingerPicture(int tool) const;
  void putBack(int tool);
  void returnIcon(int tool, float delay);
  void finishStep(float delay);
  void holdShowerHead(acre::Sprite* head) const;
  void stopShower();

  // What each tool does while it moves over the horse.
  void liftDirt();
  void brushStain();
  void rinseFoam();
  void feedPills(acre::Vec2 point);
  void giveInjection();
  void pluckThorns();
  void latherBody(acre::Vec2 point);
  void showerBody();
  void feedFood(acre::Vec2 point);

  // Shared by the tools that do the same work.
  bool dropOffUnderProbe(acre::Sprite* piece, acre::Vec2 home, int sound);
  bool wearAwayUnderProbe(acre::Sprite* layer);
  void playSoapSound();

  // The pending return of each tool's icon to the panel (null when none is pending).
  acre::Action* iconReturn_[15] = {};
};
