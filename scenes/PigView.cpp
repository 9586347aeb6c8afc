// Pig doctor, level 6: the scene's data, its set-up, the routing of a touch between the yard and
// the two pop-ups, what each of the eight tools does, the x-ray window and the bone puzzle.
#include "scenes/PigView.h"

#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "engine/node/RenderTarget.h"
#include "engine/render/BlendFunc.h"
#include "overlays/Particle.h"
#include "overlays/setting_penal.h"

namespace act = acre::act;

namespace {

// --- The tools ---------------------------------------------------------------------------------
// Any order; tool n finishes task n. Tools 1..4 are on the first page of the panel, 5..8 on the
// second.
enum Tool : int {
  kScanner = 1,   // the x-ray: finds the broken bone and opens the bone puzzle
  kPlucker = 2,   // pulls the five thorns
  kBandAid = 3,   // each wound it touches opens the band-aid pop-up
  kCleaner = 4,   // takes the five injuries away
  kMedicine = 5,  // given at the mouth; can be given again
  kInjection = 6,
  kSoap = 7,    // lathers the pig; the lather takes the dirt with it
  kShower = 8,  // rinses the lather off
};
constexpr int kToolCount = 8;
constexpr int kToolsPerPage = 4;

// --- Positions, in design coordinates (scaled at set-up); lists are numbered from 1 ------------
namespace design {

// The two pages hold their four tools at nearly the same places.
constexpr acre::Vec2 toolPositions[] = {
    {},         {105, 520}, {109, 421}, {108, 325}, {110, 234},
    {103, 510}, {106, 414}, {106, 311}, {103, 229},
};

constexpr acre::Vec2 dirtPositions[] = {{}, {429, 335}, {574, 327}, {532, 421}};

// Thorns and wounds are numbered each in their own way; the thorns stand over wounds 1, 3, 2, 5
// and 4.
constexpr acre::Vec2 thornPositions[] = {
    {}, {361, 415}, {374, 297}, {429, 380}, {476, 413}, {521, 289},
};
constexpr acre::Vec2 woundPositions[] = {
    {}, {374, 405}, {442, 370}, {383, 287}, {531, 280}, {487, 403},
};
constexpr acre::Vec2 injuryPositions[] = {
    {}, {366, 359}, {424, 429}, {452, 302}, {649, 523}, {579, 375},
};
constexpr acre::Vec2 thornArrowPositions[] = {
    {}, {334, 447}, {346, 329}, {406, 413}, {449, 445}, {498, 320},
};
constexpr acre::Vec2 woundArrowPositions[] = {
    {}, {334, 449}, {406, 412}, {346, 329}, {495, 320}, {450, 446},
};
constexpr acre::Vec2 injuryArrowPositions[] = {
    {}, {351, 390}, {410, 458}, {438, 330}, {632, 554}, {565, 403},
};

// The ten band-aid designs on the pop-up.
constexpr acre::Vec2 bandAidChoicePositions[] = {
    {},         {279, 518}, {420, 518}, {555, 518}, {696, 518}, {427, 365},
    {568, 365}, {285, 220}, {430, 220}, {572, 220}, {706, 220},
};

// Where each bone belongs in the skeleton, and where its loose piece waits.
constexpr acre::Vec2 boneTargetPositions[] = {
    {}, {653, 428}, {625, 376}, {554, 390}, {479, 389}, {367, 436}, {377, 378},
};
constexpr acre::Vec2 boneStartPositions[] = {
    {}, {249, 546}, {267, 223}, {255, 399}, {756, 542}, {774, 384}, {744, 232},
};

// The lather, spread over the pig.
constexpr acre::Vec2 bubblePositions[] = {
    {},         {372, 221}, {367, 250}, {380, 259}, {394, 279}, {364, 293}, {357, 324},
    {386, 329},                                                                          // 1..7
    {413, 296}, {420, 271}, {417, 254}, {422, 224}, {354, 357}, {384, 363}, {359, 389},  // 8..14
    {379, 413}, {421, 420}, {436, 426}, {475, 413}, {424, 388}, {433, 356}, {427, 329},  // 15..21
    {444, 302}, {454, 276}, {483, 269}, {477, 302}, {469, 337}, {466, 374}, {498, 393},  // 22..28
    {512, 374}, {502, 350}, {508, 319}, {518, 297}, {521, 273}, {532, 249}, {548, 223},  // 29..35
    {559, 275}, {547, 301}, {539, 345}, {597, 310}, {584, 285}, {585, 247}, {576, 337},  // 36..42
    {557, 389}, {588, 378}, {607, 353}, {623, 328}, {643, 312}, {636, 372}, {585, 388},  // 43..49
    {548, 415}, {512, 434}, {482, 456}, {471, 489}, {456, 528}, {498, 516}, {511, 501},  // 50..56
    {526, 487}, {537, 461}, {560, 442}, {575, 475}, {575, 498}, {597, 512}, {617, 516},  // 57..63
    {648, 522}, {679, 528}, {705, 535}, {725, 557}, {748, 585}, {752, 556}, {739, 520},  // 64..70
    {673, 488}, {688, 457}, {755, 350}, {737, 332}, {765, 438}, {784, 409}, {779, 378},  // 71..77
    {729, 312}, {711, 292}, {686, 291}, {664, 370}, {321, 395},                          // 78..82
};

constexpr acre::Vec2 bgPosition{512, 384};
constexpr acre::Vec2 tractorPosition{294, 536};
constexpr acre::Vec2 panelPosition{106, 403};
constexpr acre::Vec2 pageUpPosition{106, 641};
constexpr acre::Vec2 pageDownPosition{106, 165};
constexpr acre::Vec2 pigPosition{529, 366};
constexpr acre::Vec2 injectionMarkPosition{365, 400};
constexpr acre::Vec2 fractureMarkPosition{373, 255};  // over the broken hind leg
constexpr acre::Vec2 probePosition{1, 1};
constexpr acre::Vec2 syringeAt{297, 439};
// The close button of the bone puzzle: scaled, then 20 in from the corner of the board.
constexpr acre::Vec2 xrayClosePosition{865, 647};
constexpr float kXrayCloseInset = 20;

// The mouth and the injection spot: the corner is scaled, the size is not. The mouth's corner
// sits 40 below its scaled point.
constexpr acre::Rect mouth{680, 318, 50, 50};
constexpr float kMouthDrop = 40;
constexpr acre::Rect injectionSpot{365, 400, 80, 80};

}  // namespace design

// The pop-ups stand at the middle of the screen as it is (not scaled).
constexpr acre::Vec2 kPopUpMiddle{512, 384};

// The clouds drift right to left forever, raw coordinates: each crosses to its far point, then
// comes back in from the right.
struct CloudDrift {
  acre::Vec2 start;
  float seconds;
  float farX;
  float backX;
};
constexpr CloudDrift cloudDrifts[] = {
    {},
    {{904, 618}, 60, -500, 1450},
    {{505, 703}, 45, -600, 1300},
    {{127, 625}, 30, -300, 1500},
};

constexpr int kCloudCount = 3;
constexpr int kDirtCount = 3;
constexpr int kThornCount = 5;
constexpr int kWoundCount = 5;
constexpr int kInjuryCount = 5;
constexpr int kDesignCount = 10;
constexpr int kBoneCount = 6;
constexpr int kBubbleCount = 82;
static_assert(std::size(design::toolPositions) == kToolCount + 1);
static_assert(std::size(design::dirtPositions) == kDirtCount + 1);
static_assert(std::size(design::thornPositions) == kThornCount + 1);
static_assert(std::size(design::woundPositions) == kWoundCount + 1);
static_assert(std::size(design::injuryPositions) == kInjuryCount + 1);
static_assert(std::size(design::thornArrowPositions) == kThornCount + 1);
static_assert(std::size(design::woundArrowPositions) == kWoundCount + 1);
static_assert(std::size(design::injuryArrowPositions) == kInjuryCount + 1);
static_assert(std::size(design::bandAidChoicePositions) == kDesignCount + 1);
static_assert(std::size(design::boneTargetPositions) == kBoneCount + 1);
static_assert(std::size(design::boneStartPositions) == kBoneCount + 1);
static_assert(std::size(design::bubblePositions) == kBubbleCount + 1);
// The scene keeps each table in a member array of its own, numbered from 1: it holds them all.
static_assert(std::size(design::toolPositions) <= std::extent_v<decltype(PigView::toolPositions)>);
static_assert(std::size(design::dirtPositions) <= std::extent_v<decltype(PigView::dirtPositions)>);
static_assert(std::size(design::thornPositions) <=
              std::extent_v<decltype(PigView::thornPositions)>);
static_assert(std::size(design::woundPositions) <=
              std::extent_v<decltype(PigView::woundPositions)>);
static_assert(std::size(design::injuryPositions) <=
              std::extent_v<decltype(PigView::injuryPositions)>);
static_assert(std::size(design::thornArrowPositions) <=
              std::extent_v<decltype(PigView::thornArrowPositions)>);
static_assert(std::size(design::woundArrowPositions) <=
              std::extent_v<decltype(PigView::woundArrowPositions)>);
static_assert(std::size(design::injuryArrowPositions) <=
              std::extent_v<decltype(PigView::injuryArrowPositions)>);
static_assert(std::size(design::bandAidChoicePositions) <=
              std::extent_v<decltype(PigView::bandAidChoicePositions)>);
static_assert(std::size(design::boneTargetPositions) <=
              std::extent_v<decltype(PigView::boneTargetPositions)>);
static_assert(std::size(design::boneStartPositions) <=
              std::extent_v<decltype(PigView::boneStartPositions)>);
static_assert(std::size(design::bubblePositions) <=
              std::extent_v<decltype(PigView::bubblePositions)>);
static_assert(std::size(cloudDrifts) == kCloudCount + 1);

// --- Pictures ----------------------------------------------------------------------------------
constexpr const char* kBgPicture = "PigView_Bg.png";
constexpr const char* kBgFrontPicture = "PigView_Bg_1.png";
constexpr const char* kTractorPicture = "PigView_Tractor.png";
constexpr const char* kCloudPicture = "TractorView_cloud.png";
constexpr const char* kPanelPicture = "PigView_Panel.png";
constexpr const char* kPageUpPicture = "PigView_Up.png";
constexpr const char* kPageDownPicture = "PigView_Down.png";
constexpr const char* kToolIconPicture = "PigView_Panel_Tool_%d.png";
constexpr const char* kToolFingerPicture = "PigView_Use_Tool_%d.png";
constexpr const char* kSoapDishFull = "PigView_Panel_Tool_7.png";
constexpr const char* kSoapDishEmpty = "PigView_Panel_Tool_7_1.png";
constexpr const char* kPigPicture = "PigView_Character.png";
constexpr const char* kDirtPicture = "PigView_Dirt.png";
constexpr const char* kThornPicture = "PigView_thorn.png";
constexpr const char* kWoundPicture = "PigView_ThornInjury.png";
constexpr const char* kInjuryPicture = "PigView_injury.png";
constexpr const char* kBandAidPicture = "PigView_Use_BandAid_%d.png";
constexpr const char* kArrowPicture = "commonHint_arrow.png";
constexpr const char* kRoundMarkPicture = "CB_RoundHint.png";
constexpr const char* kBubblePicture = "PigView_SoapBubble.png";
constexpr const char* kShadePicture = "CommonTransparentBg.png";
constexpr const char* kBandAidPopUpPicture = "PigView_BandAid_PopUp.png";
constexpr const char* kBandAidChoicePicture = "PigView_Pannel_BandAid_%d.png";
constexpr const char* kBoardPicture = "PigView_Panel_Bg.png";
constexpr const char* kCloseButtonPicture = "Common_Panel_closebtn.png";
constexpr const char* kBonePicture = "PigView_Skeleton_Piece_%d.png";
constexpr const char* kSkeletonBgPicture = "PigView_SkeletonBg.png";
constexpr const char* kSkeletonBroken = "PigView_Character_skeleton.png";
constexpr const char* kSkeletonMended = "PigView_Character_skeleton_1.png";
constexpr const char* kXrayMaskPicture = "HV_MoveXray.png";
// Never seen: its box, at the scale each tool gives it, is the tool's reach.
constexpr const char* kProbePicture = "HorseView_Teeth_Dirt_4.png";

constexpr const char* kBackDust = "backDustyParticles.plist";
constexpr const char* kShowerWater = "PigView_ShowerParticles.plist";

// --- Sounds ------------------------------------------------------------------------------------
constexpr const char* kPickUpSound = "pick_up.mp3";
constexpr const char* kButtonSound = "buttons.mp3";
constexpr const char* kShowerSound = "tool3_shower.mp3";  // loops while the shower is held
constexpr const char* kPluckSound = "tool6_plucker.mp3";
constexpr const char* kPutSound = "put sound.mp3";
constexpr const char* kInjectionSound = "tool5_injection.mp3";  // the medicine's too
constexpr const char* kSoapSound = "tool7_soap.mp3";

// --- Reach -------------------------------------------------------------------------------------
// Where each tool reaches while it moves: the probe's scale (absolute) and its place beside the
// finger. The soap works under the finger itself and leaves the probe where it is.
constexpr ActivityFrame::ToolReach probeReach[] = {
    {},
    {0.5f, {0, 0}},       // scanner
    {0.7f, {35, -30}},    // plucker: its tip
    {0.7f, {0, 0}},       // band-aid
    {0.7f, {40, 50}},     // cleaner
    {0.7f, {0, 0}},       // medicine (tested at the finger)
    {0.3f, {65, -35}},    // injection: the needle
    {0, {}},              // soap
    {0.7f, {-150, -15}},  // shower: where the water falls
};
static_assert(std::size(probeReach) == kToolCount + 1);
constexpr float kProbePickUpScale = 0.7f;
constexpr float kProbeStartScale = 0.7f;  // times the scale factors, at set-up

// The shower head drops to y = 590 when the finger goes above 620; the water still follows the
// finger.
constexpr float kShowerHighestFinger = 620;
constexpr float kShowerDropTo = 590;
constexpr acre::Vec2 kShowerAnchor{0.2f, 0.95f};
// The water leaves the nozzle, in the head's own unscaled coordinates.
constexpr float kNozzleX = 50, kNozzleBelowTop = 70;

// --- The x-ray window --------------------------------------------------------------------------
// The window is cut from the skeleton picture at the finger's view position less these offsets;
// the pick-up and the moves use different ones, so the picture shifts a little on the first move.
constexpr acre::Vec2 kCutAtPickUp{360, 260};
constexpr acre::Vec2 kCutWhileMoving{370, 240};
constexpr acre::Size kCutSize{180, 160};
constexpr float kScannerBelowFinger = 10;
// The probe meets this square around the fracture mark.
constexpr float kFractureReach = 10;

// --- States as opacities -----------------------------------------------------------------------
constexpr int kWaiting = 255;     // a thorn, wound or injury still on the pig; a loose bone
constexpr int kDone = 250;        // plucked, covered, cleaned; a medicine swallowed
constexpr int kBonePlaced = 254;  // a piece that went into its place
constexpr int kGuide = 150;       // the place of the bone being dragged
constexpr int kBright = 255;      // the page button that leads to the hidden page
constexpr int kDimmed = 150;      // the page button of the page on show
constexpr int kGone = 0;          // an arrow of a finished item; the given injection; mended bones
constexpr int kOpaque = 255;

// The soap and the shower (see LatherChange in the activity frame).
constexpr LatherChange soaping{0, 229, +10, 215, 255, +1};  // 22 moves make a bubble full
constexpr LatherChange rinsing{31, 255, -10, 50, 0, -1};    // 21 moves wash a full one off
constexpr int kFullLather = 255;

constexpr int kFullBubblesNeeded = 75;  // the soap task is done
constexpr int kBubblesLeftAtEnd = 21;   // below it the shower task is done

// --- Times, in seconds -------------------------------------------------------------------------
constexpr float kPutBackTime = 0.3f;  // a tool flies home; its icon shows when it arrives
constexpr float kHintOffDelay = 0.3f;
constexpr float kDishDelay = 0.3f;
constexpr float kTaskBurstDelay = 0.2f;
constexpr float kLevelBurstDelay = 1.0f;
constexpr float kPageSquashTime = 0.3f;  // each half
constexpr float kPageSquashY = 0.9f;
constexpr float kIconPopTime = 0.3f;
constexpr float kArrowBobTime = 0.5f;
constexpr float kArrowBob = 10;
constexpr float kArrowScale = 0.5f;
constexpr float kArrowRotation = -30;
constexpr float kMarkPulseTime = 0.5f;
constexpr float kFractureMarkPulse = 0.9f;
constexpr float kScannerPulseTime = 0.5f;
constexpr float kScannerPulse = 1.05f;
constexpr float kBandAidScale = 0.8f;
constexpr float kThornDropTime = 0.3f;
constexpr float kThornDropY = -20;
constexpr float kInjuryShrinkTime = 0.3f;
constexpr float kSwallowTime = 0.3f;
constexpr float kSyringeIconDelay = 1.0f;
constexpr float kSoapSoundTime = 1.24f;
// The band-aid pop-up.
constexpr float kPopUpOpenDelay = 0.3f;
constexpr float kPopUpTime = 0.5f;
constexpr float kDesignPressTime = 0.2f;  // each half
constexpr float kDesignPress = 0.8f;
constexpr float kPopUpCloseDelay = 0.5f;
constexpr float kBandAidStays = 3.0f;
constexpr float kBandAidFallTime = 0.5f;
constexpr float kBandAidFallY = -100;
// The scan and the bone puzzle.
constexpr float kXrayDelay = 2.0f;  // from the fracture found to the puzzle
constexpr float kXrayOpenTime = 0.3f;
constexpr float kShuffleDelay = 0.3f;
constexpr float kScatterTime = 0.5f;
constexpr float kScatterScale = 0.5f;
constexpr float kLooseBoneScale = 0.7f;
constexpr float kBoneStartScale = 0.5f;  // before the first puzzle
constexpr float kBoneFlyTime = 0.3f;     // into its place, or back to its start
constexpr float kBoneBurstDelay = 0.3f;
constexpr float kSkeletonBgDelay = 0.3f;
constexpr float kXrayCloseDelay = 0.4f;
constexpr float kXrayCloseTime = 0.5f;
constexpr float kCloseButtonPressTime = 0.2f;  // each half
constexpr float kCloseButtonPress = 0.8f;
constexpr float kCloseButtonRest = 1.0f;  // before it can be pressed again

// --- Drawing order -----------------------------------------------------------------------------
constexpr int kToolZ = 2;  // the tool in the hand goes over the pig and the panel
constexpr int kBandAidZ = 1;
constexpr int kPopUpZ = 10;
constexpr int kFractureMarkZ = 50;
constexpr int kProbeZ = -10;  // behind the background

void playOnce(const char* sound) {
  acre::Engine::get().audio().playEffect(sound, false, 1, 0, 1);
}

}  // namespace

