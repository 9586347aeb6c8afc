// Scarecrow, level 3: the scene's data, its set-up, the routing of touches between the two
// pop-ups and the tool panel, one function per task, and the methods that move the activity from
// one step to the next.
#include "scenes/ScareCrowView.h"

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
// Tool n is offered in step n, so a tool's number is also the number of its step. Tools 1..4 are
// on the panel together, then 5 and 6 in the places of the first two.
enum Tool : int {
  kJigsaw = 1,     // opens the jigsaw pop-up: the scarecrow is put together from five pieces
  kSewingKit = 2,  // opens the hat pop-up: the needle stitches five patches onto the torn hat
  kAppleTask = 3,  // shows the basket; the apples on the tree are then tapped into it
  kSeedBag = 4,    // held over the plots, the seeds fall on them
  kWaterJug = 5,   // held over the sown plots, it waters them and the grass grows
  kBaler = 6,      // starts the machine that bales the heap of grass; the last step
};
constexpr int kToolCount = 6;
constexpr int kFirstToolOfSecondPair = kWaterJug;
constexpr int kStepsDone = 7;  // seqNo once the machine has started

// --- Positions, in design coordinates (scaled at set-up); lists are numbered from 1 ------------
namespace design {

constexpr acre::Vec2 appleTreePositions[] = {
    {}, {314, 566}, {233, 588}, {147, 539}, {111, 456}, {204, 393},
};
constexpr acre::Vec2 basketPositions[] = {
    {}, {267, 279}, {287, 279}, {311, 280}, {334, 280}, {357, 278},
};
constexpr acre::Vec2 plotPositions[] = {
    {}, {658, 228}, {614, 125}, {757, 122}, {790, 221}, {883, 137}, {915, 229},
};
// Bundle 3 stands where the heap was: the machine makes it.
constexpr acre::Vec2 bundlePositions[] = {{}, {120, 206}, {164, 225}, {326, 152}};
// Tools 5 and 6 take the places of tools 1 and 2, almost.
constexpr acre::Vec2 toolPositions[] = {
    {}, {930, 505}, {930, 400}, {930, 310}, {930, 195}, {930, 517}, {930, 404},
};
// Each piece of the scarecrow in its final place, and its thumb in the tray.
constexpr acre::Vec2 partPositions[] = {
    {}, {389, 599}, {619, 600}, {392, 393}, {626, 392}, {509, 201},
};
constexpr acre::Vec2 thumbPositions[] = {
    {}, {134, 262}, {164, 166}, {128, 364}, {160, 484}, {142, 566},
};
// The torn places of the hat, and where the needle goes in to stitch each one.
constexpr acre::Vec2 patchPositions[] = {
    {}, {624, 556}, {363, 361}, {663, 439}, {419, 516}, {529, 469},
};
constexpr acre::Vec2 needlePositions[] = {
    {}, {673, 598}, {392, 387}, {702, 477}, {443, 580}, {545, 525},
};

constexpr acre::Vec2 screenMiddle{512, 384};
constexpr acre::Vec2 appleTreePosition{235, 460};
constexpr acre::Vec2 basketPosition{310, 268};
constexpr acre::Vec2 farmPosition{734, 174};
constexpr acre::Vec2 grassHeapPosition{326, 152};
constexpr acre::Vec2 machinePosition{178, 180};
constexpr acre::Vec2 scarecrowPosition{470, 305};
constexpr acre::Vec2 toolPanelPosition{930, 403};
constexpr acre::Vec2 puzzlePanelPosition{137, 383};
constexpr acre::Vec2 reelPosition{775, 189};  // the needle waits on the reel
constexpr float grassStripY = 84;             // its x stays at the middle, raw

// The background tractor drives from the left edge to past the right one, then waits.
constexpr acre::Vec2 tractorStart{-100, 396};
constexpr acre::Vec2 tractorEnd{1200, 396};

}  // namespace design

constexpr int kAppleCount = 5;
constexpr int kPlotCount = 6;
constexpr int kBundleCount = 3;
constexpr int kPieceCount = 5;
constexpr int kPatchCount = 5;
static_assert(std::size(design::appleTreePositions) == kAppleCount + 1);
static_assert(std::size(design::basketPositions) == kAppleCount + 1);
static_assert(std::size(design::plotPositions) == kPlotCount + 1);
static_assert(std::size(design::bundlePositions) == kBundleCount + 1);
static_assert(std::size(design::toolPositions) == kToolCount + 1);
static_assert(std::size(design::partPositions) == kPieceCount + 1);
static_assert(std::size(design::thumbPositions) == kPieceCount + 1);
static_assert(std::size(design::patchPositions) == kPatchCount + 1);
static_assert(std::size(design::needlePositions) == kPatchCount + 1);
// The scene keeps each table in a member array of its own, numbered from 1: it holds them all.
static_assert(std::size(design::appleTreePositions) <=
              std::extent_v<decltype(ScareCrowView::appleTreePositions)>);
static_assert(std::size(design::basketPositions) <=
              std::extent_v<decltype(ScareCrowView::basketPositions)>);
static_assert(std::size(design::plotPositions) <=
              std::extent_v<decltype(ScareCrowView::plotPositions)>);
static_assert(std::size(design::bundlePositions) <=
              std::extent_v<decltype(ScareCrowView::bundlePositions)>);
static_assert(std::size(design::toolPositions) <=
              std::extent_v<decltype(ScareCrowView::toolPositions)>);
