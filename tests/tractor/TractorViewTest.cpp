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
#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "overlays/Hint.h"
#include "overlays/Particle.h"
#include "overlays/setting_penal.h"
#include "scenes/TractorView.h"
#include "tests/support/Harness.h"

namespace {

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

// Starts the run on the tractor scene at once, without the loading screen's routing.
class TractorApp : public acre::Application {
 public:
  bool applicationDidFinishLaunching() override {
    auto& director = acre::Engine::get().director();
    director.setAnimationInterval(1.0 / 60);
    director.setDesignResolutionSize({1024, 768});
    registerScenes();  // the settings panel and the back key leave through the loading screen
    director.runWithScene(TractorView::createScene());
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

class TractorViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGameState();
    isGameLoaded = true;  // an activity is reached after the first pass of the loading screen
    game = std::make_unique<Harness>(std::make_unique<TractorApp>());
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
  int countPlayed(const std::string& file) const {
    auto sounds = game->soundsPlayed();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), file));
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
  EXPECT_EQ(countPlayed(kPickUp), 1);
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
  EXPECT_NEAR(at([&] { return countPlayed(kCameraSound) == 1; }, start), 0.8, kExact);
  EXPECT_NEAR(at([&] { return !game->events("message").empty(); }, start), 1.5, kExact);
  const auto messages = game->events("message");
  EXPECT_EQ(messages[0].str("title"), "Image Save Successfully!!");
  EXPECT_EQ(game->hostCalls(), std::vector<std::string>{"SaveImageAndroidJNI"});
  EXPECT_TRUE(game->errors().empty());
}

}  // namespace