// --- Set-up ------------------------------------------------------------------------------------

std::unique_ptr<PigView> PigView::create() {
  return acre::createLayer<PigView>();
}

std::unique_ptr<acre::Scene> PigView::createScene() {
  return acre::createSceneWith<PigView>();
}

bool PigView::init() {
  // Key listener, scale factors, the settings panel, the particle layer and hintLayer (never
  // shown in this scene).
  if (!initFrame()) return false;

  for (int n = 1; n <= kToolCount; ++n) toolPositions[n] = scaled(design::toolPositions[n]);
  for (int n = 1; n <= kDirtCount; ++n) dirtPositions[n] = scaled(design::dirtPositions[n]);
  for (int n = 1; n <= kThornCount; ++n) {
    thornPositions[n] = scaled(design::thornPositions[n]);
    thornArrowPositions[n] = scaled(design::thornArrowPositions[n]);
  }
  for (int n = 1; n <= kWoundCount; ++n) {
    woundPositions[n] = scaled(design::woundPositions[n]);
    woundArrowPositions[n] = scaled(design::woundArrowPositions[n]);
  }
  for (int n = 1; n <= kInjuryCount; ++n) {
    injuryPositions[n] = scaled(design::injuryPositions[n]);
    injuryArrowPositions[n] = scaled(design::injuryArrowPositions[n]);
  }
  for (int n = 1; n <= kDesignCount; ++n)
    bandAidChoicePositions[n] = scaled(design::bandAidChoicePositions[n]);
  for (int n = 1; n <= kBoneCount; ++n) {
    boneTargetPositions[n] = scaled(design::boneTargetPositions[n]);
    boneStartPositions[n] = scaled(design::boneStartPositions[n]);
  }
  for (int n = 1; n <= kBubbleCount; ++n) bubblePositions[n] = scaled(design::bubblePositions[n]);

  // The yard: the background, the drifting clouds, the dust in the air, the tractor and the
  // front of the yard.
  bgSprite = addSprite(this, kBgPicture, scaled(design::bgPosition));
  for (int n = 1; n <= kCloudCount; ++n) {
    const CloudDrift& drift = cloudDrifts[n];
    clouds[n] = addSprite(this, kCloudPicture, drift.start);
    clouds[n]->setScale(1);
    clouds[n]->runAction(act::repeatForever(
        act::sequence(act::moveTo(drift.seconds, {drift.farX, drift.start.y}), act::hide(),
                      act::place({drift.backX, drift.start.y}), act::show())));
  }
  auto dust = acre::ParticleSystem::create(kBackDust);
  dust->setPosition(bgSprite->getPosition());
  addChild(std::move(dust));
  tractorSprite = addSprite(this, kTractorPicture, scaled(design::tractorPosition));
  bgFrontSprite = addSprite(this, kBgFrontPicture, scaled(design::bgPosition));

  // The panel shows tools 1..4; the down button, bright, leads to tools 5..8. Each tool's finger
  // picture waits hidden at home until the child drags it.
  toolPanelLayer = addChild(acre::Layer::create());
  panelSprite = addSprite(toolPanelLayer, kPanelPicture, scaled(design::panelPosition));
  pageUpButton = addSprite(toolPanelLayer, kPageUpPicture, scaled(design::pageUpPosition));
  pageUpButton->setOpacity(kDimmed);
  pageDownButton = addSprite(toolPanelLayer, kPageDownPicture, scaled(design::pageDownPosition));
  for (int n = 1; n <= kToolCount; ++n) {
    panelTools[n] = addSprite(toolPanelLayer, numbered(kToolIconPicture, n), toolPositions[n]);
    panelTools[n]->setScale(0);
    useTools[n] = addSprite(this, numbered(kToolFingerPicture, n), toolPositions[n], kToolZ);
    useTools[n]->setVisible(false);
  }
  useTools[kShower]->setAnchorPoint(kShowerAnchor);
  for (int n = 1; n <= kToolsPerPage; ++n) panelTools[n]->setScale(scaleX, scaleY);
  // The water runs all the time; it is seen only while the shower head is.
  auto water = acre::ParticleSystem::create(kShowerWater);
  water->setPosition({kNozzleX, useTools[kShower]->getContentSize().height - kNozzleBelowTop});
  showerParticles = useTools[kShower]->addChild(std::move(water));

  // The pig with its dirt, its thorns over their wounds, the band-aids that wait for the wounds
  // and the scratches to clean.
  pigSprite = addSprite(this, kPigPicture, scaled(design::pigPosition));
  for (int n = 1; n <= kDirtCount; ++n)
    dirtSprites[n] = addSprite(this, kDirtPicture, dirtPositions[n]);
  for (int n = 1; n <= kThornCount; ++n) {
    wounds[n] = addSprite(this, kWoundPicture, woundPositions[n]);
    bandAids[n] = addSprite(this, numbered(kBandAidPicture, 1), woundPositions[n], kBandAidZ);
    bandAids[n]->setScale(kBandAidScale * scaleX, kBandAidScale * scaleY);
    bandAids[n]->setVisible(false);
    thorns[n] = addSprite(this, kThornPicture, thornPositions[n]);
    injuries[n] = addSprite(this, kInjuryPicture, injuryPositions[n]);
  }

  // The hint arrows, hidden until their tool is picked up; each bobs all the time.
  auto addArrow = [this](acre::Vec2 at) {
    acre::Sprite* arrow = addSprite(this, kArrowPicture, at);
    arrow->setScale(kArrowScale * scaleX, kArrowScale * scaleY);
    arrow->setRotation(kArrowRotation);
    arrow->setVisible(false);
    const acre::Vec2 up{at.x - kArrowBob * scaleX, at.y + kArrowBob * scaleY};
    arrow->runAction(act::repeatForever(
        act::sequence(act::moveTo(kArrowBobTime, up), act::moveTo(kArrowBobTime, at))));
    return arrow;
  };
  for (int n = 1; n <= kThornCount; ++n) {
    thornArrows[n] = addArrow(thornArrowPositions[n]);
    woundArrows[n] = addArrow(woundArrowPositions[n]);
    injuryArrows[n] = addArrow(injuryArrowPositions[n]);
  }
  injectionMark = addSprite(this, kRoundMarkPicture, scaled(design::injectionMarkPosition));
  injectionMark->setVisible(false);
  injectionMark->setColor({255, 0, 0});

  for (int n = 1; n <= kBubbleCount; ++n) {
    soapBubbles[n] = addSprite(this, kBubblePicture, bubblePositions[n]);
    soapBubbles[n]->setOpacity(0);
  }

  // The band-aid pop-up, closed.
  bandAidLayer = addChild(acre::Layer::create(), kPopUpZ);
  bandAidLayer->setScale(0);
  bandAidShadeSprite = addSprite(bandAidLayer, kShadePicture, kPopUpMiddle);
  bandAidPopupSprite = addSprite(bandAidLayer, kBandAidPopUpPicture, kPopUpMiddle);
  for (int m = 1; m <= kDesignCount; ++m) {
    bandAidChoices[m] =
        addSprite(bandAidLayer, numbered(kBandAidChoicePicture, m), bandAidChoicePositions[m]);
  }

  // The mark over the broken bone pulses from the start; it shows when the scanner finds it.
  fractureMark =
      addSprite(this, kRoundMarkPicture, scaled(design::fractureMarkPosition), kFractureMarkZ);
  fractureMark->setScale(scaleMean);
  fractureMark->setVisible(false);
  fractureMark->runAction(
      act::repeatForever(act::sequence(act::scaleTo(kMarkPulseTime, kFractureMarkPulse * scaleMean),
                                       act::scaleTo(kMarkPulseTime, scaleMean))));

  // The bone puzzle, closed: the board with the skeleton assembled and the loose bones hidden.
  xrayLayer = addChild(acre::Layer::create(), kPopUpZ);
  xrayLayer->setScale(0);
  xrayShadeSprite = addSprite(xrayLayer, kShadePicture, scaled(design::bgPosition));
  xrayPanelSprite = addSprite(xrayLayer, kBoardPicture, scaled(design::bgPosition));
  xrayCloseButton = addSprite(xrayLayer, kCloseButtonPicture,
                              {design::xrayClosePosition.x * scaleX - design::kXrayCloseInset,
                               design::xrayClosePosition.y * scaleY - design::kXrayCloseInset});
  for (int n = 1; n <= kBoneCount; ++n) {
    boneTargets[n] = addSprite(xrayLayer, numbered(kBonePicture, n), boneTargetPositions[n]);
    bonePieces[n] = addSprite(xrayLayer, numbered(kBonePicture, n), boneStartPositions[n]);
    bonePieces[n]->setScale(kBoneStartScale * scaleX, kBoneStartScale * scaleY);
    bonePieces[n]->setVisible(false);
  }
  skeletonBgSprite = addSprite(xrayLayer, kSkeletonBgPicture, scaled(design::bgPosition));

  toolProbe = addSprite(this, kProbePicture, scaled(design::probePosition), kProbeZ);
  toolProbe->setScale(kProbeStartScale * scaleX, kProbeStartScale * scaleY);

  // The more-apps button, the touch listener and input on. Nothing is said or played.
  finishFrame();
  return true;
}