static_assert(std::size(design::partPositions) <=
              std::extent_v<decltype(ScareCrowView::partPositions)>);
static_assert(std::size(design::thumbPositions) <=
              std::extent_v<decltype(ScareCrowView::thumbPositions)>);
static_assert(std::size(design::patchPositions) <=
              std::extent_v<decltype(ScareCrowView::patchPositions)>);
static_assert(std::size(design::needlePositions) <=
              std::extent_v<decltype(ScareCrowView::needlePositions)>);
constexpr int kMachineBundle = 3;

// The clouds drift left, each at its own pace, and come back in from the right; all raw.
struct CloudDrift {
  acre::Vec2 start;
  acre::Vec2 end;
  float time;
  acre::Vec2 restart;
};
constexpr CloudDrift cloudDrifts[] = {
    {},
    {{904, 618}, {-500, 618}, 60, {1450, 618}},
    {{505, 703}, {-600, 703}, 45, {1300, 703}},
    {{127, 625}, {-300, 625}, 30, {1500, 625}},
};
constexpr int kCloudCount = 3;
static_assert(std::size(cloudDrifts) == kCloudCount + 1);

constexpr acre::Vec2 kParkedAt{ActivityFrame::kParked, ActivityFrame::kParked};
// The panel slides this far to the right (raw) while the seed bag or the jug is in use.
constexpr acre::Vec2 kPanelOut{1100, 0};
constexpr acre::Vec2 kPanelIn{0, 0};
// The spout of the jug, beside the finger (raw).
constexpr acre::Vec2 kSpoutOffset{90, -40};
// A piece snaps once the finger is within this distance of its place, across and up (raw).
constexpr float kSnapReach = 250;
// The machine rocks this far to the right and back (raw).
constexpr float kMachineRock = 50;
// The needle goes in and out by this much (raw).
constexpr acre::Vec2 kStitchWiggle{10, 10};

// --- Pictures ----------------------------------------------------------------------------------
constexpr const char* kBgPicture = "ScareCrowView_Bg.png";
constexpr const char* kBgFrontPicture = "ScareCrowView_Bg_Front.png";
constexpr const char* kBgTractorPicture = "ScareCrowView_Bg_Tractor.png";
constexpr const char* kGrassStripPicture = "ScareCrowView_Grass.png";
constexpr const char* kCloudPicture = "TractorView_cloud.png";
constexpr const char* kAppleTreePicture = "ScareCrowView_AppleTree.png";
constexpr const char* kBasketPicture = "ScareCrowView_Basket.png";
constexpr const char* kBasketFrontPicture = "ScareCrowView_BasketFront.png";
constexpr const char* kApplePicture = "ScareCrowView_Apple.png";
constexpr const char* kFarmPicture = "ScareCrowView_Farm.png";
constexpr const char* kPlotPicture = "ScareCrowView_Farm_1.png";
constexpr const char* kGrassShootPicture = "ScareCrowView_Farm_grass.png";
constexpr const char* kWaterJugPicture = "ScareCrowView_WaterJug.png";
constexpr const char* kGrassHeapPicture = "ScareCrowView_GrassHeap.png";
constexpr const char* kGrassBundlePicture = "ScareCrowView_GrassBundle.png";
constexpr const char* kMachinePicture = "ScareCrowView_Machine.png";
constexpr const char* kScarecrowPicture = "ScareCrowView_ScareCrow.png";
constexpr const char* kShadePicture = "CommonTransparentBg.png";
constexpr const char* kScarecrowShadowPicture = "ScareCrowView_ScareCrowShadow.png";
constexpr const char* kPuzzlePanelPicture = "ScareCrowView_ScareCrowPanel.png";
constexpr const char* kPuzzlePartPicture = "ScareCrowView_Puzzle_Part_%d.png";
constexpr const char* kPuzzleThumbPicture = "ScareCrowView_Puzzle_Thumb_%d.png";
constexpr const char* kCapPopupPicture = "ScareCrowView_CapPopUp.png";
constexpr const char* kCapPicture = "ScareCrowView_Cap.png";
constexpr const char* kPatchPicture = "ScareCrowView_Patch_%d.png";
constexpr const char* kNeedlePicture = "ScareCrowView_Needle.png";
constexpr const char* kThreadPicture = "ScareCrowView_Thread.png";
constexpr const char* kToolPanelPicture = "ScareCrowView_Panel.png";
constexpr const char* kToolPicture = "ScareCrowView_Tool_%d.png";
// Never seen (behind the background): its box is the spout of the jug.
constexpr const char* kWaterProbePicture = "ScareCrowView_Farm_Seed.png";

constexpr const char* kBackDust = "backDustyParticles.plist";
constexpr const char* kSeedFalling = "ScareCrowView_SeedFallingParticle.plist";
constexpr const char* kWaterSprinkle = "waterSprinklerparticle.plist";

// --- Sounds ------------------------------------------------------------------------------------
constexpr const char* kPickUpSound = "pick_up.mp3";
constexpr const char* kJigsawVoice = "Create a scarecrow!.mp3";
constexpr const char* kHatVoice = "oops! the hat is torn! Help him stitch the hat.mp3";
constexpr const char* kApplesVoice = "Collect the apples in the basket.mp3";
constexpr const char* kWellDoneVoice = "Wow! Well done!.mp3";
constexpr const char* kApplePickSound = "apple_pick.mp3";
constexpr const char* kPieceSnapSound = "drag_puzzle_piece.mp3";
constexpr const char* kStitchSound = "stitch.mp3";

