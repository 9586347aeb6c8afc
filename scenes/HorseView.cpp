// Horse care, level 1: the scene's data, its set-up, the touch handling of the nine tools and the
// methods that move the activity from one step to the next.
#include "scenes/HorseView.h"

#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "overlays/Particle.h"

namespace act = acre::act;

namespace {

// --- The tools ---------------------------------------------------------------------------------
// Tool n is used in step n, so a tool's number is also the number of its step.
enum Tool : int {
  kTeethLifter = 1,  // lifts the nine dirt pieces off the teeth
  kToothBrush = 2,   // brushes the stain away; foam grows in its place
  kTeethShower = 3,  // rinses the foam off the teeth
  kPills = 4,        // fed into the mouth
  kInjection = 5,
  kPlucker = 6,     // pulls the five thorns
  kSoap = 7,        // lathers the body
  kBodyShower = 8,  // rinses the lather off; it moves the finger picture of the teeth shower
  kFood = 9,        // fed into the mouth; the last step
};
constexpr int kToolCount = 9;

bool isShower(int tool) {
  return tool == kTeethShower || tool == kBodyShower;
}

// --- Positions, in design coordinates (scaled at set-up); lists are numbered from 1 ------------
namespace design {

constexpr acre::Vec2 legPositions[] = {{}, {332, 315}, {755, 330}};

constexpr acre::Vec2 dirtPiecePositions[] = {
    {},         {529, 474}, {580, 463}, {621, 473}, {659, 489},
    {684, 504}, {693, 444}, {651, 415}, {604, 393}, {558, 394},
};

// Thorn n and injury n stand at the same place.
constexpr acre::Vec2 thornPositions[] = {
    {}, {391, 463}, {363, 321}, {455, 381}, {535, 440}, {579, 336},
};

// Home of each tool icon on the panel. The soap and the body shower share one place; only one of
// the two is shown at a time.
constexpr acre::Vec2 toolPositions[] = {
    {},         {916, 547}, {915, 368}, {933, 220}, {921, 597},
    {924, 492}, {923, 395}, {919, 299}, {919, 299}, {932, 175},
};

// The lather, spread over the horse's body.
constexpr acre::Vec2 bubblePositions[] = {
    {},         {363, 458}, {342, 425}, {339, 389}, {340, 348}, {352, 306}, {328, 274},
    {315, 240},                                                                          // 1..7
    {315, 207}, {313, 186}, {314, 153}, {306, 131}, {330, 124}, {365, 298}, {388, 320},  // 8..14
    {371, 351}, {402, 353}, {379, 393}, {407, 392}, {388, 428}, {393, 456}, {417, 444},  // 15..21
    {433, 413}, {454, 432}, {468, 394}, {441, 370}, {441, 340}, {477, 331}, {477, 359},  // 22..28
    {502, 394}, {495, 433}, {531, 434}, {567, 436}, {546, 396}, {522, 360}, {518, 325},  // 29..35
    {416, 312}, {392, 278}, {394, 237}, {390, 196}, {384, 159}, {416, 156}, {552, 318},  // 36..42
    {581, 319}, {563, 355}, {587, 388}, {603, 427}, {631, 435}, {640, 401}, {644, 363},  // 43..49
    {616, 364}, {607, 341}, {625, 326}, {592, 292}, {577, 247}, {578, 215}, {584, 182},  // 50..56
    {587, 157}, {580, 124}, {601, 118}, {624, 279}, {626, 242}, {629, 208}, {626, 175},  // 57..63
    {626, 151}, {647, 156}, {603, 477}, {567, 477}, {540, 475}, {579, 509}, {611, 509},  // 64..70
    {629, 471}, {588, 535}, {600, 568}, {637, 601}, {650, 636}, {616, 613}, {597, 593},  // 71..77
    {569, 558}, {548, 534}, {535, 510}, {601, 629}, {574, 608}, {627, 651}, {675, 632},  // 78..84
    {703, 634}, {723, 622}, {724, 576}, {724, 548}, {690, 537}, {664, 542}, {634, 547},  // 85..91
    {643, 578}, {664, 518}, {639, 510}, {323, 463}, {293, 451}, {269, 432}, {291, 405},  // 92..98
    {268, 395}, {291, 362}, {283, 329}, {268, 299}, {309, 314}, {263, 365}, {290, 462},  // 99..105
};

constexpr acre::Vec2 bgPosition{512, 384};
constexpr acre::Vec2 horsePosition{502, 379};
constexpr acre::Vec2 teethPosition{612, 442};  // the stain and the foam over it
constexpr acre::Vec2 fencePosition{512, 167};
constexpr acre::Vec2 panelPosition{922, 384};
constexpr acre::Vec2 probePosition{1, 1};

// The mouth and the injection spot: the corner is scaled, the size is not.
constexpr acre::Rect mouthForPills{612, 423, 100, 100};
constexpr acre::Rect injectionSpot{324, 443, 50, 50};
constexpr acre::Rect mouthForFood{704, 480, 50, 50};

constexpr acre::Vec2 pillsEatenAt{612, 423};
constexpr acre::Vec2 syringeAt{311, 477};
constexpr acre::Vec2 foodEatenAt{744, 481};

}  // namespace design

constexpr int kLegCount = 2;
constexpr int kDirtPieceCount = 9;
constexpr int kThornCount = 5;
constexpr int kBubbleCount = 105;
static_assert(std::size(design::legPositions) == kLegCount + 1);
static_assert(std::size(design::dirtPiecePositions) == kDirtPieceCount + 1);
static_assert(std::size(design::thornPositions) == kThornCount + 1);
static_assert(std::size(design::toolPositions) == kToolCount + 1);
static_assert(std::size(design::bubblePositions) == kBubbleCount + 1);
// The scene keeps each table in a member array of its own, numbered from 1: it holds them all.
static_assert(std::size(design::legPositions) <= std::extent_v<decltype(HorseView::legPositions)>);
static_assert(std::size(design::dirtPiecePositions) <=
              std::extent_v<decltype(HorseView::dirtPiecePositions)>);
static_assert(std::size(design::thornPositions) <=
              std::extent_v<decltype(HorseView::thornPositions)>);
static_assert(std::size(design::toolPositions) <=
              std::extent_v<decltype(HorseView::toolPositions)>);
static_assert(std::size(design::bubblePositions) <=
              std::extent_v<decltype(HorseView::bubblePositions)>);

// The celebrations and the dust of the standing horse play at the middle of the screen as it is
// (not scaled).
constexpr acre::Vec2 kScreenMiddle{512, 384};

// --- Pictures ----------------------------------------------------------------------------------
constexpr const char* kBgPicture = "HorseView_Bg.png";
constexpr const char* kFencePicture = "HorseView_Fence.png";
constexpr const char* kHorseMouthClosed = "HorseView_Horse_Char_1.png";
constexpr const char* kHorseMouthOpen = "HorseView_Horse_Char_2.png";  // behind the fence
constexpr const char* kHorseStanding = "HorseView_Horse_Char_3.png";   // no fence, with thorns
constexpr const char* kLegPicture = "HorseView_Horse_Char_Leg_%d.png";
constexpr const char* kStainPicture = "HorseView_Teeth_Dirt.png";
constexpr const char* kFoamPicture = "HorseView_TeethFoam.png";
constexpr const char* kDirtPiecePicture = "HorseView_Teeth_Dirt_%d.png";
constexpr const char* kThornPicture = "HorseView_thorns.png";
constexpr const char* kInjuryPicture = "HorseView_injury.png";
constexpr const char* kPanelPicture = "HorseView_Panel.png";
constexpr const char* kToolIconPicture = "HorseView_Panel_Tool_%d.png";
constexpr const char* kToolFingerPicture = "HorseView_Use_Tool_%d.png";
constexpr const char* kBubblePicture = "HorseView_SoapBubble.png";
// Never seen: its box, at the scale each tool gives it, is the tool's reach.
constexpr const char* kProbePicture = "HorseView_Teeth_Dirt_4.png";

constexpr const char* kBackDust = "backDustyParticles.plist";
constexpr const char* kShowerWater = "showerParticles.plist";
constexpr const char* kDustPoof = "dustPoof.plist";

// --- Sounds ------------------------------------------------------------------------------------
// The voice-overs, voiceNo -> file: 1 when the scene opens, n when step n starts, 5 whenever the
// injection is picked up.
constexpr const char* voiceOvers[] = {
    nullptr,
    "1_Let us treat he horse teeth first!.mp3",
    "2_Brush the teeth!.mp3",
    "3_Great! Now use the shower to wash the teeth.mp3",
    "4_Give him some pills.mp3",
    "5_injection! be careful!.mp3",
    "6_Pluck out the injuries.mp3",
    "7_The Horse is feeling better now! Wash him with soap.mp3",
    "8_Give him a nice shower now!.mp3",
    "9_The Horse is hungry. Feed him some food..mp3",
};
constexpr int kVoiceCount = 9;
static_assert(std::size(voiceOvers) == kVoiceCount + 1);

// The tool sounds, sfxNo -> file; only the shower loops. Brushing and soaping are silent.
struct ToolSound {
  const char* file;
  bool loop;
};
constexpr ToolSound toolSounds[] = {
    {},
    {"tool1_remove.mp3", false},  // 1: a dirt piece comes off
    {},
    {"tool3_shower.mp3", true},  // 3: while a shower is held
    {"tool4_horse_eats_pills.mp3", false},
    {"tool5_injection.mp3", false},
    {"tool6_plucker.mp3", false},  // 6: a thorn comes out
    {},
    {"tool8_eating.mp3", false},
};
constexpr int kSfxRemove = 1;
constexpr int kSfxShower = 3;
constexpr int kSfxPills = 4;
constexpr int kSfxInjection = 5;
constexpr int kSfxPlucker = 6;
constexpr int kSfxEating = 8;

// Heard in the shower step while the lather washes away, at most once every 1.24 s.
constexpr const char* kSoapSound = "tool7_soap.mp3";

// --- Reach -------------------------------------------------------------------------------------
// Where each tool reaches: the probe's scale (absolute, not times the scale factors) and its
// place beside the finger. The food is tested at the finger itself and leaves the probe alone.
constexpr ActivityFrame::ToolReach probeReach[] = {
    {},
    {0.4f, {-70, -30}},  // teeth lifter
    {0.6f, {-70, 0}},    // tooth brush
    {0.6f, {-45, 85}},   // teeth shower: where the water falls
    {0.6f, {0, 0}},      // pills
    {0.4f, {45, -25}},   // injection: the needle
    {0.2f, {45, -30}},   // plucker: its tip
    {0.6f, {0, 0}},      // soap
    {0.6f, {-45, 85}},   // body shower
    {0, {}},             // food
};
static_assert(std::size(probeReach) == kToolCount + 1);
constexpr float kProbeStartScale = 0.7f;

// The shower head stays over the horse (x >= 320, y <= 590); the water still follows the finger.
constexpr float kShowerMinX = 320;
constexpr float kShowerMaxY = 590;

// --- States as opacities -----------------------------------------------------------------------
constexpr int kWaiting = 255;  // a dirt piece or thorn still on the horse
constexpr int kDone = 250;     // lifted off, plucked, eaten
constexpr int kBright = 255;   // the icon of the current step: the only one a touch picks up
constexpr int kDimmed = 150;
constexpr int kOpaque = 255;
constexpr int kWornAway = 21;  // the stain, or the foam, below it is gone

// The soap and the shower (see LatherChange in the activity frame).
constexpr LatherChange soaping{0, 244, +10, 235, 255, +1};  // 24 moves make a bubble full
constexpr LatherChange rinsing{46, 255, -10, 55, 0, -1};    // 21 moves wash a full one off

constexpr int kFullBubblesNeeded = 97;  // of 105: the soap step is done
constexpr int kBubblesLeftAtEnd = 11;   // below it the shower step is done

// --- Times, in seconds -------------------------------------------------------------------------
constexpr float kFirstVoiceDelay = 0.5f;
constexpr float kVoiceDelay = 0.2f;  // after a step starts, or after the injection is picked up
constexpr float kStepDelay = 0.5f;   // from a finished step to the next
constexpr float kInjectionStepDelay = 1.5f;
constexpr float kCompletionDelay = 1.0f;  // from the food in the mouth to viewComplete
constexpr float kStepBurstDelay = 0.1f;
constexpr float kFoodBurstDelay = 0.2f;
constexpr float kCharacterDelay = 0.3f;  // from the end of the pills step to the standing horse
constexpr float kSoapSoundTime = 1.24f;
constexpr float kPutBackTime = 0.3f;  // a tool flies home; its icon shows when it arrives
constexpr float kDropTime = 0.5f;     // a dirt piece or thorn falls off the screen
constexpr float kDropY = -100;
constexpr float kIconPopTime = 0.2f;
constexpr float kPillsEatTime = 0.4f;
constexpr float kFoodEatTime = 0.3f;
constexpr float kSyringeIconDelay = 1.1f;

// --- Drawing order -----------------------------------------------------------------------------
constexpr int kToolZ = 2;     // the tool in the hand goes over the horse and the panel
constexpr int kProbeZ = -10;  // behind the background
constexpr int kDustPoofZ = 10;
// The shower head hangs from the finger by its handle; the water leaves the nozzle.
constexpr acre::Vec2 kShowerAnchor{0.05f, 0.85f};
constexpr float kNozzleX = 5, kNozzleBelowTop = 20;
}  // namespace

