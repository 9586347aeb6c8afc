// Tractor repair, level 7: the scene's data, its set-up, the tool panel and the sub panel with
// its wheel and colour choices, the touch handling of the five steps and the methods that move
// the activity on to its end.
#include "scenes/TractorView.h"

#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "game/DesignSpace.h"
#include "overlays/Hint.h"
#include "overlays/Particle.h"

namespace act = acre::act;

namespace {

// --- The steps ---------------------------------------------------------------------------------
// Step n is done with the tool of icon n on the panel.
enum Step : int {
  kOil = 1,     // the oil sucker is dragged onto the spilt oil
  kAir = 2,     // the pump is dragged into the back wheel
  kWheels = 3,  // new wheels are chosen in the sub panel
  kCracks = 4,  // the welder is dragged over the nine cracks
  kPaint = 5,   // a paint colour is chosen in the sub panel; the last step
};
constexpr int kStepCount = 5;

// The tractor's red before it is painted.
constexpr acre::Color3B kFactoryRed{215, 39, 39};

// --- The paint colours and the positions, in design coordinates (scaled at set-up); lists are
// numbered from 1 ---------------------------------------------------------------------------------
namespace design {

constexpr acre::Color3B paintColors[] = {
    {},           {4, 135, 144}, {0, 255, 36}, {4, 93, 255},  {255, 4, 211}, {193, 4, 255},
    {7, 37, 192}, {252, 59, 0},  {0, 255, 6},  {0, 126, 255}, {2, 185, 101},
};

constexpr acre::Vec2 crackPositions[] = {
    {},         {298, 323}, {235, 248}, {508, 251}, {430, 299},
    {460, 370}, {779, 396}, {620, 420}, {396, 438}, {246, 402},
};

constexpr acre::Vec2 toolPositions[] = {
    {}, {914, 508}, {925, 349}, {930, 194}, {929, 442}, {934, 308},
};

// The five places of a page of the sub panel; choices 6..10 stand where 1..5 do.
constexpr acre::Vec2 subPanelSlots[] = {
    {},        {76, 569}, {76, 477}, {76, 383}, {76, 291}, {76, 196},
    {76, 569}, {76, 477}, {76, 383}, {76, 291}, {76, 196},
};

constexpr acre::Vec2 bgPosition{512, 384};
constexpr acre::Vec2 steeringPosition{502, 437};
constexpr acre::Vec2 gearPosition{506, 362};
constexpr acre::Vec2 seatPosition{697, 488};
constexpr acre::Vec2 smallWheel1Position{372, 247};
constexpr acre::Vec2 backBodyPosition{640, 327};
constexpr acre::Vec2 frontBodyPosition{505, 387};
constexpr acre::Vec2 enginePosition{361, 312};
constexpr acre::Vec2 wheelFanPosition{345, 269};
constexpr acre::Vec2 frontWheelPosition{336, 193};  // the second small wheel stands there too
constexpr acre::Vec2 backWheelPosition{677, 238};   // the tyre stands there too
constexpr acre::Vec2 oilPosition{491, 122};
constexpr acre::Vec2 mainPanelPosition{935, 373};
constexpr acre::Vec2 subPanelPosition{71, 379};
constexpr acre::Vec2 pageUpPosition{76, 633};
constexpr acre::Vec2 pageDownPosition{76, 129};
// The close button: scaled, then moved 20 left and 10 up.
constexpr acre::Vec2 closePosition{156, 633};
constexpr acre::Vec2 closeNudge{-20, 10};
constexpr acre::Vec2 probePosition{1, 1};  // the bottom-left corner, until the welding

// Where a tool works once it has reached its target.
constexpr acre::Vec2 suckerAtWork{643, 202};
constexpr acre::Vec2 pumpAtWork{492, 198};
// Where the panels go: the sub panel waits left of the screen, the tool panel leaves right.
constexpr float subPanelOutX = -200;  // not scaled
constexpr acre::Vec2 mainPanelGone{1200, 0};

}  // namespace design

constexpr int kCrackCount = 9;
constexpr int kToolCount = 5;
constexpr int kChoiceCount = 10;
constexpr int kPageSize = 5;
static_assert(std::size(design::paintColors) == kChoiceCount + 1);
static_assert(std::size(design::crackPositions) == kCrackCount + 1);
static_assert(std::size(design::toolPositions) == kToolCount + 1);
static_assert(std::size(design::subPanelSlots) == kChoiceCount + 1);
// The scene keeps each table in a member array of its own, numbered from 1: it holds them all.
static_assert(std::size(design::paintColors) <= std::extent_v<decltype(TractorView::paintColors)>);
static_assert(std::size(design::crackPositions) <=
              std::extent_v<decltype(TractorView::crackPositions)>);
static_assert(std::size(design::toolPositions) <=
              std::extent_v<decltype(TractorView::toolPositions)>);
static_assert(std::size(design::subPanelSlots) <=
              std::extent_v<decltype(TractorView::subPanelSlots)>);

// The clouds drift left across the sky and come back in from the right, for ever (not scaled).
struct CloudDrift {
  acre::Vec2 start;
  float leftX;   // where a pass ends
  float rightX;  // where the next pass starts
  float seconds;
};
constexpr CloudDrift cloudDrifts[] = {
    {},
    {{904, 618}, -500, 1450, 60},
    {{505, 703}, -600, 1300, 45},
    {{127, 625}, -300, 1500, 30},
};
constexpr int kCloudCount = 3;
static_assert(std::size(cloudDrifts) == kCloudCount + 1);

// --- Pictures ----------------------------------------------------------------------------------
constexpr const char* kBgPicture = "TractorView_Bg.png";
constexpr const char* kBgFrontPicture = "TractorView_BgFront.png";
constexpr const char* kCloudPicture = "TractorView_cloud.png";
constexpr const char* kSteeringPicture = "Tractor_Stearing.png";
constexpr const char* kGearPicture = "Tractor_Gear.png";
constexpr const char* kSeatPicture = "Tractor_Seat.png";
constexpr const char* kSmallWheelPicture = "Tractor_SmallWheel.png";
constexpr const char* kBackBodyPicture = "Tractor_Back.png";
constexpr const char* kFrontBodyPicture = "Tractor_Front.png";
constexpr const char* kEnginePicture = "Tractor_Engine.png";
constexpr const char* kWheelFanPicture = "Tractor_wheel_fan.png";
constexpr const char* kTyrePicture = "Tractor_Tyre_%d.png";  // 1 flat .. 5 full
constexpr const char* kFrontWheelPicture = "TractorView_Front_Wheel_%d.png";
constexpr const char* kBackWheelPicture = "TractorView_Back_Wheel_%d.png";
constexpr const char* kOilPicture = "Tractor_oil.png";
constexpr const char* kCrackPicture = "TractorView_Cracks_%d.png";
constexpr const char* kMainPanelPicture = "TractorView_MainPanel.png";
constexpr const char* kToolIconPicture = "TractorView_Tool_%d.png";
constexpr const char* kSubPanelPicture = "TractorView_SubPanel.png";
constexpr const char* kWheelChoicePicture = "TractorView_Panel_Wheel_%d.png";  // 2..11
constexpr const char* kSwatchPicture = "TractorView_ColorPanel.png";
constexpr const char* kPageUpPicture = "TractorView_UpBtn.png";
constexpr const char* kPageDownPicture = "TractorView_DownBtn.png";
constexpr const char* kClosePicture = "Common_Panel_closebtn.png";
constexpr const char* kOilSuckerPicture = "TractorView_OilSucker_Anim_%d.png";  // 1..5
constexpr const char* kAirPumpPicture = "TractorView_AirPump_%d.png";           // 1..6
constexpr const char* kWelderPicture = "TractorView_weldingMachine.png";
// Never seen where it matters: its box, next to the welding tip, is the welder's reach.
constexpr const char* kProbePicture = "HorseView_Teeth_Dirt_4.png";

constexpr const char* kBackDust = "backDustyParticles.plist";
constexpr const char* kWelderFire = "welderFire.plist";

// --- Sounds ------------------------------------------------------------------------------------
constexpr const char* kOpeningVoice = "Let us fix the tractor!.mp3";
constexpr const char* kAirVoice = "Fill some air in the wheels.mp3";
constexpr const char* kCracksVoice = "Fix the cracks.mp3";
constexpr const char* kPaintVoice = "Choose a cool color for the tractor!.mp3";
constexpr const char* kPickUpSound = "pick_up.mp3";
constexpr const char* kButtonSound = "buttons.mp3";
constexpr const char* kPumpSound = "air_pump.mp3";  // loops until the next step

// --- States as opacities -----------------------------------------------------------------------
constexpr int kBright = 255;   // the icon of the current step
constexpr int kDimmed = 150;   // the other icons
constexpr int kOnOffer = 255;  // a choice that can be chosen, a page button that answers
constexpr int kChosen = 150;   // the choice on the tractor
constexpr int kDisabled = 150;
constexpr int kCrackOpaque = 255;

// Welding: each move under the probe takes 5 from a crack that still shows (30 or more); below
// 41 it is welded. 43 moves weld a crack from 255.
constexpr int kWeldPerMove = 5;
constexpr int kWeldable = 30;
constexpr int kWeldedBelow = 41;

// --- Reach -------------------------------------------------------------------------------------
constexpr float kProbeScale = 0.7f;
// Beside the finger, not scaled: the probe at the welding tip, the flame just left of it.
constexpr acre::Vec2 kProbeOffset{50, 85};
constexpr acre::Vec2 kFlameOffset{35, 85};
// The welder hangs from the finger at 30 % of its height.
constexpr acre::Vec2 kWelderAnchor{0.5f, 0.3f};

// --- Times, in seconds -------------------------------------------------------------------------
constexpr float kHintDelay = 0.2f;
constexpr float kPutBackTime = 0.3f;  // a tool flies home; its icon shows when it arrives
constexpr float kPressHalf = 0.3f;    // each half of a press animation
constexpr float kPopTime = 0.3f;      // choices and icons growing in
constexpr float kSlideTime = 0.5f;    // the sub panel, and the tool panel at the end
constexpr float kLeaveTime = 0.5f;

// Step 1: to the oil, a pause, five frames of sucking, a pause, home (2.5 s in all).
constexpr float kSuckerToOil = 0.2f;
constexpr float kSuckerWait = 0.3f;
constexpr float kSuckerFrame = 0.3f;
constexpr float kSuckerAfter = 0.2f;
constexpr float kSuckerWork = 2.5f;
constexpr float kOilShrinkDelay = 0.5f;
constexpr float kOilShrinkTime = 1.5f;
constexpr float kOilBurstDelay = 2.7f;
constexpr float kOilStepDelay = 2.9f;

// Step 2: to the valve, a pause, four rounds of six frames, home (3.2 s in all); the tyre
// swells over four frames meanwhile.
constexpr float kPumpToValve = 0.2f;
constexpr float kPumpWait = 0.3f;
constexpr float kPumpFrame = 0.1f;
constexpr int kPumpRounds = 4;
constexpr float kPumpWork = 3.2f;
constexpr float kTyreDelay = 0.5f;
constexpr float kTyreFrame = 0.6f;
constexpr float kAirBurstDelay = 3.2f;
constexpr float kAirStepDelay = 3.5f;

// Steps 3 and 5: the close button.
constexpr float kHideSubPanelDelay = 0.6f;
constexpr float kCloseBurstDelay = 1.0f;
constexpr float kWheelsStepDelay = 1.0f;
constexpr float kCompletionDelay = 0.8f;

// Step 4.
constexpr float kCracksBurstDelay = 0.5f;
constexpr float kCracksStepDelay = 0.5f;

// --- Drawing order -----------------------------------------------------------------------------
constexpr int kPanelZ = 10;
constexpr int kToolZ = 15;  // the tool in the hand goes over the tractor and the panel
constexpr int kProbeZ = 10;

// The pictures first..last of a numbered series.
std::vector<std::string> frames(std::string_view pattern, int first, int last) {
  std::vector<std::string> names;
  for (int n = first; n <= last; ++n) names.push_back(numbered(pattern, n));
  return names;
}

// The press of a sub panel button: squeezed to (1, 0.9), then to (0.9, 1).
acre::ActionPtr panelButtonPress() {
  return act::sequence(act::scaleTo(kPressHalf, 1, 0.9f), act::scaleTo(kPressHalf, 0.9f, 1));
}

// Shown and not shrunk to nothing: a sprite at scale 0 takes no touches.
bool isShown(const acre::Sprite* sprite) {
  return sprite->isVisible() && sprite->getScaleX() > 0 && sprite->getScaleY() > 0;
}

}  // namespace