// --- States as opacities -----------------------------------------------------------------------
constexpr int kOnOffer = 255;  // a tool
constexpr int kNotOnOffer = 155;
constexpr int kUsed = 250;
constexpr int kOnTree = 255;  // an apple
constexpr int kInBasket = 254;
constexpr int kBare = 255;  // a plot
constexpr int kSown = 250;
constexpr int kWatered = 248;
// A sown plot is darker, turned soil with the seeds in it, so the child sees which are done.
constexpr acre::Color3B kSownSoil{150, 120, 100};
constexpr int kPieceShown = 255;  // a piece in its final place
constexpr int kPieceGuide = 150;
constexpr int kPieceWaiting = 0;
constexpr int kThumbInTray = 255;
constexpr int kThumbSnapped = 254;  // flying into its place; it is not taken again

// --- Scales (raw, not times the scale factors) -------------------------------------------------
constexpr float kToolPulseScale = 1.1f;
constexpr float kApplePulseScale = 1.1f;
constexpr float kPieceInTrayScale = 0.5f;  // times the factors, as it flies into the tray
constexpr float kTornPatchScale = 0.4f;    // times the factors, until stitched
constexpr float kGrassHeapScale = 0.8f;    // times the factors
// The machine eats the heap and makes the third bundle in three stages, 2 s apart.
constexpr float kHeapStages[] = {0.6f, 0.3f, 0};
constexpr float kBundleStages[] = {0.3f, 0.6f, 1};

// --- Times, in seconds -------------------------------------------------------------------------
constexpr float kPanelSlideTime = 0.5f;
constexpr float kToolPulseTime = 0.3f;  // each half of the first tool's pulse
constexpr float kTractorDriveTime = 6, kTractorPause = 3;

constexpr float kPopUpOpenTime = 0.3f;
constexpr float kShuffleDelay = 0.5f;  // from the jigsaw tool's tap to the pieces flying apart
constexpr float kPieceFlyTime = 0.5f;  // into the tray; the thumbs show as the pieces arrive
constexpr float kSnapTime = 0.3f;      // the thumb flies into place; then the piece is solid
constexpr float kPieceBurstDelay = 0.3f;
constexpr float kThumbReturnTime = 0.3f;
constexpr float kJigsawCloseDelay = 0.4f, kJigsawCloseTime = 0.5f;  // after the fifth piece
constexpr float kScarecrowShowDelay = 0.9f;
constexpr float kJigsawStepDelay = 1.1f;
constexpr float kToolCompleteDelay = 1.2f;
constexpr float kScarecrowBurstDelay = 0.1f;

constexpr int kStitchStrokes = 3;
constexpr float kStitchStrokeTime = 0.3f;  // each way
constexpr float kNeedleReturnTime = 0.4f;  // back to the reel: 2.2 s after the stitch began
constexpr float kPatchShowDelay = 2.2f;
constexpr float kPatchGrowTime = 0.3f;
constexpr float kStitchBurstDelay = 2.7f;
constexpr float kHatCloseDelay = 2.7f, kHatCloseTime = 0.3f;  // after the fifth patch
constexpr float kHatStepDelay = 2.7f;

constexpr float kApplePulseTime = 0.5f;  // each quarter of a pulse
constexpr int kApplePulseDelays = 3;     // 1, 2 or 3 s before each pulse, drawn once per apple
constexpr float kAppleFlyTime = 0.3f;
constexpr float kBasketBurstDelay = 0.3f;
constexpr float kAppleStepDelay = 1.1f;

constexpr float kFarmBurstDelay = 0.3f;
constexpr float kSowingStepDelay = 0.8f;
constexpr float kPlotFadeTime = 0.3f;
constexpr float kGrassGrowDelay = 0.8f, kGrassGrowTime = 2;
constexpr float kWateringStepDelay = 3;

constexpr int kMachineRocks = 3;
constexpr float kMachineRockTime = 1;                     // each way
constexpr float kFirstBalingStage = 1, kBalingStage = 2;  // the heap shrinks, the bundle grows
constexpr float kBalingTime = 6;                          // from the tap to viewComplete

// --- Drawing order -----------------------------------------------------------------------------
constexpr int kGrassStripZ = 3;
constexpr int kMachineZ = 2;  // and, once it runs, the heap and the bundle it makes
// The jug in the child's hand is drawn over the scarecrow and the grass strip, so it never
// disappears behind them while it waters the plots.
constexpr int kWaterJugZ = kGrassStripZ + 1;
constexpr int kPanelZ = 10;
constexpr int kPopUpZ = 10;
constexpr int kProbeZ = -10;  // behind the background

// "ScareCrowView_Tool_%d.png" with n in place of the %d.
}  // namespace

// --- Set-up ------------------------------------------------------------------------------------

std::unique_ptr<ScareCrowView> ScareCrowView::create() {
  return acre::createLayer<ScareCrowView>();
}

std::unique_ptr<acre::Scene> ScareCrowView::createScene() {
  return acre::createSceneWith<ScareCrowView>();
}

std::unique_ptr<acre::ParticleSystem> ScareCrowView::hiddenParticles(const char* file) const {
  auto particles = acre::ParticleSystem::create(file);
  particles->setScale(scaleMean);
  particles->setVisible(false);
  return particles;
}

// An empty full-screen layer that grows out of the middle of the screen when it opens.
std::unique_ptr<acre::Layer> ScareCrowView::popUpLayer() const {
  auto layer = acre::Layer::create();
  layer->setPosition(0, 0);
  layer->setScale(0);
  return layer;
}