// --- Touches -----------------------------------------------------------------------------------

bool PigView::isOpen(const acre::Layer* popUp) {
  // Opening or closing, a pop-up is not open: touches go to the yard.
  return popUp->getScaleX() == 1 && popUp->getScaleY() == 1;
}

acre::Vec2 PigView::viewPoint(const acre::Touches& touches) const {
  const acre::Vec2 world = convertToWorldSpace(firstTouch(touches));
  const float height = acre::Engine::get().director().getWinSize().height;
  return {world.x, height - world.y};
}

void PigView::onTouchBegan(const acre::Touches& touches) {
  const acre::Vec2 point = firstTouch(touches);
  // A touch on the more-apps button still goes on to the scene.
  pressMoreApps(point);
  if (isOpen(bandAidLayer)) {
    chooseBandAid(point);
    return;
  }
  if (isOpen(xrayLayer)) {
    pickBone(point);
    pressCloseButton(point);
    return;
  }
  pressPageButtons(point);
  for (int n = 1; n <= kToolCount; ++n) {
    if (!isDragging && pointIn(*panelTools[n], point)) pickUp(n, point, viewPoint(touches));
  }
}

void PigView::onTouchMoved(const acre::Touches& touches) {
  const bool wasComplete = allTasksDone();
  if (isDragging) {
    const acre::Vec2 point = firstTouch(touches);
    if (isOpen(xrayLayer)) {
      dragBone(point);
    } else if (draggedBone != 0) {
      // The board closed under a bone still held (a second finger on the close button).
      dropBone();
    } else {
      // The icon left the panel (or the soap its dish) at the pick.
      holdTool(useTools[selectedTool], point);
      placeProbe(probeReach[selectedTool], point);
      switch (selectedTool) {
        case kScanner:
          scanPig(point, viewPoint(touches));
          break;
        case kPlucker:
          pluckThorns();
          break;
        case kBandAid:
          coverWounds();
          break;
        case kCleaner:
          cleanInjuries();
          break;
        case kMedicine:
          giveMedicine(point);
          break;
        case kInjection:
          giveInjection();
          break;
        case kSoap:
          latherPig(point);
          break;
        case kShower:
          showerPig(point);
          break;
      }
    }
  }
  // The level ends on the move event that finishes the eighth task, whichever it is.
  if (!wasComplete && allTasksDone()) {
    particleLayer->showParticle(pigSprite->getPosition(), true, kLevelBurstDelay);
    settingsPanel->level_btn_effect();
  }
}