// --- Set-up ------------------------------------------------------------------------------------

std::unique_ptr<TractorView> TractorView::create() {
  return acre::createLayer<TractorView>();
}

std::unique_ptr<acre::Scene> TractorView::createScene() {
  return acre::createSceneWith<TractorView>();
}

bool TractorView::init() {
  for (int i = 1; i <= kChoiceCount; ++i) paintColors[i] = design::paintColors[i];
  // Key listener, scale factors, the settings panel, the particle layer and hintLayer.
  if (!initFrame()) return false;

  for (int j = 1; j <= kCrackCount; ++j) crackPositions[j] = scaled(design::crackPositions[j]);
  for (int j = 1; j <= kToolCount; ++j) toolPositions[j] = scaled(design::toolPositions[j]);
  for (int i = 1; i <= kChoiceCount; ++i) subPanelSlots[i] = scaled(design::subPanelSlots[i]);

  // The yard, its dust and the drifting clouds.
  bgSprite = addSprite(this, kBgPicture, scaled(design::bgPosition));
  auto dust = acre::ParticleSystem::create(kBackDust);
  dust->setPosition(bgSprite->getPosition());
  addChild(std::move(dust));
  bgFrontSprite = addSprite(this, kBgFrontPicture, scaled(design::bgPosition));
  for (int n = 1; n <= kCloudCount; ++n) {
    const CloudDrift& drift = cloudDrifts[n];
    auto cloud = acre::Sprite::create(kCloudPicture);
    cloud->setPosition(drift.start);
    const float y = drift.start.y;
    // The first pass starts where the cloud is and takes as long as the later ones.
    cloud->runAction(
        act::repeatForever(act::sequence(act::moveTo(drift.seconds, {drift.leftX, y}), act::hide(),
                                         act::place({drift.rightX, y}), act::show())));
    clouds[n] = addChild(std::move(cloud));
  }

  // The tractor, from the back to the front, red until it is painted.
  steeringSprite = addSprite(this, kSteeringPicture, scaled(design::steeringPosition));
  gearSprite = addSprite(this, kGearPicture, scaled(design::gearPosition));
  seatSprite = addSprite(this, kSeatPicture, scaled(design::seatPosition));
  smallWheel1 = addSprite(this, kSmallWheelPicture, scaled(design::smallWheel1Position));
  backBodySprite = addSprite(this, kBackBodyPicture, scaled(design::backBodyPosition));
  frontBodySprite = addSprite(this, kFrontBodyPicture, scaled(design::frontBodyPosition));
  frontBodySprite->setColor(kFactoryRed);
  engineSprite = addSprite(this, kEnginePicture, scaled(design::enginePosition));
  engineSprite->setScale(0.9f * scaleX, 0.9f * scaleY);
  wheelFanSprite = addSprite(this, kWheelFanPicture, scaled(design::wheelFanPosition));
  wheelFanSprite->setColor(kFactoryRed);
  smallWheel2 = addSprite(this, kSmallWheelPicture, scaled(design::frontWheelPosition));
  tyreSprite = addSprite(this, numbered(kTyrePicture, 1), scaled(design::backWheelPosition));
  frontWheel = addSprite(this, numbered(kFrontWheelPicture, 1), scaled(design::frontWheelPosition));
  backWheel = addSprite(this, numbered(kBackWheelPicture, 1), scaled(design::backWheelPosition));
  oilSprite = addSprite(this, kOilPicture, scaled(design::oilPosition));
  for (int j = 1; j <= kCrackCount; ++j) {
    cracks[j] = addSprite(this, numbered(kCrackPicture, j), crackPositions[j]);
    cracks[j]->setOpacity(kCrackOpaque);
  }

  // The tool panel: the oil, pump and wheel icons, the oil bright; the welder and the paint wait
  // at scale 0 for step 4.
  mainPanelLayer = addChild(acre::Layer::create(), kPanelZ);
  mainPanelLayer->setPosition(0, 0);
  mainPanelSprite = addSprite(mainPanelLayer, kMainPanelPicture, scaled(design::mainPanelPosition));
  for (int j = 1; j <= kToolCount; ++j) {
    panelTools[j] = addSprite(mainPanelLayer, numbered(kToolIconPicture, j), toolPositions[j]);
    panelTools[j]->setOpacity(kDimmed);
    if (j >= kCracks) panelTools[j]->setScale(0);
  }
  panelTools[kOil]->setOpacity(kBright);

  // The sub panel waits left of the screen with every choice at scale 0.
  subPanelLayer = addChild(acre::Layer::create());
  subPanelLayer->setPosition(design::subPanelOutX, 0);
  subPanelSprite = addSprite(subPanelLayer, kSubPanelPicture, scaled(design::subPanelPosition));
  pageUpButton = addSprite(subPanelLayer, kPageUpPicture, scaled(design::pageUpPosition));
  pageUpButton->setOpacity(kDisabled);
  closeButton =
      addSprite(subPanelLayer, kClosePicture, scaled(design::closePosition) + design::closeNudge);
  closeButton->setVisible(false);
  pageDownButton = addSprite(subPanelLayer, kPageDownPicture, scaled(design::pageDownPosition));
  for (int i = 1; i <= kChoiceCount; ++i) {
    wheelChoices[i] =
        addSprite(subPanelLayer, numbered(kWheelChoicePicture, i + 1), subPanelSlots[i]);
    wheelChoices[i]->setScale(0);
    colorSwatches[i] = addSprite(subPanelLayer, kSwatchPicture, subPanelSlots[i]);
    colorSwatches[i]->setColor(paintColors[i]);
    colorSwatches[i]->setScale(0);
  }
  for (int i = 1; i <= kPageSize; ++i) wheelChoices[i]->setScale(scaleX, scaleY);

  // The dragged tools wait far outside the screen.
  oilSucker = addSprite(this, numbered(kOilSuckerPicture, 1), {kParked, kParked}, kToolZ);
  airPump = addSprite(this, numbered(kAirPumpPicture, 1), {kParked, kParked}, kToolZ);
  weldingMachine = addSprite(this, kWelderPicture, {kParked, kParked}, kToolZ);
  weldingMachine->setAnchorPoint(kWelderAnchor);
  auto fire = acre::ParticleSystem::create(kWelderFire);
  fire->setPosition(kParked, kParked);
  welderFire = addChild(std::move(fire), kToolZ);

  toolProbe = addSprite(this, kProbePicture, scaled(design::probePosition), kProbeZ);
  toolProbe->setScale(kProbeScale * scaleX, kProbeScale * scaleY);

  // The more-apps button, the touch listener and input on; the camera beside the more-apps
  // button.
  finishFrame();
  addCameraButton();
  acre::Engine::get().audio().playEffect(kOpeningVoice);
  return true;
}