bool ScareCrowView::init() {
  seqNo = 1;
  // Key listener, scale factors, the settings panel, the particle layer and hintLayer (never
  // shown in this scene).
  if (!initFrame()) return false;

  for (int n = 1; n <= kAppleCount; ++n) {
    appleTreePositions[n] = scaled(design::appleTreePositions[n]);
    basketPositions[n] = scaled(design::basketPositions[n]);
  }
  for (int n = 1; n <= kPlotCount; ++n) plotPositions[n] = scaled(design::plotPositions[n]);
  for (int n = 1; n <= kBundleCount; ++n) bundlePositions[n] = scaled(design::bundlePositions[n]);
  for (int n = 1; n <= kToolCount; ++n) toolPositions[n] = scaled(design::toolPositions[n]);
  for (int n = 1; n <= kPieceCount; ++n) {
    partPositions[n] = scaled(design::partPositions[n]);
    thumbPositions[n] = scaled(design::thumbPositions[n]);
  }
  for (int n = 1; n <= kPatchCount; ++n) {
    patchPositions[n] = scaled(design::patchPositions[n]);
    needlePositions[n] = scaled(design::needlePositions[n]);
  }

  buildFarmyard();
  buildToolPanel();
  buildJigsaw();
  buildHat();
  waterProbe = addSprite(this, kWaterProbePicture, kParkedAt, kProbeZ);

  // The more-apps button, the touch listener and input on.
  finishFrame();
  return true;
}

// The sky with its clouds and the passing tractor, the apple tree, the field and the grass.
void ScareCrowView::buildFarmyard() {
  bgSprite = addSprite(this, kBgPicture, scaled(design::screenMiddle));
  auto dust = acre::ParticleSystem::create(kBackDust);
  dust->setPosition(bgSprite->getPosition());
  addChild(std::move(dust));

  for (int n = 1; n <= kCloudCount; ++n) {
    const CloudDrift& drift = cloudDrifts[n];
    auto cloud = acre::Sprite::create(kCloudPicture);
    cloud->setPosition(drift.start);
    cloud->runAction(act::repeatForever(act::sequence(
        act::moveTo(drift.time, drift.end), act::hide(), act::place(drift.restart), act::show())));
    clouds[n] = addChild(std::move(cloud));
  }

  bgTractorSprite = addSprite(this, kBgTractorPicture, scaled(design::tractorStart));
  bgTractorSprite->runAction(act::repeatForever(
      act::sequence(act::moveTo(kTractorDriveTime, scaled(design::tractorEnd)),
                    act::delay(kTractorPause), act::place(scaled(design::tractorStart)))));
  bgFrontSprite = addSprite(this, kBgFrontPicture, scaled(design::screenMiddle));
  grassStrip = addSprite(this, kGrassStripPicture,
                         {design::screenMiddle.x, design::grassStripY * scaleY}, kGrassStripZ);

  // The tree with its apples between the back and the front of the basket, both hidden until
  // the apple task starts.
  appleTreeSprite = addSprite(this, kAppleTreePicture, scaled(design::appleTreePosition));
  basketSprite = addSprite(this, kBasketPicture, scaled(design::basketPosition));
  basketSprite->setVisible(false);
  for (int n = 1; n <= kAppleCount; ++n)
    apples[n] = addSprite(this, kApplePicture, appleTreePositions[n]);
  basketFrontSprite = addSprite(this, kBasketFrontPicture, scaled(design::basketPosition));
  basketFrontSprite->setVisible(false);

  // The field: six bare plots, each with the grass that will grow on it, still at scale 0.
  farmSprite = addSprite(this, kFarmPicture, scaled(design::farmPosition));
  for (int n = 1; n <= kPlotCount; ++n) {
    plots[n] = addSprite(this, kPlotPicture, plotPositions[n]);
    grassShoots[n] = addSprite(this, kGrassShootPicture, plotPositions[n]);
    grassShoots[n]->setScale(0);
  }
  seedParticles = addChild(hiddenParticles(kSeedFalling));
  waterParticles = addChild(hiddenParticles(kWaterSprinkle));
  waterJug = addSprite(this, kWaterJugPicture, kParkedAt, kWaterJugZ);

  grassHeap = addSprite(this, kGrassHeapPicture, scaled(design::grassHeapPosition));
  grassHeap->setScale(kGrassHeapScale * scaleX, kGrassHeapScale * scaleY);
  for (int n = 1; n <= kBundleCount; ++n)
    grassBundles[n] = addSprite(this, kGrassBundlePicture, bundlePositions[n]);
  grassBundles[kMachineBundle]->setScale(0);
  machineSprite = addSprite(this, kMachinePicture, scaled(design::machinePosition), kMachineZ);
  machineSprite->setVisible(false);
  scarecrowSprite = addSprite(this, kScarecrowPicture, scaled(design::scarecrowPosition));
  scarecrowSprite->setVisible(false);
}

// The panel with the first four tools, the jigsaw tool on offer and pulsing.
void ScareCrowView::buildToolPanel() {
  auto panel = acre::Layer::create();
  panel->setPosition(kPanelIn);
  toolPanelLayer = addChild(std::move(panel), kPanelZ);
  toolPanelSprite = addSprite(toolPanelLayer, kToolPanelPicture, scaled(design::toolPanelPosition));
  for (int n = 1; n <= kToolCount; ++n) {
    tools[n] = addSprite(toolPanelLayer, numbered(kToolPicture, n), toolPositions[n]);
    tools[n]->setScale(0);
    tools[n]->setOpacity(kNotOnOffer);
  }
  for (int n = 1; n < kFirstToolOfSecondPair; ++n) tools[n]->setScale(scaleX, scaleY);
  tools[kJigsaw]->setOpacity(kOnOffer);
  tools[kJigsaw]->runAction(act::repeatForever(act::sequence(
      act::scaleTo(kToolPulseTime, kToolPulseScale), act::scaleTo(kToolPulseTime, 1))));
}

