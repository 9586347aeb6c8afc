// Planting the field, level 4, played the way a child plays it: pick a vegetable on the panel,
// sweep the dirt off the field with the broom, drag the seed bag over the twelve pits, touch a
// cloud, and watch the rain grow the crops until the celebration.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "game/GameState.h"
#include "game/SceneRouter.h"
#include "overlays/Hint.h"
#include "overlays/setting_penal.h"
#include "scenes/FarmView.h"
#include "tests/support/ActivityBoot.h"
#include "tests/support/CaseName.h"
#include "tests/support/Coverage.h"
#include "tests/support/Harness.h"
#include "tests/support/Seen.h"
#include "tests/support/Strokes.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

// --- The design's numbers ----------------------------------------------------------------------
constexpr acre::Vec2 kVegetables[] = {{}, {362, 384}, {512, 384}, {662, 384}};
constexpr acre::Vec2 kPits[] = {
    {},         {263, 265}, {358, 265}, {451, 265}, {553, 265}, {650, 265}, {743, 265},
    {263, 165}, {358, 165}, {451, 165}, {553, 165}, {650, 165}, {743, 165},
};
constexpr acre::Vec2 kCrops[] = {
    {},         {255, 359}, {348, 359}, {442, 359}, {546, 359}, {641, 359}, {737, 359},
    {255, 259}, {348, 259}, {442, 259}, {546, 259}, {641, 259}, {737, 255},
};
constexpr acre::Vec2 kClouds[] = {{}, {237, 617}, {446, 693}, {610, 608}, {811, 689}};
constexpr acre::Vec2 kBroomWaiting{-101, 293};
constexpr acre::Vec2 kBroomReady{101, 293};
constexpr acre::Vec2 kBagWaiting{-77, 278};
constexpr acre::Vec2 kBagReady{77, 278};
constexpr float kParked = 1.2345679e10f;

// Over the middle of the dirt, and a place where the broom stays clear of it.
constexpr acre::Vec2 kOverDirt{400, 200};
constexpr acre::Vec2 kBesideDirt{101, 500};
// The seed bag tilted at rest pokes into the left edge of the screen here (its box, turned by
// 50 degrees, reaches x = 5).
constexpr acre::Vec2 kBagCorner{2, 278};

constexpr const char* kButtons = "buttons.mp3";
constexpr const char* kPickUp = "pick_up.mp3";
constexpr const char* kRain = "rain.mp3";
constexpr const char* kGrown = "farming/plant_grow.mp3";
constexpr const char* kEventBurst = "sparkle_2.mp3";
constexpr const char* kLevelBurst = "sparkle_1.mp3";
constexpr const char* kDryCloud = "FarmView_Cloud_1.png";
constexpr const char* kRainingCloud = "FarmView_Cloud_4.png";

// Delays in simulated time are whole frames; a quarter of a frame tells one frame from the next.
constexpr double kExact = 0.25 * Harness::kFrame;

std::string cropPicture(int vegetable, int stage) {
  return "FarmView_Crop_" + std::to_string(vegetable) + "_" + std::to_string(stage) + ".png";
}

class FarmViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = startActivity<FarmView>();
    game->step();
    ASSERT_NE(game->layer<FarmView>(), nullptr);
  }

  FarmView& farm() const { return *game->layer<FarmView>(); }

  // --- The child's hand ---------------------------------------------------------------------
  void touch(acre::Vec2 p) {
    finger = p;
    game->touchDown(p);
  }
  void moveFinger(acre::Vec2 p) {
    finger = p;
    game->touchMove(p);
  }
  void release() { game->touchUp(finger); }

  // --- The steps, as the child does them --------------------------------------------------
  void choose(int vegetable) { game->tap(kVegetables[vegetable]); }
  // Small strokes to and fro over the dirt.
  void scrub(int moves) {
    for (int i = 0; i < moves; ++i) moveFinger(kOverDirt + acre::Vec2{i % 2 ? 3.f : -3.f, 0});
  }
  void sweep() {
    touch(kBroomReady);
    scrub(113);
    release();
  }
  void sow() {
    touch(kBagReady);
    for (int n = 1; n <= 12; ++n) moveFinger(kPits[n]);
    release();
  }

  // Plays the steps before `step`, each to its end, and waits until `step` has begun and its
  // object is ready: the broom in, the seed bag in and the pits shown, the clouds in.
  void playUpTo(int step, int vegetable = 1) {
    if (step > 1) {
      choose(vegetable);
      game->advance(2.3);
    }
    if (step > 2) {
      sweep();
      game->advance(0.8);
    }
    if (step > 3) {
      sow();
      game->advance(2.6);
    }
    ASSERT_EQ(farm().seqNo, step);
  }

  // --- What the child sees and hears -----------------------------------------------------
  // Steps frame by frame until `done`; the seconds it took (or `limit` when it never came).
  double secondsUntil(const std::function<bool()>& done, double limit = 12) {
    double start = game->time();
    while (!done()) {
      if (game->time() - start >= limit) return limit;
      game->step();
    }
    return game->time() - start;
  }
  // Steps on to the frame `seconds` after `start` (the time of an event's frame).
  void at(double start, double seconds) {
    while (game->time() - start < seconds - kExact) game->step();
    ASSERT_NEAR(game->time() - start, seconds, kExact) << "already past it";
  }
  std::string picture(const acre::Sprite* sprite) const { return sprite->getTexture()->name(); }
  std::vector<int> pitOpacities() const {
    std::vector<int> opacities;
    for (int n = 1; n <= 12; ++n) opacities.push_back(farm().pits[n]->getOpacity());
    return opacities;
  }
  std::vector<int> cloudOpacities() const {
    std::vector<int> opacities;
    for (int n = 1; n <= 4; ++n) opacities.push_back(farm().clouds[n]->getOpacity());
    return opacities;
  }
  std::vector<bool> raining() const {
    std::vector<bool> on;
    for (int n = 1; n <= 4; ++n) on.push_back(farm().rainParticles[n]->isActive());
    return on;
  }
  bool handHintShown() const { return farm().hintLayer->handHint->getPositionX() < 1024; }

  std::unique_ptr<Harness> game;
  acre::Vec2 finger;
};