void PigView::onTouchEnded(const acre::Touches&) {
  // A tool that finished its job has already let go.
  if (!isDragging) return;
  if (isOpen(xrayLayer) || draggedBone != 0) {
    dropBone();
  } else {
    putBack();
  }
}

// --- The panel pages ---------------------------------------------------------------------------

// The bright button leads to the hidden page; neither works while either still squashes.
bool PigView::pressPageButtons(acre::Vec2 point) {
  if (pageUpButton->getNumberOfRunningActions() > 0 ||
      pageDownButton->getNumberOfRunningActions() > 0) {
    return false;
  }
  if (pointIn(*pageDownButton, point) && pageDownButton->getOpacity() == kBright) {
    turnPage(pageDownButton, pageUpButton, kToolsPerPage + 1);
    return true;
  }
  if (pointIn(*pageUpButton, point) && pageUpButton->getOpacity() == kBright) {
    turnPage(pageUpButton, pageDownButton, 1);
    return true;
  }
  return false;
}

void PigView::turnPage(acre::Sprite* pressed, acre::Sprite* other, int firstTool) {
  playOnce(kButtonSound);
  pressed->runAction(act::sequence(act::scaleTo(kPageSquashTime, 1, kPageSquashY),
                                   act::scaleTo(kPageSquashTime, 1, 1)));
  pressed->setOpacity(kDimmed);
  other->setOpacity(kBright);
  for (int n = 1; n <= kToolCount; ++n) panelTools[n]->setScale(0);
  for (int n = firstTool; n < firstTool + kToolsPerPage; ++n)
    panelTools[n]->runAction(act::easeBackOut(act::scaleTo(kIconPopTime, 1)));
}