// The jigsaw pop-up: the whole scarecrow over its outline, and the empty tray at the left.
void ScareCrowView::buildJigsaw() {
  puzzleLayer = addChild(popUpLayer(), kPopUpZ);
  puzzleShade = addSprite(puzzleLayer, kShadePicture, design::screenMiddle);
  scarecrowShadow = addSprite(puzzleLayer, kScarecrowShadowPicture, design::screenMiddle);
  puzzlePanel = addSprite(puzzleLayer, kPuzzlePanelPicture, scaled(design::puzzlePanelPosition));
  for (int n = 1; n <= kPieceCount; ++n) {
    puzzleParts[n] = addSprite(puzzleLayer, numbered(kPuzzlePartPicture, n), partPositions[n]);
    puzzleThumbs[n] = addSprite(puzzleLayer, numbered(kPuzzleThumbPicture, n), thumbPositions[n]);
    puzzleThumbs[n]->setVisible(false);
  }
}

// The hat pop-up: the torn hat, its patches hidden and small, and the needle on its reel.
void ScareCrowView::buildHat() {
  capLayer = addChild(popUpLayer(), kPopUpZ);
  capShade = addSprite(capLayer, kShadePicture, design::screenMiddle);
  capPopup = addSprite(capLayer, kCapPopupPicture, design::screenMiddle);
  capSprite = addSprite(capLayer, kCapPicture, design::screenMiddle);
  for (int n = 1; n <= kPatchCount; ++n) {
    patches[n] = addSprite(capLayer, numbered(kPatchPicture, n), patchPositions[n]);
    patches[n]->setScale(kTornPatchScale * scaleX, kTornPatchScale * scaleY);
    patches[n]->setVisible(false);
  }
  needleSprite = addSprite(capLayer, kNeedlePicture, scaled(design::reelPosition));
  needleSprite->setVisible(false);
  threadSprite = addSprite(capLayer, kThreadPicture, scaled(design::reelPosition));
}

// --- Touches -----------------------------------------------------------------------------------

// An open pop-up takes every touch: nothing reaches the panel underneath.
void ScareCrowView::onTouchBegan(const acre::Touches& touches) {
  acre::Vec2 point = firstTouch(touches);
  // A touch on the more-apps button still goes on to the scene.
  pressMoreApps(point);
  if (isOpen(puzzleLayer)) {
    pickJigsawPiece(point);
  } else if (isOpen(capLayer)) {
    pickNeedle(point);
  } else if (seqNo < kStepsDone) {
    tapTool(point);
  }
}

void ScareCrowView::onTouchMoved(const acre::Touches& touches) {
  if (!isDragging) return;
  acre::Vec2 point = firstTouch(touches);
  if (isOpen(puzzleLayer)) {
    dragJigsawPiece(point);
  } else if (isOpen(capLayer)) {
    dragNeedle(point);
  } else if (seqNo == kSeedBag) {
    sowPlots(point);
  } else if (seqNo == kWaterJug) {
    waterPlots(point);
  }
}

// With the hat open nothing happens: the needle stays where the finger left it and follows the
// next move.
void ScareCrowView::onTouchEnded(const acre::Touches&) {
  if (!isDragging) return;
  if (isOpen(puzzleLayer)) {
    releaseJigsawPiece();
  } else if (!isOpen(capLayer)) {
    release();
  }
}

acre::Vec2 ScareCrowView::inLayer(const acre::Node* layer, acre::Vec2 point) const {
  return layer->convertToNodeSpace(convertToWorldSpace(point));
}

// The picture's box, where it is on the screen (the panel slides, the pop-ups grow), holds the
// point. A picture at scale 0 has no box: a placed thumb, a tool not on the panel.
bool ScareCrowView::isUnder(const acre::Node* picture, acre::Vec2 point) const {
  const acre::Rect box = picture->getBoundingBox();
  if (box.size.width <= 0 || box.size.height <= 0) return false;
  return box.containsPoint(inLayer(picture->getParent(), point));
}

void ScareCrowView::playEffect(const char* file) const {
  acre::Engine::get().audio().playEffect(file, false, 1, 0, 1);
}

// --- The taps on the panel ---------------------------------------------------------------------

void ScareCrowView::tapTool(acre::Vec2 point) {
  acre::Sprite* tool = tools[seqNo];
  const bool onTool = isUnder(tool, point);
  switch (seqNo) {
    case kJigsaw:
      // Once the fifth piece is in, the jigsaw closes before the step ends; opened again it
      // would fall apart once more and its end would skip the hat.
      if (onTool && partsPlaced < kPieceCount) openJigsaw();
      break;
    case kSewingKit:
      if (onTool) openHat();
      break;
    case kAppleTask:
      if (onTool && tool->getOpacity() == kOnOffer) {
        startAppleTask();
      } else if (tool->getOpacity() == kUsed) {
        pickApples(point);
      }
      break;
    case kSeedBag:
      // Once the six plots are sown the bag stays on offer until the step ends; taken again
      // it would still be in the hand when the watering begins, and water the plots without
      // the jug.
      if (onTool && !isDragging && plotsSeeded < kPlotCount) takeSeeds();
      break;
    case kWaterJug:
      if (onTool && !isDragging && tool->getOpacity() == kOnOffer) takeJug(point);
      break;
    case kBaler:
      if (onTool && tool->getOpacity() == kOnOffer) startMachine();
      break;
  }
}

