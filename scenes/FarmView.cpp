// Planting the field, level 4: the scene's data, its set-up, the touch handling of the five
// steps (choose, sweep, sow, rain, finish) and the method that moves from one step to the next.
#include "scenes/FarmView.h"

#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Engine.h"
#include "game/DesignSpace.h"
#include "overlays/Hint.h"
#include "overlays/Particle.h"

namespace act = acre::act;

namespace {

// --- The steps ---------------------------------------------------------------------------------
// seqNo; each step has its own object in the child's hand.
enum Step : int {
  kChoose = 1,  // a touch on one of the three vegetables on the panel
  kSweep = 2,   // the broom over the dirt
  kSow = 3,     // the seed bag over the pits
  kRain = 4,    // touching the clouds; the crops grow
  kFinish = 5,  // the clouds leave; above 5 the remaining growth calls count on
};

// --- Positions, in design coordinates; lists are numbered from 1 -------------------------------
namespace design {

// Scaled at set-up.
constexpr acre::Vec2 pitPositions[] = {
    {},         {263, 265}, {358, 265}, {451, 265}, {553, 265}, {650, 265}, {743, 265},  // 1..6
    {263, 165}, {358, 165}, {451, 165}, {553, 165}, {650, 165}, {743, 165},              // 7..12
};

// Each crop stands above its pit; the last one 4 lower than the rest of its row.
constexpr acre::Vec2 cropPositions[] = {
    {},         {255, 359}, {348, 359}, {442, 359}, {546, 359}, {641, 359}, {737, 359},  // 1..6
    {255, 259}, {348, 259}, {442, 259}, {546, 259}, {641, 259}, {737, 255},              // 7..12
};

// Raw: the panel is laid out in the window as it is.
constexpr acre::Vec2 vegetablePositions[] = {{}, {362, 384}, {512, 384}, {662, 384}};

// Scaled. Where the clouds stand while it rains; they wait and leave 1024 further left.
constexpr acre::Vec2 cloudPositions[] = {{}, {237, 617}, {446, 693}, {610, 608}, {811, 689}};

constexpr acre::Vec2 bgPosition{512, 384};
constexpr acre::Vec2 farmPosition{508, 197};  // the field and the dirt over it
constexpr acre::Vec2 broomWaiting{-101, 293};
constexpr acre::Vec2 broomReady{101, 293};
constexpr acre::Vec2 seedBagWaiting{-77, 278};
constexpr acre::Vec2 seedBagReady{77, 278};

}  // namespace design

constexpr int kPitCount = 12;
constexpr int kVegetableCount = 3;
constexpr int kCloudCount = 4;
static_assert(std::size(design::pitPositions) == kPitCount + 1);
static_assert(std::size(design::cropPositions) == kPitCount + 1);
static_assert(std::size(design::vegetablePositions) == kVegetableCount + 1);
static_assert(std::size(design::cloudPositions) == kCloudCount + 1);
// The scene keeps each table in a member array of its own, numbered from 1: it holds them all.
static_assert(std::size(design::pitPositions) <= std::extent_v<decltype(FarmView::pitPositions)>);
static_assert(std::size(design::cropPositions) <= std::extent_v<decltype(FarmView::cropPositions)>);
static_assert(std::size(design::vegetablePositions) <=
              std::extent_v<decltype(FarmView::vegetablePositions)>);
static_assert(std::size(design::cloudPositions) <=
              std::extent_v<decltype(FarmView::cloudPositions)>);

// The flash and the panel are laid out in the window as it is (not scaled).
constexpr acre::Vec2 kScreenMiddle{512, 384};
// The clouds wait, and leave for, this far left of their places.
constexpr float kCloudsAway = 1024;
// The broom and the bag leave for here, off the right edge.
constexpr float kAwayRightX = 1200;

// Vegetables 2 and 3 grow a little to the right of and below the first one's crops (raw).
constexpr acre::Vec2 kCropShift{10, -25};

// --- Pictures ----------------------------------------------------------------------------------
constexpr const char* kBgPicture = "FarmView_Bg.png";
constexpr const char* kBgFrontPicture = "FarmView_Bg_Front.png";
constexpr const char* kRainPicture = "FarmView_RainEffect.png";
constexpr const char* kFlashPicture = "FarmView_RainEffect copy.png";
constexpr const char* kFarmPicture = "FarmView_Farm.png";
constexpr const char* kDirtPicture = "FarmView_FarmDirt.png";
constexpr const char* kBroomPicture = "FarmView_Broom.png";
constexpr const char* kPitPicture = "FarmView_FarmPit.png";
constexpr const char* kCropPicture = "FarmView_Crop_%d_%d.png";  // vegetable, growth stage
constexpr const char* kShadePicture = "CommonTransparentBg.png";
constexpr const char* kPanelPicture = "FarmView_Vegetable_panel.png";
constexpr const char* kVegetablePicture = "FarmView_Vegetable_%d.png";
constexpr const char* kSeedBagPicture = "FarmView_SeedsBag_%d.png";
constexpr const char* kDryCloud = "FarmView_Cloud_1.png";
constexpr const char* kRainingCloud = "FarmView_Cloud_4.png";

constexpr const char* kBackDust = "backDustyParticles.plist";
constexpr const char* kRainDrops = "rainParticle.plist";

constexpr int kGrowthStages = 3;

// --- Sounds ------------------------------------------------------------------------------------
constexpr const char* kButtonSound = "buttons.mp3";
constexpr const char* kPickUpSound = "pick_up.mp3";
constexpr const char* kRainSound = "rain.mp3";  // loops until the finish
constexpr const char* kGrownSound = "farming/plant_grow.mp3";

// --- States as opacities -----------------------------------------------------------------------
constexpr int kReady = 255;  // a pit to sow; a dry cloud
constexpr int kDone = 250;   // a sown pit; a raining cloud
constexpr int kOpaque = 255;
// The broom wears the dirt down while it has at least this much left...
constexpr int kDirtWearable = 21;
// ...by this much per move over it (from full opacity 113 moves: 255 - 2 x 113 = 29)...
constexpr int kDirtPerMove = 2;
// ...and below this the field is clean.
constexpr int kDirtClean = 30;

// --- Times, in seconds -------------------------------------------------------------------------
// The vegetable choice.
constexpr float kPanelCloseDelay = 0.8f;
constexpr float kPanelCloseTime = 0.3f;
constexpr float kChoiceFlashDelay = 1.15f;
constexpr float kDirtShowDelay = 1.65f;
constexpr float kSweepStepDelay = 1.8f;
constexpr float kBroomInDelay = 2.0f;
constexpr float kBroomInTime = 0.3f;
// The sweep.
constexpr float kBroomAwayTime = 0.3f;
constexpr float kSweepBurstDelay = 0.5f;
constexpr float kSowStepDelay = 0.5f;
constexpr float kSeedBagInTime = 0.5f;
constexpr float kPitShowDelay = 0.5f;
constexpr float kPitShowTime = 0.3f;
// The sowing.
constexpr float kSeedBagTurnTime = 0.3f;
constexpr float kSeedBagAwayTime = 0.3f;
constexpr float kSproutTime = 0.3f;
constexpr float kSowBurstDelay = 0.8f;
constexpr float kRainStepDelay = 0.5f;
constexpr float kSowFlashDelay = 1.0f;
constexpr float kCloudHintDelay = 2.6f;
constexpr float kCloudsInDelay = 2.0f;
constexpr float kCloudsInTime = 0.5f;
// The rain.
constexpr float kRainFadeInTime = 0.5f;
constexpr float kCloudSquashTime = 0.3f;  // each half
constexpr float kGrowthFrameTime = 3.0f;  // three frames: 9 s
// The finish.
constexpr float kRainFadeOutTime = 0.3f;
constexpr float kCloudsAwayTime = 1.0f;
constexpr float kCompletionDelay = 1.3f;
// The flash: black and back to white.
constexpr float kFlashHalf = 0.5f;

// --- Angles and scales -------------------------------------------------------------------------
constexpr float kSeedBagTilt = 50;  // at rest; upright (0) while the child holds it
constexpr float kCloudSquashX = 0.9f, kCloudSquashY = 1.1f;

// --- Drawing order -----------------------------------------------------------------------------
constexpr int kFlashZ = 100;
constexpr int kPanelZ = 10;

std::string cropPicture(int vegetable, int stage) {
  return numbered(numbered(kCropPicture, vegetable), stage);
}

}  // namespace