// --- One tool in the child's hand --------------------------------------------------------------

void PigView::pickUp(int tool, acre::Vec2 point, acre::Vec2 view) {
  isDragging = true;
  selectedTool = tool;
  // Taken within 0.3 s of a put-back: the hints that put-back was about to hide go now, and
  // those of the tool in hand show and stay.
  if (isScheduled(&PigView::hideHint)) {
    unschedule(&PigView::hideHint);
    hideHint();
  }
  showHint();
  playOnce(kPickUpSound);
  acre::Sprite* picture = useTools[tool];
  // Taken again while it still flies home (or is being swallowed), it stays in the hand, and its
  // icon, due back on the panel, waits for it; an icon caught in its page's pop takes its size.
  acre::Sprite* icon = panelTools[tool];
  if (icon->getNumberOfRunningActions() > 0) {
    icon->stopAllActions();
    icon->setScale(1);
  }
  takeIntoHand(picture, 1, 1);
  picture->setOpacity(kOpaque);
  toolProbe->setScale(kProbePickUpScale);

  switch (tool) {
    case kSoap:
      // The soap leaves its dish empty on the panel, also when the dish was about to refill.
      unschedule(&PigView::changeDishTexture);
      panelTools[kSoap]->setTexture(kSoapDishEmpty);
      picture->setVisible(true);
      break;
    case kScanner: {
      panelTools[kScanner]->setVisible(false);
      picture->setVisible(true);
      picture->setPosition(point);
      // A window still standing at the fracture (the scanner picked up again while the puzzle
      // is on its way) goes: one window at a time.
      removeXrayView();
      auto window = getMaskedSprite(
          {view.x - kCutAtPickUp.x, view.y - kCutAtPickUp.y, kCutSize.width, kCutSize.height});
      window->setScale(1);
      window->setPosition(point);
      xrayView = addChild(std::move(window), 0);
      break;
    }
    case kShower:
      panelTools[kShower]->setVisible(false);
      picture->setVisible(true);
      acre::Engine::get().audio().playEffect(kShowerSound, true, 1, 0, 1);
      break;
    default:
      panelTools[tool]->setVisible(false);
      picture->setVisible(true);
      break;
  }
}

// The finger is lifted: the tool flies home. What it has done stays done.
void PigView::putBack() {
  isDragging = false;
  if (selectedTool < 1 || selectedTool > kToolCount) return;
  sendHome(selectedTool);
  switch (selectedTool) {
    case kSoap:
      acre::Engine::get().audio().stopAllEffects();
      scheduleOnce(&PigView::changeDishTexture, kDishDelay);
      break;
    case kShower:
      acre::Engine::get().audio().stopAllEffects();
      break;
    case kScanner:
      removeXrayView();
      break;
  }
  scheduleOnce(&PigView::hideHint, kHintOffDelay);
  selectedTool = 0;
}