// --- Touches -----------------------------------------------------------------------------------

void TractorView::onTouchBegan(const acre::Touches& touches) {
  const acre::Vec2 point = firstTouch(touches);
  // Nothing of the scene lies under the two buttons at the top right.
  if (pressMoreApps(point) || pressCamera(point)) return;
  if (!pressPageButton(point)) pressCloseButton(point);
  // The choices answer only while the sub panel stands in its place.
  if (subPanelLayer->getPositionX() == 0 && subPanelLayer->getNumberOfRunningActions() == 0)
    chooseFromSubPanel(point);
  for (int j = 1; j <= kToolCount; ++j) {
    if (canPickUp(j, point)) {
      pickUpTool(j);
      break;
    }
  }
}

void TractorView::onTouchMoved(const acre::Touches& touches) {
  if (!isDragging) return;
  const acre::Vec2 point = firstTouch(touches);
  switch (seqNo) {
    case kOil:
      suckOil(point);
      break;
    case kAir:
      pumpAir(point);
      break;
    case kCracks:
      weldCracks(point);
      break;
    default:
      // The wheels and the paint are chosen in the sub panel.
      break;
  }
}

void TractorView::onTouchEnded(const acre::Touches&) {
  // A finished step has already let go of its tool.
  if (!isDragging) return;
  isDragging = false;
  hintLayer->HideRoundHint();
  // The tool goes back to the panel; the step keeps its progress (partly welded cracks stay as
  // they are) and the next touch on an icon picks the tool up again.
  switch (seqNo) {
    case kOil:
      putBack(oilSucker, kOil);
      break;
    case kAir:
      putBack(airPump, kAir);
      break;
    case kCracks:
      parkWelder();
      putBack(weldingMachine, kCracks);
      break;
    default:
      break;
  }
}