// --- Set-up ------------------------------------------------------------------------------------

std::unique_ptr<HorseView> HorseView::create() {
  return acre::createLayer<HorseView>();
}

std::unique_ptr<acre::Scene> HorseView::createScene() {
  return acre::createSceneWith<HorseView>();
}

bool HorseView::init() {
  // Key listener, scale factors, the settings panel, the particle layer and hintLayer (never
  // shown in this scene).
  if (!initFrame()) return false;

  for (int n = 1; n <= kLegCount; ++n) legPositions[n] = scaled(design::legPositions[n]);
  for (int n = 1; n <= kDirtPieceCount; ++n)
    dirtPiecePositions[n] = scaled(design::dirtPiecePositions[n]);
  for (int n = 1; n <= kThornCount; ++n) thornPositions[n] = scaled(design::thornPositions[n]);
  for (int n = 1; n <= kToolCount; ++n) toolPositions[n] = scaled(design::toolPositions[n]);
  for (int n = 1; n <= kBubbleCount; ++n) bubblePositions[n] = scaled(design::bubblePositions[n]);

  bgSprite = addSprite(kBgPicture, scaled(design::bgPosition));
  auto dust = acre::ParticleSystem::create(kBackDust);
  dust->setPosition(bgSprite->getPosition());
  addChild(std::move(dust));

  // The horse behind the fence with its mouth open, the stain on its teeth, the foam that is not
  // there yet and the loose dirt.
  horseSprite = addSprite(kHorseMouthOpen, scaled(design::horsePosition));
  teethDirtSprite = addSprite(kStainPicture, scaled(design::teethPosition));
  teethFoamSprite = addSprite(kFoamPicture, scaled(design::teethPosition));
  teethFoamSprite->setOpacity(0);
  for (int n = 1; n <= kDirtPieceCount; ++n)
    dirtPieces[n] = addSprite(numbered(kDirtPiecePicture, n), dirtPiecePositions[n]);
  fenceSprite = addSprite(kFencePicture, scaled(design::fencePosition));
  // The legs stand in front of the fence.
  for (int n = 1; n <= kLegCount; ++n)
    horseLegs[n] = addSprite(numbered(kLegPicture, n), legPositions[n]);

  // The panel: every icon waits at scale 0 and dimmed; each tool's finger picture waits far
  // outside the screen until the child drags it.
  panelSprite = addSprite(kPanelPicture, scaled(design::panelPosition));
  for (int n = 1; n <= kToolCount; ++n) {
    panelTools[n] = addSprite(numbered(kToolIconPicture, n), toolPositions[n]);
    panelTools[n]->setScale(0);
    panelTools[n]->setOpacity(kDimmed);
    useTools[n] = addSprite(numbered(kToolFingerPicture, n), {kParked, kParked}, kToolZ);
  }
  // The teeth tools are on the panel from the start, the lifter bright.
  for (int n = kTeethLifter; n <= kTeethShower; ++n) panelTools[n]->setScale(scaleX, scaleY);
  panelTools[seqNo]->setOpacity(kBright);

  useTools[kTeethShower]->setAnchorPoint(kShowerAnchor);
  useTools[kBodyShower]->setAnchorPoint(kShowerAnchor);
  auto water = acre::ParticleSystem::create(kShowerWater);
  water->setPosition({kNozzleX, useTools[kTeethShower]->getContentSize().height - kNozzleBelowTop});
  showerParticles = useTools[kTeethShower]->addChild(std::move(water));
  showerParticles->stopSystem();

  // Thorns and their injuries wait at scale 0 for the standing horse.
  for (int n = 1; n <= kThornCount; ++n) {
    thorns[n] = addSprite(kThornPicture, thornPositions[n]);
    thorns[n]->setScale(0);
    injuries[n] = addSprite(kInjuryPicture, thornPositions[n]);
    injuries[n]->setScale(0);
  }

  toolProbe = addSprite(kProbePicture, scaled(design::probePosition), kProbeZ);
  toolProbe->setScale(kProbeStartScale * scaleX, kProbeStartScale * scaleY);

  for (int n = 1; n <= kBubbleCount; ++n) {
    soapBubbles[n] = addSprite(kBubblePicture, bubblePositions[n]);
    soapBubbles[n]->setOpacity(0);
  }

  // The more-apps button, the touch listener and input on.
  finishFrame();
  voiceNo = 1;
  scheduleOnce(&HorseView::audioSnd, kFirstVoiceDelay);
  return true;
}

