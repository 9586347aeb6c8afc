// Tractor repair, level 7, played the way a child plays it: suck up the oil, pump up the back
// tyre, choose wheels, weld the nine cracks and paint the tractor, each with the bright tool on
// the panel, until the celebration; then the edge cases of the panels and the tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "overlays/Hint.h"
#include "overlays/Particle.h"
#include "overlays/setting_penal.h"
#include "scenes/TractorView.h"
#include "tests/support/ActivityBoot.h"
#include "tests/support/CaseName.h"
#include "tests/support/Coverage.h"
#include "tests/support/Harness.h"
#include "tests/support/Seen.h"
#include "tests/support/Strokes.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

// The steps: step n is done with tool icon n.
enum Step : int { kOil = 1, kAir, kWheels, kCracks, kPaint };

// --- The design's places ---------------------------------------------------------------------
constexpr acre::Vec2 kIcons[] = {{}, {914, 508}, {925, 349}, {930, 194}, {929, 442}, {934, 308}};
// The five places of a sub panel page (choices 6..10 stand where 1..5 do), with the panel in.
constexpr acre::Vec2 kSlots[] = {{}, {76, 569}, {76, 477}, {76, 383}, {76, 291}, {76, 196}};
constexpr acre::Vec2 kPageUp{76, 633};
constexpr acre::Vec2 kPageDown{76, 129};
constexpr acre::Vec2 kClose{136, 643};  // (156 - 20, 633 + 10)
constexpr acre::Vec2 kCamera{844, 708};
constexpr acre::Vec2 kCrackAt[] = {
    {},         {298, 323}, {235, 248}, {508, 251}, {430, 299},
    {460, 370}, {779, 396}, {620, 420}, {396, 438}, {246, 402},
};
constexpr acre::Vec2 kOilSpill{491, 122};
constexpr acre::Vec2 kBackWheel{677, 238};
constexpr acre::Vec2 kFrontBody{505, 387};
constexpr acre::Vec2 kBg{512, 384};
constexpr acre::Vec2 kSuckerAtWork{643, 202};
constexpr acre::Vec2 kPumpAtWork{492, 198};
// The welder's probe and its flame beside the finger.
constexpr acre::Vec2 kProbeOffset{50, 85};
constexpr acre::Vec2 kFlameOffset{35, 85};
constexpr float kParked = 1.2345679e10f;

constexpr acre::Color3B kRed{215, 39, 39};
constexpr acre::Color3B kPaints[] = {
    {},           {4, 135, 144}, {0, 255, 36}, {4, 93, 255},  {255, 4, 211}, {193, 4, 255},
    {7, 37, 192}, {252, 59, 0},  {0, 255, 6},  {0, 126, 255}, {2, 185, 101},
};

// --- Sounds ------------------------------------------------------------------------------------
constexpr const char* kOpening = "Let us fix the tractor!.mp3";
constexpr const char* kAirVoice = "Fill some air in the wheels.mp3";
constexpr const char* kCracksVoice = "Fix the cracks.mp3";
constexpr const char* kPaintVoice = "Choose a cool color for the tractor!.mp3";
constexpr const char* kPickUp = "pick_up.mp3";
constexpr const char* kButton = "buttons.mp3";
constexpr const char* kPump = "air_pump.mp3";
constexpr const char* kEventBurst = "sparkle_2.mp3";
constexpr const char* kLevelBurst = "sparkle_1.mp3";
constexpr const char* kClick = "general_click.mp3";
constexpr const char* kCameraSound = "btn_camera.mp3";

// Simulated time is exact; this only absorbs the rounding of summed frame deltas.
constexpr double kExact = 1e-4;

class TractorViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = startActivity<TractorView>();
    game->step();
    ASSERT_NE(game->layer<TractorView>(), nullptr);
  }

  TractorView& tractor() const { return *game->layer<TractorView>(); }

  // --- The child's hand -----------------------------------------------------------------------
  void touchIcon(int n) {
    finger = kIcons[n];
    game->touchDown(finger);
  }
  void moveFinger(acre::Vec2 p) {
    finger = p;
    game->touchMove(p);
  }
  void release() { game->touchUp(finger); }
  // A tap; the moment of its touch, from which the tap's delays count.
  double tap(acre::Vec2 p) {
    finger = p;
    game->touchDown(p);
    const double touched = game->time();
    game->touchUp(p);
    return touched;
  }
  // The welder's finger that puts the probe on `target`, a little to the left or right.
  static acre::Vec2 weldAt(acre::Vec2 target, int move) {
    return target - kProbeOffset + acre::Vec2{move % 2 ? 2.f : -2.f, 0};
  }
  void weld(int crack, int moves) {
    for (int i = 0; i < moves; ++i) moveFinger(weldAt(kCrackAt[crack], i));
  }

  // --- The five steps, as the child does them ---------------------------------------------
  void suckOil() {
    touchIcon(kOil);
    moveFinger({700, 400});
    moveFinger({491, 200});  // the sucker's box meets the oil's
  }
  void pumpAir() {
    touchIcon(kAir);
    moveFinger({850, 300});
    moveFinger({800, 300});  // the finger inside the back wheel
  }
  void openSubPanel(int step) {
    tap(kIcons[step]);
    game->advance(0.5);  // the panel has slid in
  }
  void weldAll() {
    touchIcon(kCracks);
    for (int n = 1; n <= 9; ++n) weld(n, 43);
  }
  void closeSubPanel() { tap(kClose); }

  // Plays the steps before `step`, each to its end, and waits until `step` has begun and its
  // icons are on the panel.
  void playUpTo(int step) {
    const std::function<void()> steps[] = {
        {},
        [&] { suckOil(); },
        [&] { pumpAir(); },
        [&] {
          openSubPanel(kWheels);
          tap(kSlots[1]);
          closeSubPanel();
        },
        [&] { weldAll(); },
    };
    for (int n = 1; n < step; ++n) {
      steps[n]();
      release();
      ASSERT_LT(secondsUntil([&] { return tractor().seqNo == n + 1; }, 5), 5) << "step " << n;
      game->advance(0.4);  // the new icons have grown in, the tool is home
    }
  }

  // --- What the child sees and hears -----------------------------------------------------
  // Steps frame by frame until `done`; the seconds it took (or `limit` when it never came).
  double secondsUntil(const std::function<bool()>& done, double limit = 5) {
    const double begin = game->time();
    while (!done()) {
      if (game->time() - begin >= limit) return limit;
      game->step();
    }
    return game->time() - begin;
  }
  // Steps until `done`; the seconds since `start` (a moment of game->time()) when it came.
  double at(const std::function<bool()>& done, double start, double limit = 6) {
    secondsUntil(done, limit);
    return game->time() - start;
  }
  // Seconds from `start` to the first play of `file` since the mark (-1: not played).
  double playedAfter(const std::string& file, double start) const {
    for (const auto& e : game->events("sound"))
      if (e.str("op") == "play" && e.str("file") == file) return e.t - start;
    return -1;
  }
  std::vector<int> iconOpacities() const {
    std::vector<int> opacities;
    for (int n = 1; n <= 5; ++n) opacities.push_back(tractor().panelTools[n]->getOpacity());
    return opacities;
  }
  static std::vector<int> onlyBright(int step) {
    std::vector<int> opacities(5, 150);
    opacities[step - 1] = 255;
    return opacities;
  }
  // The icons on the panel: at a size above 0.
  std::vector<int> iconsOnPanel() const {
    std::vector<int> shown;
    for (int n = 1; n <= 5; ++n)
      if (tractor().panelTools[n]->getScaleX() > 0) shown.push_back(n);
    return shown;
  }
  // The choices of the sub panel at a size above 0.
  std::vector<int> choicesShown(acre::Sprite* const* choices) const {
    std::vector<int> shown;
    for (int i = 1; i <= 10; ++i)
      if (choices[i]->getScaleX() > 0) shown.push_back(i);
    return shown;
  }
  std::string picture(const acre::Sprite* s) const { return s->getTexture()->name(); }
  bool parked(const acre::Node* n) const {
    return n->getPositionX() == kParked && n->getPositionY() == kParked;
  }
  // A sprite the child can see: shown and on the screen.
  static bool onScreen(const acre::Node* n) {
    const acre::Vec2 p = n->convertToWorldSpace({0, 0});
    return n->isVisible() && p.x > -n->getContentSize().width && p.x < 1024 && p.y < 768 &&
           p.y > -n->getContentSize().height;
  }
  bool ringShownAt(acre::Vec2 p) const {
    return tractor().hintLayer->roundHint->getPosition() == p;
  }

  std::unique_ptr<Harness> game;
  acre::Vec2 finger;
};