bool TractorView::hits(const acre::Node* node, acre::Vec2 point) const {
  return acre::hitTest(*node, convertToWorldSpace(point));
}

// --- The sub panel -----------------------------------------------------------------------------

// Page up shows choices 1..5, page down 6..10; each answers only when it is on offer and
// neither page button is still in its press.
bool TractorView::pressPageButton(acre::Vec2 point) {
  const bool pressing = pageUpButton->getNumberOfRunningActions() > 0 ||
                        pageDownButton->getNumberOfRunningActions() > 0;
  if (pressing) return false;
  for (bool up : {true, false}) {
    acre::Sprite* pressed = up ? pageUpButton : pageDownButton;
    acre::Sprite* other = up ? pageDownButton : pageUpButton;
    if (pressed->getOpacity() != kOnOffer || !hits(pressed, point)) continue;
    acre::Engine::get().audio().playEffect(kButtonSound);
    other->setOpacity(kOnOffer);
    pressed->setOpacity(kDisabled);
    pressed->runAction(panelButtonPress());
    showPage(up ? 1 : kPageSize + 1);
    return true;
  }
  return false;
}

// The close button ends the wheel step (1 s later) or the paint step (the completion 0.8 s
// later); the panel slides out after the button's press.
bool TractorView::pressCloseButton(acre::Vec2 point) {
  if (!closeButton->isVisible() || !hits(closeButton, point)) return false;
  acre::Engine::get().audio().playEffect(kButtonSound);
  closeButton->runAction(panelButtonPress());
  scheduleOnce(&TractorView::hideSubPanel, kHideSubPanelDelay);
  particleLayer->showParticle(frontBodySprite->getPosition(), false, kCloseBurstDelay);
  if (seqNo == kWheels) scheduleOnce(&TractorView::changeSeqNo, kWheelsStepDelay);
  // The activity ends once: a second close while the panel is still on its way out does not
  // celebrate again.
  if (seqNo == kPaint && !isComplete) scheduleOnce(&TractorView::viewComplete, kCompletionDelay);
  return true;
}