// --- Touches -----------------------------------------------------------------------------------

void HorseView::onTouchBegan(const acre::Touches& touches) {
  acre::Vec2 point = firstTouch(touches);
  // A touch on the more-apps button still goes on to the tools.
  pressMoreApps(point);
  for (int n = 1; n <= kToolCount; ++n) {
    if (canPickUp(n, point)) {
      pickUp(n);
      return;
    }
  }
}

void HorseView::onTouchMoved(const acre::Touches& touches) {
  if (!isDragging) return;
  acre::Vec2 point = firstTouch(touches);
  acre::Sprite* tool = fingerPicture(selectedTool);
  holdTool(tool, point, panelTools[selectedTool]);
  placeProbe(probeReach[selectedTool], point);

  switch (selectedTool) {
    case kTeethLifter:
      liftDirt();
      break;
    case kToothBrush:
      brushStain();
      break;
    case kTeethShower:
      holdShowerHead(tool);
      rinseFoam();
      break;
    case kPills:
      feedPills(point);
      break;
    case kInjection:
      giveInjection();
      break;
    case kPlucker:
      pluckThorns();
      break;
    case kSoap:
      latherBody(point);
      break;
    case kBodyShower:
      holdShowerHead(tool);
      showerBody();
      break;
    case kFood:
      feedFood(point);
      break;
  }
}