// --- The whole level ---------------------------------------------------------------------------

TEST_F(TractorViewTest, PlaythroughFromTheOilToThePaintAndTheCelebration) {
  EXPECT_TRUE(game->errors().empty()) << "every picture, particle file and sound is there";
  EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{kOpening});
  // The red tractor with its nine cracks and the oil under it; the oil, pump and wheel icons on
  // the panel, the oil bright; the sub panel out of sight.
  EXPECT_EQ(tractor().frontBodySprite->getColor(), kRed);
  EXPECT_EQ(tractor().wheelFanSprite->getColor(), kRed);
  EXPECT_EQ(iconsOnPanel(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(iconOpacities(), onlyBright(kOil));
  EXPECT_EQ(tractor().subPanelLayer->getPosition(), acre::Vec2(-200, 0));
  EXPECT_FALSE(tractor().closeButton->isVisible());
  EXPECT_EQ(tractor().toolProbe->getPosition(), acre::Vec2(1, 1));
  EXPECT_FLOAT_EQ(tractor().toolProbe->getScaleX(), 0.7f);
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(tractor().cracks[n]->getOpacity(), 255);

  // Step 1: the sucker is dragged from the panel onto the oil.
  game->mark();
  touchIcon(kOil);
  double start = game->time();
  EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{kPickUp});
  EXPECT_NEAR(at([&] { return ringShownAt(kOilSpill); }, start), 0.2, kExact);
  moveFinger({700, 400});
  EXPECT_EQ(tractor().oilSucker->getPosition(), acre::Vec2(700, 400));
  EXPECT_TRUE(tractor().oilSucker->isVisible());
  EXPECT_FALSE(tractor().panelTools[kOil]->isVisible());
  EXPECT_TRUE(tractor().isDragging);
  moveFinger({491, 200});
  start = game->time();
  EXPECT_FALSE(tractor().isDragging);
  EXPECT_TRUE(parked(tractor().hintLayer->roundHint) || !ringShownAt(kOilSpill));
  release();
  // To the oil, a pause, five frames of 0.3 s, a pause and home; the oil shrinks meanwhile.
  EXPECT_NEAR(at([&] { return tractor().oilSucker->getPosition() == kSuckerAtWork; }, start), 0.2,
              kExact);
  EXPECT_NEAR(
      at([&] { return picture(tractor().oilSucker) == "TractorView_OilSucker_Anim_2.png"; }, start),
      0.8, kExact);
  EXPECT_NEAR(
      at([&] { return picture(tractor().oilSucker) == "TractorView_OilSucker_Anim_5.png"; }, start),
      1.7, kExact);
  EXPECT_NEAR(at([&] { return tractor().oilSprite->getScaleX() == 0; }, start), 2.0, kExact);
  EXPECT_NEAR(at([&] { return tractor().panelTools[kOil]->isVisible(); }, start), 2.5, kExact);
  EXPECT_FALSE(tractor().oilSucker->isVisible());
  EXPECT_EQ(tractor().oilSucker->getPosition(), kIcons[kOil]);
  EXPECT_NEAR(at([&] { return tractor().seqNo == kAir; }, start), 2.9, kExact);
  EXPECT_NEAR(playedAfter(kEventBurst, start), 2.7, kExact);
  EXPECT_EQ(iconOpacities(), onlyBright(kAir));

  // Step 2: the pump over the wheel is not enough; the finger itself in the wheel starts it.
  game->mark();
  touchIcon(kAir);
  start = game->time();
  EXPECT_EQ(game->soundsPlayed(), (std::vector<std::string>{kPickUp, kAirVoice}));
  EXPECT_NEAR(at([&] { return ringShownAt(kBackWheel); }, start), 0.2, kExact);
  moveFinger({850, 300});
  EXPECT_TRUE(
      tractor().airPump->getBoundingBox().intersectsRect(tractor().backWheel->getBoundingBox()));
  EXPECT_TRUE(tractor().isDragging);
  EXPECT_FALSE(tractor().panelTools[kAir]->isVisible());
  moveFinger({800, 300});
  start = game->time();
  EXPECT_FALSE(tractor().isDragging);
  release();
  auto pumps = game->events("sound");
  ASSERT_FALSE(pumps.empty());
  EXPECT_EQ(pumps.back().str("file"), kPump);
  EXPECT_TRUE(pumps.back().boolean("loop"));
  EXPECT_NEAR(at([&] { return tractor().airPump->getPosition() == kPumpAtWork; }, start), 0.2,
              kExact);
  // The tyre swells over four frames of 0.6 s from 0.5 s on, and stays full.
  const double tyreFrames[] = {0.5, 1.1, 1.7, 2.3};
  for (int n = 2; n <= 5; ++n) {
    const std::string frame = "Tractor_Tyre_" + std::to_string(n) + ".png";
    EXPECT_NEAR(at([&] { return picture(tractor().tyreSprite) == frame; }, start),
                tyreFrames[n - 2], kExact)
        << frame;
  }
  EXPECT_NEAR(at([&] { return tractor().panelTools[kAir]->isVisible(); }, start), 3.2, kExact);
  EXPECT_FALSE(tractor().airPump->isVisible());
  EXPECT_EQ(tractor().airPump->getPosition(), kIcons[kAir]);
  EXPECT_NEAR(playedAfter(kEventBurst, start), 3.2, kExact);
  EXPECT_NEAR(at([&] { return tractor().seqNo == kWheels; }, start), 3.5, kExact);
  // The pump's loop ends with its step.
  auto last = game->events("sound").back();
  EXPECT_EQ(last.str("op"), "stopAll");
  EXPECT_NEAR(last.t - start, 3.5, kExact);
  EXPECT_EQ(picture(tractor().tyreSprite), "Tractor_Tyre_5.png");
  EXPECT_EQ(iconOpacities(), onlyBright(kWheels));

  // Step 3: the wheel icon brings the sub panel with the first five wheel designs.
  game->mark();
  start = tap(kIcons[kWheels]);
  EXPECT_EQ(game->countPlayed(kPickUp), 1);
  EXPECT_EQ(choicesShown(tractor().wheelChoices), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(choicesShown(tractor().colorSwatches).empty());
  EXPECT_EQ(tractor().pageUpButton->getOpacity(), 150);
  EXPECT_EQ(tractor().pageDownButton->getOpacity(), 255);
  EXPECT_NEAR(at([&] { return tractor().subPanelLayer->getNumberOfRunningActions() == 0; }, start),
              0.5, kExact);
  EXPECT_EQ(tractor().subPanelLayer->getPosition(), acre::Vec2(0, 0));
  // Wheel choice 2 puts design 3 on the tractor; it dims once its press is over.
  game->mark();
  start = tap(kSlots[2]);
  EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{kButton});
  EXPECT_EQ(picture(tractor().frontWheel), "TractorView_Front_Wheel_3.png");
  EXPECT_EQ(picture(tractor().backWheel), "TractorView_Back_Wheel_3.png");
  EXPECT_TRUE(tractor().closeButton->isVisible());
  EXPECT_NEAR(at([&] { return tractor().wheelChoices[2]->getOpacity() == 150; }, start), 0.6,
              kExact);
  // The second page: designs 7..11.
  tap(kPageDown);
  EXPECT_EQ(choicesShown(tractor().wheelChoices), (std::vector<int>{6, 7, 8, 9, 10}));
  EXPECT_EQ(tractor().pageUpButton->getOpacity(), 255);
  EXPECT_EQ(tractor().pageDownButton->getOpacity(), 150);
  game->advance(0.6);
  tap(kSlots[3]);  // choice 8
  EXPECT_EQ(picture(tractor().frontWheel), "TractorView_Front_Wheel_9.png");
  EXPECT_EQ(picture(tractor().backWheel), "TractorView_Back_Wheel_9.png");
  EXPECT_EQ(tractor().wheelChoices[2]->getOpacity(), 255) << "the earlier choice is on offer again";
  game->advance(0.6);
  // Close: the panel leaves after the press, and the welder and the paint take the panel.
  game->mark();
  start = tap(kClose);
  EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{kButton});
  // The slide out starts at 0.6 s; the panel moves from the next frame on.
  EXPECT_NEAR(at([&] { return tractor().subPanelLayer->getPositionX() != 0; }, start),
              0.6 + 1 / 60., kExact);
  EXPECT_NEAR(at([&] { return tractor().seqNo == kCracks; }, start), 1.0, kExact);
  EXPECT_NEAR(playedAfter(kEventBurst, start), 1.0, kExact);
  EXPECT_EQ(tractor().particleLayer->burstPosition, kFrontBody);
  EXPECT_EQ(iconOpacities(), onlyBright(kCracks));
  EXPECT_TRUE(iconsOnPanel().empty()) << "the welder and the paint grow in from now on";
  EXPECT_NEAR(at([&] { return tractor().subPanelLayer->getNumberOfRunningActions() == 0; }, start),
              1.1, kExact);
  EXPECT_EQ(tractor().subPanelLayer->getPosition(), acre::Vec2(-200, 0));
  EXPECT_NEAR(
      at([&] { return tractor().panelTools[kPaint]->getNumberOfRunningActions() == 0; }, start),
      1.3, kExact);
  EXPECT_EQ(iconsOnPanel(), (std::vector<int>{4, 5}));
  EXPECT_FLOAT_EQ(tractor().panelTools[kCracks]->getScaleX(), 1);
  EXPECT_FLOAT_EQ(tractor().panelTools[kPaint]->getScaleX(), 1);

  // Step 4: 43 moves of the welder over each crack weld it; the flame and the probe go with the
  // welding tip.
  game->mark();
  touchIcon(kCracks);
  EXPECT_EQ(game->soundsPlayed(), (std::vector<std::string>{kPickUp, kCracksVoice}));
  for (int n = 1; n <= 9; ++n) {
    weld(n, 42);
    EXPECT_EQ(tractor().cracks[n]->getOpacity(), 255 - 5 * 42) << "crack " << n;
    if (n == 1) {
      EXPECT_EQ(tractor().weldingMachine->getPosition(), finger);
      EXPECT_EQ(tractor().toolProbe->getPosition(), finger + kProbeOffset);
      EXPECT_EQ(tractor().welderFire->getPosition(), finger + kFlameOffset);
      EXPECT_FALSE(tractor().panelTools[kCracks]->isVisible());
    }
    weld(n, 1);
    EXPECT_EQ(tractor().cracks[n]->getOpacity(), 0) << "crack " << n;
    EXPECT_EQ(tractor().cracksFixed, n);
  }
  start = game->time();
  EXPECT_FALSE(tractor().isDragging);
  EXPECT_TRUE(parked(tractor().welderFire));
  EXPECT_TRUE(parked(tractor().toolProbe));
  release();
  EXPECT_NEAR(at([&] { return tractor().panelTools[kCracks]->isVisible(); }, start), 0.3, kExact);
  EXPECT_FALSE(tractor().weldingMachine->isVisible());
  EXPECT_EQ(tractor().weldingMachine->getPosition(), kIcons[kCracks]);
  EXPECT_NEAR(at([&] { return tractor().seqNo == kPaint; }, start), 0.5, kExact);
  EXPECT_NEAR(playedAfter(kEventBurst, start), 0.5, kExact);
  EXPECT_EQ(tractor().particleLayer->burstPosition, kFrontBody);
  EXPECT_EQ(iconOpacities(), onlyBright(kPaint));

  // Step 5: the paint icon brings the colours; the close button is there from the start.
  game->mark();
  tap(kIcons[kPaint]);
  EXPECT_EQ(game->soundsPlayed(), (std::vector<std::string>{kPickUp, kPaintVoice}));
  EXPECT_EQ(choicesShown(tractor().colorSwatches), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(choicesShown(tractor().wheelChoices).empty());
  EXPECT_TRUE(tractor().closeButton->isVisible());
  game->advance(0.5);
  tap(kSlots[3]);
  EXPECT_EQ(tractor().frontBodySprite->getColor(), kPaints[3]);
  EXPECT_EQ(tractor().wheelFanSprite->getColor(), kPaints[3]);
  game->advance(0.6);
  tap(kPageDown);
  game->advance(0.6);
  tap(kSlots[2]);  // colour 7
  EXPECT_EQ(tractor().frontBodySprite->getColor(), kPaints[7]);
  EXPECT_EQ(tractor().wheelFanSprite->getColor(), kPaints[7]);
  game->advance(0.6);

  // Close: the completion 0.8 s later: the tool panel leaves to the right, the level-complete
  // burst at the background 0.3 s after, and the settings panel opens with Levels pulsing.
  game->mark();
  start = tap(kClose);
  EXPECT_NEAR(at([&] { return tractor().settingsPanel->isOpen; }, start), 0.8, kExact);
  EXPECT_GT(tractor().settingsPanel->panelButtons[3]->getNumberOfRunningActions(), 0);
  EXPECT_NEAR(at([&] { return tractor().mainPanelLayer->getNumberOfRunningActions() == 0; }, start),
              1.3, kExact);
  EXPECT_EQ(tractor().mainPanelLayer->getPosition(), acre::Vec2(1200, 0));
  EXPECT_NEAR(playedAfter(kLevelBurst, start), 1.1, kExact);
  EXPECT_NEAR(playedAfter(kEventBurst, start), 1.0, kExact);
  EXPECT_EQ(tractor().particleLayer->burstPosition, kBg);
  EXPECT_EQ(tractor().seqNo, kPaint);
  // The chosen wheels and paint stay on the tractor.
  EXPECT_EQ(picture(tractor().backWheel), "TractorView_Back_Wheel_9.png");
  EXPECT_EQ(tractor().frontBodySprite->getColor(), kPaints[7]);

  // After the end no tool can be picked up; the camera still works.
  game->advance(2);
  game->mark();
  for (int n = 1; n <= 5; ++n) {
    touchIcon(n);
    moveFinger({500, 300});
    release();
    EXPECT_FALSE(tractor().isDragging) << "icon " << n;
  }
  EXPECT_TRUE(game->soundsPlayed().empty());
  for (const acre::Sprite* tool :
       {tractor().oilSucker, tractor().airPump, tractor().weldingMachine}) {
    EXPECT_FALSE(onScreen(tool));
  }
  start = tap(kCamera);
  EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{kClick});
  EXPECT_NEAR(at([&] { return game->countPlayed(kCameraSound) == 1; }, start), 0.8, kExact);
  EXPECT_NEAR(at([&] { return !game->events("message").empty(); }, start), 1.5, kExact);
  const auto messages = game->events("message");
  EXPECT_EQ(messages[0].str("title"), "Image Save Successfully!!");
  EXPECT_EQ(game->hostCalls(), std::vector<std::string>{"SaveImageAndroidJNI"});
  EXPECT_TRUE(game->errors().empty());
}