void TractorView::showSubPanel() {
  subPanelLayer->stopAllActions();
  subPanelLayer->runAction(act::easeBackOut(act::moveTo(kSlideTime, {0, 0})));
  pageUpButton->setOpacity(kDisabled);
  pageDownButton->setOpacity(kOnOffer);
  settleChoices();
  for (int i = 1; i <= kChoiceCount; ++i) {
    wheelChoices[i]->setScale(0);
    colorSwatches[i]->setScale(0);
  }
  for (int i = 1; i <= kPageSize; ++i) {
    if (seqNo == kWheels) wheelChoices[i]->setScale(1);
    if (seqNo == kPaint) colorSwatches[i]->setScale(1);
  }
}

void TractorView::hideSubPanel() {
  subPanelLayer->runAction(act::easeBackIn(act::moveTo(kSlideTime, {design::subPanelOutX, 0})));
}

// The page of the current step's choices that begins with `first` grows in.
void TractorView::showPage(int first) {
  acre::Sprite** choices = seqNo == kWheels  ? wheelChoices
                           : seqNo == kPaint ? colorSwatches
                                             : nullptr;
  if (!choices) return;
  settleChoices();
  for (int i = 1; i <= kChoiceCount; ++i) choices[i]->setScale(0);
  for (int i = first; i < first + kPageSize; ++i)
    choices[i]->runAction(act::easeBackOut(act::scaleTo(kPopTime, 1)));
}