// --- The whole level, for each vegetable -------------------------------------------------------

struct VegetableCase {
  const char* name;
  int vegetable;
  const char* seedBag;
  acre::Vec2 cropShift;  // where its crops stand, from the first vegetable's places
};

void PrintTo(const VegetableCase& c, std::ostream* os) {
  *os << c.name;
}

class Playthrough : public FarmViewTest, public ::testing::WithParamInterface<VegetableCase> {};

TEST_P(Playthrough, FromTheChoiceToTheCelebration) {
  const VegetableCase& c = GetParam();
  constexpr double f = Harness::kFrame;
  EXPECT_TRUE(game->errors().empty()) << "every picture, particle file and sound is there";
  // The panel is open over the shaded field; nothing else is on offer yet.
  EXPECT_EQ(farm().seqNo, 1);
  EXPECT_EQ(farm().chosenVegetable, 0);
  EXPECT_TRUE(farm().vegetablePanelLayer->isVisible());
  EXPECT_FALSE(farm().dirtSprite->isVisible());
  EXPECT_EQ(pitOpacities(), std::vector<int>(12, 0));
  for (int n = 1; n <= 12; ++n) EXPECT_FLOAT_EQ(farm().crops[n]->getScaleX(), 0);
  EXPECT_EQ(farm().broomSprite->getPosition(), kBroomWaiting);
  EXPECT_EQ(farm().seedBag->getPosition(), kBagWaiting);
  EXPECT_FLOAT_EQ(farm().seedBag->getRotation(), 50);
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(farm().clouds[n]->getPosition(), (acre::Vec2{kClouds[n].x - 1024, kClouds[n].y}));
  EXPECT_EQ(raining(), (std::vector<bool>{false, false, false, false}));

  // Step 1: the child picks a vegetable; its bag and its crops are taken at once.
  game->mark();
  touch(kVegetables[c.vegetable]);
  double t0 = game->time();
  EXPECT_EQ(farm().chosenVegetable, c.vegetable);
  EXPECT_EQ(game->soundsPlayed(), (std::vector<std::string>{kButtons}));
  EXPECT_EQ(picture(farm().seedBag), c.seedBag);
  for (int n = 1; n <= 12; ++n) {
    EXPECT_EQ(picture(farm().crops[n]), cropPicture(c.vegetable, 1)) << "crop " << n;
    EXPECT_EQ(farm().crops[n]->getPosition(), kCrops[n] + c.cropShift) << "crop " << n;
  }
  release();
  at(t0, 0.3);
  EXPECT_FLOAT_EQ(farm().vegetableButtons[c.vegetable]->getScaleX(), 0.8f);
  at(t0, 0.6);
  EXPECT_FLOAT_EQ(farm().vegetableButtons[c.vegetable]->getScaleX(), 1);
  // The panel shrinks away from 0.8 s to 1.1 s and is parked far outside the screen.
  at(t0, 0.8);
  EXPECT_FLOAT_EQ(farm().vegetablePanelLayer->getScaleX(), 1);
  at(t0, 1.1);
  EXPECT_FLOAT_EQ(farm().vegetablePanelLayer->getScaleX(), 0);
  EXPECT_EQ(farm().vegetablePanelLayer->getPosition(), (acre::Vec2{kParked, kParked}));
  // The flash shows at 1.15 s and darkens to black by 1.65 s, when the dirt shows under it.
  at(t0, 1.15 - f);
  EXPECT_FALSE(farm().flashSprite->isVisible());
  at(t0, 1.15);
  EXPECT_TRUE(farm().flashSprite->isVisible());
  at(t0, 1.65 - f);
  EXPECT_FALSE(farm().dirtSprite->isVisible());
  at(t0, 1.65);
  EXPECT_TRUE(farm().dirtSprite->isVisible());
  EXPECT_EQ(farm().flashSprite->getColor(), (acre::Color3B{0, 0, 0}));
  EXPECT_EQ(farm().dirtSprite->getOpacity(), 255);
  // Step 2 begins at 1.8 s; the flash is over at 2.15 s; the broom comes in from 2 s to 2.3 s.
  at(t0, 1.8 - f);
  EXPECT_EQ(farm().seqNo, 1);
  at(t0, 1.8);
  EXPECT_EQ(farm().seqNo, 2);
  at(t0, 2.0 - f);
  EXPECT_EQ(farm().broomSprite->getPosition(), kBroomWaiting);
  at(t0, 2.15);
  EXPECT_FALSE(farm().flashSprite->isVisible());
  EXPECT_EQ(farm().flashSprite->getColor(), (acre::Color3B{255, 255, 255}));
  at(t0, 2.3);
  EXPECT_EQ(farm().broomSprite->getPosition(), kBroomReady);

  // Step 2: the broom sweeps the dirt, 2 of its opacity per move over it; 113 moves.
  game->mark();
  touch(kBroomReady);
  EXPECT_TRUE(farm().isDragging);
  EXPECT_EQ(game->soundsPlayed(), (std::vector<std::string>{kPickUp}));
  moveFinger(kBesideDirt);
  EXPECT_EQ(farm().broomSprite->getPosition(), kBesideDirt);
  EXPECT_EQ(farm().dirtSprite->getOpacity(), 255) << "the broom beside the dirt sweeps nothing";
  scrub(112);
  EXPECT_EQ(farm().dirtSprite->getOpacity(), 31);
  EXPECT_TRUE(farm().isDragging);
  moveFinger(kOverDirt);
  double t1 = game->time();
  EXPECT_EQ(farm().dirtSprite->getOpacity(), 0);
  EXPECT_FALSE(farm().isDragging);
  release();
  // The broom flies off the right edge, the bag slides in, and the pits show from 0.5 s to
  // 0.8 s, when the sowing step has begun.
  at(t1, 0.3);
  EXPECT_EQ(farm().broomSprite->getPosition(), (acre::Vec2{1200, kOverDirt.y}));
  at(t1, 0.5 - f);
  EXPECT_EQ(farm().seqNo, 2);
  EXPECT_EQ(game->countPlayed(kEventBurst), 0);
  EXPECT_EQ(pitOpacities(), std::vector<int>(12, 0));
  at(t1, 0.5);
  EXPECT_EQ(farm().seqNo, 3);
  EXPECT_EQ(game->countPlayed(kEventBurst), 1);
  EXPECT_EQ(farm().seedBag->getPosition(), kBagReady);
  at(t1, 0.8 - f);
  EXPECT_LT(farm().pits[1]->getOpacity(), 255);
  at(t1, 0.8);
  EXPECT_EQ(pitOpacities(), std::vector<int>(12, 255));

  // Step 3: the bag, held upright, sows each pit it passes over, and its crop sprouts.
  game->mark();
  touch(kBagReady);
  double pickedUp = game->time();
  EXPECT_TRUE(farm().isDragging);
  EXPECT_EQ(game->soundsPlayed(), (std::vector<std::string>{kPickUp}));
  at(pickedUp, 0.3);
  EXPECT_FLOAT_EQ(farm().seedBag->getRotation(), 0) << "upright 0.3 s after the pick-up";
  double firstSown = 0;
  for (int n = 1; n <= 12; ++n) {
    moveFinger(kPits[n]);
    if (n == 1) firstSown = game->time();
    EXPECT_EQ(farm().seedBag->getPosition(), kPits[n]);
    EXPECT_EQ(farm().pitsSown, n);
    std::vector<int> expected(12, 255);
    std::fill(expected.begin(), expected.begin() + n, 250);
    EXPECT_EQ(pitOpacities(), expected) << "pit " << n << " is sown on its own";
  }
  double t2 = game->time();
  EXPECT_FALSE(farm().isDragging);
  release();
  at(firstSown, 0.3);
  EXPECT_FLOAT_EQ(farm().crops[1]->getScaleX(), 1) << "sprouted 0.3 s after its sowing";
  // The bag tilts back and flies off; the rain step begins at 0.5 s; the flash from 1 s to 2 s;
  // the clouds come in from 2 s to 2.5 s, and the hand points at the first one at 2.6 s.
  at(t2, 0.3);
  EXPECT_FLOAT_EQ(farm().seedBag->getRotation(), 50);
  EXPECT_EQ(farm().seedBag->getPosition(), kPits[12]);
  for (int n = 1; n <= 12; ++n) EXPECT_FLOAT_EQ(farm().crops[n]->getScaleX(), 1) << "crop " << n;
  at(t2, 0.5 - f);
  EXPECT_EQ(farm().seqNo, 3);
  at(t2, 0.5);
  EXPECT_EQ(farm().seqNo, 4);
  at(t2, 0.6);
  EXPECT_EQ(farm().seedBag->getPosition(), (acre::Vec2{1200, kPits[12].y}));
  at(t2, 0.8 - f);
  EXPECT_EQ(game->countPlayed(kEventBurst), 0);
  at(t2, 0.8);
  EXPECT_EQ(game->countPlayed(kEventBurst), 1);
  at(t2, 1.0 - f);
  EXPECT_FALSE(farm().flashSprite->isVisible());
  at(t2, 1.0);
  EXPECT_TRUE(farm().flashSprite->isVisible());
  at(t2, 2.0 - f);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(farm().clouds[n]->getPositionX(), kClouds[n].x - 1024);
  at(t2, 2.0);
  EXPECT_FALSE(farm().flashSprite->isVisible());
  at(t2, 2.5);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(farm().clouds[n]->getPosition(), kClouds[n]);
  at(t2, 2.6 - f);
  EXPECT_FALSE(handHintShown());
  at(t2, 2.6);
  EXPECT_TRUE(handHintShown());
  EXPECT_EQ(farm().hintLayer->handHint->getPosition(), kClouds[1]);

  // Step 4: a touch on the first cloud makes it rain, and the crops grow, 3 s a stage.
  game->mark();
  touch(kClouds[1]);
  double t3 = game->time();
  EXPECT_FALSE(handHintShown());
  EXPECT_EQ(farm().draggedCloud, 1);
  EXPECT_EQ(cloudOpacities(), (std::vector<int>{250, 255, 255, 255}));
  EXPECT_EQ(picture(farm().clouds[1]), kRainingCloud);
  EXPECT_EQ(raining(), (std::vector<bool>{true, false, false, false}));
  auto sounds = game->events("sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].str("file"), kRain);
  EXPECT_TRUE(sounds[0].boolean("loop"));
  // The cloud follows the finger sideways only.
  moveFinger({300, 100});
  EXPECT_EQ(farm().clouds[1]->getPosition(), (acre::Vec2{300, kClouds[1].y}));
  moveFinger(kClouds[1]);
  release();
  at(t3, 0.3);
  EXPECT_FLOAT_EQ(farm().clouds[1]->getScaleX(), 0.9f);
  EXPECT_FLOAT_EQ(farm().clouds[1]->getScaleY(), 1.1f);
  at(t3, 0.5);
  EXPECT_EQ(farm().rainOverlays[1]->getOpacity(), 255);
  EXPECT_EQ(farm().rainOverlays[2]->getOpacity(), 0);
  at(t3, 0.6);
  EXPECT_FLOAT_EQ(farm().clouds[1]->getScaleX(), 1);
  EXPECT_FLOAT_EQ(farm().clouds[1]->getScaleY(), 1);
  const double stageStarts[] = {0, 0, 3, 6};
  for (int stage = 1; stage <= 3; ++stage) {
    if (stage > 1) {
      at(t3, stageStarts[stage] - f);
      EXPECT_EQ(picture(farm().crops[1]), cropPicture(c.vegetable, stage - 1));
    }
    at(t3, stageStarts[stage] + (stage == 1 ? 0.6 : 0));
    for (int n = 1; n <= 12; ++n)
      EXPECT_EQ(picture(farm().crops[n]), cropPicture(c.vegetable, stage))
          << "crop " << n << ", stage " << stage;
  }

  // Step 5: 9 s after the rain began the crops are grown; the rain stops, the clouds leave,
  // and 1.3 s later the level is complete.
  at(t3, 9 - f);
  EXPECT_EQ(farm().seqNo, 4);
  EXPECT_TRUE(farm().isRainSoundOn);
  game->mark();
  at(t3, 9);
  EXPECT_EQ(farm().seqNo, 4 + 12) << "each crop's growth counts once";
  EXPECT_FALSE(farm().isRainSoundOn);
  std::vector<std::string> ops;
  for (const auto& e : game->events("sound"))
    ops.push_back(e.str("op") + (e.str("op") == "play" ? " " + e.str("file") : ""));
  EXPECT_EQ(ops, (std::vector<std::string>{"stopAll", std::string("play ") + kGrown}));
  EXPECT_EQ(raining(), (std::vector<bool>{false, false, false, false}));
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(picture(farm().clouds[n]), kDryCloud);
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(farm().cropAnimates[n], nullptr);
  double t4 = game->time();
  at(t4, 0.3);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(farm().rainOverlays[n]->getOpacity(), 0);
  at(t4, 1.0);
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(farm().clouds[n]->getPosition(), (acre::Vec2{kClouds[n].x - 1024, kClouds[n].y}));
  at(t4, 1.3 - f);
  EXPECT_FALSE(farm().settingsPanel->isOpen);
  // The panel opens with Levels pulsing, and the level-complete burst follows 0.3 s later.
  at(t4, 1.3);
  EXPECT_TRUE(farm().settingsPanel->isOpen);
  EXPECT_GT(farm().settingsPanel->panelButtons[3]->getNumberOfRunningActions(), 0);
  at(t4, 1.6 - f);
  EXPECT_EQ(game->countPlayed(kLevelBurst), 0);
  at(t4, 1.6);
  EXPECT_EQ(game->countPlayed(kLevelBurst), 1);
  game->advance(10);
  EXPECT_EQ(game->countPlayed(kLevelBurst), 1);
  EXPECT_EQ(game->countPlayed(kGrown), 1);
  EXPECT_EQ(farm().seqNo, 16);
  EXPECT_TRUE(game->errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Vegetables, Playthrough,
    ::testing::Values(VegetableCase{"Carrot", 1, "FarmView_SeedsBag_1.png", {0, 0}},
                      VegetableCase{"Cabbage", 2, "FarmView_SeedsBag_2.png", {10, -25}},
                      VegetableCase{"Corn", 3, "FarmView_SeedsBag_3.png", {10, -25}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Step 1: the choice ------------------------------------------------------------------------

TEST_F(FarmViewTest, ASecondVegetableTouchDoesNothing) {
  game->mark();
  choose(2);
  const double t0 = game->time() - Harness::kFrame;
  // The same one again, the others, while the panel is up, while it shrinks and where the
  // buttons stood once it is gone.
  struct Touch {
    double at;
    int vegetable;
  };
  for (Touch t : {Touch{0.1, 2}, Touch{0.2, 1}, Touch{0.3, 3}, Touch{0.9, 1}, Touch{1.5, 3}}) {
    at(t0, t.at);
    game->tap(kVegetables[t.vegetable]);
  }
  EXPECT_EQ(farm().chosenVegetable, 2);
  EXPECT_EQ(game->countPlayed(kButtons), 1);
  EXPECT_EQ(farm().vegetableButtons[1]->getNumberOfRunningActions(), 0);
  EXPECT_EQ(farm().vegetableButtons[3]->getNumberOfRunningActions(), 0);
  EXPECT_EQ(picture(farm().seedBag), "FarmView_SeedsBag_2.png");
  for (int n = 1; n <= 12; ++n) {
    EXPECT_EQ(picture(farm().crops[n]), cropPicture(2, 1));
    EXPECT_EQ(farm().crops[n]->getPosition(), (kCrops[n] + acre::Vec2{10, -25})) << "moved once";
  }
  at(t0, 1.8);
  EXPECT_EQ(farm().seqNo, 2);
  game->advance(3);
  EXPECT_EQ(farm().seqNo, 2) << "one step change";
}

// --- Objects before (or after) their step ------------------------------------------------------

struct OutOfStepCase {
  const char* name;
  int step;
  int object;  // 1 the broom, 2 the seed bag, 3 the first cloud
  acre::Vec2 at;
  bool placed;  // never on screen in that step: the test puts it there
};

void PrintTo(const OutOfStepCase& c, std::ostream* os) {
  *os << c.name;
}

class OutOfStep : public FarmViewTest, public ::testing::WithParamInterface<OutOfStepCase> {};

TEST_P(OutOfStep, TheObjectStaysWhereItIs) {
  const OutOfStepCase& c = GetParam();
  playUpTo(c.step);
  acre::Sprite* objects[] = {nullptr, farm().broomSprite, farm().seedBag, farm().clouds[1]};
  acre::Sprite* object = objects[c.object];
  if (c.placed) object->setPosition(c.at);
  ASSERT_TRUE(object->getBoundingBox().containsPoint(c.at)) << "the touch is on the object";
  const acre::Vec2 before = object->getPosition();
  const int dirt = farm().dirtSprite->getOpacity();
  const std::vector<int> pits = pitOpacities();
  game->mark();
  touch(c.at);
  EXPECT_FALSE(farm().isDragging);
  for (acre::Vec2 p : {kOverDirt, kPits[1], kPits[8], kClouds[2]}) moveFinger(p);
  release();
  game->advance(1);
  EXPECT_EQ(object->getPosition(), before);
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_EQ(farm().dirtSprite->getOpacity(), dirt);
  EXPECT_EQ(pitOpacities(), pits);
  EXPECT_EQ(cloudOpacities(), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(farm().seqNo, c.step);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, OutOfStep,
    ::testing::Values(OutOfStepCase{"SeedBagCornerWhileChoosing", 1, 2, kBagCorner, false},
                      OutOfStepCase{"BroomWhileChoosing", 1, 1, kBroomReady, true},
                      OutOfStepCase{"SeedBagCornerWhileSweeping", 2, 2, kBagCorner, false},
                      OutOfStepCase{"CloudWhileSweeping", 2, 3, kClouds[1], true},
                      OutOfStepCase{"CloudWhileSowing", 3, 3, kClouds[1], true},
                      OutOfStepCase{"BroomWhileSowing", 3, 1, {400, 450}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Step 2: the sweep -------------------------------------------------------------------------

TEST_F(FarmViewTest, TheBroomLetGoStaysAndSweepsOnWhereItWasLeft) {
  playUpTo(2);
  touch(kBroomReady);
  scrub(50);
  release();
  game->advance(1);
  EXPECT_EQ(farm().broomSprite->getPosition(), finger) << "the broom stays where it was dropped";
  EXPECT_EQ(farm().dirtSprite->getOpacity(), 155);
  touch(finger);
  EXPECT_TRUE(farm().isDragging);
  scrub(62);
  EXPECT_EQ(farm().dirtSprite->getOpacity(), 31);
  scrub(1);
  EXPECT_EQ(farm().dirtSprite->getOpacity(), 0);
  EXPECT_FALSE(farm().isDragging);
}

// Once the field is clean the broom flies off the right edge; taken on its way, it would still be
// in the child's hand when the sowing begins, and the next move would drag the seed bag.
TEST_F(FarmViewTest, TheBroomFlyingOffAfterTheSweepIsNotTakenAgain) {
  playUpTo(2);
  sweep();
  game->mark();
  game->step(6);
  touch(farm().broomSprite->getPosition());
  EXPECT_FALSE(farm().isDragging);
  EXPECT_TRUE(game->soundsPlayed().empty());
  game->advance(0.6);  // the sowing has begun, the bag is in and the pits are shown
  ASSERT_EQ(farm().seqNo, 3);
  moveFinger(kPits[1]);
  EXPECT_EQ(farm().seedBag->getPosition(), kBagReady);
  EXPECT_EQ(farm().pitsSown, 0);
  release();
}

// --- Step 3: the sowing ------------------------------------------------------------------------

TEST_F(FarmViewTest, APitStillFadingInIsNotSownAndASownPitCountsOnce) {
  playUpTo(2);
  sweep();
  // The first frame the bag can be taken: it has slid in, the pits are still fading in.
  while (true) {
    touch(kBagReady);
    if (farm().isDragging) break;
    release();
  }
  moveFinger(kPits[1]);
  const int fading = farm().pits[1]->getOpacity();
  EXPECT_GT(fading, 0);
  EXPECT_LT(fading, 255);
  EXPECT_EQ(farm().pitsSown, 0);
  EXPECT_FLOAT_EQ(farm().crops[1]->getScaleX(), 0);
  game->advance(0.3);
  ASSERT_EQ(farm().pits[1]->getOpacity(), 255);
  moveFinger(kPits[1] + acre::Vec2{5, 0});
  EXPECT_EQ(farm().pits[1]->getOpacity(), 250);
  EXPECT_EQ(farm().pitsSown, 1);
  // Off the pit and back, and on within it: it stays one.
  for (acre::Vec2 p : {acre::Vec2{310, 215}, kPits[1], kPits[1] + acre::Vec2{-5, 3}}) moveFinger(p);
  EXPECT_EQ(farm().pitsSown, 1);
  EXPECT_EQ(pitOpacities(),
            (std::vector<int>{250, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}));
  // Between the pits the bag sows nothing.
  for (acre::Vec2 p : {acre::Vec2{310, 215}, acre::Vec2{405, 215}, acre::Vec2{500, 315}})
    moveFinger(p);
  EXPECT_EQ(farm().pitsSown, 1);
}

TEST_F(FarmViewTest, TheSeedBagIsTakenOnlyAtRestAndTiltsBackWhenLetGo) {
  playUpTo(2);
  sweep();
  const double swept = game->time() - Harness::kFrame;
  game->mark();
  // Sliding in (the step has begun at 0.5 s, the slide ends with it).
  at(swept, 0.25);
  touch(farm().seedBag->getPosition());
  EXPECT_FALSE(farm().isDragging);
  release();
  at(swept, 0.5 - Harness::kFrame);
  ASSERT_EQ(farm().seqNo, 2);
  at(swept, 0.5);
  touch(kBagReady);
  EXPECT_TRUE(farm().isDragging);
  EXPECT_EQ(game->countPlayed(kPickUp), 1);
  game->advance(0.3);
  EXPECT_FLOAT_EQ(farm().seedBag->getRotation(), 0);
  moveFinger({150, 300});
  release();
  const double letGo = game->time();
  EXPECT_FALSE(farm().isDragging);
  // Turning back: not taken.
  at(letGo, 0.1);
  touch(finger);
  EXPECT_FALSE(farm().isDragging);
  release();
  at(letGo, 0.3);
  EXPECT_FLOAT_EQ(farm().seedBag->getRotation(), 50);
  EXPECT_EQ(farm().seedBag->getPosition(), (acre::Vec2{150, 300}));
  touch(finger);
  EXPECT_TRUE(farm().isDragging);
  EXPECT_EQ(game->countPlayed(kPickUp), 2);
  game->advance(0.3);
  EXPECT_FLOAT_EQ(farm().seedBag->getRotation(), 0);
}

// --- Step 4: the rain --------------------------------------------------------------------------

// Each cloud, touched at its place, is the only one that starts to rain.
TEST_F(FarmViewTest, EachCloudAtItsPlaceRainsOnItsOwn) {
  playUpTo(4);
  game->mark();
  std::vector<int> expected(4, 255);
  for (int n = 1; n <= 4; ++n) {
    game->tap(kClouds[n]);
    expected[n - 1] = 250;
    EXPECT_EQ(cloudOpacities(), expected) << "cloud " << n;
    EXPECT_EQ(farm().draggedCloud, n);
    EXPECT_TRUE(farm().rainParticles[n]->isActive());
    EXPECT_EQ(picture(farm().clouds[n]), kRainingCloud);
  }
  EXPECT_EQ(game->countPlayed(kRain), 1) << "one rain sound for all the clouds";
  for (int n = 1; n <= 12; ++n) {
    EXPECT_EQ(farm().crops[n]->getNumberOfRunningActions(), 1) << "one growth, going on";
  }
}

TEST_F(FarmViewTest, OverlappingDryCloudsAllStartRainingAndTheHighestNumberedIsDragged) {
  playUpTo(4);
  // Cloud 2 pushed down over cloud 1, both dry.
  farm().clouds[2]->setPosition(280, 640);
  game->mark();
  touch({260, 630});
  EXPECT_EQ(cloudOpacities(), (std::vector<int>{250, 250, 255, 255}));
  EXPECT_EQ(raining(), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(farm().draggedCloud, 2);
  EXPECT_EQ(game->countPlayed(kRain), 1);
  moveFinger({700, 100});
  EXPECT_EQ(farm().clouds[2]->getPosition(), (acre::Vec2{700, kClouds[2].y}));
  EXPECT_EQ(farm().clouds[1]->getPosition(), kClouds[1]);
  release();
}

TEST_F(FarmViewTest, ARainingCloudDraggedOverADryOneMakesItRainAndHandsItTheFinger) {
  playUpTo(4);
  game->mark();
  touch(kClouds[1]);
  moveFinger({610, 300});  // over cloud 3, which stands 9 lower
  release();
  EXPECT_EQ(farm().clouds[1]->getPosition(), (acre::Vec2{610, kClouds[1].y}));
  game->advance(0.7);
  touch({610, 612});  // in both
  EXPECT_EQ(cloudOpacities(), (std::vector<int>{250, 255, 250, 255}));
  EXPECT_EQ(farm().draggedCloud, 3);
  EXPECT_EQ(farm().clouds[1]->getNumberOfRunningActions(), 0) << "the raining one is not restarted";
  moveFinger({800, 612});
  EXPECT_EQ(farm().clouds[3]->getPosition(), (acre::Vec2{800, kClouds[3].y}));
  EXPECT_EQ(farm().clouds[1]->getPosition(), (acre::Vec2{610, kClouds[1].y}));
  release();
  EXPECT_EQ(game->countPlayed(kRain), 1);
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(farm().crops[n]->getNumberOfRunningActions(), 1);
}

TEST_F(FarmViewTest, TheHandPointsAtTheFirstCloudUntilACloudIsTouched) {
  playUpTo(4);
  ASSERT_TRUE(handHintShown());
  game->tap({500, 400});  // the sky, no cloud
  EXPECT_TRUE(handHintShown());
  EXPECT_EQ(farm().draggedCloud, 0);
  touch(kClouds[1]);
  EXPECT_FALSE(handHintShown());
  release();
  game->advance(1);
  // Touched again, the raining cloud only follows the finger.
  game->mark();
  touch(kClouds[1]);
  EXPECT_TRUE(farm().isDragging);
  EXPECT_TRUE(game->events("sound").empty());
  EXPECT_EQ(farm().clouds[1]->getNumberOfRunningActions(), 0);
  EXPECT_EQ(farm().rainOverlays[1]->getNumberOfRunningActions(), 0);
  moveFinger({420, 50});
  EXPECT_EQ(farm().clouds[1]->getPosition(), (acre::Vec2{420, kClouds[1].y}));
  release();
  EXPECT_FALSE(handHintShown());
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(farm().crops[n]->getNumberOfRunningActions(), 1);
}

// A child touches every cloud, as the four clouds and the pointing hand invite: at 0, 3.7, 5.7
// and 7.7 s. Each cloud rains, but a crop already growing goes on growing: the finish comes 9 s
// after the first rain with every crop grown (it once came with them all back at their sprouts
// or half-grown), and nothing grows again after it.
TEST_F(FarmViewTest, EveryCloudTouchedInTurnLeavesTheCropsGrowing) {
  playUpTo(4);
  game->mark();
  touch(kClouds[1]);
  const double first = game->time();
  release();
  const double later[] = {3.7, 5.7, 7.7};
  for (int n = 2; n <= 4; ++n) {
    at(first, later[n - 2]);
    const std::string before = picture(farm().crops[1]);
    touch(kClouds[n]);
    release();
    EXPECT_EQ(picture(farm().clouds[n]), kRainingCloud) << "cloud " << n;
    EXPECT_EQ(farm().crops[1]->getNumberOfRunningActions(), 1) << "cloud " << n;
    EXPECT_EQ(picture(farm().crops[1]), before) << "cloud " << n << " took the crop back";
  }
  at(first, 9 - Harness::kFrame);
  EXPECT_EQ(farm().seqNo, 4);
  at(first, 9);
  EXPECT_EQ(game->countPlayed(kGrown), 1);
  for (int n = 1; n <= 12; ++n) {
    EXPECT_EQ(picture(farm().crops[n]), cropPicture(1, 3)) << n;
    EXPECT_EQ(farm().cropAnimates[n], nullptr) << n;
  }
  const int finished = farm().seqNo;
  // The clouds leave dry; touched on their way, a cloud does not start again.
  game->step(6);
  EXPECT_EQ(picture(farm().clouds[1]), kDryCloud);
  EXPECT_FALSE(farm().rainParticles[1]->isActive());
  touch(farm().clouds[3]->getPosition());
  EXPECT_FALSE(farm().rainParticles[3]->isActive());
  release();
  game->advance(10);
  EXPECT_EQ(farm().seqNo, finished);
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(picture(farm().crops[n]), cropPicture(1, 3)) << n;
  game->advance(3);
  std::vector<std::string> files;
  for (const auto& e : game->events("sound")) files.push_back(e.str("op") + " " + e.str("file"));
  EXPECT_EQ(files, (std::vector<std::string>{"play rain.mp3", "stopAll ",
                                             "play farming/plant_grow.mp3", "play sparkle_1.mp3"}));
  EXPECT_FALSE(farm().isRainSoundOn);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(farm().rainOverlays[n]->getOpacity(), 0);
}

// --- Leaving -----------------------------------------------------------------------------------

TEST_F(FarmViewTest, TheBackKeyDuringTheRainLeavesWithoutAHarvest) {
  playUpTo(4);
  game->tap(kClouds[1]);
  game->advance(5);
  game->mark();
  game->keyBack();
  game->step();
  EXPECT_EQ(whichLevelSelected, kSceneLevels);
  EXPECT_EQ(game->sceneName(), "LoadingScreen");
  game->advance(8);
  EXPECT_EQ(game->sceneName(), "LevelScreen");
  EXPECT_EQ(game->countPlayed(kGrown), 0) << "the crops stopped growing with the scene";
  EXPECT_EQ(game->countPlayed(kLevelBurst), 0);
}

TEST_F(FarmViewTest, TheBackKeyDuringThePendingCompletionLeavesForTheLevelMap) {
  playUpTo(4);
  game->tap(kClouds[1]);
  game->advance(9.5);
  ASSERT_TRUE(farm().isScheduled(&FarmView::viewComplete));
  game->mark();
  game->keyBack();
  game->advance(8);
  EXPECT_EQ(game->sceneName(), "LevelScreen");
  EXPECT_EQ(game->countPlayed(kLevelBurst), 0) << "the completion never runs";
}

TEST_F(FarmViewTest, TheMoreAppsButtonKeepsThePanelAwayUntilTheStorePageOpens) {
  game->mark();
  acre::Rect button = farm().moreAppsButton->getBoundingBox();
  game->tap({button.midX(), button.midY()});
  EXPECT_TRUE(game->played("general_click.mp3"));
  choose(1);
  EXPECT_EQ(farm().chosenVegetable, 0) << "input is off";
  game->advance(0.8);
  EXPECT_EQ(game->events("url").size(), 1u);
  choose(1);
  EXPECT_EQ(farm().chosenVegetable, 1);
}

// The router builds the field for scene code 4.
TEST(FarmRoute, SceneCode4OpensTheField) {
  resetGameState();
  Harness game(std::make_unique<AppDelegate>());
  game.advance(6.5);  // the first pass goes to the title screen
  whichLevelSelected = kSceneFarm;
  SceneRouter::showLoadingScreen();
  game.advance(6.6);
  ASSERT_NE(game.layer<FarmView>(), nullptr);
  EXPECT_EQ(game.sceneName(), "FarmView");
  EXPECT_TRUE(game.errors().empty());
}

// --- What the child sees -----------------------------------------------------------------------

// What the child must find at each step, as drawn: the three vegetables to choose from, the
// broom and the dirt, the seed bag and the twelve pits, the four clouds, and at the end the
// twelve grown crops.
TEST_F(FarmViewTest, WhatEachStepAsksForIsSeenNotCovered) {
  game->advance(0.5);
  const Coverage choice = Coverage::ofFrame(*game);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_TRUE(
        isSeen(choice, "FarmView_Vegetable_" + std::to_string(n) + ".png", kVegetables[n], 5));
  }
  playUpTo(2);
  const Coverage dirty = Coverage::ofFrame(*game);
  EXPECT_TRUE(isSeen(dirty, "FarmView_Broom.png", kBroomReady, 5));
  EXPECT_TRUE(isSeen(dirty, "FarmView_FarmDirt.png", {508, 197}, 5));
  sweep();
  game->advance(0.8);
  const Coverage pits = Coverage::ofFrame(*game);
  EXPECT_TRUE(isSeen(pits, "FarmView_SeedsBag_1.png", kBagReady, 5));
  for (int n = 1; n <= 12; ++n)
    EXPECT_TRUE(isSeen(pits, "FarmView_FarmPit.png", kPits[n], 5)) << "pit " << n;
  sow();
  game->advance(2.6);
  const Coverage clouds = Coverage::ofFrame(*game);
  for (int n = 1; n <= 4; ++n)
    EXPECT_TRUE(isSeen(clouds, kDryCloud, kClouds[n], 5)) << "cloud " << n;
  game->tap(kClouds[1]);
  game->advance(9.5);
  const Coverage grown = Coverage::ofFrame(*game);
  for (int n = 1; n <= 12; ++n)
    EXPECT_TRUE(isSeen(grown, cropPicture(1, 3), kCrops[n], 30)) << "crop " << n;
}

// Each crop stands in its own pit, as a sprout, half grown and grown: the foot of what is drawn
// of it (its lowest opaque row) lies within the pit's drawn height, and its middle within the
// pit's drawn width; the bottom row of pits has its crops too. For each of the three vegetables.
class GrownCropTest : public FarmViewTest, public ::testing::WithParamInterface<int> {
 protected:
  static acre::Rect drawnBox(const Coverage& frame, int q) {
    float lx = 1e9f, hx = -1e9f, ly = 1e9f, hy = -1e9f;
    for (acre::Vec2 c : frame.opaqueCells(q)) {
      lx = std::min(lx, c.x);
      hx = std::max(hx, c.x);
      ly = std::min(ly, c.y);
      hy = std::max(hy, c.y);
    }
    return acre::Rect(lx, ly, hx - lx, hy - ly);
  }
  void expectEachCropInItsPit(int stage) {
    const int vegetable = GetParam();
    // Vegetables 2 and 3 stand 10 further right and 25 lower.
    const acre::Vec2 shift = vegetable == 1 ? acre::Vec2{} : acre::Vec2{10, -25};
    const Coverage frame = Coverage::ofFrame(*game);
    for (int n = 1; n <= 12; ++n) {
      const int pit = frame.quadNear("FarmView_FarmPit.png", kPits[n], 5);
      const int crop = frame.quadNear(cropPicture(vegetable, stage), kCrops[n] + shift, 5);
      ASSERT_GE(pit, 0) << "pit " << n;
      ASSERT_GE(crop, 0) << "crop " << n << " at stage " << stage;
      const acre::Rect pitBox = drawnBox(frame, pit), cropBox = drawnBox(frame, crop);
      EXPECT_TRUE(cropBox.minY() >= pitBox.minY() && cropBox.minY() <= pitBox.maxY())
          << "stage " << stage << ": crop " << n << "'s foot at y " << cropBox.minY()
          << ", its pit from y " << pitBox.minY() << " to " << pitBox.maxY();
      EXPECT_TRUE(cropBox.midX() >= pitBox.minX() && cropBox.midX() <= pitBox.maxX())
          << "stage " << stage << ": crop " << n << "'s middle at x " << cropBox.midX()
          << ", its pit from x " << pitBox.minX() << " to " << pitBox.maxX();
    }
  }
};

TEST_P(GrownCropTest, EachCropStandsInItsOwnPitAsItGrows) {
  playUpTo(4, GetParam());
  expectEachCropInItsPit(1);
  game->tap(kClouds[1]);
  game->advance(4.5);  // 3 s a frame
  expectEachCropInItsPit(2);
  game->advance(5);
  expectEachCropInItsPit(3);
}

INSTANTIATE_TEST_SUITE_P(Vegetables, GrownCropTest, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Vegetable" + std::to_string(info.param); });

// The broom under a child's strokes: seeded random strokes at 300 to 600 units a second over
// the dirt as drawn; the median of 20 runs must stay within 20 s.
TEST_F(FarmViewTest, RandomStrokesOfTheBroomOverTheDrawnDirtSweepItWithin20Seconds) {
  std::vector<double> seconds;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    if (seed > 1) SetUp();
    playUpTo(2);
    const Coverage frame = Coverage::ofFrame(*game);
    RandomStrokes hand(frame.opaqueCells(frame.quadNear("FarmView_FarmDirt.png", {508, 197}, 5)),
                       seed);
    ASSERT_FALSE(hand.empty());
    touch(kBroomReady);
    ASSERT_TRUE(farm().isDragging) << "the broom is taken";
    for (acre::Vec2 p : straightStroke(kBroomReady, hand.start())) moveFinger(p);
    seconds.push_back(hand.strokeUntil([&](acre::Vec2 p) { moveFinger(p); },
                                       [&] { return !farm().isDragging; }, 120));
    release();
  }
  std::sort(seconds.begin(), seconds.end());
  EXPECT_LE(median(seconds), 20) << "the sweep, seconds by seed: "
                                 << testing::PrintToString(seconds);
  RecordProperty("sweeping", testing::PrintToString(seconds));
}

}  // namespace