// --- The dragged tools -------------------------------------------------------------------------

struct DraggedTool {
  const char* name;
  int step;
  acre::Sprite* TractorView::*tool;
};

class LetGoTest : public TractorViewTest, public ::testing::WithParamInterface<DraggedTool> {};

// Lifting the finger before the target is reached sends the tool home and keeps the step; the
// tool cannot be taken while it flies home, and the next touch on its icon takes it again.
TEST_P(LetGoTest, LiftingTheFingerSendsTheToolHomeAndKeepsTheStep) {
  const int step = GetParam().step;
  playUpTo(step);
  acre::Sprite* tool = tractor().*GetParam().tool;
  acre::Sprite* icon = tractor().panelTools[step];
  touchIcon(step);
  moveFinger({600, 650});  // over nothing of the tractor
  EXPECT_EQ(tool->getPosition(), acre::Vec2(600, 650));
  release();
  const double start = game->time();
  EXPECT_FALSE(tractor().isDragging);
  EXPECT_EQ(tractor().hintLayer->roundHint->getPosition(), acre::Vec2(100000, 100000));
  if (step == kCracks) {
    EXPECT_TRUE(parked(tractor().welderFire));
    EXPECT_TRUE(parked(tractor().toolProbe));
  }
  game->advance(0.1);
  game->mark();
  touchIcon(step);  // still on its way home
  moveFinger({600, 600});
  release();
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_NEAR(at([&] { return icon->isVisible(); }, start), 0.3, kExact);
  EXPECT_FALSE(tool->isVisible());
  EXPECT_EQ(tool->getPosition(), kIcons[step]);
  EXPECT_EQ(tractor().seqNo, step);
  touchIcon(step);
  EXPECT_TRUE(tractor().isDragging);
  EXPECT_EQ(game->countPlayed(kPickUp), 1);
  moveFinger({600, 600});
  EXPECT_TRUE(tool->isVisible());
}