// A choice still in its press or growing in stops there, and the chosen one takes its dimmed
// end state at once: a choice of the other page must not grow back over this one.
void TractorView::settleChoices() {
  for (int i = 1; i <= kChoiceCount; ++i) {
    wheelChoices[i]->stopAllActions();
    colorSwatches[i]->stopAllActions();
  }
  if (chosenWheel) wheelChoices[chosenWheel]->setOpacity(kChosen);
  if (chosenColor) colorSwatches[chosenColor]->setOpacity(kChosen);
}

void TractorView::chooseFromSubPanel(acre::Vec2 point) {
  for (int i = 1; i <= kChoiceCount; ++i) {
    const acre::Sprite* wheel = wheelChoices[i];
    if (isShown(wheel) && wheel->getOpacity() == kOnOffer && hits(wheel, point)) {
      chooseWheel(i);
      return;
    }
    const acre::Sprite* swatch = colorSwatches[i];
    if (isShown(swatch) && swatch->getOpacity() == kOnOffer && hits(swatch, point)) {
      chooseColor(i);
      return;
    }
  }
}

// Choice i puts wheel design i + 1 on the tractor (design 1 is the one it came with).
void TractorView::chooseWheel(int i) {
  acre::Engine::get().audio().playEffect(kButtonSound);
  frontWheel->setTexture(numbered(kFrontWheelPicture, i + 1));
  backWheel->setTexture(numbered(kBackWheelPicture, i + 1));
  for (int n = 1; n <= kChoiceCount; ++n) wheelChoices[n]->setOpacity(kOnOffer);
  closeButton->setVisible(true);
  chosenWheel = i;
  // Dimmed after its press, unless another has been chosen meanwhile.
  wheelChoices[i]->runAction(act::sequence(act::scaleTo(kPressHalf, 0.8f),
                                           act::scaleTo(kPressHalf, 1), act::call([this, i] {
                                             if (chosenWheel == i)
                                               wheelChoices[i]->setOpacity(kChosen);
                                           })));
}