// Step 1: the jigsaw grows out of the middle of the screen; half a second later the scarecrow
// falls apart into the tray.
void ScareCrowView::openJigsaw() {
  tools[kJigsaw]->stopAllActions();  // the pulse ends where it is
  playEffect(kPickUpSound);
  playEffect(kJigsawVoice);
  puzzleLayer->runAction(act::easeBackOut(act::scaleTo(kPopUpOpenTime, 1)));
  scheduleOnce(&ScareCrowView::shuffleJigSawParts, kShuffleDelay);
}

// Step 2: the torn hat grows out of the middle of the screen.
void ScareCrowView::openHat() {
  playEffect(kPickUpSound);
  playEffect(kHatVoice);
  capLayer->runAction(act::easeBackOut(act::scaleTo(kPopUpOpenTime, 1)));
}

// Step 3: the basket stands under the tree and the apples start to pulse, each after its own
// pause; from now on a tap is tested against the apples.
void ScareCrowView::startAppleTask() {
  tools[kAppleTask]->setOpacity(kUsed);
  basketFrontSprite->setVisible(true);
  basketSprite->setVisible(true);
  playEffect(kPickUpSound);
  playEffect(kApplesVoice);
  auto& random = acre::Engine::get().random();
  for (int n = 1; n <= kAppleCount; ++n) {
    const float pause = static_cast<float>(random.random32() % kApplePulseDelays + 1);
    apples[n]->runAction(act::repeatForever(act::sequence(
        act::delay(pause), act::scaleTo(kApplePulseTime, kApplePulseScale),
        act::scaleTo(kApplePulseTime, 1), act::scaleTo(kApplePulseTime, kApplePulseScale),
        act::scaleTo(kApplePulseTime, 1))));
  }
}

// An apple on the tree under the finger drops into its place in the basket (and goes on
// pulsing there); the fifth ends the step.
void ScareCrowView::pickApples(acre::Vec2 point) {
  for (int n = 1; n <= kAppleCount; ++n) {
    acre::Sprite* apple = apples[n];
    if (apple->getOpacity() != kOnTree || !isUnder(apple, point)) continue;
    apple->setOpacity(kInBasket);
    playEffect(kApplePickSound);
    apple->runAction(act::easeBackIn(act::moveTo(kAppleFlyTime, basketPositions[n])));
    if (++applesCollected == kAppleCount) {
      particleLayer->showParticle(basketSprite->getPosition(), false, kBasketBurstDelay);
      scheduleOnce(&ScareCrowView::changeSeqNo, kAppleStepDelay);
    }
  }
}

// Step 4: the seeds fall from under the finger; the panel makes room for the plots under it.
// Until the finger moves they fall where they last were.
void ScareCrowView::takeSeeds() {
  isDragging = true;
  playEffect(kPickUpSound);
  seedParticles->setVisible(true);
  hideMainPanel();
}

// Step 5: the jug in the hand.
void ScareCrowView::takeJug(acre::Vec2 point) {
  isDragging = true;
  playEffect(kPickUpSound);
  waterJug->setVisible(true);
  waterJug->setPosition(point);
  hideMainPanel();
}

// Step 6, the last: the machine rocks to and fro for 6 s while the heap shrinks and the third
// bundle grows in its place, in three stages; then the level is complete.
void ScareCrowView::startMachine() {
  playEffect(kPickUpSound);
  tools[kBaler]->setOpacity(kUsed);
  machineSprite->setVisible(true);
  const acre::Vec2 home = scaled(design::machinePosition);
  machineSprite->runAction(
      act::repeat(act::sequence(act::moveTo(kMachineRockTime, {home.x + kMachineRock, home.y}),
                                act::moveTo(kMachineRockTime, home)),
                  kMachineRocks));
  auto stages = [](const float(&scales)[3]) {
    return act::sequence(act::delay(kFirstBalingStage), act::scaleTo(0, scales[0]),
                         act::delay(kBalingStage), act::scaleTo(0, scales[1]),
                         act::delay(kBalingStage), act::scaleTo(0, scales[2]));
  };
  grassHeap->runAction(stages(kHeapStages));
  grassBundles[kMachineBundle]->runAction(stages(kBundleStages));
  seqNo = kStepsDone;
  machineSprite->setLocalZOrder(kMachineZ);
  grassHeap->setLocalZOrder(kMachineZ);
  grassBundles[kMachineBundle]->setLocalZOrder(kMachineZ);
  scheduleOnce(&ScareCrowView::viewComplete, kBalingTime);
}

// --- The farm tasks while the finger moves -----------------------------------------------------

// Every bare plot under the finger is sown; the sixth ends the step.
void ScareCrowView::sowPlots(acre::Vec2 point) {
  seedParticles->setPosition(point);
  for (int n = 1; n <= kPlotCount; ++n) {
    acre::Sprite* plot = plots[n];
    if (plot->getOpacity() != kBare || !isUnder(plot, point)) continue;
    plot->setOpacity(kSown);
    plot->setColor(kSownSoil);
    if (++plotsSeeded == kPlotCount) {
      isDragging = false;
      seedParticles->setVisible(false);
      seedParticles->stopSystem();
      particleLayer->showParticle(farmSprite->getPosition(), false, kFarmBurstDelay);
      scheduleOnce(&ScareCrowView::changeSeqNo, kSowingStepDelay);
      showMainPanel();
      return;
    }
  }
}