// A tap on the icon takes the tool and lets it go at once, before it ever left the panel; taken
// again at once, it stays at the finger and its icon stays away, frame after frame.
TEST_P(LetGoTest, ATapOnTheIconLeavesNothingThatPullsTheToolAwayWhenItIsTakenAgain) {
  const int step = GetParam().step;
  playUpTo(step);
  acre::Sprite* tool = tractor().*GetParam().tool;
  acre::Sprite* icon = tractor().panelTools[step];
  tap(kIcons[step]);
  EXPECT_FALSE(tractor().isDragging);
  game->advance(0.1);
  touchIcon(step);
  ASSERT_TRUE(tractor().isDragging);
  for (int frame = 0; frame < 30; ++frame) {
    const acre::Vec2 p{600.f + frame % 2, 650};
    moveFinger(p);
    EXPECT_EQ(tool->getPosition(), p) << "frame " << frame;
    EXPECT_TRUE(tool->isVisible()) << "frame " << frame;
    EXPECT_FALSE(icon->isVisible()) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, LetGoTest,
                         ::testing::Values(DraggedTool{"OilSucker", kOil, &TractorView::oilSucker},
                                           DraggedTool{"AirPump", kAir, &TractorView::airPump},
                                           DraggedTool{"Welder", kCracks,
                                                       &TractorView::weldingMachine}),
                         [](const auto& info) { return std::string(info.param.name); });

struct IconCase {
  const char* name;
  int step;
  int icon;  // a dimmed icon on the panel
};

class DimmedIconTest : public TractorViewTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(DimmedIconTest, ADimmedIconPicksUpTheCurrentStepsTool) {
  const int step = GetParam().step;
  playUpTo(step);
  game->mark();
  touchIcon(GetParam().icon);
  EXPECT_TRUE(tractor().isDragging);
  moveFinger({600, 650});
  acre::Sprite* current = step == kOil ? tractor().oilSucker : tractor().weldingMachine;
  EXPECT_EQ(current->getPosition(), acre::Vec2(600, 650));
  EXPECT_FALSE(tractor().panelTools[step]->isVisible()) << "the current step's icon leaves";
  EXPECT_TRUE(tractor().panelTools[GetParam().icon]->isVisible());
  for (const acre::Sprite* other :
       {tractor().oilSucker, tractor().airPump, tractor().weldingMachine}) {
    if (other != current) {
      EXPECT_FALSE(onScreen(other));
    }
  }
  const auto sounds = game->soundsPlayed();
  EXPECT_EQ(sounds.front(), kPickUp);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string(kAirVoice)), 0);
}