// A tool still in the hand when the bone puzzle opens goes back: the scanner out of sight (its
// icon comes back with the end of the puzzle), any other tool home as if the finger were lifted.
void PigView::putBackHeldTool() {
  if (!isDragging || draggedBone != 0) return;
  if (selectedTool == kScanner) {
    isDragging = false;
    removeXrayView();
    acre::Sprite* scanner = useTools[kScanner];
    scanner->stopAllActions();
    scanner->setScale(1);
    scanner->setPosition(kParked, kParked);
    scheduleOnce(&PigView::hideHint, kHintOffDelay);
    selectedTool = 0;
  } else {
    putBack();
  }
}

void PigView::sendHome(int tool) {
  sendToolHome(useTools[tool], panelTools[tool], toolPositions[tool], kPutBackTime);
}

void PigView::celebrateAtPig() {
  particleLayer->showParticle(pigSprite->getPosition(), false, kTaskBurstDelay);
}

bool PigView::allTasksDone() const {
  for (int n = 1; n <= kToolCount; ++n) {
    if (!taskDone[n]) return false;
  }
  return true;
}

// --- What each tool does -----------------------------------------------------------------------

// Tool 1: the window shows the skeleton under the finger; over the broken bone the scanner stops
// and pulses, and 2 s later the puzzle opens.
void PigView::scanPig(acre::Vec2 point, acre::Vec2 view) {
  acre::Sprite* scanner = useTools[kScanner];
  scanner->setPosition(point.x, point.y - kScannerBelowFinger);
  auto window = getMaskedSprite(
      {view.x - kCutWhileMoving.x, view.y - kCutWhileMoving.y, kCutSize.width, kCutSize.height});
  if (xrayView) {
    xrayView->setTexture(window->getTexture());
  } else {
    xrayView = addChild(std::move(window), 0);
  }
  xrayView->setPosition(point);

  const acre::Vec2 mark = fractureMark->getPosition();
  const acre::Rect fracture(mark.x - kFractureReach, mark.y - kFractureReach, 2 * kFractureReach,
                            2 * kFractureReach);
  if (!probeMeets(fracture) || fractureMark->getOpacity() != kWaiting) return;
  // The window stays where it is until the puzzle opens.
  isDragging = false;
  fractureMark->setVisible(true);
  scanner->setPosition(point);
  scanner->runAction(act::repeatForever(act::sequence(
      act::scaleTo(kScannerPulseTime, kScannerPulse), act::scaleTo(kScannerPulseTime, 1))));
  selectedTool = 0;
  scheduleOnce(&PigView::setXray, kXrayDelay);
}

// Tool 2: every waiting thorn under the plucker's tip comes out and drops off the screen.
void PigView::pluckThorns() {
  for (int n = 1; n <= kThornCount; ++n) {
    acre::Sprite* thorn = thorns[n];
    if (thorn->getOpacity() != kWaiting || !probeMeets(thorn->getBoundingBox())) continue;
    playOnce(kPluckSound);
    thorn->setOpacity(kDone);
    thorn->runAction(
        act::easeBackIn(act::moveTo(kThornDropTime, {thornPositions[n].x, kThornDropY})));
    thornArrows[n]->setOpacity(kGone);
    if (++thornsPlucked == kThornCount) {
      isDragging = false;
      sendHome(kPlucker);
      selectedTool = 0;
      taskDone[kPlucker] = true;
      celebrateAtPig();
      return;
    }
  }
}

// Tool 3: a waiting wound under the band-aid vanishes and the pop-up of designs opens; the chosen
// design covers it. Two wounds in one move both vanish; the later one gets the band-aid.
void PigView::coverWounds() {
  for (int n = 1; n <= kWoundCount; ++n) {
    acre::Sprite* wound = wounds[n];
    if (wound->getOpacity() != kWaiting || !probeMeets(wound->getBoundingBox())) continue;
    woundIndex = n;
    isDragging = false;
    useTools[kBandAid]->setPosition(toolPositions[kBandAid]);
    useTools[kBandAid]->setVisible(false);
    panelTools[kBandAid]->setVisible(true);
    wound->setOpacity(kDone);
    wound->setPosition(kParked, kParked);
    woundArrows[n]->setOpacity(kGone);
    hideHint();
    ++woundsCovered;
    scheduleOnce(&PigView::openBandAidPopUp, kPopUpOpenDelay);
    if (woundsCovered == kWoundCount) {
      selectedTool = 0;
      taskDone[kBandAid] = true;
      celebrateAtPig();
    }
  }
}

// The band-aid pop-up: a design goes onto the last wound touched; it stays 3 s, then falls off.
// A touch beside every design leaves the pop-up open.
void PigView::chooseBandAid(acre::Vec2 point) {
  for (int m = 1; m <= kDesignCount; ++m) {
    acre::Sprite* choice = bandAidChoices[m];
    if (!pointIn(*choice, point)) continue;
    playOnce(kPutSound);
    choice->runAction(act::sequence(act::scaleTo(kDesignPressTime, kDesignPress),
                                    act::scaleTo(kDesignPressTime, 1)));
    scheduleOnce(&PigView::closeBandAidPopUp, kPopUpCloseDelay);
    acre::Sprite* bandAid = bandAids[woundIndex];
    if (!bandAid) continue;
    // A second design before the pop-up has closed replaces the first and stays its own 3 s.
    bandAid->stopAllActions();
    bandAid->setPosition(woundPositions[woundIndex]);
    bandAid->setTexture(numbered(kBandAidPicture, m));
    bandAid->setVisible(true);
    bandAid->runAction(act::sequence(
        act::delay(kBandAidStays),
        act::easeBackIn(act::moveTo(kBandAidFallTime, {bandAid->getPositionX(), kBandAidFallY}))));
  }
}

// Tool 4: every waiting injury under the cleaner shrinks away. The cleaner is silent.
void PigView::cleanInjuries() {
  for (int n = 1; n <= kInjuryCount; ++n) {
    acre::Sprite* injury = injuries[n];
    if (injury->getOpacity() != kWaiting || !probeMeets(injury->getBoundingBox())) continue;
    injury->setOpacity(kDone);
    injury->runAction(
        act::sequence(act::scaleTo(kInjuryShrinkTime, 0), act::place({kParked, kParked})));
    injuryArrows[n]->setOpacity(kGone);
    if (++injuriesCleaned == kInjuryCount) {
      celebrateAtPig();
      isDragging = false;
      taskDone[kCleaner] = true;
      sendHome(kCleaner);
      selectedTool = 0;
      return;
    }
  }
}