// Every sown plot the water from the spout reaches darkens and fades; on the sixth the grass
// grows where the soil faded.
void ScareCrowView::waterPlots(acre::Vec2 point) {
  waterJug->setPosition(point);
  waterProbe->setPosition(point + kSpoutOffset);
  waterParticles->setVisible(true);
  waterParticles->setPosition(waterProbe->getPosition());
  const acre::Rect spout = waterProbe->getBoundingBox();
  for (int n = 1; n <= kPlotCount; ++n) {
    acre::Sprite* plot = plots[n];
    if (plot->getOpacity() < kSown || !spout.intersectsRect(plot->getBoundingBox())) continue;
    plot->setOpacity(kWatered);
    plot->runAction(act::fadeTo(kPlotFadeTime, 0));
    if (++plotsWatered == kPlotCount) {
      isDragging = false;
      waterJug->setPosition(kParkedAt);
      waterParticles->setPosition(kParkedAt);
      particleLayer->showParticle(farmSprite->getPosition(), false, kFarmBurstDelay);
      scheduleOnce(&ScareCrowView::changeSeqNo, kWateringStepDelay);
      showMainPanel();
      tools[kWaterJug]->setOpacity(kUsed);
      for (int g = 1; g <= kPlotCount; ++g)
        grassShoots[g]->runAction(
            act::sequence(act::delay(kGrassGrowDelay), act::scaleTo(kGrassGrowTime, 1)));
      return;
    }
  }
}

// The finger lifted with the seed bag or the jug: the plots done so far stay done, and the panel
// comes back for the next tap. The seeds go on falling where the finger left them.
void ScareCrowView::release() {
  isDragging = false;
  waterProbe->setPosition(kParkedAt);
  if (seqNo == kSeedBag) {
    showMainPanel();
  } else if (seqNo == kWaterJug) {
    waterParticles->setPosition(kParkedAt);
    waterJug->setPosition(kParkedAt);
    showMainPanel();
  }
}

// --- The jigsaw --------------------------------------------------------------------------------

void ScareCrowView::shuffleJigSawParts() {
  partsPlaced = 0;
  for (int n = 1; n <= kPieceCount; ++n) {
    acre::Sprite* part = puzzleParts[n];
    acre::Sprite* thumb = puzzleThumbs[n];
    // A thumb picked and placed before the pieces fell apart starts afresh with the others:
    // nothing of that placing may land after this.
    part->stopAllActions();
    thumb->stopAllActions();
    part->setOpacity(kPieceShown);
    part->setScale(scaleX, scaleY);
    part->setPosition(partPositions[n]);
    thumb->setOpacity(kThumbInTray);
    thumb->setScale(scaleX, scaleY);
    thumb->setPosition(thumbPositions[n]);
    thumb->setVisible(false);
    // The piece flies into the tray at half size; the real one waits, invisible, in its place,
    // and the thumb takes over when the flight ends.
    part->runAction(act::sequence(act::spawn(act::moveTo(kPieceFlyTime, thumbPositions[n]),
                                             act::scaleTo(kPieceFlyTime, kPieceInTrayScale * scaleX,
                                                          kPieceInTrayScale * scaleY)),
                                  act::fadeTo(0, kPieceWaiting), act::scaleTo(0, scaleX, scaleY),
                                  act::place(partPositions[n])));
    thumb->runAction(act::sequence(act::delay(kPieceFlyTime), act::show()));
  }
}

// The first thumb under the finger is taken; its piece shows faintly where it belongs. A thumb
// is taken by its box, also while it is still hidden, but not once it has snapped: on its way
// into its place (0.3 s, then it shrinks away) it would be placed, and counted, a second time.
void ScareCrowView::pickJigsawPiece(acre::Vec2 point) {
  for (int n = 1; n <= kPieceCount; ++n) {
    if (isDragging || puzzleThumbs[n]->getOpacity() == kThumbSnapped ||
        !isUnder(puzzleThumbs[n], point))
      continue;
    playEffect(kPickUpSound);
    puzzleParts[n]->setOpacity(kPieceGuide);
    isDragging = true;
    selectedPart = n;
    // Grabbed again on its way back to the tray, it stops there and follows the finger. (A
    // hidden thumb keeps its actions: one of them shows it when the pieces reach the tray.)
    if (puzzleThumbs[n]->isVisible()) puzzleThumbs[n]->stopAllActions();
  }
}

// The thumb follows the finger and snaps once the finger comes within reach of its place.
void ScareCrowView::dragJigsawPiece(acre::Vec2 point) {
  const acre::Vec2 at = inLayer(puzzleLayer, point);
  puzzleThumbs[selectedPart]->setPosition(at);
  const acre::Vec2 target = partPositions[selectedPart];
  const acre::Rect zone(target.x - kSnapReach, target.y - kSnapReach, 2 * kSnapReach,
                        2 * kSnapReach);
  if (zone.containsPoint(at)) snapJigsawPiece(selectedPart);
}