void HorseView::onTouchEnded(const acre::Touches&) {
  // A finished step has already let go of its tool.
  if (isDragging) letGo();
}

// --- One tool in the child's hand --------------------------------------------------------------

// The tool goes back to the panel. The progress of the step stays as it is: the child picks the
// tool up again and goes on.
void HorseView::letGo() {
  isDragging = false;
  putBack(selectedTool);
  if (isShower(selectedTool)) {
    stopShower();
  } else if (selectedTool == kPills) {
    horseSprite->setTexture(kHorseMouthClosed);
  }
  selectedTool = 0;
}

bool HorseView::canPickUp(int tool, acre::Vec2 point) const {
  acre::Sprite* icon = panelTools[tool];
  // Only the bright icon of the current step is on offer. A tool flying home can be taken again
  // at its icon; the food, once eaten, is gone.
  if (tool == kFood && useTools[kFood]->getOpacity() == kDone) return false;
  return icon->getOpacity() == kBright && icon->getBoundingBox().containsPoint(point);
}

void HorseView::pickUp(int tool) {
  isDragging = true;
  selectedTool = tool;
  // Taken again on its way home (or as it shrinks away eaten, or as the syringe goes back by
  // itself): it stays in the hand, whole, and its icon stays off the panel.
  takeIntoHand(fingerPicture(tool), scaleX, scaleY);
  if (iconReturn_[tool]) {
    panelTools[tool]->stopAction(iconReturn_[tool]);
    iconReturn_[tool] = nullptr;
  }
  if (seqNo == kInjection) {
    voiceNo = kInjection;
    scheduleOnce(&HorseView::audioSnd, kVoiceDelay);
  }
  if (isShower(tool)) {
    showerParticles->resetSystem();
    sfxNo = kSfxShower;
    sfxSnd();
  }
}