// Tool 5: the medicine at the mouth is swallowed where it is; it can be given again.
void PigView::giveMedicine(acre::Vec2 point) {
  acre::Sprite* medicine = useTools[kMedicine];
  const acre::Rect mouth(design::mouth.origin.x * scaleX,
                         design::mouth.origin.y * scaleY - design::kMouthDrop,
                         design::mouth.size.width, design::mouth.size.height);
  if (!mouth.containsPoint(point) || medicine->getOpacity() != kWaiting) return;
  playOnce(kInjectionSound);
  medicine->setOpacity(kDone);
  medicine->runAction(act::scaleTo(kSwallowTime, 0));
  celebrateAtPig();
  isDragging = false;
  panelTools[kMedicine]->runAction(showAfter(kPutBackTime));
  selectedTool = 0;
  taskDone[kMedicine] = true;
}

// Tool 6: the needle at the injection spot; the syringe goes home by itself. No celebration.
void PigView::giveInjection() {
  const acre::Rect spot(scaled(design::injectionSpot.origin), design::injectionSpot.size);
  if (!probeMeets(spot) || injectionMark->getOpacity() != kWaiting) return;
  playOnce(kInjectionSound);
  toolProbe->setPosition(kParked, kParked);
  useTools[kInjection]->runAction(
      injectAndReturn(scaled(design::syringeAt), toolPositions[kInjection]));
  isDragging = false;
  panelTools[kInjection]->runAction(showAfter(kSyringeIconDelay));
  selectedTool = 0;
  injectionMark->setOpacity(kGone);
  taskDone[kInjection] = true;
}

// Tool 7: the soap lathers every bubble right under the finger, the move that finishes included;
// 75 full bubbles wash the dirt off. The count is shared with the shower, which takes only full
// bubbles from it until the soap task is done.
void PigView::latherPig(acre::Vec2 point) {
  const acre::Rect underFinger(point, {0, 0});
  for (int n = 1; n <= kBubbleCount; ++n) {
    const Lather lather = changeLather(*soapBubbles[n], underFinger, soaping, soapCount);
    if (lather == Lather::Untouched) continue;
    if (!isSoapSoundOn) {
      isSoapSoundOn = true;
      playOnce(kSoapSound);
      scheduleOnce(&PigView::cutSound, kSoapSoundTime);
    }
    if (lather != Lather::Snapped || soapCount != kFullBubblesNeeded) continue;
    // The shower counts down from every bubble there is.
    soapCount = kBubbleCount;
    isDragging = false;
    for (int d = 1; d <= kDirtCount; ++d) dirtSprites[d]->setOpacity(0);
    useTools[kSoap]->setPosition(toolPositions[kSoap]);
    useTools[kSoap]->setVisible(false);
    scheduleOnce(&PigView::changeDishTexture, kDishDelay);
    panelTools[kSoap]->setVisible(true);
    selectedTool = 0;
    celebrateAtPig();
    taskDone[kSoap] = true;
    // The other bubbles under the finger still take this move's lather.
  }
}

// Tool 8: the water washes the lather off; below 21 lathered bubbles the pig is rinsed and the
// rest of the lather goes at once.
void PigView::showerPig(acre::Vec2 point) {
  acre::Sprite* head = useTools[kShower];
  if (point.y > kShowerHighestFinger) head->setPosition(point.x, kShowerDropTo);
  const acre::Rect water = toolProbe->getBoundingBox();
  for (int n = 1; n <= kBubbleCount; ++n) {
    // Until the soap task is done the count is the number of full bubbles, so that the soap
    // can always be finished: washing off a bubble that was never full takes nothing from it.
    const bool counted = taskDone[kSoap] || soapBubbles[n]->getOpacity() == kFullLather;
    int uncounted = 0;
    const Lather lather =
        changeLather(*soapBubbles[n], water, rinsing, counted ? soapCount : uncounted);
    if (lather != Lather::Snapped || soapCount >= kBubblesLeftAtEnd) continue;
    isDragging = false;
    acre::Engine::get().audio().stopAllEffects();  // the shower's loop
    for (int b = 1; b <= kBubbleCount; ++b) soapBubbles[b]->setOpacity(0);
    if (!taskDone[kSoap]) soapCount = 0;  // no bubble is full now
    head->setPosition(toolPositions[kShower]);
    head->setVisible(false);
    scheduleOnce(&PigView::changeDishTexture, kDishDelay);
    panelTools[kShower]->setVisible(true);
    selectedTool = 0;
    celebrateAtPig();
    taskDone[kShower] = true;
    return;
  }
}

// --- The x-ray window and the bone puzzle ------------------------------------------------------

std::unique_ptr<acre::Sprite> PigView::getMaskedSprite(const acre::Rect& rect) {
  // The mended skeleton once the puzzle is solved.
  const char* skeleton = fractureMark->getOpacity() == kGone ? kSkeletonMended : kSkeletonBroken;
  auto part = acre::Sprite::create(skeleton, rect);
  auto mask = acre::Sprite::create(kXrayMaskPicture);
  const acre::Size maskSize = mask->getContentSize();
  auto target = acre::RenderTarget::create(static_cast<int>(maskSize.width),
                                           static_cast<int>(maskSize.height));
  // Both from the target's lower-left corner. The mask replaces what is in the target; the
  // skeleton keeps its colour where the mask is opaque and takes the mask's transparency.
  mask->setPosition(maskSize.width / 2, maskSize.height / 2);
  const acre::Size partSize = part->getContentSize();
  part->setPosition(partSize.width / 2, partSize.height / 2);
  mask->setBlendFunc({acre::blend::kOne, acre::blend::kZero});
  part->setBlendFunc({acre::blend::kDstAlpha, acre::blend::kZero});
  target->begin();
  target->visit(*mask);
  target->visit(*part);
  target->end();
  // The target's texture is upside down.
  auto window = acre::Sprite::createWithTexture(target->getTexture());
  window->setFlippedY(true);
  return window;
}

void PigView::removeXrayView() {
  if (!xrayView) return;
  xrayView->removeFromParent();
  xrayView = nullptr;
}

void PigView::setXray() {
  // A tool picked up while the scanner pulsed at the fracture does not stay in the hand.
  putBackHeldTool();
  removeXrayView();
  toolProbe->setPosition(kParked, kParked);
  fractureMark->setVisible(false);
  acre::Sprite* scanner = useTools[kScanner];
  scanner->setPosition(kParked, kParked);
  scanner->stopAllActions();
  scanner->setScale(1);
  xrayLayer->runAction(act::easeBackOut(act::scaleTo(kXrayOpenTime, 1)));
  // A wound touched while the scanner waited opens its pop-up as well.
  if (bandAidLayer->getScaleX() > 0 || isScheduled(&PigView::openBandAidPopUp)) {
    keepBandAidPopUpOnTop();
  }
  selectedTool = 0;
  scheduleOnce(&PigView::shuffleBoneParts, kShuffleDelay);
}