// --- Set-up ------------------------------------------------------------------------------------

std::unique_ptr<FarmView> FarmView::create() {
  return acre::createLayer<FarmView>();
}

std::unique_ptr<acre::Scene> FarmView::createScene() {
  return acre::createSceneWith<FarmView>();
}

bool FarmView::init() {
  // Key listener, scale factors, the settings panel, the particle layer and hintLayer (its hand
  // points at the first cloud before the rain).
  if (!initFrame()) return false;

  for (int n = 1; n <= kPitCount; ++n) {
    pitPositions[n] = scaled(design::pitPositions[n]);
    cropPositions[n] = scaled(design::cropPositions[n]);
  }
  for (int n = 1; n <= kVegetableCount; ++n) vegetablePositions[n] = design::vegetablePositions[n];
  for (int n = 1; n <= kCloudCount; ++n) cloudPositions[n] = scaled(design::cloudPositions[n]);

  // The sky with one rain picture per cloud, invisible until that cloud rains, and the
  // landscape in front of them.
  bgSprite = addSprite(kBgPicture, scaled(design::bgPosition));
  for (int n = 1; n <= kCloudCount; ++n) {
    rainOverlays[n] = addSprite(kRainPicture, scaled(design::bgPosition));
    rainOverlays[n]->setOpacity(0);
  }
  bgFrontSprite = addSprite(kBgFrontPicture, scaled(design::bgPosition));
  auto dust = acre::ParticleSystem::create(kBackDust);
  dust->setPosition(bgSprite->getPosition());
  addChild(std::move(dust));

  // The field, the dirt that covers it once a vegetable is chosen, the broom off the left edge,
  // the pits that show after the sweep and a crop over each pit at scale 0.
  farmSprite = addSprite(kFarmPicture, scaled(design::farmPosition));
  dirtSprite = addSprite(kDirtPicture, scaled(design::farmPosition));
  dirtSprite->setVisible(false);
  broomSprite = addSprite(kBroomPicture, scaled(design::broomWaiting));
  for (int n = 1; n <= kPitCount; ++n) {
    pits[n] = addSprite(kPitPicture, pitPositions[n]);
    pits[n]->setOpacity(0);
  }
  for (int n = 1; n <= kPitCount; ++n) {
    crops[n] = addSprite(cropPicture(1, 1), cropPositions[n]);
    crops[n]->setScale(0);
  }

  // The flash between steps, over everything.
  flashLayer = addChild(acre::Layer::create(), kFlashZ);
  auto flashPicture = acre::Sprite::create(kFlashPicture);
  flashPicture->setPosition(kScreenMiddle);
  flashPicture->setScale(scaleX, scaleY);
  flashPicture->setVisible(false);
  flashSprite = flashLayer->addChild(std::move(flashPicture));

  // The vegetable panel over the shaded field, open when the scene starts.
  vegetablePanelLayer = addChild(acre::Layer::create(), kPanelZ);
  auto onPanel = [&](const std::string& picture, acre::Vec2 position) {
    auto sprite = acre::Sprite::create(picture);
    sprite->setPosition(position);
    sprite->setScale(scaleX, scaleY);
    return vegetablePanelLayer->addChild(std::move(sprite));
  };
  panelShadeSprite = onPanel(kShadePicture, kScreenMiddle);
  vegetablePanelSprite = onPanel(kPanelPicture, kScreenMiddle);
  for (int n = 1; n <= kVegetableCount; ++n)
    vegetableButtons[n] = onPanel(numbered(kVegetablePicture, n), vegetablePositions[n]);

  // The seed bag, tilted, off the left edge; the dry clouds 1024 left of their places, each
  // with its rain ready at its middle.
  seedBag = addSprite(numbered(kSeedBagPicture, 1), scaled(design::seedBagWaiting));
  seedBag->setRotation(kSeedBagTilt);
  for (int n = 1; n <= kCloudCount; ++n) {
    clouds[n] = addSprite(kDryCloud, {cloudPositions[n].x - kCloudsAway, cloudPositions[n].y});
    auto drops = acre::ParticleSystem::create(kRainDrops);
    const acre::Size cloud = clouds[n]->getContentSize();
    drops->setPosition(cloud.width / 2, cloud.height / 2);
    rainParticles[n] = clouds[n]->addChild(std::move(drops));
    rainParticles[n]->stopSystem();
  }

  // The more-apps button, the touch listener and input on.
  finishFrame();
  return true;
}