acre::Sprite* HorseView::fingerPicture(int tool) const {
  // Both showers are the same shower head.
  return useTools[isShower(tool) ? kTeethShower : tool];
}

void HorseView::putBack(int tool) {
  fingerPicture(tool)->runAction(flyHome(toolPositions[tool], kPutBackTime));
  returnIcon(tool, kPutBackTime);
}

// The icon shows on the panel again after `delay`, unless the tool is picked up before.
void HorseView::returnIcon(int tool, float delay) {
  iconReturn_[tool] =
      showIconAfter(panelTools[tool], delay, [this, tool] { iconReturn_[tool] = nullptr; });
}

void HorseView::finishStep(float delay) {
  isDragging = false;
  putBack(selectedTool);
  selectedTool = 0;
  scheduleOnce(&HorseView::changeSeqNo, delay);
}

void HorseView::holdShowerHead(acre::Sprite* head) const {
  if (head->getPositionX() < kShowerMinX) head->setPositionX(kShowerMinX);
  if (head->getPositionY() > kShowerMaxY) head->setPositionY(kShowerMaxY);
}

void HorseView::stopShower() {
  acre::Engine::get().audio().stopEffect(sfxId);
  showerParticles->stopSystem();
}

// --- What each tool does -----------------------------------------------------------------------

