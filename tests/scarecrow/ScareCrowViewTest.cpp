// Scarecrow, level 3, played the way a child plays it: tap the bright tool on the panel, put the
// scarecrow together, stitch its hat, tap the apples into the basket, sow and water the plots and
// start the baling machine, until the level-complete celebration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "overlays/Particle.h"
#include "overlays/setting_penal.h"
#include "scenes/ScareCrowView.h"
#include "tests/support/ActivityBoot.h"
#include "tests/support/CaseName.h"
#include "tests/support/Coverage.h"
#include "tests/support/Harness.h"
#include "tests/support/Seen.h"
#include "tests/support/Strokes.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

using acre::Vec2;

// The tools, in the order of the steps: tool n is offered in step n.
enum Tool : int { kJigsaw = 1, kSewingKit, kAppleTask, kSeedBag, kWaterJug, kBaler };

// --- The design's places ---------------------------------------------------------------------
constexpr Vec2 kTools[] = {{},         {930, 505}, {930, 400}, {930, 310},
                           {930, 195}, {930, 517}, {930, 404}};
constexpr Vec2 kAppleTree[] = {{}, {314, 566}, {233, 588}, {147, 539}, {111, 456}, {204, 393}};
constexpr Vec2 kBasket[] = {{}, {267, 279}, {287, 279}, {311, 280}, {334, 280}, {357, 278}};
constexpr Vec2 kPlots[] = {{},         {658, 228}, {614, 125}, {757, 122},
                           {790, 221}, {883, 137}, {915, 229}};
constexpr Vec2 kParts[] = {{}, {389, 599}, {619, 600}, {392, 393}, {626, 392}, {509, 201}};
constexpr Vec2 kThumbs[] = {{}, {134, 262}, {164, 166}, {128, 364}, {160, 484}, {142, 566}};
constexpr Vec2 kPatches[] = {{}, {624, 556}, {363, 361}, {663, 439}, {419, 516}, {529, 469}};
constexpr Vec2 kNeedleAt[] = {{}, {673, 598}, {392, 387}, {702, 477}, {443, 580}, {545, 525}};
constexpr Vec2 kReel{775, 189};
constexpr Vec2 kBasketAt{310, 268};
constexpr Vec2 kFarm{734, 174};
constexpr Vec2 kScarecrowAt{470, 305};
constexpr Vec2 kScreenMiddle{512, 384};
constexpr Vec2 kMachineAt{178, 180};
constexpr Vec2 kSpout{90, -40};  // beside the finger holding the jug
constexpr float kSnapReach = 250;
constexpr float kParked = 1.2345679e10f;
constexpr float kPanelOutX = 1100;

// --- Sounds ----------------------------------------------------------------------------------
const std::string kPickUp = "pick_up.mp3";
const std::string kJigsawVoice = "Create a scarecrow!.mp3";
const std::string kHatVoice = "oops! the hat is torn! Help him stitch the hat.mp3";
const std::string kApplesVoice = "Collect the apples in the basket.mp3";
const std::string kWellDone = "Wow! Well done!.mp3";
const std::string kApplePick = "apple_pick.mp3";
const std::string kSnap = "drag_puzzle_piece.mp3";
const std::string kStitch = "stitch.mp3";
const std::string kEventBurst = "sparkle_2.mp3";
const std::string kLevelBurst = "sparkle_1.mp3";
using Sounds = std::vector<std::string>;

class ScareCrowViewTest : public ::testing::Test {
 protected:
  virtual acre::HeadlessOptions options() const { return {}; }
  void SetUp() override {
    game = startActivity<ScareCrowView>(options());
    game->step();
    ASSERT_NE(game->layer<ScareCrowView>(), nullptr);
  }

  ScareCrowView& view() const { return *game->layer<ScareCrowView>(); }

  // --- The child's finger -------------------------------------------------------------------
  void down(Vec2 p) {
    finger = p;
    game->touchDown(p);
    touchedAt = game->time();
  }
  void move(Vec2 p) {
    finger = p;
    game->touchMove(p);
  }
  void up() { game->touchUp(finger); }
  void tap(Vec2 p) {
    down(p);
    up();
  }

  // --- Time ---------------------------------------------------------------------------------
  // Frames since the simulated time `since`.
  int framesSince(double since) const { return frames(game->time() - since); }
  // Steps frame by frame until `done`; false when it has not come within `limit` seconds.
  bool waitFor(const std::function<bool()>& done, double limit = 10) {
    const double start = game->time();
    while (!done()) {
      if (game->time() - start >= limit) return false;
      game->step();
    }
    return true;
  }
  // The frames from the last touch-down until `done`.
  int framesUntil(const std::function<bool()>& done) {
    EXPECT_TRUE(waitFor(done)) << "it never came";
    return framesSince(touchedAt);
  }
  int framesUntilPlayed(const std::string& file) {
    return framesUntil([&] { return game->played(file); });
  }

  // --- The six steps, as the child does them ------------------------------------------------
  // Tap the jigsaw tool and wait for the pieces in the tray.
  void openJigsaw() {
    tap(kTools[kJigsaw]);
    game->advance(1.1);
  }
  // Picks thumb n at its tray place.
  void pickThumb(int n) {
    down(kThumbs[n]);
    ASSERT_EQ(view().selectedPart, n) << "piece " << n;
  }
  // Draws the thumb in the hand toward its place in ten even moves, until it snaps: on the first
  // move that comes within 250 of the place, across and up.
  void drawThumbHome(int n) {
    for (int k = 1; k <= 10; ++k) {
      const Vec2 p = kThumbs[n] + (kParts[n] - kThumbs[n]) * (k / 10.f);
      move(p);
      const bool inReach =
          std::abs(p.x - kParts[n].x) <= kSnapReach && std::abs(p.y - kParts[n].y) <= kSnapReach;
      ASSERT_EQ(view().isDragging, !inReach) << "piece " << n << ", move " << k;
      if (inReach) break;
      EXPECT_EQ(view().puzzleThumbs[n]->getPosition(), p) << "the thumb follows the finger";
    }
    touchedAt = game->time();  // the snap
  }
  void placePiece(int n) {
    pickThumb(n);
    drawThumbHome(n);
    up();
  }
  void assembleScarecrow() {
    openJigsaw();
    for (int n = 1; n <= 5; ++n) placePiece(n);
  }
  void openHat() {
    tap(kTools[kSewingKit]);
    game->advance(0.4);
  }
  // The needle from the reel toward patch n in ten even moves, until it stitches.
  void stitch(int n) {
    down(kReel);
    ASSERT_TRUE(view().isDragging) << "the needle is taken, patch " << n;
    const int before = view().patchesStitched;
    for (int k = 1; k <= 10 && view().isDragging; ++k)
      move(kReel + (kPatches[n] - kReel) * (k / 10.f));
    ASSERT_EQ(view().patchesStitched, before + 1) << "patch " << n;
    ASSERT_EQ(view().needleSprite->getPosition(), kNeedleAt[n]) << "patch " << n;
    touchedAt = game->time();  // the stitch
    up();
  }
  // The order in which the child stitches: no straight line from the reel crosses a torn place
  // still waiting.
  static constexpr int kStitchOrder[] = {3, 1, 5, 4, 2};
  void stitchHat() {
    openHat();
    for (int n : kStitchOrder) {
      stitch(n);
      game->advance(2.3);  // the needle is back on the reel
    }
  }
  void collectApples() {
    tap(kTools[kAppleTask]);
    for (int n = 1; n <= 5; ++n) tap(kAppleTree[n]);
  }
  // The seed bag over the plots, one plot a move.
  void sowPlots(std::vector<int> which = {1, 2, 3, 4, 5, 6}) {
    down(kTools[kSeedBag]);
    for (int n : which) move(kPlots[n]);
  }
  // The jug held so that the water from its spout falls on each plot in turn.
  void waterPlots(std::vector<int> which = {1, 2, 3, 4, 5, 6}) {
    down(kTools[kWaterJug]);
    for (int n : which) move(kPlots[n] - kSpout);
  }