void PigView::shuffleBoneParts() {
  bonesPlaced = 0;
  draggedBone = 0;
  for (int n = 1; n <= kBoneCount; ++n) {
    acre::Sprite* target = boneTargets[n];
    acre::Sprite* piece = bonePieces[n];
    target->stopAllActions();
    target->setOpacity(kOpaque);
    target->setScale(scaleX, scaleY);
    target->setPosition(boneTargetPositions[n]);
    // A bone placed in an earlier, closed puzzle is loose again.
    piece->stopAllActions();
    piece->setOpacity(kWaiting);
    piece->setScale(kLooseBoneScale * scaleX, kLooseBoneScale * scaleY);
    piece->setPosition(boneStartPositions[n]);
    piece->setVisible(false);
    // The bone flies to the side of the board while it shrinks; its place stays behind,
    // invisible, and the loose piece takes over at the side.
    target->runAction(act::sequence(
        act::spawn(act::moveTo(kScatterTime, boneStartPositions[n]),
                   act::scaleTo(kScatterTime, kScatterScale * scaleX, kScatterScale * scaleY)),
        act::fadeTo(0, 0), act::scaleTo(0, scaleX, scaleY), act::place(boneTargetPositions[n])));
    piece->runAction(showAfter(kScatterTime));
  }
}

// The loose bones answer at their places from the moment the puzzle is open, hidden or not. A
// bone that went into its place stays there.
void PigView::pickBone(acre::Vec2 point) {
  putBackHeldTool();
  for (int n = 1; n <= kBoneCount; ++n) {
    acre::Sprite* piece = bonePieces[n];
    if (piece->getOpacity() != kWaiting || !pointIn(*piece, point)) continue;
    // Taken again on its way back to its start, it stays in the hand. (A bone still hidden in
    // the scatter keeps its wait to show.)
    if (piece->isVisible()) piece->stopAllActions();
    playOnce(kPickUpSound);
    boneTargets[n]->setOpacity(kGuide);
    draggedBone = n;
    isDragging = true;
    return;
  }
}

// The puzzle closes unsolved; the scanner is back on the panel and the next fracture found
// starts it afresh.
void PigView::pressCloseButton(acre::Vec2 point) {
  if (!pointIn(*xrayCloseButton, point) || xrayCloseButton->getNumberOfRunningActions() > 0) return;
  playOnce(kButtonSound);
  panelTools[kScanner]->setVisible(true);
  xrayCloseButton->runAction(act::sequence(
      act::scaleTo(kCloseButtonPressTime, kCloseButtonPress * scaleX, kCloseButtonPress * scaleY),
      act::scaleTo(kCloseButtonPressTime, scaleX, scaleY), act::delay(kCloseButtonRest)));
  xrayLayer->runAction(
      act::sequence(act::delay(kXrayCloseDelay), act::easeBackIn(act::scaleTo(kXrayCloseTime, 0))));
}

// A bone fits only its own place.
void PigView::dragBone(acre::Vec2 point) {
  if (draggedBone == 0) {
    // A tool picked up in the yard while the puzzle opened: it goes back, no bone moves.
    putBackHeldTool();
    return;
  }
  const int n = draggedBone;
  acre::Sprite* piece = bonePieces[n];
  acre::Sprite* target = boneTargets[n];
  piece->setPosition(point);
  if (piece->getOpacity() != kWaiting ||
      !piece->getBoundingBox().intersectsRect(target->getBoundingBox())) {
    return;
  }
  isDragging = false;
  draggedBone = 0;
  piece->setOpacity(kBonePlaced);
  piece->runAction(
      act::sequence(act::moveTo(kBoneFlyTime, boneTargetPositions[n]), act::scaleTo(0, 0)));
  // Taken while the skeleton still flew apart, the bone met its place on the way: the scatter
  // stops there (its end would hide the bone just put in) and the place is back where it belongs.
  if (target->getNumberOfRunningActions() > 0) {
    target->stopAllActions();
    target->setScale(scaleX, scaleY);
    target->setPosition(boneTargetPositions[n]);
  }
  target->runAction(act::sequence(act::delay(kBoneFlyTime), act::scaleTo(0, 0), act::fadeIn(0),
                                  act::scaleTo(0, scaleX, scaleY)));
  particleLayer->showParticle(target->getPosition(), false, kBoneBurstDelay);
  if (++bonesPlaced < kBoneCount) return;
  // The bones are mended: from now on the scanner shows the whole skeleton and finds nothing.
  fractureMark->setOpacity(kGone);
  panelTools[kScanner]->setVisible(true);
  selectedTool = 0;
  isDragging = false;
  taskDone[kScanner] = true;
  skeletonBgSprite->runAction(act::sequence(act::delay(kSkeletonBgDelay), act::hide()));
  xrayLayer->runAction(
      act::sequence(act::delay(kXrayCloseDelay), act::easeBackIn(act::scaleTo(kXrayCloseTime, 0))));
}

// A bone let go outside its place goes back to its start, and its guide goes away.
void PigView::dropBone() {
  if (draggedBone == 0) {
    // A tool picked up in the yard while the puzzle opened goes back.
    putBackHeldTool();
    return;
  }
  isDragging = false;
  for (int n = 1; n <= kBoneCount; ++n) {
    if (boneTargets[n]->getOpacity() == kGuide) boneTargets[n]->setOpacity(0);
  }
  bonePieces[draggedBone]->runAction(act::moveTo(kBoneFlyTime, boneStartPositions[draggedBone]));
  draggedBone = 0;
}

// --- Hints, the soap dish, the pop-up and sounds -----------------------------------------------

void PigView::showHint() {
  auto show = [](acre::Sprite* const* arrows) {
    for (int n = 1; n <= kThornCount; ++n) arrows[n]->setVisible(true);
  };
  switch (selectedTool) {
    case kPlucker:
      show(thornArrows);
      break;
    case kBandAid:
      show(woundArrows);
      break;
    case kCleaner:
      show(injuryArrows);
      break;
    case kInjection:
      injectionMark->setVisible(true);
      break;
  }
}

void PigView::hideHint() {
  for (int n = 1; n <= kThornCount; ++n) {
    thornArrows[n]->setVisible(false);
    woundArrows[n]->setVisible(false);
    injuryArrows[n]->setVisible(false);
  }
  injectionMark->setVisible(false);
}

void PigView::changeDishTexture() {
  panelTools[kSoap]->setTexture(kSoapDishFull);
}

void PigView::openBandAidPopUp() {
  // A wound touched while the bone puzzle opened.
  if (xrayLayer->getScaleX() > 0) keepBandAidPopUpOnTop();
  bandAidLayer->runAction(act::easeBackOut(act::scaleTo(kPopUpTime, 1)));
}

// With both pop-ups up the band-aid choice takes the touches first, so it is drawn over the
// bone puzzle's board too (same z-order, placed after it): the child sees what a touch reaches.
void PigView::keepBandAidPopUpOnTop() {
  bandAidLayer->setLocalZOrder(kPopUpZ);
}

void PigView::closeBandAidPopUp() {
  bandAidLayer->runAction(act::easeBackIn(act::scaleTo(kPopUpTime, 0)));
}

void PigView::cutSound() {
  isSoapSoundOn = false;
  acre::Engine::get().audio().stopAllEffects();
}