// Step 1: every waiting piece under the lifter drops off; several can go in one move.
void HorseView::liftDirt() {
  for (int n = 1; n <= kDirtPieceCount; ++n) {
    if (!dropOffUnderProbe(dirtPieces[n], dirtPiecePositions[n], kSfxRemove)) continue;
    if (++dirtRemoved == kDirtPieceCount) finishStep(kStepDelay);
  }
}

// Step 2: each move over the stain takes a little of it away and leaves foam in its place.
void HorseView::brushStain() {
  if (!wearAwayUnderProbe(teethDirtSprite)) return;
  teethFoamSprite->setOpacity(teethFoamSprite->getOpacity() + 1);
  if (teethDirtSprite->getOpacity() >= kWornAway) return;
  teethFoamSprite->setOpacity(kOpaque);
  teethDirtSprite->setOpacity(0);
  finishStep(kStepDelay);
}

// Step 3: the water washes the foam away; then the horse closes its mouth.
void HorseView::rinseFoam() {
  if (!wearAwayUnderProbe(teethFoamSprite)) return;
  if (teethFoamSprite->getOpacity() >= kWornAway) return;
  teethFoamSprite->setOpacity(0);
  finishStep(kStepDelay);
  stopShower();
  horseSprite->setTexture(kHorseMouthClosed);
}

// Step 4: the horse opens its mouth while the pills come; in the mouth they are eaten.
void HorseView::feedPills(acre::Vec2 point) {
  horseSprite->setTexture(kHorseMouthOpen);
  acre::Rect mouth(scaled(design::mouthForPills.origin), design::mouthForPills.size);
  if (!mouth.containsPoint(point)) return;
  isDragging = false;
  // Eaten where they are: the pills neither hide nor fly home.
  acre::Sprite* pills = useTools[kPills];
  pills->setPosition(scaled(design::pillsEatenAt));
  pills->runAction(act::scaleTo(kPillsEatTime, 0));
  returnIcon(kPills, kPutBackTime);
  selectedTool = 0;
  sfxNo = kSfxPills;
  sfxSnd();
  scheduleOnce(&HorseView::changeSeqNo, kStepDelay);
}