void ScareCrowView::snapJigsawPiece(int n) {
  isDragging = false;
  playEffect(kPieceSnapSound);
  acre::Sprite* thumb = puzzleThumbs[n];
  acre::Sprite* part = puzzleParts[n];
  thumb->setOpacity(kThumbSnapped);
  thumb->runAction(act::sequence(act::moveTo(kSnapTime, partPositions[n]), act::scaleTo(0, 0)));
  // A piece still flying into the tray lands in its place at once, or the end of its flight
  // would leave it invisible there.
  part->stopAllActions();
  part->setPosition(partPositions[n]);
  part->setScale(scaleX, scaleY);
  // Solid when the thumb arrives.
  part->runAction(act::sequence(act::delay(kSnapTime), act::scaleTo(0, 0),
                                act::fadeTo(0, kPieceShown), act::scaleTo(0, scaleX, scaleY)));
  particleLayer->showParticle(part->getPosition(), false, kPieceBurstDelay);
  if (++partsPlaced < kPieceCount) return;
  // The scarecrow is whole: the jigsaw closes and the scarecrow stands in the field.
  puzzleLayer->runAction(act::sequence(act::delay(kJigsawCloseDelay),
                                       act::easeBackIn(act::scaleTo(kJigsawCloseTime, 0))));
  scarecrowSprite->runAction(act::sequence(act::delay(kScarecrowShowDelay), act::show()));
  scheduleOnce(&ScareCrowView::changeSeqNo, kJigsawStepDelay);
  scheduleOnce(&ScareCrowView::toolComplete, kToolCompleteDelay);
}

// Let go before its place: the thumb flies back into the tray and the guide goes.
void ScareCrowView::releaseJigsawPiece() {
  isDragging = false;
  puzzleParts[selectedPart]->setOpacity(kPieceWaiting);
  puzzleThumbs[selectedPart]->runAction(
      act::easeBackOut(act::moveTo(kThumbReturnTime, thumbPositions[selectedPart])));
  selectedPart = 0;
}

// --- The hat -----------------------------------------------------------------------------------

// The needle is taken from the reel, but not while it is still stitching or flying back.
void ScareCrowView::pickNeedle(acre::Vec2 point) {
  if (isDragging || !isUnder(threadSprite, point)) return;
  if (needleSprite->getNumberOfRunningActions() > 0) return;
  isDragging = true;
  playEffect(kPickUpSound);
  needleSprite->setPosition(inLayer(capLayer, point));
  needleSprite->setVisible(true);
}

// The needle follows the finger and stitches the first torn place it meets; the test goes on
// from where the needle went in, so a patch reached from there is stitched in the same move.
void ScareCrowView::dragNeedle(acre::Vec2 point) {
  needleSprite->setPosition(inLayer(capLayer, point));
  for (int n = 1; n <= kPatchCount; ++n) {
    acre::Sprite* patch = patches[n];
    if (patch->isVisible() ||
        !patch->getBoundingBox().intersectsRect(needleSprite->getBoundingBox()))
      continue;
    stitchPatch(n);
  }
}

// The needle goes in and out three times and flies back to the reel; the patch grows in when it
// is done, and the fifth closes the hat.
void ScareCrowView::stitchPatch(int n) {
  const acre::Vec2 at = needlePositions[n];
  needleSprite->setPosition(at);
  isDragging = false;
  needleSprite->runAction(act::sequence(
      act::repeat(act::sequence(act::moveBy(kStitchStrokeTime, kStitchWiggle),
                                act::moveBy(kStitchStrokeTime, kStitchWiggle * -1), act::place(at)),
                  kStitchStrokes),
      act::easeBackOut(act::moveTo(kNeedleReturnTime, threadSprite->getPosition())), act::hide()));
  patches[n]->runAction(act::sequence(act::delay(kPatchShowDelay), act::show(),
                                      act::easeBackOut(act::scaleTo(kPatchGrowTime, 1))));
  particleLayer->showParticle(patchPositions[n], false, kStitchBurstDelay);
  playEffect(kStitchSound);
  if (++patchesStitched < kPatchCount) return;
  capLayer->runAction(
      act::sequence(act::delay(kHatCloseDelay), act::easeBackIn(act::scaleTo(kHatCloseTime, 0))));
  scheduleOnce(&ScareCrowView::changeSeqNo, kHatStepDelay);
}

// --- Steps and the panel -----------------------------------------------------------------------

void ScareCrowView::changeSeqNo() {
  seqNo += 1;
  if (seqNo > kToolCount) return;
  for (int n = 1; n <= kToolCount; ++n) tools[n]->setOpacity(kNotOnOffer);
  tools[seqNo]->setOpacity(kOnOffer);
  if (seqNo == kFirstToolOfSecondPair) {
    // The first four tools leave the panel; the jug and the machine take the top places.
    for (int n = 1; n <= kToolCount; ++n) tools[n]->setScale(0);
    tools[kWaterJug]->setScale(1);
    tools[kBaler]->setScale(1);
  }
}

void ScareCrowView::toolComplete() {
  particleLayer->showParticle(scarecrowSprite->getPosition(), false, kScarecrowBurstDelay);
}

void ScareCrowView::viewComplete() {
  playEffect(kWellDoneVoice);
  ActivityFrame::viewComplete();
}

// The last slide asked for wins.
void ScareCrowView::showMainPanel() {
  toolPanelLayer->stopAllActions();
  toolPanelLayer->runAction(act::easeBackOut(act::moveTo(kPanelSlideTime, kPanelIn)));
}

void ScareCrowView::hideMainPanel() {
  toolPanelLayer->stopAllActions();
  toolPanelLayer->runAction(act::easeBackIn(act::moveTo(kPanelSlideTime, kPanelOut)));
}