// --- Touches -----------------------------------------------------------------------------------

void FarmView::onTouchBegan(const acre::Touches& touches) {
  acre::Vec2 point = firstTouch(touches);
  // A touch on the more-apps button still goes on to the field.
  pressMoreApps(point);
  // The panel takes only the first choice.
  chooseVegetable(point);
  switch (seqNo) {
    case kSweep:
      pickUpBroom(point);
      break;
    case kSow:
      pickUpSeedBag(point);
      break;
    case kRain:
      touchClouds(point);
      break;
    default:
      break;
  }
}

void FarmView::onTouchMoved(const acre::Touches& touches) {
  if (!isDragging) return;
  acre::Vec2 point = firstTouch(touches);
  switch (seqNo) {
    case kSweep:
      sweepDirt(point);
      break;
    case kSow:
      sowPits(point);
      break;
    case kRain:
      dragCloud(point);
      break;
    default:
      break;
  }
}

void FarmView::onTouchEnded(const acre::Touches&) {
  if (!isDragging) return;
  isDragging = false;
  // The bag tilts back; the broom and a cloud stay where they were let go.
  if (seqNo == kSow) seedBag->runAction(act::rotateTo(kSeedBagTurnTime, kSeedBagTilt));
}

// --- Step 1: choose a vegetable ----------------------------------------------------------------