void TractorView::chooseColor(int i) {
  acre::Engine::get().audio().playEffect(kButtonSound);
  for (int n = 1; n <= kChoiceCount; ++n) colorSwatches[n]->setOpacity(kOnOffer);
  closeButton->setVisible(true);
  chosenColor = i;
  colorSwatches[i]->runAction(act::sequence(act::scaleTo(kPressHalf, 0.8f),
                                            act::scaleTo(kPressHalf, 1), act::call([this, i] {
                                              if (chosenColor == i)
                                                colorSwatches[i]->setOpacity(kChosen);
                                            })));
  frontBodySprite->setColor(paintColors[i]);
  wheelFanSprite->setColor(paintColors[i]);
}

// --- The tool in the child's hand --------------------------------------------------------------

// Any icon on the panel picks up the current step's tool, while that tool is on the panel
// (not in the hand, not flying home) and the step has not ended: a finished tool cannot be
// taken again into the next step.
bool TractorView::canPickUp(int j, acre::Vec2 point) const {
  if (isDragging || isComplete) return false;
  if (isScheduled(&TractorView::changeSeqNo) || isScheduled(&TractorView::viewComplete))
    return false;
  if (!panelTools[seqNo]->isVisible()) return false;
  const acre::Sprite* icon = panelTools[j];
  return icon->getScaleX() > 0 && hits(icon, point);
}

void TractorView::pickUpTool(int j) {
  auto& audio = acre::Engine::get().audio();
  isDragging = true;
  audio.playEffect(kPickUpSound);
  switch (seqNo) {
    case kOil:
      hintLayer->ShowRoundHint(kHintDelay, oilSprite->getPosition());
      break;
    case kAir:
      audio.playEffect(kAirVoice);
      hintLayer->ShowRoundHint(kHintDelay, backWheel->getPosition());
      break;
    case kWheels:
      panelTools[j]->runAction(buttonPress());
      showSubPanel();
      break;
    case kCracks:
      audio.playEffect(kCracksVoice);
      break;
    case kPaint:
      audio.playEffect(kPaintVoice);
      panelTools[j]->runAction(buttonPress());
      showSubPanel();
      break;
  }
}

void TractorView::putBack(acre::Sprite* tool, int step) {
  // A tap on the icon let the tool go before it left the panel: nothing flies home, so nothing
  // is left under way to pull the tool from the finger when the next touch takes it again.
  if (panelTools[step]->isVisible()) return;
  sendToolHome(tool, panelTools[step], toolPositions[step], kPutBackTime);
}

void TractorView::parkWelder() {
  welderFire->setPosition(kParked, kParked);
  toolProbe->setPosition(kParked, kParked);
}

// --- What each dragged tool does ---------------------------------------------------------------

// Step 1: any overlap of the sucker with the oil sucks it up.
void TractorView::suckOil(acre::Vec2 point) {
  holdTool(oilSucker, point, panelTools[seqNo]);
  if (!oilSucker->getBoundingBox().intersectsRect(oilSprite->getBoundingBox())) return;
  isDragging = false;
  hintLayer->HideRoundHint();
  std::vector<acre::ActionPtr> work;
  work.push_back(act::moveTo(kSuckerToOil, scaled(design::suckerAtWork)));
  work.push_back(act::delay(kSuckerWait));
  work.push_back(act::animate(frames(kOilSuckerPicture, 1, 5), kSuckerFrame));
  work.push_back(act::delay(kSuckerAfter));
  oilSucker->runAction(workThenFlyHome(std::move(work), toolPositions[kOil], kPutBackTime));
  panelTools[kOil]->runAction(showAfter(kSuckerWork));
  oilSprite->runAction(act::sequence(act::delay(kOilShrinkDelay), act::scaleTo(kOilShrinkTime, 0)));
  particleLayer->showParticle(oilSprite->getPosition(), false, kOilBurstDelay);
  scheduleOnce(&TractorView::changeSeqNo, kOilStepDelay);
}