// Step 5: the needle at the injection spot gives the injection; the syringe goes home by itself.
void HorseView::giveInjection() {
  acre::Rect spot(scaled(design::injectionSpot.origin), design::injectionSpot.size);
  if (!probeMeets(spot)) return;
  sfxNo = kSfxInjection;
  sfxSnd();
  useTools[kInjection]->runAction(
      injectAndReturn(scaled(design::syringeAt), toolPositions[kInjection]));
  returnIcon(kInjection, kSyringeIconDelay);
  selectedTool = 0;
  isDragging = false;
  // A second injection before the step changes plays its sound but does not advance twice.
  scheduleOnce(&HorseView::changeSeqNo, kInjectionStepDelay);
}

// Step 6: every waiting thorn under the plucker's tip comes out, and its injury goes with it.
void HorseView::pluckThorns() {
  for (int n = 1; n <= kThornCount; ++n) {
    if (!dropOffUnderProbe(thorns[n], thornPositions[n], kSfxPlucker)) continue;
    injuries[n]->setVisible(false);
    if (++thornsPlucked == kThornCount) finishStep(kStepDelay);
  }
}

// Step 7: the soap lathers every bubble right under the finger, the move that finishes the step
// included.
void HorseView::latherBody(acre::Vec2 point) {
  acre::Rect underFinger(point, {0, 0});
  for (int n = 1; n <= kBubbleCount; ++n) {
    if (changeLather(*soapBubbles[n], underFinger, soaping, soapCount) == Lather::Untouched) {
      continue;
    }
    if (soapCount >= kFullBubblesNeeded) {
      // The shower step counts down from every bubble there is.
      soapCount = kBubbleCount;
      if (isDragging) finishStep(kStepDelay);
    }
  }
}

// Step 8: the water washes the lather off every bubble it meets, with the soap sound while
// bubbles go; the move that finishes the step washes to its end too.
void HorseView::showerBody() {
  acre::Rect water = toolProbe->getBoundingBox();
  for (int n = 1; n <= kBubbleCount; ++n) {
    if (changeLather(*soapBubbles[n], water, rinsing, soapCount) == Lather::Untouched) continue;
    playSoapSound();
    if (soapCount < kBubblesLeftAtEnd && isDragging) {
      for (int b = 1; b <= kBubbleCount; ++b) soapBubbles[b]->setVisible(false);
      stopShower();
      finishStep(kStepDelay);
    }
  }
}

// Step 9: the food in the mouth ends the level with two celebrations.
void HorseView::feedFood(acre::Vec2 point) {
  acre::Sprite* food = useTools[kFood];
  acre::Rect mouth(scaled(design::mouthForFood.origin), design::mouthForFood.size);
  if (!mouth.containsPoint(point) || food->getOpacity() != kWaiting) return;
  food->setOpacity(kDone);
  food->setPosition(scaled(design::foodEatenAt));
  food->runAction(act::scaleTo(kFoodEatTime, 0));
  // Its icon does not come back: there is nothing left to feed.
  isDragging = false;
  selectedTool = 0;
  sfxNo = kSfxEating;
  sfxSnd();
  particleLayer->showParticle(kScreenMiddle, true, kFoodBurstDelay);
  scheduleOnce(&HorseView::viewComplete, kCompletionDelay);
}

// --- Shared by the tools that do the same work -------------------------------------------------

// A dirt piece or a thorn that waits under the probe comes off and drops off the bottom of the
// screen with the tool's sound. True when it went.
bool HorseView::dropOffUnderProbe(acre::Sprite* piece, acre::Vec2 home, int sound) {
  if (piece->getOpacity() != kWaiting || !probeMeets(piece->getBoundingBox())) return false;
  piece->setOpacity(kDone);
  piece->runAction(act::easeBackIn(act::moveTo(kDropTime, {home.x, kDropY})));
  sfxNo = sound;
  sfxSnd();
  return true;
}

