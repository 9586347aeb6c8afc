// Planting the field, level 4, played the way a child plays it: pick a vegetable on the panel,
// sweep the dirt off the field with the broom, drag the seed bag over the twelve pits, touch a
// cloud, and watch the rain grow the crops until the celebration.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "game/GameState.h"
#include "game/SceneRouter.h"
#include "overlays/Hint.h"
#include "overlays/setting_penal.h"
#include "scenes/FarmView.h"
#include "tests/support/Harness.h"

namespace {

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
constexpr acre::Vec2 kFarm{508, 197};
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

// Starts the run on the field at once, without the loading screen's routing.
class FarmApp : public acre::Application {
 public:
  bool applicationDidFinishLaunching() override {
    auto& director = acre::Engine::get().director();
    director.setAnimationInterval(1.0 / 60);
    director.setDesignResolutionSize({1024, 768});
    registerScenes();  // the settings panel and the back key leave through the loading screen
    director.runWithScene(FarmView::createScene());
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

class FarmViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGameState();
    isGameLoaded = true;  // an activity is reached after the first pass of the loading screen
    game = std::make_unique<Harness>(std::make_unique<FarmApp>());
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
  int countPlayed(const std::string& file) const {
    auto sounds = game->soundsPlayed();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), file));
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
  EXPECT_EQ(countPlayed(kEventBurst), 0);
  EXPECT_EQ(pitOpacities(), std::vector<int>(12, 0));
  at(t1, 0.5);
  EXPECT_EQ(farm().seqNo, 3);
  EXPECT_EQ(countPlayed(kEventBurst), 1);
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
  EXPECT_EQ(countPlayed(kEventBurst), 0);
  at(t2, 0.8);
  EXPECT_EQ(countPlayed(kEventBurst), 1);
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
  EXPECT_EQ(countPlayed(kLevelBurst), 0);
  at(t4, 1.6);
  EXPECT_EQ(countPlayed(kLevelBurst), 1);
  game->advance(10);
  EXPECT_EQ(countPlayed(kLevelBurst), 1);
  EXPECT_EQ(countPlayed(kGrown), 1);
  EXPECT_EQ(farm().seqNo, 16);
  EXPECT_TRUE(game->errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Vegetables, Playthrough,
    ::testing::Values(VegetableCase{"Carrot", 1, "FarmView_SeedsBag_1.png", {0, 0}},
                      VegetableCase{"Cabbage", 2, "FarmView_SeedsBag_2.png", {10, -25}},
                      VegetableCase{"Corn", 3, "FarmView_SeedsBag_3.png", {10, -25}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