void FarmView::chooseVegetable(acre::Vec2 point) {
  for (int n = 1; n <= kVegetableCount; ++n) {
    if (chosenVegetable != 0 || !acre::hitTest(*vegetableButtons[n], point)) continue;
    chosenVegetable = n;
    acre::Engine::get().audio().playEffect(kButtonSound);
    vegetableButtons[n]->runAction(buttonPress());
    // The panel shrinks away and is never shown again.
    vegetablePanelLayer->runAction(act::sequence(act::delay(kPanelCloseDelay),
                                                 act::scaleTo(kPanelCloseTime, 0),
                                                 act::place({kParked, kParked})));
    flash(kChoiceFlashDelay);
    // Under the flash the field is covered with dirt and the broom comes in.
    dirtSprite->runAction(act::sequence(act::delay(kDirtShowDelay), act::show()));
    scheduleOnce(&FarmView::changeSeqNo, kSweepStepDelay);
    broomSprite->runAction(act::sequence(act::delay(kBroomInDelay),
                                         act::moveTo(kBroomInTime, scaled(design::broomReady))));
    // The bag and the crops of the chosen vegetable.
    seedBag->setTexture(numbered(kSeedBagPicture, n));
    for (int k = 1; k <= kPitCount; ++k) {
      crops[k]->setTexture(cropPicture(n, 1));
      if (n != 1) crops[k]->setPosition(crops[k]->getPosition() + kCropShift);
    }
  }
}

// --- Step 2: sweep the dirt --------------------------------------------------------------------

void FarmView::pickUpBroom(acre::Vec2 point) {
  // Once the field is clean the broom flies off and is not taken again.
  if (isDragging || dirtSprite->getOpacity() == 0) return;
  if (!broomSprite->getBoundingBox().containsPoint(point)) return;
  isDragging = true;
  acre::Engine::get().audio().playEffect(kPickUpSound);
}

// Each move of the broom over the dirt takes a little of it away.
void FarmView::sweepDirt(acre::Vec2 point) {
  broomSprite->setPosition(point);
  if (!broomSprite->getBoundingBox().intersectsRect(dirtSprite->getBoundingBox())) return;
  if (dirtSprite->getOpacity() < kDirtWearable) return;
  dirtSprite->setOpacity(dirtSprite->getOpacity() - kDirtPerMove);
  if (dirtSprite->getOpacity() < kDirtClean) finishSweep();
}

void FarmView::finishSweep() {
  dirtSprite->setOpacity(0);
  isDragging = false;
  broomSprite->runAction(act::moveTo(kBroomAwayTime, {kAwayRightX, broomSprite->getPositionY()}));
  particleLayer->showParticle(farmSprite->getPosition(), false, kSweepBurstDelay);
  scheduleOnce(&FarmView::changeSeqNo, kSowStepDelay);
  // The bag comes in and the pits show on the clean field.
  seedBag->runAction(act::easeBackOut(act::moveTo(kSeedBagInTime, scaled(design::seedBagReady))));
  for (int n = 1; n <= kPitCount; ++n)
    pits[n]->runAction(
        act::sequence(act::delay(kPitShowDelay), act::fadeTo(kPitShowTime, kOpaque)));
}

// --- Step 3: sow the seeds ---------------------------------------------------------------------

void FarmView::pickUpSeedBag(acre::Vec2 point) {
  // Not while it slides in or turns.
  if (seedBag->getNumberOfRunningActions() > 0) return;
  if (!seedBag->getBoundingBox().containsPoint(point)) return;
  isDragging = true;
  acre::Engine::get().audio().playEffect(kPickUpSound);
  seedBag->runAction(act::rotateTo(kSeedBagTurnTime, 0));
}

// Every ready pit under the finger is sown, and its crop sprouts.
void FarmView::sowPits(acre::Vec2 point) {
  seedBag->setPosition(point);
  for (int n = 1; n <= kPitCount; ++n) {
    if (pits[n]->getOpacity() != kReady || !pits[n]->getBoundingBox().containsPoint(point))
      continue;
    pits[n]->setOpacity(kDone);
    crops[n]->runAction(act::easeBackOut(act::scaleTo(kSproutTime, 1)));
    if (++pitsSown == kPitCount) {
      finishSowing();
      return;
    }
  }
}