// Step 2: the finger itself inside the back wheel starts the pump; the pump merely overlapping
// the wheel is not enough.
void TractorView::pumpAir(acre::Vec2 point) {
  holdTool(airPump, point, panelTools[seqNo]);
  if (!backWheel->getBoundingBox().containsPoint(point)) return;
  isDragging = false;
  hintLayer->HideRoundHint();
  acre::Engine::get().audio().playEffect(kPumpSound, true);
  std::vector<acre::ActionPtr> work;
  work.push_back(act::moveTo(kPumpToValve, scaled(design::pumpAtWork)));
  work.push_back(act::delay(kPumpWait));
  work.push_back(act::repeat(act::animate(frames(kAirPumpPicture, 1, 6), kPumpFrame), kPumpRounds));
  airPump->runAction(workThenFlyHome(std::move(work), toolPositions[kAir], kPutBackTime));
  // The tyre stays on its last, full frame.
  tyreSprite->runAction(
      act::sequence(act::delay(kTyreDelay), act::animate(frames(kTyrePicture, 2, 5), kTyreFrame)));
  panelTools[kAir]->runAction(showAfter(kPumpWork));
  particleLayer->showParticle(oilSprite->getPosition(), false, kAirBurstDelay);
  scheduleOnce(&TractorView::changeSeqNo, kAirStepDelay);
}

// Step 4: every crack under the probe at the welding tip fades by 5 per move; welding progress
// stays when the finger is lifted.
void TractorView::weldCracks(acre::Vec2 point) {
  holdTool(weldingMachine, point, panelTools[seqNo]);
  toolProbe->setPosition(point + kProbeOffset);
  welderFire->setPosition(point + kFlameOffset);
  const acre::Rect reach = toolProbe->getBoundingBox();
  for (int j = 1; j <= kCrackCount; ++j) {
    acre::Sprite* crack = cracks[j];
    if (crack->getOpacity() < kWeldable || !reach.intersectsRect(crack->getBoundingBox())) continue;
    int opacity = crack->getOpacity() - kWeldPerMove;
    if (opacity < kWeldedBelow) {
      opacity = 0;
      ++cracksFixed;
    }
    crack->setOpacity(opacity);
  }
  if (cracksFixed < kCrackCount) return;

  for (int j = 1; j <= kCrackCount; ++j) cracks[j]->setOpacity(0);
  isDragging = false;
  parkWelder();
  putBack(weldingMachine, kCracks);
  particleLayer->showParticle(frontBodySprite->getPosition(), false, kCracksBurstDelay);
  scheduleOnce(&TractorView::changeSeqNo, kCracksStepDelay);
}

// --- Steps and the end -------------------------------------------------------------------------

void TractorView::changeSeqNo() {
  if (seqNo >= kStepCount) return;  // the paint is the last step
  // The pump's loop ends with its step.
  if (seqNo == kAir) acre::Engine::get().audio().stopAllEffects();
  seqNo += 1;
  for (int j = 1; j <= kToolCount; ++j) panelTools[j]->setOpacity(kDimmed);
  panelTools[seqNo]->setOpacity(kBright);
  if (seqNo == kCracks) {
    // The oil, pump and wheel icons leave the panel; the welder and the paint grow in.
    for (int j = kOil; j <= kWheels; ++j) panelTools[j]->setScale(0);
    for (int j = kCracks; j <= kPaint; ++j)
      panelTools[j]->runAction(act::easeBackOut(act::scaleTo(kPopTime, 1)));
  }
}

void TractorView::viewComplete() {
  if (isComplete) return;
  isComplete = true;
  mainPanelLayer->runAction(
      act::easeBackIn(act::moveTo(kLeaveTime, scaled(design::mainPanelGone))));
  ActivityFrame::viewComplete();
}