  // Plays the steps before `step`, each to its end, and waits until `step` has begun.
  void playUpTo(int step) {
    const std::function<void()> steps[] = {
        {},
        [&] { assembleScarecrow(); },
        [&] { stitchHat(); },
        [&] { collectApples(); },
        [&] { sowPlots(); },
        [&] { waterPlots(); },
    };
    for (int n = 1; n < step; ++n) {
      steps[n]();
      up();
      ASSERT_TRUE(waitFor([&] { return view().seqNo == n + 1; }, 4)) << "step " << n;
      game->advance(0.6);  // the pop-up has closed, the panel is back
    }
  }

  // --- What the child sees and hears --------------------------------------------------------
  std::vector<int> toolOpacities() const {
    std::vector<int> opacities;
    for (int n = 1; n <= 6; ++n) opacities.push_back(view().tools[n]->getOpacity());
    return opacities;
  }
  // The current tool at 255, the others at 155.
  static std::vector<int> onOffer(int tool) {
    std::vector<int> opacities(6, 155);
    opacities[tool - 1] = 255;
    return opacities;
  }
  std::vector<int> toolsOnThePanel() const {
    std::vector<int> shown;
    for (int n = 1; n <= 6; ++n)
      if (view().tools[n]->getScaleX() > 0) shown.push_back(n);
    return shown;
  }
  bool isOpen(const acre::Node* popUp) const { return popUp->getScaleX() != 0; }
  float panelX() const { return view().toolPanelLayer->getPositionX(); }
  bool parked(const acre::Node* node) const {
    return node->getPositionX() == kParked && node->getPositionY() == kParked;
  }
  Vec2 burstAt() const { return view().particleLayer->burstPosition; }

  std::unique_ptr<Harness> game;
  Vec2 finger;
  double touchedAt = 0;
};

// --- The whole level ---------------------------------------------------------------------------