void FarmView::finishSowing() {
  isDragging = false;
  seedBag->runAction(
      act::sequence(act::rotateTo(kSeedBagTurnTime, kSeedBagTilt),
                    act::moveTo(kSeedBagAwayTime, {kAwayRightX, seedBag->getPositionY()})));
  particleLayer->showParticle(farmSprite->getPosition(), false, kSowBurstDelay);
  scheduleOnce(&FarmView::changeSeqNo, kRainStepDelay);
  flash(kSowFlashDelay);
  // The clouds come in under the flash; the hand then points at the first one.
  hintLayer->pressHint(kCloudHintDelay, cloudPositions[1]);
  for (int n = 1; n <= kCloudCount; ++n)
    clouds[n]->runAction(
        act::sequence(act::delay(kCloudsInDelay),
                      act::easeBackOut(act::moveTo(kCloudsInTime, cloudPositions[n]))));
}

// --- Step 4: make it rain ----------------------------------------------------------------------

// Every dry cloud under the finger starts to rain; the last one touched, the highest-numbered,
// follows the finger.
void FarmView::touchClouds(acre::Vec2 point) {
  for (int n = 1; n <= kCloudCount; ++n) {
    if (!clouds[n]->getBoundingBox().containsPoint(point)) continue;
    draggedCloud = n;
    isDragging = true;
    hintLayer->HideHandHint();
    if (clouds[n]->getOpacity() == kReady) startRain(n);
  }
}

void FarmView::startRain(int cloud) {
  if (!isRainSoundOn) {
    isRainSoundOn = true;
    acre::Engine::get().audio().playEffect(kRainSound, true);
  }
  rainOverlays[cloud]->runAction(act::fadeTo(kRainFadeInTime, kOpaque));
  acre::Sprite* c = clouds[cloud];
  c->setOpacity(kDone);
  c->runAction(act::sequence(act::scaleTo(kCloudSquashTime, kCloudSquashX, kCloudSquashY),
                             act::scaleTo(kCloudSquashTime, 1, 1)));
  c->setTexture(kRainingCloud);
  rainParticles[cloud]->resetSystem();
  growCrops();
}

// Every crop grows through its three stages, 3 s each; the end of each growth calls
// changeSeqNo, and the first of those finishes the level. A crop already growing (another cloud
// rains on it) goes on growing.
void FarmView::growCrops() {
  for (int n = 1; n <= kPitCount; ++n) {
    if (cropAnimates[n]) continue;
    cropAnimations[n].clear();
    for (int stage = 1; stage <= kGrowthStages; ++stage)
      cropAnimations[n].push_back(cropPicture(chosenVegetable, stage));
    cropAnimates[n] = crops[n]->runAction(
        act::sequence(act::animate(cropAnimations[n], kGrowthFrameTime), act::call([this, n] {
                        cropAnimates[n] = nullptr;
                        changeSeqNo();
                      })));
  }
}

// A cloud moves only sideways, without a limit.
void FarmView::dragCloud(acre::Vec2 point) {
  clouds[draggedCloud]->setPosition(point.x, cloudPositions[draggedCloud].y);
}

// --- Steps -------------------------------------------------------------------------------------

void FarmView::changeSeqNo() {
  seqNo += 1;
  if (seqNo == kFinish) finishRain();
}

// Step 5: the clouds go dry and leave, the rain stops, the crops are grown.
void FarmView::finishRain() {
  for (int n = 1; n <= kCloudCount; ++n) {
    clouds[n]->setTexture(kDryCloud);
    rainOverlays[n]->runAction(act::fadeTo(kRainFadeOutTime, 0));
    clouds[n]->runAction(act::easeBackIn(
        act::moveTo(kCloudsAwayTime, {cloudPositions[n].x - kCloudsAway, cloudPositions[n].y})));
    rainParticles[n]->stopSystem();
  }
  isRainSoundOn = false;
  auto& audio = acre::Engine::get().audio();
  audio.stopAllEffects();
  audio.playEffect(kGrownSound);
  scheduleOnce(&FarmView::viewComplete, kCompletionDelay);
}

void FarmView::flash(float delay) {
  flashSprite->runAction(act::sequence(act::delay(delay), act::show(),
                                       act::tintTo(kFlashHalf, {0, 0, 0}),
                                       act::tintTo(kFlashHalf, {255, 255, 255}), act::hide()));
}