// The stain under the brush, or the foam under the water, fades by one. True when the probe met
// it.
bool HorseView::wearAwayUnderProbe(acre::Sprite* layer) {
  if (!probeMeets(layer->getBoundingBox())) return false;
  layer->setOpacity(layer->getOpacity() - 1);
  return true;
}

void HorseView::playSoapSound() {
  if (isSoapSoundOn) return;
  isSoapSoundOn = true;
  acre::Engine::get().audio().playEffect(kSoapSound, false, 1, 0, 1);
  scheduleOnce(&HorseView::cutSound, kSoapSoundTime);
}

// --- Steps and sounds --------------------------------------------------------------------------

void HorseView::changeSeqNo() {
  // A finished step's tool can be picked up again until now; it does not work on in the next
  // step (the soap would end the shower step, the pills would open the standing horse's mouth).
  if (isDragging) letGo();
  // A soap sound of the shower step ends with its step; cut later, it would silence the next
  // step's celebration and voice-over.
  if (isScheduled(&HorseView::cutSound)) {
    unschedule(&HorseView::cutSound);
    cutSound();
  }
  particleLayer->showParticle(kScreenMiddle, false, kStepBurstDelay);
  if (seqNo == kPills) {
    // The pills are down: the horse closes its mouth and comes out from behind the fence.
    horseSprite->setTexture(kHorseMouthClosed);
    TouchOff();
    scheduleOnce(&HorseView::changeCharacter, kCharacterDelay);
  }
  seqNo += 1;
  for (int n = 1; n <= kToolCount; ++n) panelTools[n]->setOpacity(n == seqNo ? kBright : kDimmed);

  if (seqNo == kPills) {
    // The teeth tools leave the panel; the pills, injection, plucker, soap and food arrive.
    for (int n = 1; n <= kToolCount; ++n) panelTools[n]->setScale(0);
    for (int n = kPills; n <= kFood; ++n)
      panelTools[n]->runAction(act::easeBackOut(act::scaleTo(kIconPopTime, 1)));
    panelTools[kBodyShower]->stopAllActions();
    panelTools[kBodyShower]->setScale(0);
  } else if (seqNo == kBodyShower) {
    // The shower takes the soap's place.
    panelTools[kSoap]->setScale(0);
    panelTools[kBodyShower]->runAction(act::easeBackOut(act::scaleTo(kIconPopTime, 1)));
  }

  // The injection is announced when it is picked up, not when its step starts.
  if (seqNo != kInjection) {
    voiceNo = seqNo;
    scheduleOnce(&HorseView::audioSnd, kVoiceDelay);
  }
}

void HorseView::changeCharacter() {
  TouchOn();
  fenceSprite->setPosition(kParked, kParked);
  horseSprite->setTexture(kHorseStanding);
  for (int n = 1; n <= kLegCount; ++n) horseLegs[n]->setVisible(false);
  for (int n = 1; n <= kThornCount; ++n) {
    thorns[n]->setScale(scaleX, scaleY);
    injuries[n]->setScale(scaleX, scaleY);
  }
  auto poof = acre::ParticleSystem::create(kDustPoof);
  poof->setPosition(kScreenMiddle);
  addChild(std::move(poof), kDustPoofZ);
}

void HorseView::audioSnd() {
  auto& audio = acre::Engine::get().audio();
  audio.stopEffect(voiceId);
  if (voiceNo < 1 || voiceNo > kVoiceCount) return;
  voiceId = audio.playEffect(voiceOvers[voiceNo], false, 1, 0, 1);
}

void HorseView::sfxSnd() {
  auto& audio = acre::Engine::get().audio();
  audio.stopEffect(sfxId);
  if (sfxNo < 1 || sfxNo >= static_cast<int>(std::size(toolSounds))) return;
  const ToolSound& sound = toolSounds[sfxNo];
  if (!sound.file) return;
  sfxId = audio.playEffect(sound.file, sound.loop, 1, 0, 1);
}

void HorseView::cutSound() {
  isSoapSoundOn = false;
  // The looping shower goes too; it comes back when the shower is picked up again.
  acre::Engine::get().audio().stopAllEffects();
}