TEST_F(ScareCrowViewTest, PlaythroughFromTheJigsawToTheBaledGrass) {
  EXPECT_TRUE(game->errors().empty()) << "every picture, particle file and sound is there";
  ScareCrowView& v = view();
  // Four tools on the panel, the jigsaw on offer and pulsing; both pop-ups closed.
  EXPECT_EQ(toolsOnThePanel(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(toolOpacities(), onOffer(kJigsaw));
  EXPECT_GT(v.tools[kJigsaw]->getNumberOfRunningActions(), 0);
  EXPECT_FALSE(isOpen(v.puzzleLayer));
  EXPECT_FALSE(isOpen(v.capLayer));
  EXPECT_FALSE(v.scarecrowSprite->isVisible());
  EXPECT_FALSE(v.basketSprite->isVisible());

  // Step 1: the jigsaw grows out of the middle of the screen; half a second later the whole
  // scarecrow flies apart into the tray and the thumbs take over as the pieces arrive.
  game->mark();
  down(kTools[kJigsaw]);
  EXPECT_EQ(game->soundsPlayed(), (Sounds{kPickUp, kJigsawVoice}));
  EXPECT_EQ(v.tools[kJigsaw]->getNumberOfRunningActions(), 0) << "the pulse ends";
  up();
  EXPECT_EQ(framesUntil([&] { return v.puzzleLayer->getScaleX() == 1; }), frames(0.3));
  EXPECT_EQ(v.puzzleLayer->getPosition(), (Vec2{0, 0}));
  EXPECT_EQ(framesUntil([&] { return v.puzzleParts[1]->getPosition() != kParts[1]; }),
            frames(0.5) + 1);
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(v.puzzleThumbs[n]->isVisible()) << n;
  EXPECT_EQ(framesUntil([&] { return v.puzzleThumbs[1]->isVisible(); }), frames(1.0));
  for (int n = 1; n <= 5; ++n) {
    EXPECT_TRUE(v.puzzleThumbs[n]->isVisible()) << n;
    EXPECT_EQ(v.puzzleThumbs[n]->getPosition(), kThumbs[n]);
    // The piece waits, invisible and at full size, in its place.
    EXPECT_EQ(v.puzzleParts[n]->getOpacity(), 0) << n;
    EXPECT_EQ(v.puzzleParts[n]->getPosition(), kParts[n]);
    EXPECT_FLOAT_EQ(v.puzzleParts[n]->getScaleX(), 1);
  }

  // Each thumb from the tray onto the scarecrow's outline; a faint guide shows where it goes.
  for (int n = 1; n <= 5; ++n) {
    game->mark();
    pickThumb(n);
    EXPECT_EQ(game->soundsPlayed(), Sounds{kPickUp});
    EXPECT_EQ(v.puzzleParts[n]->getOpacity(), 150);
    drawThumbHome(n);
    up();
    EXPECT_EQ(v.partsPlaced, n);
    EXPECT_EQ(game->countPlayed(kSnap), 1);
    EXPECT_EQ(v.puzzleThumbs[n]->getOpacity(), 254);
    EXPECT_EQ(framesUntil([&] { return v.puzzleThumbs[n]->getScaleX() == 0; }), frames(0.3));
    EXPECT_EQ(v.puzzleThumbs[n]->getPosition(), kParts[n]);
    EXPECT_EQ(v.puzzleParts[n]->getOpacity(), 255) << "solid as the thumb arrives";
    EXPECT_EQ(framesUntilPlayed(kEventBurst), frames(0.3));
    EXPECT_EQ(burstAt(), kParts[n]);
    if (n < 5) game->advance(0.1);
  }
  // The fifth piece: the jigsaw closes from 0.4 s to 0.9 s, when the scarecrow stands in the
  // field; the step ends at 1.1 s and the scarecrow is celebrated at 1.3 s.
  game->mark();
  EXPECT_EQ(framesUntil([&] { return v.scarecrowSprite->isVisible(); }), frames(0.9));
  EXPECT_FALSE(isOpen(v.puzzleLayer));
  EXPECT_EQ(framesUntil([&] { return v.seqNo == 2; }), frames(1.1));
  EXPECT_EQ(toolOpacities(), onOffer(kSewingKit));
  EXPECT_EQ(framesUntilPlayed(kEventBurst), frames(1.3));
  EXPECT_EQ(burstAt(), kScarecrowAt);

  // Step 2: the torn hat; the needle from the reel stitches five patches, one at a time.
  game->mark();
  down(kTools[kSewingKit]);
  EXPECT_EQ(game->soundsPlayed(), (Sounds{kPickUp, kHatVoice}));
  up();
  EXPECT_EQ(framesUntil([&] { return v.capLayer->getScaleX() == 1; }), frames(0.3));
  for (int n : kStitchOrder) {
    game->mark();
    down(kReel);
    EXPECT_EQ(game->soundsPlayed(), Sounds{kPickUp});
    EXPECT_TRUE(v.needleSprite->isVisible());
    EXPECT_EQ(v.needleSprite->getPosition(), kReel);
    up();  // the needle stays in the hand
    EXPECT_TRUE(v.isDragging);
    stitch(n);  // down on the reel again: the needle is already in the hand, nothing happens
    EXPECT_EQ(game->countPlayed(kPickUp), 1);
    EXPECT_EQ(game->countPlayed(kStitch), 1);
    EXPECT_FALSE(v.patches[n]->isVisible());
    // In and out three times, back to the reel at 2.2 s; then the patch grows in from 0.4.
    EXPECT_EQ(framesUntil([&] { return !v.needleSprite->isVisible(); }), frames(2.2));
    EXPECT_EQ(v.needleSprite->getPosition(), kReel);
    EXPECT_TRUE(v.patches[n]->isVisible());
    EXPECT_NEAR(v.patches[n]->getScaleX(), 0.4f, 1e-4);
    EXPECT_EQ(framesUntil([&] { return v.patches[n]->getScaleX() == 1; }), frames(2.5));
    EXPECT_EQ(framesUntilPlayed(kEventBurst), frames(2.7));
    EXPECT_EQ(burstAt(), kPatches[n]);
  }
  EXPECT_EQ(v.patchesStitched, 5);
  // The fifth patch: the step ends at 2.7 s and the hat closes by 3 s.
  EXPECT_EQ(v.seqNo, 3);
  EXPECT_EQ(framesSince(touchedAt), frames(2.7));
  EXPECT_EQ(toolOpacities(), onOffer(kAppleTask));
  EXPECT_TRUE(isOpen(v.capLayer));
  EXPECT_EQ(framesUntil([&] { return !isOpen(v.capLayer); }), frames(3.0));

  // Step 3: the basket under the tree; each apple tapped drops into its place in it.
  game->mark();
  down(kTools[kAppleTask]);
  EXPECT_EQ(game->soundsPlayed(), (Sounds{kPickUp, kApplesVoice}));
  EXPECT_EQ(v.tools[kAppleTask]->getOpacity(), 250) << "in use";
  EXPECT_TRUE(v.basketSprite->isVisible());
  EXPECT_TRUE(v.basketFrontSprite->isVisible());
  up();
  for (int n = 1; n <= 5; ++n) {
    game->mark();
    tap(kAppleTree[n]);
    EXPECT_EQ(game->soundsPlayed(), Sounds{kApplePick});
    EXPECT_EQ(v.apples[n]->getOpacity(), 254);
    EXPECT_EQ(v.applesCollected, n);
    EXPECT_EQ(framesUntil([&] { return v.apples[n]->getPosition() == kBasket[n]; }), frames(0.3));
  }
  EXPECT_EQ(framesUntilPlayed(kEventBurst), frames(0.3));
  EXPECT_EQ(burstAt(), kBasketAt);
  EXPECT_EQ(framesUntil([&] { return v.seqNo == 4; }), frames(1.1));
  EXPECT_EQ(toolOpacities(), onOffer(kSeedBag));

  // Step 4: the panel slides away and the seeds fall from the finger onto the six plots.
  game->mark();
  down(kTools[kSeedBag]);
  EXPECT_EQ(game->soundsPlayed(), Sounds{kPickUp});
  EXPECT_TRUE(v.seedParticles->isVisible());
  EXPECT_EQ(framesUntil([&] { return panelX() == kPanelOutX; }), frames(0.5));
  for (int n = 1; n <= 6; ++n) {
    move(kPlots[n]);
    EXPECT_EQ(v.seedParticles->getPosition(), kPlots[n]);
    EXPECT_EQ(v.plots[n]->getOpacity(), 250);
    EXPECT_EQ(v.plotsSeeded, n);
  }
  touchedAt = game->time();
  EXPECT_FALSE(v.isDragging);
  EXPECT_FALSE(v.seedParticles->isVisible());
  EXPECT_FALSE(v.seedParticles->isActive());
  EXPECT_EQ(framesUntilPlayed(kEventBurst), frames(0.3));
  EXPECT_EQ(burstAt(), kFarm);
  EXPECT_EQ(framesUntil([&] { return panelX() == 0; }), frames(0.5));
  EXPECT_EQ(framesUntil([&] { return v.seqNo == 5; }), frames(0.8));
  up();
  // The jug and the machine take the top places on the panel.
  EXPECT_EQ(toolsOnThePanel(), (std::vector<int>{5, 6}));
  EXPECT_FLOAT_EQ(v.tools[kWaterJug]->getScaleX(), 1);
  EXPECT_EQ(toolOpacities(), onOffer(kWaterJug));

  // Step 5: the jug in the hand; the water from its spout darkens each sown plot, which fades;
  // the grass grows where the soil was.
  game->mark();
  down(kTools[kWaterJug]);
  EXPECT_EQ(game->soundsPlayed(), Sounds{kPickUp});
  EXPECT_TRUE(v.waterJug->isVisible());
  EXPECT_EQ(v.waterJug->getPosition(), kTools[kWaterJug]);
  EXPECT_EQ(framesUntil([&] { return panelX() == kPanelOutX; }), frames(0.5));
  for (int n = 1; n <= 6; ++n) {
    move(kPlots[n] - kSpout);
    EXPECT_EQ(v.waterProbe->getPosition(), kPlots[n]);
    EXPECT_EQ(v.plots[n]->getOpacity(), 248);
    EXPECT_EQ(v.plotsWatered, n);
    if (n == 6) break;  // the jug is put away at once
    EXPECT_EQ(v.waterJug->getPosition(), finger);
    EXPECT_TRUE(v.waterParticles->isVisible());
    EXPECT_EQ(v.waterParticles->getPosition(), kPlots[n]);
    game->advance(0.3);
    EXPECT_EQ(v.plots[n]->getOpacity(), 0);
  }
  touchedAt = game->time();
  EXPECT_FALSE(v.isDragging);
  EXPECT_TRUE(parked(v.waterJug));
  EXPECT_TRUE(parked(v.waterParticles));
  EXPECT_EQ(v.tools[kWaterJug]->getOpacity(), 250);
  EXPECT_EQ(framesUntilPlayed(kEventBurst), frames(0.3));
  EXPECT_EQ(burstAt(), kFarm);
  EXPECT_EQ(v.plots[6]->getOpacity(), 0);
  EXPECT_EQ(framesUntil([&] { return panelX() == 0; }), frames(0.5));
  EXPECT_EQ(framesUntil([&] { return v.grassShoots[1]->getScaleX() > 0.001f; }), frames(0.8) + 1);
  EXPECT_EQ(framesUntil([&] { return v.grassShoots[6]->getScaleX() == 1; }), frames(2.8));
  EXPECT_EQ(framesUntil([&] { return v.seqNo == 6; }), frames(3.0));
  up();
  EXPECT_EQ(toolOpacities(), onOffer(kBaler));

  // Step 6: the machine rocks for 6 s while the heap shrinks and the third bundle grows in its
  // place; then "Wow! Well done!", the level-complete burst and the settings panel.
  game->mark();
  down(kTools[kBaler]);
  EXPECT_EQ(game->soundsPlayed(), Sounds{kPickUp});
  EXPECT_EQ(v.seqNo, 7);
  EXPECT_EQ(v.tools[kBaler]->getOpacity(), 250);
  EXPECT_TRUE(v.machineSprite->isVisible());
  up();
  const std::vector<acre::Node*> order = v.getChildren();
  auto place = [&](acre::Node* n) { return std::find(order.begin(), order.end(), n); };
  EXPECT_LT(place(v.machineSprite), place(v.grassHeap));
  EXPECT_LT(place(v.grassHeap), place(v.grassBundles[3]));
  EXPECT_EQ(v.grassHeap->getLocalZOrder(), 2);
  EXPECT_EQ(v.grassBundles[3]->getLocalZOrder(), 2);
  struct Stage {
    double at;
    float heap, bundle;
  };
  for (const Stage& s : {Stage{1, 0.6f, 0.3f}, Stage{3, 0.3f, 0.6f}, Stage{5, 0, 1}}) {
    EXPECT_EQ(framesUntil([&] { return v.grassHeap->getScaleX() == s.heap; }), frames(s.at));
    EXPECT_FLOAT_EQ(v.grassBundles[3]->getScaleX(), s.bundle) << s.at;
  }
  EXPECT_EQ(framesUntilPlayed(kWellDone), frames(6));
  EXPECT_EQ(v.machineSprite->getPosition(), kMachineAt);
  EXPECT_EQ(v.machineSprite->getNumberOfRunningActions(), 0);
  EXPECT_EQ(framesUntilPlayed(kLevelBurst), frames(6.3));
  EXPECT_EQ(burstAt(), kScreenMiddle);
  EXPECT_TRUE(waitFor([&] { return v.settingsPanel->isOpen; }, 2));
  EXPECT_GT(v.settingsPanel->panelButtons[3]->getNumberOfRunningActions(), 0) << "Levels pulses";

  // Nothing more to do: no tap reaches a tool.
  game->mark();
  for (int n = 1; n <= 6; ++n) tap(kTools[n]);
  tap(kReel);
  tap(kAppleTree[1]);
  game->advance(1);
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_EQ(v.seqNo, 7);
  EXPECT_EQ(game->countPlayed(kWellDone), 0);
  EXPECT_TRUE(game->errors().empty());
}

// --- The scene ---------------------------------------------------------------------------------

TEST_F(ScareCrowViewTest, TheCloudsAndTheTractorKeepMoving) {
  // Cloud 3 from (127, 625) to (-300, 625) in 30 s, then again from (1500, 625); the tractor
  // from x = -100 to 1200 in 6 s, a pause of 3 s, and again.
  ScareCrowView& v = view();
  const double start = game->time() - Harness::kFrame;  // the actions began on this frame
  auto at = [&](double t) { game->advance(t - (game->time() - start)); };
  constexpr float kNear = 0.01f;
  at(3);
  EXPECT_NEAR(v.bgTractorSprite->getPositionX(), 550, kNear);
  at(7.5);
  EXPECT_NEAR(v.bgTractorSprite->getPositionX(), 1200, kNear);
  at(9.5);
  EXPECT_NEAR(v.bgTractorSprite->getPositionX(), -100 + 1300 / 12.f, kNear);
  at(15);
  EXPECT_NEAR(v.clouds[3]->getPositionX(), 127 - 427 / 2.f, kNear);
  EXPECT_NEAR(v.clouds[2]->getPositionX(), 505 - 1105 / 3.f, kNear);
  at(45);
  EXPECT_TRUE(v.clouds[3]->isVisible());
  EXPECT_NEAR(v.clouds[3]->getPositionX(), 600, kNear);
  EXPECT_FLOAT_EQ(v.clouds[3]->getPositionY(), 625);
  EXPECT_NEAR(v.clouds[1]->getPositionX(), 904 - 1404 * 0.75f, kNear);
}

TEST_F(ScareCrowViewTest, TheHitBoxesFitThePathsAChildTakes) {
  // Each thing the child touches is under the finger at its own place, alone among its kind.
  ScareCrowView& v = view();
  struct Kind {
    const char* name;
    acre::Sprite* const* sprites;
    const Vec2* places;
    int count;
  };
  const Kind kinds[] = {
      {"tool", v.tools, kTools, 4},
      {"apple", v.apples, kAppleTree, 5},
      {"plot", v.plots, kPlots, 6},
      {"thumb", v.puzzleThumbs, kThumbs, 5},
  };
  for (const Kind& k : kinds) {
    for (int n = 1; n <= k.count; ++n) {
      for (int m = 1; m <= k.count; ++m) {
        EXPECT_EQ(k.sprites[m]->getBoundingBox().containsPoint(k.places[n]), m == n)
            << k.name << " " << m << " at the place of " << n;
      }
    }
  }
  // The reel under the needle's home; the needle at a torn place meets that patch alone.
  EXPECT_TRUE(v.threadSprite->getBoundingBox().containsPoint(kReel));
  for (int n = 1; n <= 5; ++n) {
    v.needleSprite->setPosition(kPatches[n]);
    for (int m = 1; m <= 5; ++m)
      EXPECT_EQ(v.patches[m]->getBoundingBox().intersectsRect(v.needleSprite->getBoundingBox()),
                m == n)
          << "needle at patch " << n << ", patch " << m;
  }
  // The water of the spout reaches each plot alone, with the finger on the screen.
  for (int n = 1; n <= 6; ++n) {
    const Vec2 hand = kPlots[n] - kSpout;
    EXPECT_TRUE(hand.x >= 0 && hand.x <= 1024 && hand.y >= 0 && hand.y <= 768) << n;
    v.waterProbe->setPosition(kPlots[n]);
    for (int m = 1; m <= 6; ++m)
      EXPECT_EQ(v.plots[m]->getBoundingBox().intersectsRect(v.waterProbe->getBoundingBox()), m == n)
          << "spout at plot " << n << ", plot " << m;
  }
}

// --- The panel and the pop-ups -----------------------------------------------------------------

// A touch that must do nothing: a tool of another step, or the panel under an open pop-up.
struct DeadTouchCase {
  const char* name;
  int step;
  bool openPopUp;  // the step's pop-up is open
  Vec2 at;
};

class DeadTouchTest : public ScareCrowViewTest,
                      public ::testing::WithParamInterface<DeadTouchCase> {};

TEST_P(DeadTouchTest, NothingHappens) {
  const DeadTouchCase& c = GetParam();
  playUpTo(c.step);
  if (c.openPopUp) {
    tap(kTools[c.step]);
    game->advance(1.1);
  }
  ScareCrowView& v = view();
  const std::vector<int> opacities = toolOpacities();
  game->mark();
  down(c.at);
  move(c.at + Vec2{-300, 0});
  move({500, 300});
  up();
  game->advance(1);
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_EQ(v.seqNo, c.step);
  EXPECT_FALSE(v.isDragging);
  EXPECT_EQ(toolOpacities(), opacities);
  EXPECT_EQ(panelX(), 0);
  EXPECT_FALSE(v.machineSprite->isVisible());
  EXPECT_EQ(isOpen(v.puzzleLayer), c.openPopUp && c.step == kJigsaw);
  EXPECT_EQ(isOpen(v.capLayer), c.openPopUp && c.step == kSewingKit);
}

INSTANTIATE_TEST_SUITE_P(
    Panel, DeadTouchTest,
    ::testing::Values(DeadTouchCase{"NeedleToolInStep1", 1, false, {930, 400}},
                      DeadTouchCase{"AppleToolInStep1", 1, false, {930, 310}},
                      DeadTouchCase{"SeedBagInStep1", 1, false, {930, 195}},
                      DeadTouchCase{"JigsawToolInStep2", 2, false, {930, 505}},
                      DeadTouchCase{"SeedBagInStep3", 3, false, {930, 195}},
                      DeadTouchCase{"MachineInStep5", 5, false, {930, 404}},
                      DeadTouchCase{"JigsawToolUnderTheJigsaw", 1, true, {930, 505}},
                      DeadTouchCase{"AppleToolUnderTheJigsaw", 1, true, {930, 310}},
                      DeadTouchCase{"NeedleToolUnderTheHat", 2, true, {930, 400}},
                      DeadTouchCase{"AppleToolUnderTheHat", 2, true, {930, 310}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScareCrowViewTest, TheJigsawToolTappedAgainAsTheJigsawClosesLeavesTheHatToCome) {
  // Between the jigsaw closing (0.9 s after the fifth piece) and the next step (1.1 s) the
  // jigsaw tool is still the one on offer; a tap there must not take the scarecrow apart again.
  assembleScarecrow();
  ASSERT_TRUE(waitFor([&] { return !isOpen(view().puzzleLayer); }));
  EXPECT_EQ(view().seqNo, 1);
  game->mark();
  tap(kTools[kJigsaw]);
  game->advance(1.5);
  EXPECT_TRUE(game->soundsPlayed().size() == 1 && game->played(kEventBurst))
      << "only the scarecrow's celebration";
  EXPECT_FALSE(isOpen(view().puzzleLayer));
  EXPECT_EQ(view().partsPlaced, 5);
  EXPECT_EQ(view().seqNo, 2);
  stitchHat();
  up();
  EXPECT_TRUE(waitFor([&] { return view().seqNo == 3; }, 3));
}

// --- The jigsaw --------------------------------------------------------------------------------

TEST_F(ScareCrowViewTest, AReleasedThumbFliesBackAndItsGuideVanishes) {
  openJigsaw();
  ScareCrowView& v = view();
  down(kThumbs[2]);
  move({240, 180});
  move({300, 200});  // still more than 250 left of (619, 600)
  EXPECT_EQ(v.puzzleThumbs[2]->getPosition(), (Vec2{300, 200}));
  EXPECT_EQ(v.puzzleParts[2]->getOpacity(), 150);
  up();
  EXPECT_FALSE(v.isDragging);
  EXPECT_EQ(v.selectedPart, 0);
  EXPECT_EQ(v.puzzleParts[2]->getOpacity(), 0);
  touchedAt = game->time();
  EXPECT_EQ(framesUntil([&] { return v.puzzleThumbs[2]->getPosition() == kThumbs[2]; }),
            frames(0.3));
  EXPECT_EQ(v.partsPlaced, 0);
  // Picked again it goes in.
  placePiece(2);
  EXPECT_EQ(v.partsPlaced, 1);
}

// Let go and grabbed again on its way back to the tray (0.3 s), the thumb follows the finger
// from the touch on and does not fly on into the tray underneath.
TEST_F(ScareCrowViewTest, AThumbGrabbedAgainOnItsWayBackStaysInTheHand) {
  openJigsaw();
  ScareCrowView& v = view();
  pickThumb(2);
  move({240, 180});
  move({300, 200});
  up();
  game->step(3);
  const Vec2 flying = v.puzzleThumbs[2]->getPosition();
  ASSERT_NE(flying, kThumbs[2]) << "on its way back";
  down(flying);
  ASSERT_EQ(v.selectedPart, 2);
  move({250, 170});  // more than 250 left of (619, 600)
  EXPECT_EQ(v.puzzleThumbs[2]->getPosition(), (Vec2{250, 170}));
  game->advance(0.4);
  EXPECT_EQ(v.puzzleThumbs[2]->getPosition(), (Vec2{250, 170})) << "still in the hand";
  EXPECT_EQ(v.puzzleParts[2]->getOpacity(), 150);
  move({400, 400});
  EXPECT_EQ(v.partsPlaced, 1);
}

TEST_F(ScareCrowViewTest, TheFirstThumbUnderTheFingerIsTaken) {
  // Thumbs 4 and 5 overlap in the tray, between y = 518.5 and 531.5.
  openJigsaw();
  game->mark();
  down({150, 525});
  EXPECT_EQ(view().selectedPart, 4);
  EXPECT_EQ(view().puzzleParts[4]->getOpacity(), 150);
  EXPECT_EQ(view().puzzleParts[5]->getOpacity(), 0);
  EXPECT_EQ(game->countPlayed(kPickUp), 1);
}

TEST_F(ScareCrowViewTest, APlacedPieceCannotBeTakenAgain) {
  openJigsaw();
  ScareCrowView& v = view();
  placePiece(1);
  game->advance(0.5);
  game->mark();
  for (Vec2 p : {kParts[1], kThumbs[1]}) {
    down(p);
    EXPECT_FALSE(v.isDragging) << p.x << "," << p.y;
    move(p + Vec2{20, 0});
    up();
  }
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_EQ(v.puzzleParts[1]->getOpacity(), 255);
  EXPECT_EQ(v.partsPlaced, 1);
}

// A snapped thumb flies into its place for 0.3 s before it shrinks away. A child who touches it
// again on its way must not place the piece a second time: counted twice, the jigsaw would close
// with the last piece still in the tray.
TEST_F(ScareCrowViewTest, AThumbFlyingIntoItsPlaceCannotBeTakenAgain) {
  openJigsaw();
  ScareCrowView& v = view();
  pickThumb(1);
  move({160, 360});  // within 250 of (389, 599)
  up();
  ASSERT_EQ(v.partsPlaced, 1);
  game->step();
  const Vec2 flying = v.puzzleThumbs[1]->getPosition();
  ASSERT_GT(v.puzzleThumbs[1]->getScaleX(), 0) << "still on its way";
  game->mark();
  down(flying);
  EXPECT_FALSE(v.isDragging);
  move(flying + Vec2{10, 10});
  up();
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_EQ(v.partsPlaced, 1);
  game->advance(0.5);
  EXPECT_EQ(v.puzzleParts[1]->getOpacity(), 255);
  // The four others go in, and only then does the jigsaw close.
  for (int n = 2; n <= 4; ++n) placePiece(n);
  game->advance(1);
  EXPECT_TRUE(isOpen(v.puzzleLayer));
  placePiece(5);
  EXPECT_TRUE(waitFor([&] { return v.seqNo == 2; }, 1.2));
}

TEST_F(ScareCrowViewTest, AHiddenThumbCanBeTakenByItsBox) {
  ScareCrowView& v = view();
  tap(kTools[kJigsaw]);
  game->advance(0.35);  // open, the pieces not apart yet
  ASSERT_FALSE(v.puzzleThumbs[3]->isVisible());
  game->mark();
  down(kThumbs[3]);
  EXPECT_EQ(game->soundsPlayed(), Sounds{kPickUp});
  EXPECT_EQ(v.selectedPart, 3);
  EXPECT_EQ(v.puzzleParts[3]->getOpacity(), 150) << "the whole scarecrow still shows";
  up();
  // In the pieces' flight, too.
  game->advance(0.2);
  ASSERT_FALSE(v.puzzleThumbs[5]->isVisible());
  down(kThumbs[5]);
  EXPECT_EQ(v.selectedPart, 5);
}

TEST_F(ScareCrowViewTest, APiecePlacedBeforeThePiecesFlyApartComesBackToTheTray) {
  // Placed while the scarecrow is still whole, the piece flies apart with the others and is
  // placed again like them; the jigsaw can still be finished.
  ScareCrowView& v = view();
  tap(kTools[kJigsaw]);
  game->advance(0.35);
  down(kThumbs[3]);
  move(kThumbs[3] + Vec2{30, 0});  // within 250 of (392, 393)
  ASSERT_EQ(v.partsPlaced, 1);
  up();
  game->advance(1);
  EXPECT_EQ(v.partsPlaced, 0);
  EXPECT_TRUE(v.puzzleThumbs[3]->isVisible());
  EXPECT_FLOAT_EQ(v.puzzleThumbs[3]->getScaleX(), 1);
  EXPECT_EQ(v.puzzleThumbs[3]->getPosition(), kThumbs[3]);
  EXPECT_EQ(v.puzzleParts[3]->getOpacity(), 0);
  for (int n = 1; n <= 5; ++n) placePiece(n);
  game->advance(0.4);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(v.puzzleParts[n]->getOpacity(), 255) << n;
  EXPECT_TRUE(waitFor([&] { return v.seqNo == 2; }, 1.2));
}

TEST_F(ScareCrowViewTest, APiecePlacedDuringItsFlightToTheTrayStaysSolidInItsPlace) {
  ScareCrowView& v = view();
  tap(kTools[kJigsaw]);
  game->advance(0.6);  // the pieces are on their way to the tray
  down(kThumbs[5]);
  move({300, 450});  // within 250 of (509, 201)
  ASSERT_EQ(v.partsPlaced, 1);
  up();
  game->advance(1);
  EXPECT_EQ(v.puzzleParts[5]->getOpacity(), 255);
  EXPECT_EQ(v.puzzleParts[5]->getPosition(), kParts[5]);
  EXPECT_FLOAT_EQ(v.puzzleParts[5]->getScaleX(), 1);
  EXPECT_FLOAT_EQ(v.puzzleThumbs[5]->getScaleX(), 0);
}

// --- The hat -----------------------------------------------------------------------------------

TEST_F(ScareCrowViewTest, TheNeedleCannotBeTakenDuringItsStitch) {
  playUpTo(kSewingKit);
  openHat();
  ScareCrowView& v = view();
  stitch(3);
  const double stitchedAt = touchedAt;
  game->mark();
  game->advance(2.2 - Harness::kFrame - (game->time() - stitchedAt));
  ASSERT_TRUE(v.needleSprite->isVisible()) << "the needle is on its way back";
  down(kReel);
  EXPECT_FALSE(v.isDragging);
  up();
  EXPECT_TRUE(game->soundsPlayed().empty());
  game->step();
  down(kReel);
  EXPECT_TRUE(v.isDragging);
  EXPECT_EQ(game->soundsPlayed(), Sounds{kPickUp});
}

TEST_F(ScareCrowViewTest, AStitchedPatchIsNotStitchedAgain) {
  playUpTo(kSewingKit);
  openHat();
  ScareCrowView& v = view();
  stitch(3);
  game->advance(2.3);
  game->mark();
  down(kReel);
  move(kPatches[3]);
  EXPECT_TRUE(v.isDragging);
  EXPECT_EQ(v.patchesStitched, 1);
  EXPECT_EQ(v.needleSprite->getPosition(), kPatches[3]);
  EXPECT_EQ(game->soundsPlayed(), Sounds{kPickUp});
}

TEST_F(ScareCrowViewTest, TheNeedleLetGoStaysAndFollowsTheNextMove) {
  playUpTo(kSewingKit);
  openHat();
  ScareCrowView& v = view();
  down(kReel);
  move({600, 250});
  up();
  EXPECT_TRUE(v.isDragging);
  EXPECT_EQ(v.needleSprite->getPosition(), (Vec2{600, 250}));
  game->advance(1);
  game->mark();
  down(kReel);  // not taken again: it is in the hand
  EXPECT_TRUE(game->soundsPlayed().empty());
  down({300, 600});
  move({310, 590});
  EXPECT_EQ(v.needleSprite->getPosition(), (Vec2{310, 590}));
  move(kPatches[4]);
  EXPECT_EQ(v.patchesStitched, 1);
  EXPECT_EQ(game->soundsPlayed(), Sounds{kStitch});
}

TEST_F(ScareCrowViewTest, AStitchGoesOnTestingThePatchesFromWhereTheNeedleWentIn) {
  // With patch 3 moved next to where the needle stitches patch 2, one move stitches both: the
  // needle never comes near patch 3 from the finger.
  playUpTo(kSewingKit);
  openHat();
  ScareCrowView& v = view();
  v.patches[3]->setPosition({420, 400});
  down(kReel);
  game->mark();
  move({340, 345});
  EXPECT_EQ(v.patchesStitched, 2);
  EXPECT_EQ(game->countPlayed(kStitch), 2);
  EXPECT_EQ(v.needleSprite->getPosition(), kNeedleAt[3]);
  game->advance(2.3);
  EXPECT_TRUE(v.patches[2]->isVisible());
  EXPECT_TRUE(v.patches[3]->isVisible());
  EXPECT_EQ(v.needleSprite->getPosition(), kReel);
}

// --- The farm tasks ----------------------------------------------------------------------------

TEST_F(ScareCrowViewTest, ASecondTapOnTheAppleToolPicksApplesInstead) {
  playUpTo(kAppleTask);
  ScareCrowView& v = view();
  tap(kTools[kAppleTask]);
  tap(kAppleTree[2]);
  game->advance(0.5);
  game->mark();
  tap(kTools[kAppleTask]);
  EXPECT_TRUE(game->soundsPlayed().empty()) << "the task does not start again";
  EXPECT_EQ(v.tools[kAppleTask]->getOpacity(), 250);
  // An apple in the basket cannot be taken again, where it hung nor where it lies.
  tap(kAppleTree[2]);
  tap(kBasket[2]);
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_EQ(v.applesCollected, 1);
  tap(kAppleTree[4]);
  EXPECT_EQ(game->soundsPlayed(), Sounds{kApplePick});
  EXPECT_EQ(v.applesCollected, 2);
}

TEST_F(ScareCrowViewTest, EachAppleWaitsOneTwoOrThreeSecondsBeforeEachPulse) {
  playUpTo(kAppleTask);
  ScareCrowView& v = view();
  // The pauses are drawn from the platform's 32-bit random numbers, modulo 3, plus 1.
  game->engine().random().seed_all(11);
  acre::Random same(11);
  int pause[6] = {};
  for (int n = 1; n <= 5; ++n) pause[n] = static_cast<int>(same.random32() % 3 + 1);
  down(kTools[kAppleTask]);
  up();
  std::vector<std::vector<float>> scale(6);  // frame by frame since the tap
  for (int f = 0; f <= frames(8.5); ++f) {
    for (int n = 1; n <= 5; ++n) scale[n].push_back(v.apples[n]->getScaleX());
    game->step();
  }
  // scale[n][0] is the apple after the frame of the up, one frame after the tap.
  auto at = [&](int n, double seconds) { return scale[n][frames(seconds) - 1]; };
  for (int n = 1; n <= 5; ++n) {
    const int d = pause[n];
    EXPECT_FLOAT_EQ(at(n, d), 1) << n;
    EXPECT_GT(at(n, d + 1 / 60.0), 1) << n << ": the pulse begins after " << d << " s";
    EXPECT_FLOAT_EQ(at(n, d + 0.5), 1.1f) << n;
    EXPECT_FLOAT_EQ(at(n, d + 1.0), 1) << n;
    EXPECT_FLOAT_EQ(at(n, d + 1.5), 1.1f) << n;
    EXPECT_FLOAT_EQ(at(n, d + 2.0), 1) << n;
    // The same pause before the next pulse.
    EXPECT_FLOAT_EQ(at(n, 2 * d + 2), 1) << n;
    EXPECT_FLOAT_EQ(at(n, 2 * d + 2.5), 1.1f) << n;
  }
}

TEST_F(ScareCrowViewTest, ReleasingDuringSowingKeepsThePlotsSown) {
  playUpTo(kSeedBag);
  ScareCrowView& v = view();
  sowPlots({1, 2, 3});
  up();
  touchedAt = game->time();
  EXPECT_FALSE(v.isDragging);
  EXPECT_EQ(v.plotsSeeded, 3);
  EXPECT_TRUE(v.seedParticles->isVisible()) << "the seeds go on falling where the finger left";
  EXPECT_EQ(v.seedParticles->getPosition(), kPlots[3]);
  EXPECT_EQ(framesUntil([&] { return panelX() == 0; }), frames(0.5));
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(v.plots[n]->getOpacity(), 250);
  // Moves without the bag sow nothing.
  down({500, 600});
  move(kPlots[4]);
  up();
  EXPECT_EQ(v.plotsSeeded, 3);
  // The bag taken again goes on; a sown plot is sown once.
  sowPlots({1, 4, 5});
  EXPECT_EQ(v.plotsSeeded, 5);
  EXPECT_EQ(v.plots[1]->getOpacity(), 250);
  move(kPlots[6]);
  EXPECT_EQ(v.plotsSeeded, 6);
  EXPECT_TRUE(waitFor([&] { return v.seqNo == kWaterJug; }, 1));
}

// The seed bag stays on offer for 0.8 s after the sixth plot, the panel back after 0.5 s. Taken
// again then, it would still be in the hand when the watering begins: the panel out of the way
// and the plots watered by a jug that was never taken nor shown.
TEST_F(ScareCrowViewTest, TheSeedBagIsNotTakenAgainOnceTheSixPlotsAreSown) {
  playUpTo(kSeedBag);
  ScareCrowView& v = view();
  sowPlots();
  up();
  const double sown = touchedAt;
  game->advance(0.6 - (game->time() - sown));
  ASSERT_EQ(v.seqNo, kSeedBag);
  ASSERT_EQ(panelX(), 0);
  game->mark();
  down(kTools[kSeedBag]);
  EXPECT_FALSE(v.isDragging);
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_FALSE(v.seedParticles->isVisible());
  ASSERT_TRUE(waitFor([&] { return v.seqNo == kWaterJug; }, 0.3));
  move(kPlots[1] - kSpout);
  up();
  game->advance(0.5);
  EXPECT_EQ(panelX(), 0);
  EXPECT_EQ(v.plotsWatered, 0);
  EXPECT_EQ(v.plots[1]->getOpacity(), 250);
  // The jug, taken from the panel, waters as ever.
  waterPlots();
  EXPECT_EQ(v.plotsWatered, 6);
}

TEST_F(ScareCrowViewTest, ReleasingDuringWateringKeepsThePlotsWatered) {
  playUpTo(kWaterJug);
  ScareCrowView& v = view();
  waterPlots({2, 5});
  up();
  touchedAt = game->time();
  EXPECT_FALSE(v.isDragging);
  EXPECT_TRUE(parked(v.waterJug));
  EXPECT_TRUE(parked(v.waterParticles));
  EXPECT_TRUE(parked(v.waterProbe));
  EXPECT_EQ(framesUntil([&] { return panelX() == 0; }), frames(0.5));
  EXPECT_EQ(v.plotsWatered, 2);
  EXPECT_EQ(v.plots[2]->getOpacity(), 0);
  EXPECT_EQ(v.plots[5]->getOpacity(), 0);
  EXPECT_EQ(v.tools[kWaterJug]->getOpacity(), 255) << "still on offer";
  // A watered plot, faded below 250, is not watered again.
  waterPlots({2, 1, 3, 4, 5});
  EXPECT_EQ(v.plotsWatered, 5);
  move(kPlots[6] - kSpout);
  EXPECT_EQ(v.plotsWatered, 6);
  EXPECT_TRUE(waitFor([&] { return v.seqNo == kBaler; }, 3.1));
}

// The jug in the hand over the front plots stays in sight: the scene draws it after the
// scarecrow and the grass strip (the dump lists the nodes in drawing order).
TEST_F(ScareCrowViewTest, TheJugInTheHandIsDrawnOverTheScarecrowAndTheGrass) {
  playUpTo(kWaterJug);
  waterPlots({2});
  std::string dump = game->sceneDump();
  auto lineOf = [&](const std::string& picture) { return dump.find("\"" + picture + "\""); };
  size_t jug = lineOf("ScareCrowView_WaterJug.png");
  ASSERT_NE(jug, std::string::npos) << dump;
  for (const char* above : {"ScareCrowView_ScareCrow.png", "ScareCrowView_Grass.png"}) {
    ASSERT_NE(lineOf(above), std::string::npos) << above;
    EXPECT_GT(jug, lineOf(above)) << "the jug is drawn under " << above;
  }
}

TEST_F(ScareCrowViewTest, TheMachineRunsOnce) {
  playUpTo(kBaler);
  tap(kTools[kBaler]);
  game->advance(0.5);
  game->mark();
  tap(kTools[kBaler]);
  game->advance(6);
  EXPECT_EQ(game->soundsPlayed(), (Sounds{kWellDone, kLevelBurst}));
  EXPECT_EQ(view().seqNo, 7);
}

// --- The frame ---------------------------------------------------------------------------------

TEST_F(ScareCrowViewTest, TheMoreAppsButtonKeepsTheToolsAwayUntilTheStorePageOpens) {
  ScareCrowView& v = view();
  const acre::Rect button = v.moreAppsButton->getBoundingBox();
  game->mark();
  tap({button.midX(), button.midY()});
  EXPECT_EQ(game->soundsPlayed(), Sounds{"general_click.mp3"});
  tap(kTools[kJigsaw]);
  EXPECT_FALSE(isOpen(v.puzzleLayer)) << "input is off";
  game->advance(0.8);
  EXPECT_EQ(game->events("url").size(), 1u);
  tap(kTools[kJigsaw]);
  game->step();
  EXPECT_TRUE(isOpen(v.puzzleLayer));
}

TEST_F(ScareCrowViewTest, TheBackKeyDuringTheBalingLeavesForTheLevelMap) {
  playUpTo(kBaler);
  tap(kTools[kBaler]);
  ASSERT_TRUE(view().isScheduled(&ScareCrowView::viewComplete));
  game->advance(3);
  game->mark();
  game->keyBack();
  game->step();
  EXPECT_EQ(whichLevelSelected, kSceneLevels);
  EXPECT_EQ(game->sceneName(), "LoadingScreen");
  game->advance(7);
  EXPECT_EQ(game->countPlayed(kWellDone), 0) << "the completion never runs";
  EXPECT_EQ(game->countPlayed(kLevelBurst), 0);
  EXPECT_EQ(game->sceneName(), "LevelScreen");
}

// --- Seen, not covered -------------------------------------------------------------------------

// What the child must find at each step, as drawn: the tool on offer, and what it works on: the
// jigsaw's pieces in the tray, the apples and the basket, the plots, the jug in the hand over
// each plot, the bales beside the working machine.
constexpr const char* kBundle = "ScareCrowView_GrassBundle.png";
constexpr Vec2 kBundles[] = {{}, {120, 206}, {164, 225}, {326, 152}};

std::string toolPicture(int n) {
  return "ScareCrowView_Tool_" + std::to_string(n) + ".png";
}

TEST_F(ScareCrowViewTest, WhatEachStepAsksForIsSeenNotCovered) {
  game->advance(0.6);
  EXPECT_TRUE(isSeen(Coverage::ofFrame(*game), toolPicture(kJigsaw), kTools[kJigsaw], 10));
  openJigsaw();
  const Coverage tray = Coverage::ofFrame(*game);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_TRUE(
        isSeen(tray, "ScareCrowView_Puzzle_Thumb_" + std::to_string(n) + ".png", kThumbs[n], 5))
        << "piece " << n << " in the tray";
  }
  for (int n = 1; n <= 5; ++n) placePiece(n);
  up();
  ASSERT_TRUE(waitFor([&] { return view().seqNo == kSewingKit; }, 4));
  game->advance(0.6);
  EXPECT_TRUE(isSeen(Coverage::ofFrame(*game), toolPicture(kSewingKit), kTools[kSewingKit], 10));

  stitchHat();
  ASSERT_TRUE(waitFor([&] { return view().seqNo == kAppleTask; }, 4));
  game->advance(0.6);
  EXPECT_TRUE(isSeen(Coverage::ofFrame(*game), toolPicture(kAppleTask), kTools[kAppleTask], 10));
  tap(kTools[kAppleTask]);
  game->advance(0.5);
  const Coverage apples = Coverage::ofFrame(*game);
  for (int n = 1; n <= 5; ++n)
    EXPECT_TRUE(isSeen(apples, "ScareCrowView_Apple.png", kAppleTree[n], 10)) << "apple " << n;
  // The basket is drawn in two parts, its front over the apples inside.
  const Coverage::Seen basket =
      apples.seen({apples.quadNear("ScareCrowView_Basket.png", kBasketAt, 5),
                   apples.quadNear("ScareCrowView_BasketFront.png", kBasketAt, 5)});
  EXPECT_GT(basket.fraction(), kMostSeen)
      << "the basket shows " << basket.visible << " of its " << basket.opaque << " cells";
  for (int n = 1; n <= 5; ++n) tap(kAppleTree[n]);
  ASSERT_TRUE(waitFor([&] { return view().seqNo == kSeedBag; }, 4));
  game->advance(0.6);

  EXPECT_TRUE(isSeen(Coverage::ofFrame(*game), toolPicture(kSeedBag), kTools[kSeedBag], 10));
  // With the seed bag in the hand the panel slides away from the plots.
  down(kTools[kSeedBag]);
  game->advance(0.6);
  const Coverage bare = Coverage::ofFrame(*game);
  for (int n = 1; n <= 6; ++n)
    EXPECT_TRUE(isSeen(bare, "ScareCrowView_Farm_1.png", kPlots[n], 5)) << "plot " << n;
  for (int n = 1; n <= 6; ++n) move(kPlots[n]);
  up();
  ASSERT_TRUE(waitFor([&] { return view().seqNo == kWaterJug; }, 4));
  game->advance(0.6);

  EXPECT_TRUE(isSeen(Coverage::ofFrame(*game), toolPicture(kWaterJug), kTools[kWaterJug], 10));
  down(kTools[kWaterJug]);
  // The sixth plot watered, the jug goes: it is looked at over the first five.
  for (int n = 1; n <= 6; ++n) {
    const Vec2 hand = kPlots[n] - kSpout;
    move(hand);
    if (n == 6) break;
    EXPECT_TRUE(isSeen(Coverage::ofFrame(*game), "ScareCrowView_WaterJug.png", hand, 5))
        << "the jug in the hand, its water on plot " << n;
  }
  up();
  ASSERT_TRUE(waitFor([&] { return view().seqNo == kBaler; }, 5));
  game->advance(0.6);

  EXPECT_TRUE(isSeen(Coverage::ofFrame(*game), toolPicture(kBaler), kTools[kBaler], 10));
  tap(kTools[kBaler]);
  // The machine rocks for 6 s between (178, 180) and (228, 180); the bales beside it stay seen.
  for (double at : {0.5, 1.0, 2.0, 3.0, 5.0}) {
    game->advance(at - (game->time() - touchedAt));
    const Coverage working = Coverage::ofFrame(*game);
    for (int n = 1; n <= 2; ++n) {
      EXPECT_TRUE(isSeen(working, kBundle, kBundles[n], 5))
          << "bale " << n << ", " << at << " s into the baling";
    }
  }
  game->advance(6.1 - (game->time() - touchedAt));
  const Coverage baled = Coverage::ofFrame(*game);
  for (int n = 1; n <= 3; ++n)
    EXPECT_TRUE(isSeen(baled, kBundle, kBundles[n], 5)) << "bale " << n << " at the end";
}

// --- What the child sees of the hat, and a child's stitching ----------------------------------

constexpr const char* kHatDrawn = "ScareCrowView_Cap.png";
constexpr Vec2 kHatAt{512, 384};

// The hat as drawn: where its picture is opaque, and where the frame shows one of the hat's own
// colours (those of a hundredth of its cells or more), since the pop-up behind it may paint the
// crown on above the hat picture's box.
class DrawnHat {
 public:
  explicit DrawnHat(const Coverage& frame)
      : frame_(frame), hat_(frame.quadNear(kHatDrawn, kHatAt)) {
    std::map<uint32_t, int> colours;
    const std::vector<Vec2> cells = frame.opaqueCells(hat_);
    for (Vec2 c : cells) ++colours[key(frame.colourAt(hat_, c))];
    for (auto [k, count] : colours)
      if (count * 100 >= static_cast<int>(cells.size())) colours_.insert(k);
  }
  int quad() const { return hat_; }
  bool contains(Vec2 p) const {
    if (frame_.alphaAt(hat_, p) >= Coverage::kOpaque) return true;
    const int top = frame_.topAt(p);
    return top >= 0 && colours_.count(key(frame_.colourAt(top, p))) > 0;
  }
  // Every cell of the hat as drawn, within the pop-up.
  std::vector<Vec2> cells() const {
    std::vector<Vec2> all;
    for (float y = 104.5f; y < 664; ++y)
      for (float x = 162.5f; x < 862; ++x)
        if (contains({x, y})) all.push_back({x, y});
    return all;
  }

 private:
  static uint32_t key(acre::Color4B k) { return (k.r / 8u) << 16 | (k.g / 8u) << 8 | (k.b / 8u); }
  const Coverage& frame_;
  int hat_;
  std::set<uint32_t> colours_;
};

// The hat as the child finds it: each torn place drawn on the hat where its patch goes (its
// colours stand out from the hat's own), the needle's place of each stitch on the hat, and each
// stitched patch on the hat, not hanging over its rim.
TEST_F(ScareCrowViewTest, TheTornPlacesAreDrawnOnTheHatAndThePatchesCoverThem) {
  playUpTo(kSewingKit);
  openHat();
  const Coverage frame = Coverage::ofFrame(*game);
  const DrawnHat drawn(frame);
  const int hat = drawn.quad();
  ASSERT_GE(hat, 0);
  auto isHat = [&](Vec2 p) { return drawn.contains(p); };
  // The hat's own colour: the commonest colour of its opaque cells.
  const acre::Color4B hatColour = frame.commonestColour(hat);
  for (int n = 1; n <= 5; ++n) {
    // The torn place: within 12 units of the patch's place, most cells are the hat, and at
    // least a third of them show a colour far (over 80 of 441) from the hat's.
    int onHat = 0, torn = 0, cells = 0;
    for (float dy = -12; dy <= 12; dy += 2) {
      for (float dx = -12; dx <= 12; dx += 2) {
        if (dx * dx + dy * dy > 144) continue;
        const Vec2 p = kPatches[n] + Vec2{dx, dy};
        ++cells;
        if (frame.alphaAt(hat, p) < Coverage::kOpaque) continue;
        ++onHat;
        torn += Coverage::colourDistance(frame.colourAt(hat, p), hatColour) > 80;
        EXPECT_EQ(frame.topAt(p), hat) << "torn place " << n << " is covered at " << p.x << ", "
                                       << p.y << " by " << frame.pictureOf(frame.topAt(p));
      }
    }
    EXPECT_GT(onHat, cells * 9 / 10) << "torn place " << n << " lies on the hat";
    EXPECT_GT(torn, cells / 3) << "torn place " << n << " at " << kPatches[n].x << ", "
                               << kPatches[n].y << " is drawn: " << torn << " of " << cells
                               << " cells stand out from the hat";
    EXPECT_TRUE(isHat(kNeedleAt[n])) << "the needle stitches place " << n << " at "
                                     << kNeedleAt[n].x << ", " << kNeedleAt[n].y << ", on the hat";
  }

  for (int n : kStitchOrder) {
    stitch(n);
    game->advance(2.3);
  }
  game->advance(0.4);  // the last patch has grown; the hat is still open
  const Coverage stitched = Coverage::ofFrame(*game);
  for (int n = 1; n <= 5; ++n) {
    const int patch =
        stitched.quadNear("ScareCrowView_Patch_" + std::to_string(n) + ".png", kPatches[n]);
    ASSERT_GE(patch, 0) << "patch " << n << " is drawn at its place";
    const std::vector<Vec2> cells = stitched.opaqueCells(patch);
    const auto over = std::count_if(cells.begin(), cells.end(), isHat);
    EXPECT_GT(over, static_cast<long>(cells.size()) * 9 / 10)
        << "patch " << n << ": " << over << " of its " << cells.size() << " cells on the hat";
  }
}

// A sown plot looks sown: on the screen, where each plot is drawn, the frame after the seed bag
// has passed over it differs from the bare plot before (by more than 30 of 441 in colour on
// average), while the plot the bag has not reached yet stays as it was.
class ScareCrowPixelTest : public ScareCrowViewTest {
 protected:
  acre::HeadlessOptions options() const override {
    acre::HeadlessOptions o;
    o.gl = true;
    return o;
  }
};

TEST_F(ScareCrowPixelTest, ASownPlotLooksDifferentFromABareOne) {
  ASSERT_TRUE(game->platform().hasGL()) << "no headless OpenGL ES";
  playUpTo(kSeedBag);
  down(kTools[kSeedBag]);
  game->advance(0.6);  // the panel has slid away
  const Coverage frame = Coverage::ofFrame(*game);
  const auto bare = game->engine().director().captureFrame();
  ASSERT_TRUE(bare.has_value());
  for (int n = 1; n <= 5; ++n) move(kPlots[n]);
  move({450, 650});  // the falling seeds go with the finger, far from the plots
  game->advance(1);
  const auto sown = game->engine().director().captureFrame();
  ASSERT_TRUE(sown.has_value());
  for (int n = 1; n <= 6; ++n) {
    const int plot = frame.quadNear("ScareCrowView_Farm_1.png", kPlots[n], 5);
    ASSERT_GE(plot, 0) << "plot " << n;
    double difference = 0;
    const std::vector<Vec2> cells = frame.opaqueCells(plot);
    for (Vec2 c : cells) {
      const int x = static_cast<int>(c.x), y = 767 - static_cast<int>(c.y);
      difference += Coverage::colourDistance(bare->at(x, y), sown->at(x, y));
    }
    difference /= std::max<size_t>(1, cells.size());
    if (n <= 5) {
      EXPECT_GT(difference, 30) << "sown plot " << n << " differs by " << difference;
    } else {
      EXPECT_LT(difference, 10) << "bare plot " << n << " differs by " << difference;
    }
  }
}

// The needle scribbled over the hat: the child takes the needle from the reel, carries it to
// the hat and scribbles over the hat as it is drawn (seeded random strokes at 300 to 600 units
// a second over its cells, the crown the pop-up paints above the hat picture's box included)
// until a torn place is stitched, lets go, and takes the needle again once it is back on the
// reel, until all five are stitched. The median of 20 runs must stay within 20 s.
TEST_F(ScareCrowViewTest, ScribblingTheNeedleOverTheDrawnHatStitchesItWithin20Seconds) {
  constexpr int kSeeds = 20;
  constexpr double kGiveUp = 120;
  std::vector<double> seconds;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    if (seed > 1) SetUp();
    playUpTo(kSewingKit);
    openHat();
    const Coverage frame = Coverage::ofFrame(*game);
    const DrawnHat drawn(frame);
    ASSERT_GE(drawn.quad(), 0) << "the hat is drawn at " << kHatAt.x << ", " << kHatAt.y;
    RandomStrokes hand(drawn.cells(), seed);
    ASSERT_FALSE(hand.empty());
    const double start = game->time();
    while (view().patchesStitched < 5 && game->time() - start < kGiveUp) {
      // The needle is back on its reel: the child takes it.
      waitFor([&] { return view().needleSprite->getNumberOfRunningActions() == 0; });
      down(kReel);
      ASSERT_TRUE(view().isDragging) << "the needle is taken, seed " << seed;
      for (Vec2 p : straightStroke(kReel, hand.start())) {
        if (!view().isDragging) break;
        move(p);
      }
      hand.strokeUntil([&](Vec2 p) { move(p); }, [&] { return !view().isDragging; },
                       kGiveUp - (game->time() - start));
      up();
    }
    seconds.push_back(game->time() - start);
    EXPECT_EQ(view().patchesStitched, 5) << "seed " << seed;
  }
  std::sort(seconds.begin(), seconds.end());
  EXPECT_LE(median(seconds), 20) << "the stitching, seconds by seed: "
                                 << testing::PrintToString(seconds);
  RecordProperty("stitching", testing::PrintToString(seconds));
}

}  // namespace