INSTANTIATE_TEST_SUITE_P(Panel, DimmedIconTest,
                         ::testing::Values(IconCase{"PumpIconInTheOilStep", kOil, kAir},
                                           IconCase{"WheelIconInTheOilStep", kOil, kWheels},
                                           IconCase{"PaintIconInTheWeldingStep", kCracks, kPaint}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where each dragged tool ends its step: the sucker's box meeting the oil's anywhere (the oil
// 220 x 70 at (491, 122), the sucker 120 x 140 at the finger), and the finger itself inside the
// back wheel (260 x 260 at (677, 238)).
struct TargetCase {
  const char* name;
  int step;
  acre::Vec2 finger;
  bool ends;
};

class TargetTest : public TractorViewTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetTest, TheToolEndsItsStepExactlyAtItsTarget) {
  playUpTo(GetParam().step);
  touchIcon(GetParam().step);
  moveFinger({850, 650});
  ASSERT_TRUE(tractor().isDragging);
  moveFinger(GetParam().finger);
  EXPECT_EQ(tractor().isDragging, !GetParam().ends);
  EXPECT_EQ(tractor().isScheduled(&TractorView::changeSeqNo), GetParam().ends);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, TargetTest,
    ::testing::Values(TargetCase{"SuckerCornerOnTheOilsCorner", kOil, {321, 227}, true},
                      TargetCase{"SuckerOneLeftOfTheOil", kOil, {320, 227}, false},
                      TargetCase{"SuckerOneAboveTheOil", kOil, {321, 228}, false},
                      TargetCase{"FingerOnTheWheelsRightEdge", kAir, {807, 300}, true},
                      TargetCase{"FingerRightOfTheWheelPumpOverIt", kAir, {808, 300}, false},
                      TargetCase{"FingerOnTheWheelsTopEdge", kAir, {677, 368}, true},
                      TargetCase{"FingerAboveTheWheel", kAir, {677, 369}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The back key while the pump works and its sound loops: the loop stops with everything else,
// the level goes, and nothing of the pump is heard or done after it.
TEST_F(TractorViewTest, TheBackKeyDuringThePumpsLoopStopsItAndLeaves) {
  playUpTo(kAir);
  pumpAir();
  release();
  game->advance(1);
  auto sounds = game->events("sound");
  ASSERT_FALSE(sounds.empty());
  ASSERT_EQ(sounds.back().str("file"), kPump) << "the pump's loop plays";
  game->mark();
  game->keyBack();
  EXPECT_EQ(game->sceneName(), "LoadingScreen");
  sounds = game->events("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.front().str("op"), "stopAll");
  game->mark();
  game->advance(4);
  for (const auto& e : game->events("sound")) EXPECT_NE(e.str("file"), kPump);
  EXPECT_TRUE(game->errors().empty());
}

TEST_F(TractorViewTest, WeldingFadesACrackBy5PerMoveAndTheProgressSurvivesLiftingTheFinger) {
  playUpTo(kCracks);
  touchIcon(kCracks);
  weld(1, 20);
  EXPECT_EQ(tractor().cracks[1]->getOpacity(), 155);
  release();
  game->advance(0.35);
  EXPECT_EQ(tractor().cracks[1]->getOpacity(), 155) << "partly welded cracks keep their opacity";
  touchIcon(kCracks);
  weld(1, 22);
  EXPECT_EQ(tractor().cracks[1]->getOpacity(), 45);
  EXPECT_EQ(tractor().cracksFixed, 0);
  weld(1, 1);
  EXPECT_EQ(tractor().cracks[1]->getOpacity(), 0);
  EXPECT_EQ(tractor().cracksFixed, 1);
  // A welded crack is left alone.
  weld(1, 10);
  EXPECT_EQ(tractor().cracks[1]->getOpacity(), 0);
  EXPECT_EQ(tractor().cracksFixed, 1);
  // Cracks 4 (430, 299) and 5 (460, 370) both lie under the probe at (445, 335).
  moveFinger(acre::Vec2{445, 335} - kProbeOffset);
  EXPECT_EQ(tractor().cracks[4]->getOpacity(), 250);
  EXPECT_EQ(tractor().cracks[5]->getOpacity(), 250);
  for (int n : {2, 3, 6, 7, 8, 9}) EXPECT_EQ(tractor().cracks[n]->getOpacity(), 255) << n;
}

// The pictures' sizes are their hit boxes: the probe (42 x 35) on a crack meets that crack
// alone, so every crack can be welded on its own.
TEST_F(TractorViewTest, EveryCrackCanBeWeldedOnItsOwn) {
  playUpTo(kCracks);
  touchIcon(kCracks);
  for (int n = 1; n <= 9; ++n) {
    moveFinger(kCrackAt[n] - kProbeOffset);
    for (int m = 1; m <= 9; ++m)
      EXPECT_EQ(tractor().cracks[m]->getOpacity(), m <= n ? 250 : 255) << n << " " << m;
  }
}

// A child's ordinary welding: from the panel the flame goes to a crack and is rubbed to and fro
// across it (40 either side, a little up and down) until the crack is gone, then on to the
// next, `speed` units a frame. The child sees the flame, 35 right of and 85 above the finger.
struct RubCase {
  const char* name;
  float speed;
};

class RubTest : public TractorViewTest, public ::testing::WithParamInterface<RubCase> {
 protected:
  void slide(acre::Vec2 to) {
    const int moves = std::max(1, static_cast<int>(finger.distance(to) / GetParam().speed));
    const acre::Vec2 from = finger;
    for (int i = 1; i <= moves && tractor().isDragging; ++i)
      moveFinger(from + (to - from) * (static_cast<float>(i) / moves));
  }
};

TEST_P(RubTest, OrdinaryRubbingWeldsTheNineCracksWellUnderAMinute) {
  playUpTo(kCracks);
  touchIcon(kCracks);
  const double start = game->time();
  for (int n = 1; n <= 9 && tractor().isDragging; ++n) {
    const acre::Vec2 flameOnCrack = kCrackAt[n] - kFlameOffset;
    slide(flameOnCrack);
    for (int stroke = 0; tractor().cracks[n]->getOpacity() > 0 && stroke < 200; ++stroke)
      slide(flameOnCrack + acre::Vec2{stroke % 2 ? 40.f : -40.f, stroke % 4 < 2 ? 10.f : -10.f});
    EXPECT_EQ(tractor().cracks[n]->getOpacity(), 0) << "crack " << n;
  }
  const double seconds = game->time() - start;
  EXPECT_FALSE(tractor().isDragging);
  EXPECT_EQ(tractor().cracksFixed, 9);
  EXPECT_LT(seconds, 20) << "the welding took " << seconds << " s";
  release();
  EXPECT_NEAR(at([&] { return tractor().seqNo == kPaint; }, start), seconds + 0.5, kExact);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RubTest,
                         ::testing::Values(RubCase{"Steady", 8}, RubCase{"Fast", 16},
                                           RubCase{"Slow", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A quick child taps the oil icon, then swipes the sucker onto the oil at once: the sucker does
// its whole work in sight, and its icon comes back only when the sucker is home at 2.5 s.
TEST_F(TractorViewTest, TheSuckerTakenRightAfterATapOnItsIconSucksInSight) {
  tap(kIcons[kOil]);
  game->advance(0.05);
  touchIcon(kOil);
  moveFinger({700, 350});
  moveFinger({491, 200});
  ASSERT_FALSE(tractor().isDragging) << "the sucker is on the oil";
  const double start = game->time();
  release();
  game->step();
  while (game->time() - start < 2.5 - kExact) {
    ASSERT_TRUE(tractor().oilSucker->isVisible()) << game->time() - start << " s";
    ASSERT_FALSE(tractor().panelTools[kOil]->isVisible()) << game->time() - start << " s";
    game->step();
  }
  EXPECT_EQ(tractor().oilSucker->getPosition(), kIcons[kOil]);
  EXPECT_FALSE(tractor().oilSucker->isVisible());
  EXPECT_TRUE(tractor().panelTools[kOil]->isVisible());
}

// Between a finished step and the next one, the icon of the finished tool may be back on the
// panel; it does not take the tool into the next step.
TEST_F(TractorViewTest, AFinishedToolCannotBeTakenIntoTheNextStep) {
  suckOil();
  release();
  game->advance(2.6);  // the sucker's icon is back at 2.5 s; the next step begins at 2.9 s
  ASSERT_TRUE(tractor().panelTools[kOil]->isVisible());
  ASSERT_EQ(tractor().seqNo, kOil);
  game->mark();
  touchIcon(kOil);
  moveFinger({491, 200});
  EXPECT_FALSE(tractor().isDragging);
  EXPECT_TRUE(game->soundsPlayed().empty());
  game->advance(0.4);
  ASSERT_EQ(tractor().seqNo, kAir);
  moveFinger({700, 450});
  release();
  EXPECT_FALSE(onScreen(tractor().oilSucker));
  EXPECT_FALSE(onScreen(tractor().airPump));

  game->advance(0.4);
  pumpAir();
  release();
  game->advance(3.3);
  ASSERT_EQ(tractor().seqNo, kAir);
  touchIcon(kAir);
  EXPECT_FALSE(tractor().isDragging);
  game->advance(0.3);
  EXPECT_EQ(tractor().seqNo, kWheels);
  moveFinger({700, 450});
  release();
  EXPECT_FALSE(onScreen(tractor().airPump));
}

// --- The sub panel -----------------------------------------------------------------------------

TEST_F(TractorViewTest, WhileThePanelSlidesItsChoicesIgnoreTouchesAndItsButtonsAnswer) {
  playUpTo(kWheels);
  tap(kIcons[kWheels]);
  game->advance(0.2);
  const float x = tractor().subPanelLayer->getPositionX();
  ASSERT_NE(x, 0);
  game->mark();
  tap(kSlots[1] + acre::Vec2{x, 0});
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_EQ(picture(tractor().frontWheel), "TractorView_Front_Wheel_1.png");
  // The page button where it stands now.
  tap(kPageDown + acre::Vec2{tractor().subPanelLayer->getPositionX(), 0});
  EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{kButton});
  EXPECT_EQ(choicesShown(tractor().wheelChoices), (std::vector<int>{6, 7, 8, 9, 10}));
  game->advance(0.5);
  tap(kSlots[1]);
  EXPECT_EQ(picture(tractor().frontWheel), "TractorView_Front_Wheel_7.png");
  game->advance(0.6);

  // On its way out after the close the choices take nothing either.
  tap(kClose);
  game->advance(0.7);
  ASSERT_NE(tractor().subPanelLayer->getNumberOfRunningActions(), 0);
  game->mark();
  tap(kSlots[2] + acre::Vec2{tractor().subPanelLayer->getPositionX(), 0});
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_EQ(picture(tractor().frontWheel), "TractorView_Front_Wheel_7.png");
}

TEST_F(TractorViewTest, APageButtonAnswersOnlyWhenOnOfferAndNotDuringEitherPress) {
  playUpTo(kWheels);
  openSubPanel(kWheels);
  game->mark();
  tap(kPageUp);  // on the first page
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_EQ(tractor().pageUpButton->getNumberOfRunningActions(), 0);
  double start = tap(kPageDown);
  EXPECT_EQ(game->countPlayed(kButton), 1);
  EXPECT_EQ(tractor().pageUpButton->getOpacity(), 255);
  game->advance(0.3);
  tap(kPageUp);  // the down button is still in its press
  EXPECT_EQ(game->countPlayed(kButton), 1);
  EXPECT_EQ(choicesShown(tractor().wheelChoices), (std::vector<int>{6, 7, 8, 9, 10}));
  // The press squeezes the button to (1, 0.9) and then to (0.9, 1), 0.3 s each.
  EXPECT_NEAR(at([&] { return tractor().pageDownButton->getNumberOfRunningActions() == 0; }, start),
              0.6, kExact);
  EXPECT_FLOAT_EQ(tractor().pageDownButton->getScaleX(), 0.9f);
  EXPECT_FLOAT_EQ(tractor().pageDownButton->getScaleY(), 1);
  tap(kPageDown);  // on the second page
  EXPECT_EQ(game->countPlayed(kButton), 1);
  start = tap(kPageUp);
  EXPECT_EQ(game->countPlayed(kButton), 2);
  EXPECT_EQ(tractor().pageDownButton->getOpacity(), 255);
  EXPECT_EQ(tractor().pageUpButton->getOpacity(), 150);
  // Choices 1..5 grow in with back-out easing over 0.3 s.
  EXPECT_NEAR(
      at([&] { return tractor().wheelChoices[1]->getNumberOfRunningActions() == 0; }, start), 0.3,
      kExact);
  EXPECT_EQ(choicesShown(tractor().wheelChoices), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_FLOAT_EQ(tractor().wheelChoices[1]->getScaleX(), 1);
}

TEST_F(TractorViewTest, WheelChoiceIPutsDesignIPlus1OnTheTractor) {
  playUpTo(kWheels);
  openSubPanel(kWheels);
  for (int i = 1; i <= 10; ++i) {
    if (i == 6) {
      tap(kPageDown);
      game->advance(0.6);
    }
    tap(kSlots[i <= 5 ? i : i - 5]);
    const std::string design = std::to_string(i + 1);
    EXPECT_EQ(picture(tractor().frontWheel), "TractorView_Front_Wheel_" + design + ".png");
    EXPECT_EQ(picture(tractor().backWheel), "TractorView_Back_Wheel_" + design + ".png");
    game->advance(0.6);
  }
}

TEST_F(TractorViewTest, EachSwatchPaintsTheBonnetAndTheWheelGuard) {
  playUpTo(kPaint);
  openSubPanel(kPaint);
  for (int i = 1; i <= 10; ++i) {
    if (i == 6) {
      tap(kPageDown);
      game->advance(0.6);
    }
    tap(kSlots[i <= 5 ? i : i - 5]);
    EXPECT_EQ(tractor().frontBodySprite->getColor(), kPaints[i]) << i;
    EXPECT_EQ(tractor().wheelFanSprite->getColor(), kPaints[i]) << i;
    EXPECT_EQ(tractor().colorSwatches[i]->getColor(), kPaints[i]) << i;
    game->advance(0.6);
  }
}

TEST_F(TractorViewTest, TheChosenWheelCannotBeChosenAgainAndAnotherChoiceRestoresIt) {
  playUpTo(kWheels);
  openSubPanel(kWheels);
  tap(kSlots[1]);
  game->advance(0.6);
  EXPECT_EQ(tractor().wheelChoices[1]->getOpacity(), 150);
  game->mark();
  tap(kSlots[1]);
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_EQ(tractor().wheelChoices[1]->getNumberOfRunningActions(), 0);
  tap(kSlots[3]);
  EXPECT_EQ(tractor().wheelChoices[1]->getOpacity(), 255);
  EXPECT_EQ(picture(tractor().frontWheel), "TractorView_Front_Wheel_4.png");
}

// A quick child: the second choice comes while the first is still in its press.
TEST_F(TractorViewTest, OnlyTheLastOfTwoQuickChoicesIsDimmed) {
  playUpTo(kWheels);
  openSubPanel(kWheels);
  tap(kSlots[1]);
  game->advance(0.1);
  tap(kSlots[2]);
  game->advance(0.7);
  EXPECT_EQ(tractor().wheelChoices[1]->getOpacity(), 255);
  EXPECT_EQ(tractor().wheelChoices[2]->getOpacity(), 150);
  EXPECT_EQ(picture(tractor().frontWheel), "TractorView_Front_Wheel_3.png");
}

// A page turn right after a choice: the chosen one does not grow back over the other page.
TEST_F(TractorViewTest, APageTurnDuringAChoicesPressLeavesItOnItsPage) {
  playUpTo(kPaint);
  openSubPanel(kPaint);
  tap(kSlots[2]);
  game->advance(0.1);
  tap(kPageDown);
  game->advance(0.7);
  EXPECT_EQ(choicesShown(tractor().colorSwatches), (std::vector<int>{6, 7, 8, 9, 10}));
  EXPECT_EQ(tractor().colorSwatches[2]->getOpacity(), 150);
  tap(kPageUp);
  game->advance(0.6);
  game->mark();
  tap(kSlots[2]);
  EXPECT_TRUE(game->soundsPlayed().empty()) << "it is still the chosen one";
  EXPECT_EQ(tractor().frontBodySprite->getColor(), kPaints[2]);
}

// The wheel choices and the swatches share their places; the ones at scale 0 take no touch.
TEST_F(TractorViewTest, AChoiceAtScale0TakesNoTouch) {
  playUpTo(kWheels);
  openSubPanel(kWheels);
  tap(kSlots[3]);
  game->advance(0.6);
  ASSERT_EQ(tractor().wheelChoices[3]->getOpacity(), 150);
  game->mark();
  tap(kSlots[3]);  // the dimmed wheel, over swatch 3 at scale 0
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_EQ(tractor().frontBodySprite->getColor(), kRed);
  EXPECT_EQ(tractor().colorSwatches[3]->getOpacity(), 255);
}

TEST_F(TractorViewTest, ThePaintPanelClosedWithoutAColourLeavesTheTractorRed) {
  playUpTo(kPaint);
  openSubPanel(kPaint);
  const double start = tap(kClose);
  EXPECT_NEAR(at([&] { return tractor().settingsPanel->isOpen; }, start), 0.8, kExact);
  EXPECT_EQ(tractor().frontBodySprite->getColor(), kRed);
  EXPECT_EQ(tractor().wheelFanSprite->getColor(), kRed);
}

// The close button answers until the panel is out of sight; a second close does not
// celebrate twice.
TEST_F(TractorViewTest, ASecondCloseOnTheWayOutDoesNotCelebrateAgain) {
  playUpTo(kPaint);
  openSubPanel(kPaint);
  game->mark();
  tap(kClose);
  game->advance(0.9);
  ASSERT_TRUE(tractor().isComplete);
  tap(kClose + acre::Vec2{tractor().subPanelLayer->getPositionX(), 0});
  EXPECT_EQ(game->countPlayed(kButton), 2);
  game->advance(3);
  EXPECT_EQ(game->countPlayed(kLevelBurst), 1);
  EXPECT_EQ(tractor().mainPanelLayer->getPosition(), acre::Vec2(1200, 0));
  EXPECT_EQ(tractor().settingsPanel->panelButtons[3]->getNumberOfRunningActions(), 1);
}

// A panel that has slid out of sight takes its buttons with it: the close button, shown since
// the wheels, cannot end the paint step before the paint panel is there.
TEST_F(TractorViewTest, APanelOutOfSightTakesNoTouches) {
  game->mark();
  for (acre::Vec2 p : {kPageUp, kPageDown, kClose, kSlots[1], kSlots[3]}) tap(p);
  EXPECT_TRUE(game->soundsPlayed().empty());
  playUpTo(kPaint);
  ASSERT_TRUE(tractor().closeButton->isVisible());
  game->mark();
  tap(kClose);
  tap(kPageDown);
  game->advance(2);
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_FALSE(tractor().isComplete);
  EXPECT_FALSE(tractor().settingsPanel->isOpen);
}

// --- The yard ----------------------------------------------------------------------------------

struct CloudCase {
  int n;
  acre::Vec2 start;
  float leftX, rightX;
  double seconds;
};

class CloudTest : public TractorViewTest, public ::testing::WithParamInterface<CloudCase> {};

TEST_P(CloudTest, ACloudDriftsLeftAndComesBackInFromTheRight) {
  const CloudCase& c = GetParam();
  const acre::Sprite* cloud = tractor().clouds[c.n];
  EXPECT_NEAR(cloud->getPositionX(), c.start.x, 1) << "one frame into the drift";
  EXPECT_EQ(cloud->getPositionY(), c.start.y);
  EXPECT_FLOAT_EQ(cloud->getScaleX(), 1);
  const double start = game->time() - 1 / 60.;  // the drift began with the scene
  game->advance(c.seconds / 2);
  EXPECT_NEAR(cloud->getPositionX(), (c.start.x + c.leftX) / 2, 1);
  // Each pass ends with a jump back to the right, in the frame the pass is over.
  float before = cloud->getPositionX();
  auto jumped = [&] {
    const bool back = cloud->getPositionX() > before;
    before = cloud->getPositionX();
    return back;
  };
  EXPECT_NEAR(at(jumped, start, c.seconds), c.seconds, kExact);
  EXPECT_NEAR(cloud->getPositionX(), c.rightX, 0.1);
  EXPECT_EQ(cloud->getPositionY(), c.start.y);
  EXPECT_TRUE(cloud->isVisible());
  // The later passes start from the right and take as long.
  EXPECT_NEAR(at(jumped, start, 2 * c.seconds), 2 * c.seconds, kExact);
  EXPECT_NEAR(cloud->getPositionX(), c.rightX, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Sky, CloudTest,
                         ::testing::Values(CloudCase{1, {904, 618}, -500, 1450, 60},
                                           CloudCase{2, {505, 703}, -600, 1300, 45},
                                           CloudCase{3, {127, 625}, -300, 1500, 30}),
                         [](const auto& info) { return "Cloud" + std::to_string(info.param.n); });

// --- A child's welding over what is drawn ----------------------------------------------------

// The tractor as drawn: its body, engine, seat, steering, gear, wheels and tyre.
std::vector<int> tractorParts(const Coverage& frame) {
  std::vector<int> parts;
  for (int q = 0; q < frame.quadCount(); ++q) {
    const std::string name = frame.pictureOf(q);
    if (name.rfind("Tractor_", 0) == 0 || name.rfind("TractorView_Front_Wheel_", 0) == 0 ||
        name.rfind("TractorView_Back_Wheel_", 0) == 0)
      parts.push_back(q);
  }
  return parts;
}

// --- Seen, not covered -------------------------------------------------------------------------

std::string crackPicture(int n) {
  return "TractorView_Cracks_" + std::to_string(n) + ".png";
}

std::string toolIcon(int n) {
  return "TractorView_Tool_" + std::to_string(n) + ".png";
}

// What the child must find at each step, as drawn: the bright tool, the oil, the back tyre as it
// swells under the pump, the wheels and the colours on the sub panel, and the nine cracks, each
// lying on the tractor.
TEST_F(TractorViewTest, WhatEachStepAsksForIsSeenNotCovered) {
  game->advance(0.5);
  const Coverage oil = Coverage::ofFrame(*game);
  EXPECT_TRUE(isSeen(oil, toolIcon(kOil), kIcons[kOil], 10));
  EXPECT_TRUE(isSeen(oil, "Tractor_oil.png", kOilSpill, 5));
  playUpTo(kAir);
  EXPECT_TRUE(isSeen(Coverage::ofFrame(*game), toolIcon(kAir), kIcons[kAir], 10));
  pumpAir();
  // The tyre swells through four pictures, 0.6 s each, from 0.5 s after the pump arrives.
  game->advance(0.5 + 0.3);
  for (int frame = 2; frame <= 5; ++frame) {
    EXPECT_TRUE(isSeen(Coverage::ofFrame(*game), "Tractor_Tyre_" + std::to_string(frame) + ".png",
                       kBackWheel, 5))
        << "the swelling tyre";
    game->advance(0.6);
  }
  release();
  ASSERT_LT(secondsUntil([&] { return tractor().seqNo == kWheels; }, 5), 5);
  game->advance(0.4);

  EXPECT_TRUE(isSeen(Coverage::ofFrame(*game), toolIcon(kWheels), kIcons[kWheels], 10));
  openSubPanel(kWheels);
  const Coverage wheels = Coverage::ofFrame(*game);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_TRUE(
        isSeen(wheels, "TractorView_Panel_Wheel_" + std::to_string(n + 1) + ".png", kSlots[n], 5))
        << "wheel choice " << n;
  }
  tap(kSlots[1]);
  closeSubPanel();
  ASSERT_LT(secondsUntil([&] { return tractor().seqNo == kCracks; }, 5), 5);
  game->advance(0.4);

  const Coverage cracks = Coverage::ofFrame(*game);
  EXPECT_TRUE(isSeen(cracks, toolIcon(kCracks), kIcons[kCracks], 10));
  const std::vector<int> tractorDrawn = tractorParts(cracks);
  for (int n = 1; n <= 9; ++n) {
    const std::string crack = crackPicture(n);
    EXPECT_TRUE(isSeen(cracks, crack, kCrackAt[n], 5)) << "crack " << n;
    const std::vector<acre::Vec2> cells =
        cracks.opaqueCells(cracks.quadNear(crack, kCrackAt[n], 5));
    const auto onTractor = std::count_if(cells.begin(), cells.end(), [&](acre::Vec2 c) {
      return std::any_of(tractorDrawn.begin(), tractorDrawn.end(),
                         [&](int q) { return cracks.alphaAt(q, c) >= Coverage::kOpaque; });
    });
    EXPECT_GT(onTractor, static_cast<long>(cells.size()) / 2)
        << "crack " << n << " at " << kCrackAt[n].x << ", " << kCrackAt[n].y << ": " << onTractor
        << " of its " << cells.size() << " cells on the tractor";
  }
  weldAll();
  release();
  ASSERT_LT(secondsUntil([&] { return tractor().seqNo == kPaint; }, 5), 5);
  game->advance(0.4);

  EXPECT_TRUE(isSeen(Coverage::ofFrame(*game), toolIcon(kPaint), kIcons[kPaint], 10));
  openSubPanel(kPaint);
  const Coverage paints = Coverage::ofFrame(*game);
  for (int n = 1; n <= 5; ++n)
    EXPECT_TRUE(isSeen(paints, "TractorView_ColorPanel.png", kSlots[n], 5)) << "colour " << n;
}

// The welder scribbled over the cracks: the child is asked to fix the cracks it sees, so the
// drawn object of this step is the crack pictures, not the whole tractor. Seeded random strokes
// of the welding tip at 300 to 600 units a second, each to a random point of a crack still drawn
// (their opaque cells), straight across the tractor from one to the next, one move a frame; a
// crack welded away is no longer drawn and no longer aimed at. Each seed a new run; the median of
// 20 runs must stay within 20 s.
TEST_F(TractorViewTest, ScribblingTheWelderOverTheDrawnCracksWeldsThemWithin20Seconds) {
  constexpr int kSeeds = 20;
  constexpr double kGiveUp = 120;
  std::vector<double> seconds;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    if (seed > 1) SetUp();
    playUpTo(kCracks);
    // The cracks still drawn, each with the cells it showed at the start of the step.
    std::vector<std::vector<acre::Vec2>> crackCells(10);
    {
      const Coverage frame = Coverage::ofFrame(*game);
      for (int n = 1; n <= 9; ++n) {
        const int q = frame.quadNear(crackPicture(n), kCrackAt[n], 5);
        ASSERT_GE(q, 0) << "crack " << n;
        crackCells[n] = frame.opaqueCells(q);
      }
    }
    auto stillDrawn = [&] {
      const Coverage frame = Coverage::ofFrame(*game);
      std::vector<acre::Vec2> cells;
      for (int n = 1; n <= 9; ++n)
        if (frame.quadNear(crackPicture(n), kCrackAt[n], 5) >= 0)
          cells.insert(cells.end(), crackCells[n].begin(), crackCells[n].end());
      return cells;
    };
    RandomStrokes hand(stillDrawn(), seed, RandomStrokes::Way::Straight);
    ASSERT_FALSE(hand.empty());
    touchIcon(kCracks);
    moveFinger(hand.start() - kProbeOffset);
    int fixed = tractor().cracksFixed;
    seconds.push_back(hand.strokeUntil(
        [&](acre::Vec2 p) {
          moveFinger(p - kProbeOffset);
          if (tractor().cracksFixed == fixed || !tractor().isDragging) return;
          fixed = tractor().cracksFixed;  // one more crack gone from the frame
          hand.aimAt(stillDrawn());
        },
        [&] { return !tractor().isDragging; }, kGiveUp));
    std::string left;
    for (int n = 1; n <= 9; ++n)
      if (tractor().cracks[n]->getOpacity() > 0) left += " " + std::to_string(n);
    EXPECT_EQ(tractor().cracksFixed, 9) << "seed " << seed << ", cracks left:" << left;
    release();
  }
  std::sort(seconds.begin(), seconds.end());
  EXPECT_LE(median(seconds), 20) << "the welding, seconds by seed: "
                                 << testing::PrintToString(seconds);
  RecordProperty("welding", testing::PrintToString(seconds));
}

}  // namespace
