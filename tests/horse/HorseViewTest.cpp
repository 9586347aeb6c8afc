// Horse care, level 1, played the way a child plays it: pick up the bright tool on the panel,
// drag it over the horse until the step is done, nine times, until the horse has eaten.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "overlays/Particle.h"
#include "overlays/setting_penal.h"
#include "scenes/HorseView.h"
#include "tests/support/ActivityBoot.h"
#include "tests/support/CaseName.h"
#include "tests/support/Coverage.h"
#include "tests/support/Harness.h"
#include "tests/support/Seen.h"
#include "tests/support/Strokes.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

// The tools, in the order of the steps: tool n is used in step n.
enum Tool : int {
  kLifter = 1,
  kBrush,
  kTeethShower,
  kPills,
  kInjection,
  kPlucker,
  kSoap,
  kBodyShower,
  kFood,
};

constexpr const char* kMouthClosed = "HorseView_Horse_Char_1.png";
constexpr const char* kMouthOpen = "HorseView_Horse_Char_2.png";
constexpr const char* kStanding = "HorseView_Horse_Char_3.png";

constexpr const char* kVoices[] = {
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
constexpr const char* kRemove = "tool1_remove.mp3";
constexpr const char* kShowerLoop = "tool3_shower.mp3";
constexpr const char* kPillsEaten = "tool4_horse_eats_pills.mp3";
constexpr const char* kInjectionSound = "tool5_injection.mp3";
constexpr const char* kPluck = "tool6_plucker.mp3";
constexpr const char* kSoapSound = "tool7_soap.mp3";
constexpr const char* kEating = "tool8_eating.mp3";
constexpr const char* kEventBurst = "sparkle_2.mp3";
constexpr const char* kLevelBurst = "sparkle_1.mp3";

// Where each tool reaches: the probe's absolute scale and its place beside the finger.
struct Reach {
  float scale;
  acre::Vec2 offset;
};
constexpr Reach kReach[] = {
    {},
    {0.4f, {-70, -30}},
    {0.6f, {-70, 0}},
    {0.6f, {-45, 85}},
    {0.6f, {0, 0}},
    {0.4f, {45, -25}},
    {0.2f, {45, -30}},
    {0.6f, {0, 0}},
    {0.6f, {-45, 85}},
    // the food leaves the probe alone
};

// Where the lifter aims for each piece so that it takes that piece alone: pieces 3 and 4 (and
// 4 and 5) overlap, so those two are taken at their free side.
constexpr acre::Vec2 kLifterAim[] = {
    {},         {529, 474}, {580, 463}, {614, 473}, {650, 480},
    {684, 504}, {693, 444}, {651, 415}, {604, 393}, {558, 394},
};
// Where the design puts the tools on the panel, the thorns and the lather (numbered from 1).
constexpr acre::Vec2 kToolAt[] = {
    {},         {916, 547}, {915, 368}, {933, 220}, {921, 597},
    {924, 492}, {923, 395}, {919, 299}, {919, 299}, {932, 175},
};
constexpr acre::Vec2 kThornAt[] = {{}, {391, 463}, {363, 321}, {455, 381}, {535, 440}, {579, 336}};
constexpr acre::Vec2 kBubbleAt[] = {
    {},         {363, 458}, {342, 425}, {339, 389}, {340, 348}, {352, 306}, {328, 274}, {315, 240},
    {315, 207}, {313, 186}, {314, 153}, {306, 131}, {330, 124}, {365, 298}, {388, 320}, {371, 351},
    {402, 353}, {379, 393}, {407, 392}, {388, 428}, {393, 456}, {417, 444}, {433, 413}, {454, 432},
    {468, 394}, {441, 370}, {441, 340}, {477, 331}, {477, 359}, {502, 394}, {495, 433}, {531, 434},
    {567, 436}, {546, 396}, {522, 360}, {518, 325}, {416, 312}, {392, 278}, {394, 237}, {390, 196},
    {384, 159}, {416, 156}, {552, 318}, {581, 319}, {563, 355}, {587, 388}, {603, 427}, {631, 435},
    {640, 401}, {644, 363}, {616, 364}, {607, 341}, {625, 326}, {592, 292}, {577, 247}, {578, 215},
    {584, 182}, {587, 157}, {580, 124}, {601, 118}, {624, 279}, {626, 242}, {629, 208}, {626, 175},
    {626, 151}, {647, 156}, {603, 477}, {567, 477}, {540, 475}, {579, 509}, {611, 509}, {629, 471},
    {588, 535}, {600, 568}, {637, 601}, {650, 636}, {616, 613}, {597, 593}, {569, 558}, {548, 534},
    {535, 510}, {601, 629}, {574, 608}, {627, 651}, {675, 632}, {703, 634}, {723, 622}, {724, 576},
    {724, 548}, {690, 537}, {664, 542}, {634, 547}, {643, 578}, {664, 518}, {639, 510}, {323, 463},
    {293, 451}, {269, 432}, {291, 405}, {268, 395}, {291, 362}, {283, 329}, {268, 299}, {309, 314},
    {263, 365}, {290, 462},
};
static_assert(std::size(kBubbleAt) == 106);
// The lather picture is 100 x 100: its box, centred on the bubble, is where the soap lathers it.
constexpr acre::Size kBubbleSize{100, 100};

constexpr acre::Vec2 kTeeth{612, 442};
constexpr acre::Vec2 kPillsMouth{662, 473};     // inside (612, 423, 100, 100)
constexpr acre::Vec2 kInjectionSpot{349, 468};  // the middle of (324, 443, 50, 50)
constexpr acre::Vec2 kFoodMouth{729, 505};      // inside (704, 480, 50, 50)
constexpr acre::Vec2 kOverHorse{800, 300};      // over the horse, far from every mouth

class HorseViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = startActivity<HorseView>();
    game->step();
    ASSERT_NE(game->layer<HorseView>(), nullptr);
  }

  HorseView& horse() const { return *game->layer<HorseView>(); }

  // --- The child's hand ---------------------------------------------------------------------
  void pickUp(int tool) {
    finger = kToolAt[tool];
    game->touchDown(finger);
  }
  void moveFinger(acre::Vec2 p) {
    finger = p;
    game->touchMove(p);
    lastMove = frame();
  }
  void release() { game->touchUp(finger); }
  // Moves the finger so that the tool's probe is centred on `target`.
  void aim(int tool, acre::Vec2 target) { moveFinger(target - kReach[tool].offset); }
  // Small strokes to and fro around `target`, the way a child scrubs.
  void scrub(int tool, acre::Vec2 target, int moves) {
    for (int i = 0; i < moves; ++i) aim(tool, target + acre::Vec2{i % 2 ? 3.f : -3.f, 0});
  }

  // --- The nine steps, as the child does them ---------------------------------------------
  void liftDirt() {
    pickUp(kLifter);
    for (int n = 1; n <= 9; ++n) aim(kLifter, kLifterAim[n]);
  }
  void brushTeeth(int moves = 235) {
    pickUp(kBrush);
    scrub(kBrush, kTeeth, moves);
  }
  void rinseTeeth(int moves = 235) {
    pickUp(kTeethShower);
    scrub(kTeethShower, kTeeth, moves);
  }
  void feedPills() {
    pickUp(kPills);
    moveFinger(kOverHorse);
    moveFinger(kPillsMouth);
  }
  void giveInjection() {
    pickUp(kInjection);
    moveFinger({600, 500});
    aim(kInjection, kInjectionSpot);
  }
  void pluckThorns() {
    pickUp(kPlucker);
    for (int n = 1; n <= 5; ++n) aim(kPlucker, kThornAt[n]);
  }
  // Rubs each bubble in turn (but those to `leave` as they are) until it is full, until the step
  // is done.
  void soapBody(std::vector<int> leave = {}) {
    pickUp(kSoap);
    for (int n = 1; n <= 105 && horse().isDragging; ++n) {
      if (std::find(leave.begin(), leave.end(), n) != leave.end()) continue;
      acre::Vec2 at = kBubbleAt[n];
      for (int i = 0; horse().isDragging && horse().soapBubbles[n]->getOpacity() < 255; ++i)
        moveFinger(at + acre::Vec2{i % 2 ? 3.f : -3.f, 0});
    }
  }
  // Showers each lathered bubble in turn until it is clean, until the step is done.
  void showerBody() {
    pickUp(kBodyShower);
    for (int n = 1; n <= 105 && horse().isDragging; ++n) {
      for (int i = 0; horse().isDragging && horse().soapBubbles[n]->getOpacity() >= 46; ++i)
        aim(kBodyShower, kBubbleAt[n] + acre::Vec2{i % 2 ? 3.f : -3.f, 0});
    }
  }
  void feedFood() {
    pickUp(kFood);
    moveFinger(kOverHorse);
    moveFinger(kFoodMouth);
  }

  // Plays the steps before `step`, each to its end, and waits until `step` has begun.
  void playUpTo(int step) {
    const std::function<void()> steps[] = {
        {},
        [&] { liftDirt(); },
        [&] { brushTeeth(); },
        [&] { rinseTeeth(); },
        [&] { feedPills(); },
        [&] { giveInjection(); },
        [&] { pluckThorns(); },
        [&] { soapBody(); },
        [&] { showerBody(); },
    };
    game->advance(0.6);
    for (int n = 1; n < step; ++n) {
      steps[n]();
      release();
      ASSERT_LT(framesUntil([&] { return horse().seqNo == n + 1; }, 120), 120) << "step " << n;
      game->advance(0.5);  // the new icons have arrived, the standing horse is there
    }
  }

  // --- What the child sees and hears -----------------------------------------------------
  uint64_t frame() const { return game->engine().director().frameCount(); }
  // Steps frame by frame until `done`; the frames it took (`limit` when it never came).
  int framesUntil(const std::function<bool()>& done, int limit = 300) {
    int n = 0;
    for (; !done() && n < limit; ++n) game->step();
    return n;
  }
  // Frames from `since` until `done` (stepping on from now).
  int framesFrom(uint64_t since, const std::function<bool()>& done, int limit = 300) {
    framesUntil(done, limit);
    return static_cast<int>(frame() - since);
  }
  std::string horsePicture() const { return horse().horseSprite->getTexture()->name(); }
  // The icons on the panel: at a size above 0 and not hidden.
  std::vector<int> iconsShown() const {
    std::vector<int> shown;
    for (int n = 1; n <= 9; ++n) {
      const acre::Sprite* icon = horse().panelTools[n];
      if (icon->getScaleX() > 0 && icon->isVisible()) shown.push_back(n);
    }
    return shown;
  }
  // The opacities of icons 1..9: the current step's bright (255), every other one dimmed (150).
  std::vector<int> iconOpacities() const {
    std::vector<int> opacities;
    for (int n = 1; n <= 9; ++n) opacities.push_back(horse().panelTools[n]->getOpacity());
    return opacities;
  }
  static std::vector<int> onlyBright(int tool) {
    std::vector<int> opacities(9, 150);
    opacities[tool - 1] = 255;
    return opacities;
  }
  // The sound events since the mark, as "play FILE [loop]", "stop" or "stopAll".
  std::vector<std::string> soundOps() const {
    std::vector<std::string> ops;
    for (const auto& e : game->events("sound")) {
      std::string op = e.str("op");
      if (op == "play") {
        // Appended piece by piece: GCC 12 at -O3 sees a false overlap (-Wrestrict) in
        // "literal" + std::string.
        op += ' ';
        op += e.str("file");
        if (e.boolean("loop")) op += " loop";
      }
      ops.push_back(op);
    }
    return ops;
  }
  // The effect id of the last "play FILE" since the mark.
  int64_t idOf(const std::string& file) const {
    int64_t id = -1;
    for (const auto& e : game->events("sound"))
      if (e.str("op") == "play" && e.str("file") == file) id = e.integer("id");
    return id;
  }
  // A tool picture the child can see: shown, not shrunk to nothing, on the screen.
  bool inHand(int tool) const {
    const acre::Sprite* t = horse().useTools[tool];
    acre::Vec2 p = t->getPosition();
    return t->isVisible() && t->getScaleX() > 0 && p.x >= 0 && p.x <= 1024 && p.y >= 0 &&
           p.y <= 768;
  }
  bool stopped(int64_t id) const {
    for (const auto& e : game->events("sound"))
      if (e.str("op") == "stop" && e.integer("id") == id) return true;
    return false;
  }
  int fullBubbles() const {
    int full = 0;
    for (int n = 1; n <= 105; ++n) full += horse().soapBubbles[n]->getOpacity() == 255;
    return full;
  }
  // The finished step hands over: the next step `delay` after the move that finished it, the
  // event burst 0.1 s into it, then its voice-over 0.2 s into it (none as the injection step
  // starts).
  void expectNextStepAfter(double delay) {
    const int next = horse().seqNo + 1;
    EXPECT_FALSE(horse().isDragging);
    EXPECT_EQ(horse().selectedTool, 0);
    game->mark();
    EXPECT_EQ(framesFrom(lastMove, [&] { return horse().seqNo == next; }), frames(delay));
    const uint64_t started = frame();
    EXPECT_EQ(iconOpacities(), onlyBright(next));
    EXPECT_EQ(framesFrom(started, [&] { return game->played(kEventBurst); }), frames(0.1));
    if (next == kInjection) {
      game->advance(0.3);
      EXPECT_FALSE(game->played(kVoices[kInjection]));
    } else {
      EXPECT_EQ(framesFrom(started, [&] { return game->played(kVoices[next]); }), frames(0.2));
      // A new voice-over stops the one before.
      std::vector<std::string> ops = soundOps();
      auto voice = std::find(ops.begin(), ops.end(), "play " + std::string(kVoices[next]));
      ASSERT_NE(voice, ops.end()) << "voice " << next;
      EXPECT_EQ(*std::prev(voice), "stop");
    }
  }
  void expectProbe(int tool) {
    EXPECT_FLOAT_EQ(horse().toolProbe->getScaleX(), kReach[tool].scale) << "tool " << tool;
    acre::Vec2 probe = horse().toolProbe->getPosition();
    acre::Vec2 expected = finger + kReach[tool].offset;
    EXPECT_NEAR(probe.x, expected.x, 0.01) << "tool " << tool;
    EXPECT_NEAR(probe.y, expected.y, 0.01) << "tool " << tool;
  }

  std::unique_ptr<Harness> game;
  acre::Vec2 finger;
  uint64_t lastMove = 0;  // the frame of the finger's last move
};

// --- The whole level ---------------------------------------------------------------------------

TEST_F(HorseViewTest, PlaythroughFromTheFirstToolToTheDoubleCelebration) {
  EXPECT_TRUE(game->errors().empty()) << "every picture, particle file and sound is there";
  // The horse behind the fence, mouth open; the teeth tools on the panel, the lifter bright.
  EXPECT_EQ(horsePicture(), kMouthOpen);
  EXPECT_EQ(iconsShown(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(iconOpacities(), onlyBright(kLifter));
  // Voice-over 1, 0.5 s after the set-up (which came before the first frame).
  framesUntil([&] { return game->played(kVoices[1]); });
  EXPECT_EQ(frame(), static_cast<uint64_t>(frames(0.5)));

  // Step 1: the lifter takes the nine dirt pieces off the teeth one by one.
  game->mark();
  pickUp(kLifter);
  for (int n = 1; n <= 9; ++n) {
    aim(kLifter, kLifterAim[n]);
    if (n == 1) expectProbe(kLifter);
    EXPECT_EQ(horse().dirtRemoved, n);
    EXPECT_EQ(horse().dirtPieces[n]->getOpacity(), 250);
  }
  EXPECT_EQ(game->countPlayed(kRemove), 9);
  // Each piece restarts the sound: the one before is stopped first.
  std::vector<std::string> ops = soundOps();
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "stop"), 9);
  expectNextStepAfter(0.5);
  game->advance(0.5);
  EXPECT_LT(horse().dirtPieces[1]->getPositionY(), 0) << "the pieces drop off the screen";

  // Step 2: 235 strokes of the brush over the stain; the foam grows as it goes.
  game->mark();
  brushTeeth(234);
  expectProbe(kBrush);
  EXPECT_EQ(horse().teethDirtSprite->getOpacity(), 21);
  EXPECT_EQ(horse().teethFoamSprite->getOpacity(), 234);
  EXPECT_TRUE(horse().isDragging);
  aim(kBrush, kTeeth);
  EXPECT_EQ(horse().teethDirtSprite->getOpacity(), 0);
  EXPECT_EQ(horse().teethFoamSprite->getOpacity(), 255);
  EXPECT_TRUE(soundOps().empty()) << "brushing is silent";
  release();
  expectNextStepAfter(0.5);

  // Step 3: the shower rinses the foam off in 235 moves; its sound loops while it is held.
  game->mark();
  pickUp(kTeethShower);
  EXPECT_EQ(soundOps(),
            (std::vector<std::string>{"stop", "play " + std::string(kShowerLoop) + " loop"}));
  EXPECT_TRUE(horse().showerParticles->isActive());
  scrub(kTeethShower, kTeeth, 234);
  expectProbe(kTeethShower);
  EXPECT_EQ(horse().teethFoamSprite->getOpacity(), 21);
  aim(kTeethShower, kTeeth);
  EXPECT_EQ(horse().teethFoamSprite->getOpacity(), 0);
  EXPECT_TRUE(stopped(idOf(kShowerLoop)));
  EXPECT_FALSE(horse().showerParticles->isActive());
  EXPECT_EQ(horsePicture(), kMouthClosed);
  release();
  expectNextStepAfter(0.5);

  // Step 4: the teeth tools leave, five new ones arrive; the pills go into the open mouth.
  game->advance(0.3);
  EXPECT_EQ(iconsShown(), (std::vector<int>{4, 5, 6, 7, 9}));
  game->mark();
  pickUp(kPills);
  moveFinger(kOverHorse);
  expectProbe(kPills);
  EXPECT_EQ(horsePicture(), kMouthOpen);
  moveFinger(kPillsMouth);
  EXPECT_EQ(game->countPlayed(kPillsEaten), 1);
  release();
  // The step changes 0.5 s later: the mouth closes and input is off until the standing horse
  // with its thorns has come out from behind the fence, 0.3 s after that.
  expectNextStepAfter(0.5);
  EXPECT_EQ(horsePicture(), kStanding);
  EXPECT_TRUE(game->engine().events().isEnabled());
  EXPECT_FALSE(horse().horseLegs[1]->isVisible());
  EXPECT_GT(horse().fenceSprite->getPositionX(), 1e9f) << "the fence is out of sight";
  EXPECT_FLOAT_EQ(horse().thorns[5]->getScaleX(), 1);
  EXPECT_FLOAT_EQ(horse().injuries[5]->getScaleX(), 1);
  EXPECT_EQ(iconsShown(), (std::vector<int>{4, 5, 6, 7, 9}));

  // Step 5: the injection is announced when it is picked up; the needle meets the spot.
  game->mark();
  pickUp(kInjection);
  const uint64_t pickedUp = frame();
  EXPECT_EQ(framesFrom(pickedUp, [&] { return game->played(kVoices[kInjection]); }), frames(0.2));
  moveFinger({600, 500});
  expectProbe(kInjection);
  aim(kInjection, kInjectionSpot);
  EXPECT_EQ(game->countPlayed(kInjectionSound), 1);
  release();
  expectNextStepAfter(1.5);

  // Step 6: the plucker pulls the five thorns; each injury goes with its thorn.
  game->mark();
  pickUp(kPlucker);
  for (int n = 1; n <= 5; ++n) {
    aim(kPlucker, kThornAt[n]);
    if (n == 1) expectProbe(kPlucker);
    EXPECT_EQ(horse().thornsPlucked, n);
    EXPECT_FALSE(horse().injuries[n]->isVisible());
  }
  EXPECT_EQ(game->countPlayed(kPluck), 5);
  release();
  expectNextStepAfter(0.5);

  // Step 7: the soap lathers the body, silently, until 97 bubbles are full.
  game->mark();
  soapBody();
  expectProbe(kSoap);
  EXPECT_EQ(fullBubbles(), 97);
  EXPECT_EQ(horse().soapCount, 105);
  EXPECT_TRUE(soundOps().empty()) << "soaping is silent";
  release();
  expectNextStepAfter(0.5);

  // Step 8: the shower takes the soap's place and washes the lather off until fewer than 11
  // bubbles are left.
  game->advance(0.3);
  EXPECT_EQ(iconsShown(), (std::vector<int>{4, 5, 6, 8, 9}));
  game->mark();
  showerBody();
  expectProbe(kBodyShower);
  EXPECT_EQ(horse().soapCount, 10);
  EXPECT_TRUE(std::none_of(horse().soapBubbles + 1, horse().soapBubbles + 106,
                           [](const acre::Sprite* b) { return b->isVisible(); }));
  EXPECT_GE(game->countPlayed(kSoapSound), 1);
  EXPECT_TRUE(stopped(idOf(kShowerLoop)));
  EXPECT_FALSE(horse().showerParticles->isActive());
  release();
  expectNextStepAfter(0.5);

  // Step 9: the food goes into the mouth, and the level is done: the level-complete burst at
  // 0.2 s, again at 1.3 s, and the settings panel opens with its Levels button pulsing.
  game->mark();
  const acre::Vec2 probeBefore = horse().toolProbe->getPosition();
  feedFood();
  EXPECT_EQ(horse().toolProbe->getPosition(), probeBefore) << "the food leaves the probe alone";
  EXPECT_EQ(game->countPlayed(kEating), 1);
  EXPECT_EQ(horse().useTools[kFood]->getOpacity(), 250);
  const uint64_t eaten = lastMove;
  EXPECT_EQ(framesFrom(eaten, [&] { return game->countPlayed(kLevelBurst) == 1; }), frames(0.2));
  EXPECT_FALSE(horse().settingsPanel->isOpen);
  EXPECT_EQ(framesFrom(eaten, [&] { return horse().settingsPanel->isOpen; }), frames(1));
  EXPECT_GT(horse().settingsPanel->panelButtons[3]->getNumberOfRunningActions(), 0);
  EXPECT_EQ(framesFrom(eaten, [&] { return game->countPlayed(kLevelBurst) == 2; }), frames(1.3));
  EXPECT_EQ(horse().seqNo, 9);
  release();
  game->advance(1);
  EXPECT_EQ(iconsShown(), (std::vector<int>{4, 5, 6, 8})) << "the food icon does not come back";
}

// --- Edge cases --------------------------------------------------------------------------------

// The icons a touch must not pick up: dimmed ones, and those at scale 0 under the panel.
struct DeadIconCase {
  const char* name;
  int step;
  acre::Vec2 at;
};

class DeadIconTest : public HorseViewTest, public ::testing::WithParamInterface<DeadIconCase> {};

TEST_P(DeadIconTest, OnlyTheBrightIconPicksUpATool) {
  playUpTo(GetParam().step);
  game->mark();
  game->touchDown(GetParam().at);
  for (acre::Vec2 p : {acre::Vec2{700, 450}, acre::Vec2{600, 450}, acre::Vec2{400, 400}})
    game->touchMove(p);
  game->touchUp({400, 400});
  EXPECT_FALSE(horse().isDragging);
  EXPECT_EQ(horse().selectedTool, 0);
  for (int n = 1; n <= 9; ++n) EXPECT_FALSE(inHand(n)) << "tool " << n;
  EXPECT_TRUE(soundOps().empty());
  EXPECT_EQ(horse().seqNo, GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Panel, DeadIconTest,
                         ::testing::Values(DeadIconCase{"DimmedBrush", 1, {915, 368}},
                                           DeadIconCase{"DimmedShower", 1, {933, 220}},
                                           DeadIconCase{"HiddenPillsUnderTheLifter", 1, {921, 597}},
                                           DeadIconCase{"HiddenFood", 1, {932, 175}},
                                           DeadIconCase{"DimmedSyringe", 4, {924, 492}},
                                           DeadIconCase{"LifterGoneFromThePanel", 4, {916, 547}},
                                           DeadIconCase{"DimmedSoap", 6, {919, 299}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A child lifts the finger and grabs again at once: the lifter is still flying home (0.3 s), its
// icon not back yet, and it is taken again at the icon. It stays in the hand, where the finger
// is, instead of flying on home and vanishing, and its icon stays off the panel until it is put
// back again.
TEST_F(HorseViewTest, AToolFlyingHomeIsTakenAgainAtItsIconAndStaysInTheHand) {
  acre::Sprite* lifter = horse().useTools[kLifter];
  acre::Sprite* icon = horse().panelTools[kLifter];
  game->touchDown({916, 547});
  moveFinger({599, 504});  // piece 1
  game->touchUp({599, 504});
  EXPECT_EQ(horse().dirtRemoved, 1);
  game->advance(0.1);
  ASSERT_FALSE(icon->isVisible());
  ASSERT_GT(lifter->getNumberOfRunningActions(), 0) << "on its way home";

  game->touchDown({916, 547});
  EXPECT_TRUE(horse().isDragging);
  const acre::Vec2 from{916, 547}, to{650, 493};  // to piece 2, over 0.3 s
  for (int i = 1; i <= frames(0.3); ++i) {
    moveFinger(from + (to - from) * (static_cast<float>(i) / frames(0.3)));
    ASSERT_EQ(lifter->getPosition(), finger) << "move " << i;
    ASSERT_TRUE(lifter->isVisible());
  }
  EXPECT_GT(horse().dirtRemoved, 1) << "the dirt on the way comes off";
  EXPECT_EQ(horse().dirtPieces[2]->getOpacity(), 250);
  // Held still for a while: no flight home, no icon.
  game->advance(0.5);
  EXPECT_EQ(lifter->getPosition(), to);
  EXPECT_TRUE(lifter->isVisible());
  EXPECT_FALSE(icon->isVisible());
  // Let go: home in 0.3 s, and the icon back then.
  release();
  const uint64_t released = frame();
  EXPECT_EQ(framesFrom(released, [&] { return icon->isVisible(); }), frames(0.3));
  EXPECT_FALSE(lifter->isVisible());
  EXPECT_EQ(lifter->getPosition(), kToolAt[kLifter]);
}

// The syringe going back by itself after the injection, and the eaten pills as they shrink
// away, are taken again whole: the hand holds the tool the child sees.
TEST_F(HorseViewTest, TheEatenPillsTakenAgainAreWholeInTheHand) {
  playUpTo(kPills);
  feedPills();
  release();
  game->advance(0.35);
  ASSERT_EQ(horse().seqNo, kPills);
  pickUp(kPills);
  moveFinger(kOverHorse);
  EXPECT_TRUE(inHand(kPills));
  EXPECT_FLOAT_EQ(horse().useTools[kPills]->getScaleX(), 1);
}

// Once the horse has eaten, the food is gone: a touch on its place on the panel, at once or
// later, takes nothing, and its icon never comes back.
TEST_F(HorseViewTest, TheEatenFoodIsGoneForGoodAndItsIconNeverComesBack) {
  playUpTo(kFood);
  feedFood();
  release();
  for (double wait : {0.0, 0.4, 2.0}) {
    game->advance(wait);
    game->mark();
    game->touchDown(kToolAt[kFood]);
    EXPECT_FALSE(horse().isDragging) << "after " << wait << " s";
    moveFinger(kOverHorse);
    moveFinger(kFoodMouth);
    game->touchUp(kFoodMouth);
    // The food stays where the horse ate it (744, 481), shrinking to nothing.
    EXPECT_EQ(horse().useTools[kFood]->getPosition(), (acre::Vec2{744, 481}));
    EXPECT_FALSE(game->played(kEating));
  }
  game->advance(1);
  EXPECT_FALSE(horse().panelTools[kFood]->isVisible());
  EXPECT_EQ(iconsShown(), (std::vector<int>{4, 5, 6, 8}));
}

TEST_F(HorseViewTest, SeveralDirtPiecesCanGoInOneMove) {
  pickUp(kLifter);
  game->mark();
  aim(kLifter, {640, 480});  // where pieces 3 and 4 overlap
  EXPECT_EQ(horse().dirtRemoved, 2);
  EXPECT_EQ(horse().dirtPieces[3]->getOpacity(), 250);
  EXPECT_EQ(horse().dirtPieces[4]->getOpacity(), 250);
  EXPECT_EQ(soundOps(), (std::vector<std::string>{"stop", "play " + std::string(kRemove), "stop",
                                                  "play " + std::string(kRemove)}));
  auto events = game->events("sound");
  EXPECT_EQ(events[2].integer("id"), events[1].integer("id")) << "the second piece restarts it";
}

TEST_F(HorseViewTest, LiftingTheFingerPutsTheToolBackAndKeepsTheProgress) {
  game->advance(0.6);
  pickUp(kLifter);
  for (int n = 1; n <= 4; ++n) aim(kLifter, kLifterAim[n]);
  release();
  game->advance(0.35);
  // The lifter is home and hidden, its icon is back; the four pieces stay off.
  EXPECT_EQ(horse().useTools[kLifter]->getPosition(), kToolAt[kLifter]);
  EXPECT_FALSE(horse().useTools[kLifter]->isVisible());
  EXPECT_TRUE(horse().panelTools[kLifter]->isVisible());
  EXPECT_EQ(horse().dirtRemoved, 4);
  pickUp(kLifter);
  for (int n = 5; n <= 9; ++n) aim(kLifter, kLifterAim[n]);
  EXPECT_EQ(horse().dirtRemoved, 9);
  release();
  ASSERT_EQ(framesFrom(lastMove, [&] { return horse().seqNo == 2; }), frames(0.5));

  // The brush: 100 strokes, a pause, and the remaining 135 finish the stain.
  game->advance(0.3);
  brushTeeth(100);
  release();
  game->advance(0.4);
  EXPECT_EQ(horse().teethDirtSprite->getOpacity(), 155);
  EXPECT_EQ(horse().teethFoamSprite->getOpacity(), 100);
  brushTeeth(134);
  EXPECT_TRUE(horse().isDragging);
  aim(kBrush, kTeeth);
  EXPECT_FALSE(horse().isDragging);
  EXPECT_EQ(horse().teethFoamSprite->getOpacity(), 255);
}

TEST_F(HorseViewTest, TheShowerHeadStaysOverTheHorseWhileTheWaterFollowsTheFinger) {
  playUpTo(kTeethShower);
  pickUp(kTeethShower);
  acre::Sprite* head = horse().useTools[kTeethShower];
  struct Case {
    acre::Vec2 finger, head;
  };
  const Case cases[] = {
      {{200, 700}, {320, 590}},
      {{250, 400}, {320, 400}},
      {{600, 650}, {600, 590}},
      {{657, 357}, {657, 357}},
  };
  for (const Case& c : cases) {
    moveFinger(c.finger);
    EXPECT_EQ(head->getPosition(), c.head) << c.finger.x << "," << c.finger.y;
    EXPECT_EQ(horse().toolProbe->getPosition(), (c.finger + acre::Vec2{-45, 85}));
  }
  EXPECT_EQ(horse().teethFoamSprite->getOpacity(), 254) << "only the last move was over the foam";
}

TEST_F(HorseViewTest, TheBodyShowerWashesTheLeftEdgeWithTheHeadHeldAtTheBorder) {
  // Bubble 104 at the horse's left edge (263, 365), where the water falls only when the finger
  // is left of x = 320, is lathered first.
  constexpr int kEdge = 104;
  playUpTo(kSoap);
  pickUp(kSoap);
  for (int i = 0; i < 24; ++i) moveFinger(kBubbleAt[kEdge]);
  ASSERT_EQ(horse().soapBubbles[kEdge]->getOpacity(), 255);
  release();
  game->advance(0.35);
  soapBody();
  release();
  ASSERT_LT(framesUntil([&] { return horse().seqNo == kBodyShower; }, 60), 60);
  game->advance(0.5);

  pickUp(kBodyShower);
  aim(kBodyShower, kBubbleAt[kEdge]);
  EXPECT_LT(finger.x, 320);
  EXPECT_EQ(horse().useTools[kTeethShower]->getPosition(), (acre::Vec2{320, finger.y}));
  EXPECT_EQ(horse().soapBubbles[kEdge]->getOpacity(), 245);
  EXPECT_GT(horse().useTools[kBodyShower]->getPositionX(), 1e9f)
      << "the body shower moves the teeth shower's head; its own picture is never shown";
}

TEST_F(HorseViewTest, PillsReleasedOutsideTheMouthCloseItAgain) {
  playUpTo(kPills);
  EXPECT_EQ(horsePicture(), kMouthClosed);
  pickUp(kPills);
  moveFinger(kOverHorse);
  EXPECT_EQ(horsePicture(), kMouthOpen);
  release();
  EXPECT_EQ(horsePicture(), kMouthClosed);
  game->advance(0.35);
  EXPECT_EQ(horse().useTools[kPills]->getPosition(), kToolAt[kPills]);
  EXPECT_FALSE(horse().useTools[kPills]->isVisible());
  EXPECT_TRUE(horse().panelTools[kPills]->isVisible());
  EXPECT_EQ(horse().seqNo, kPills);
  // Tried again, they go in.
  feedPills();
  EXPECT_FALSE(horse().isDragging);
  EXPECT_EQ(framesFrom(lastMove, [&] { return horse().seqNo == kInjection; }), frames(0.5));
  const uint64_t changed = frame();
  // The mouth closes and input is off; 0.3 s later the standing horse and its thorns come
  // together, and input is back.
  EXPECT_EQ(horsePicture(), kMouthClosed);
  EXPECT_FALSE(game->engine().events().isEnabled());
  EXPECT_FLOAT_EQ(horse().thorns[1]->getScaleX(), 0);
  EXPECT_EQ(framesFrom(changed, [&] { return game->engine().events().isEnabled(); }), frames(0.3));
  EXPECT_EQ(horsePicture(), kStanding);
  EXPECT_FLOAT_EQ(horse().thorns[1]->getScaleX(), 1);
  EXPECT_FLOAT_EQ(horse().injuries[1]->getScaleX(), 1);
}

// Between a finished step and the next one the old icon is still bright and can be picked up
// again; when the next step begins, that tool leaves the hand.
TEST_F(HorseViewTest, TheSoapTakenAgainAfterItsStepCannotEndTheShowerStep) {
  playUpTo(kSoap);
  soapBody();
  release();
  game->advance(0.35);
  ASSERT_EQ(horse().seqNo, kSoap);
  pickUp(kSoap);
  EXPECT_TRUE(horse().isDragging);
  ASSERT_LT(framesUntil([&] { return horse().seqNo == kBodyShower; }, 60), 60);
  EXPECT_FALSE(horse().isDragging);
  game->advance(0.35);
  EXPECT_EQ(horse().useTools[kSoap]->getPosition(), kToolAt[kSoap]);
  EXPECT_FALSE(horse().useTools[kSoap]->isVisible());

  // The child scrubs on over a bubble that is not full: it gets no lather, and the shower step
  // stays.
  int bare = 0;
  for (int n = 1; n <= 105 && !bare; ++n)
    if (horse().soapBubbles[n]->getOpacity() <= 244) bare = n;
  ASSERT_NE(bare, 0);
  const int lather = horse().soapBubbles[bare]->getOpacity();
  for (int i = 0; i < 30; ++i) moveFinger(kBubbleAt[bare]);
  release();
  game->advance(1);
  EXPECT_EQ(horse().soapBubbles[bare]->getOpacity(), lather);
  EXPECT_EQ(horse().soapCount, 105);
  EXPECT_EQ(horse().seqNo, kBodyShower);
}

TEST_F(HorseViewTest, ThePillsTakenAgainAfterTheyAreEatenLeaveTheStandingHorseAlone) {
  playUpTo(kPills);
  feedPills();
  release();
  game->advance(0.35);
  pickUp(kPills);
  EXPECT_TRUE(horse().isDragging);
  ASSERT_LT(
      framesUntil(
          [&] { return game->engine().events().isEnabled() && horse().seqNo == kInjection; }, 120),
      120);
  EXPECT_FALSE(horse().isDragging);
  moveFinger(kOverHorse);
  EXPECT_EQ(horsePicture(), kStanding);
  release();
}

TEST_F(HorseViewTest, ASecondInjectionBeforeTheStepChangesDoesNotAdvanceTwice) {
  playUpTo(kInjection);
  game->mark();
  giveInjection();
  // The syringe returns by itself and its icon shows again after 1.1 s.
  EXPECT_EQ(framesFrom(lastMove, [&] { return horse().panelTools[kInjection]->isVisible(); }),
            frames(1.1));
  release();
  game->advance(0.1);  // 1.2 s
  EXPECT_FALSE(horse().useTools[kInjection]->isVisible());
  EXPECT_EQ(horse().useTools[kInjection]->getPosition(), kToolAt[kInjection]);
  giveInjection();
  release();
  EXPECT_EQ(game->countPlayed(kInjectionSound), 2);
  EXPECT_EQ(horse().seqNo, kInjection);
  game->advance(0.3);  // past 1.5 s after the first
  EXPECT_EQ(horse().seqNo, kPlucker);
  EXPECT_EQ(game->countPlayed(kVoices[kInjection]), 2) << "once per pick-up";
  game->advance(2);
  EXPECT_EQ(horse().seqNo, kPlucker);
  EXPECT_EQ(game->countPlayed(kEventBurst), 1);
}

TEST_F(HorseViewTest, TheSoapFillsABubbleIn24MovesAndTheShowerWashesWhatHasAtLeast46) {
  // Bubbles at the edge of the lather, each with a spot that lies in its 100 x 100 box alone
  // (the soap lathers under the finger) and one where the water meets it alone.
  struct Bubble {
    int n;
    acre::Vec2 soapAt, waterAt;
  };
  const Bubble full{83, {622, 689}, {622, 704}};
  const Bubble half{41, {452, 147}, {471, 121}};
  const Bubble little{65, {688, 129}, {706, 144}};
  const Bubble last{85, {737, 684}, {755, 699}};
  auto lather = [&](const Bubble& b) { return horse().soapBubbles[b.n]->getOpacity(); };

  playUpTo(kSoap);
  EXPECT_EQ(horse().soapBubbles[1]->getContentSize(), kBubbleSize);
  pickUp(kSoap);
  for (int i = 0; i < 23; ++i) moveFinger(full.soapAt);
  EXPECT_EQ(lather(full), 230);
  EXPECT_EQ(horse().soapCount, 0);
  moveFinger(full.soapAt);
  EXPECT_EQ(lather(full), 255);
  EXPECT_EQ(horse().soapCount, 1);
  moveFinger(full.soapAt);
  EXPECT_EQ(horse().soapCount, 1) << "a full bubble counts once";
  for (int i = 0; i < 5; ++i) moveFinger(half.soapAt);
  for (int i = 0; i < 4; ++i) moveFinger(little.soapAt);
  EXPECT_EQ(lather(half), 50);
  EXPECT_EQ(lather(little), 40);
  // The rest of the horse lathered (set here, since rubbing anywhere else reaches these too):
  // the 97th full bubble ends the step, and the shower counts down from all 105.
  for (int n = 1; n <= 105; ++n) {
    if (n != full.n && n != half.n && n != little.n && n != last.n)
      horse().soapBubbles[n]->setOpacity(255);
  }
  horse().soapCount = 96;
  for (int i = 0; i < 23; ++i) moveFinger(last.soapAt);
  EXPECT_TRUE(horse().isDragging);
  moveFinger(last.soapAt);
  EXPECT_FALSE(horse().isDragging);
  EXPECT_EQ(horse().soapCount, 105);
  EXPECT_EQ(lather(half), 50);
  EXPECT_EQ(lather(little), 40);
  release();
  ASSERT_LT(framesUntil([&] { return horse().seqNo == kBodyShower; }, 60), 60);
  game->advance(0.5);

  pickUp(kBodyShower);
  aim(kBodyShower, little.waterAt);
  EXPECT_EQ(lather(little), 40) << "too little lather for the water";
  EXPECT_EQ(horse().soapCount, 105);
  aim(kBodyShower, half.waterAt);
  EXPECT_EQ(lather(half), 0) << "never full, it still counts as it goes";
  EXPECT_EQ(horse().soapCount, 104);
  for (int i = 0; i < 20; ++i) aim(kBodyShower, full.waterAt);
  EXPECT_EQ(lather(full), 55);
  EXPECT_EQ(horse().soapCount, 104);
  aim(kBodyShower, full.waterAt);
  EXPECT_EQ(lather(full), 0);
  EXPECT_EQ(horse().soapCount, 103);
}

// The move that finishes the soap or the shower step does to every bubble under the finger (or
// the water) what every other move does; the step itself finishes once.
TEST_F(HorseViewTest, TheMoveThatFinishesALatherStepWorksOnEveryBubbleItReaches) {
  // Bubbles 1 (363, 458) and 2 (342, 425) both hold the point (350, 440).
  const acre::Vec2 both{350, 440};
  playUpTo(kSoap);
  pickUp(kSoap);
  moveFinger({600, 300});
  // Every bubble full but 1 and 2, each one move from full; 96 counted.
  for (int n = 1; n <= 105; ++n) horse().soapBubbles[n]->setOpacity(n <= 2 ? 230 : 255);
  horse().soapCount = 96;
  game->mark();
  moveFinger(both);
  EXPECT_EQ(horse().soapBubbles[1]->getOpacity(), 255);
  EXPECT_EQ(horse().soapBubbles[2]->getOpacity(), 255) << "lathered by the finishing move too";
  EXPECT_EQ(horse().soapCount, 105);
  release();
  EXPECT_EQ(framesFrom(lastMove, [&] { return horse().seqNo == kBodyShower; }), frames(0.5));
  game->advance(0.5);
  EXPECT_EQ(game->countPlayed(kEventBurst), 1);

  pickUp(kBodyShower);
  aim(kBodyShower, {600, 300});
  // Every bubble clean but 1 and 2, each one move from clean; 11 left.
  for (int n = 1; n <= 105; ++n) horse().soapBubbles[n]->setOpacity(n <= 2 ? 55 : 0);
  horse().soapCount = 11;
  game->mark();
  aim(kBodyShower, both);
  EXPECT_EQ(horse().soapBubbles[1]->getOpacity(), 0);
  EXPECT_EQ(horse().soapBubbles[2]->getOpacity(), 0) << "washed by the finishing move too";
  EXPECT_EQ(horse().soapCount, 9);
  std::vector<std::string> ops = soundOps();
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "stop"), 1) << "the shower loop stops once";
  release();
  EXPECT_EQ(framesFrom(lastMove, [&] { return horse().seqNo == kFood; }), frames(0.5));
}

// A child's ordinary scrubbing: strokes to and fro across the horse, row by row from its back
// down to its hooves and back up, `speed` units a frame. The soap works under the finger; the
// shower's water falls 45 left of and 85 above the finger, so the finger follows the same rows
// shifted by that much.
struct ScrubCase {
  const char* name;
  float speed;
};

class ScrubTest : public HorseViewTest, public ::testing::WithParamInterface<ScrubCase> {
 protected:
  std::vector<acre::Vec2> scrubPath(acre::Vec2 shift) const {
    return rowStrokes(260, 730, 660, 110, 80, GetParam().speed, shift);
  }
  // Scrubs along the path, again and again, until the step is done; its seconds.
  double scrubUntilDone(const std::vector<acre::Vec2>& path) {
    const uint64_t start = frame();
    for (size_t i = 0; horse().isDragging && frame() - start < frames(120); ++i)
      moveFinger(path[i % path.size()]);
    return static_cast<double>(frame() - start) / 60;
  }
};

TEST_P(ScrubTest, OrdinaryScrubbingFinishesTheSoapAndTheShowerEachWellUnderAMinute) {
  playUpTo(kSoap);
  pickUp(kSoap);
  const double soap = scrubUntilDone(scrubPath({0, 0}));
  EXPECT_FALSE(horse().isDragging);
  EXPECT_LT(soap, 20) << "the soap step took " << soap << " s";
  release();
  ASSERT_LT(framesUntil([&] { return horse().seqNo == kBodyShower; }, 60), 60);
  game->advance(0.5);

  pickUp(kBodyShower);
  const double shower = scrubUntilDone(scrubPath({45, -85}));
  EXPECT_FALSE(horse().isDragging);
  EXPECT_LT(shower, 20) << "the shower step took " << shower << " s";
  release();
  EXPECT_EQ(framesFrom(lastMove, [&] { return horse().seqNo == kFood; }), frames(0.5));
}

INSTANTIATE_TEST_SUITE_P(Speeds, ScrubTest,
                         ::testing::Values(ScrubCase{"Steady", 8}, ScrubCase{"Fast", 16},
                                           ScrubCase{"Slow", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HorseViewTest, TheSoapSoundAndTheShowerLoopAreCutAfter124Seconds) {
  playUpTo(kBodyShower);
  game->mark();
  pickUp(kBodyShower);
  const int64_t loop = idOf(kShowerLoop);
  aim(kBodyShower, kBubbleAt[1]);
  EXPECT_EQ(game->countPlayed(kSoapSound), 1);
  EXPECT_TRUE(horse().isSoapSoundOn);
  // Further washing within the 1.24 s plays no second soap sound.
  const uint64_t soapStarted = lastMove;
  scrub(kBodyShower, kBubbleAt[1], 30);
  EXPECT_EQ(game->countPlayed(kSoapSound), 1);
  // 1.24 s is 74.4 frames: the cut comes on the 75th frame after the soap sound's.
  EXPECT_EQ(framesFrom(soapStarted, [&] { return !horse().isSoapSoundOn; }), 75);
  EXPECT_EQ(soundOps().back(), "stopAll");
  EXPECT_FALSE(stopped(loop)) << "stopAll ends the loop, no single stop";
  // Washing on brings the soap sound back, not the shower loop.
  scrub(kBodyShower, kBubbleAt[20], 5);
  EXPECT_EQ(game->countPlayed(kSoapSound), 2);
  EXPECT_EQ(game->countPlayed(kShowerLoop), 1);
  // Picked up again, the shower sounds again.
  release();
  game->advance(0.35);
  pickUp(kBodyShower);
  EXPECT_EQ(game->countPlayed(kShowerLoop), 2);
}

// The shower step ends on the move that washes off the last bubble needed; when that move
// starts a soap sound, its cut 1.24 s later must not fall on the food step's celebration and
// voice-over: the cut comes as the step changes.
TEST_F(HorseViewTest, TheLastSoapSoundOfTheShowerStepLeavesTheFoodStepHeard) {
  playUpTo(kBodyShower);
  pickUp(kBodyShower);
  // Some washing, and its soap sound cut 1.24 s later.
  scrub(kBodyShower, kBubbleAt[20], 5);
  game->advance(1.3);
  ASSERT_FALSE(horse().isSoapSoundOn);
  // One bubble from the end: every other bubble washed off, the top of the mane (bubble 83)
  // one move from clean.
  for (int n = 1; n <= 105; ++n) horse().soapBubbles[n]->setOpacity(n == 83 ? 55 : 0);
  horse().soapCount = 11;
  game->mark();
  aim(kBodyShower, {622, 704});  // where the water meets bubble 83 alone
  ASSERT_FALSE(horse().isDragging);
  ASSERT_EQ(horse().soapCount, 10);
  EXPECT_EQ(game->countPlayed(kSoapSound), 1) << "the finishing move starts a soap sound";
  release();
  ASSERT_EQ(framesFrom(lastMove, [&] { return horse().seqNo == kFood; }), frames(0.5));
  EXPECT_FALSE(horse().isSoapSoundOn);
  EXPECT_FALSE(horse().isScheduled(&HorseView::cutSound));
  game->advance(2);

  // From the step's celebration on, nothing is cut: the burst, then voice-over 9 after the stop
  // of voice-over 8.
  std::vector<std::string> ops = soundOps();
  auto burst = std::find(ops.begin(), ops.end(), "play " + std::string(kEventBurst));
  ASSERT_NE(burst, ops.end());
  EXPECT_EQ(std::vector<std::string>(burst, ops.end()),
            (std::vector<std::string>{"play " + std::string(kEventBurst), "stop",
                                      "play " + std::string(kVoices[kFood])}));
  EXPECT_EQ(std::count(ops.begin(), burst, "stopAll"), 1) << "the soap sound is cut once";
}

TEST_F(HorseViewTest, TheMoreAppsButtonKeepsTheToolsAwayUntilTheStorePageOpens) {
  game->advance(0.6);
  game->mark();
  acre::Rect button = horse().moreAppsButton->getBoundingBox();
  game->tap({button.midX(), button.midY()});
  EXPECT_TRUE(game->played("general_click.mp3"));
  pickUp(kLifter);
  aim(kLifter, kLifterAim[1]);
  release();
  EXPECT_EQ(horse().dirtRemoved, 0) << "input is off";
  game->advance(0.8);
  EXPECT_EQ(game->events("url").size(), 1u);
  pickUp(kLifter);
  aim(kLifter, kLifterAim[1]);
  EXPECT_EQ(horse().dirtRemoved, 1);
}

TEST_F(HorseViewTest, TheBackKeyDuringThePendingCompletionLeavesForTheLevelMap) {
  playUpTo(kFood);
  feedFood();
  release();
  ASSERT_TRUE(horse().isScheduled(&HorseView::viewComplete));
  game->advance(0.5);
  game->mark();
  game->keyBack();
  game->step();
  EXPECT_EQ(whichLevelSelected, kSceneLevels);
  EXPECT_EQ(game->sceneName(), "LoadingScreen");
  EXPECT_EQ(soundOps().front(), "stopAll");
  game->advance(7);
  EXPECT_EQ(game->countPlayed(kLevelBurst), 0) << "the completion never runs";
  EXPECT_EQ(game->sceneName(), "LevelScreen");
}

// --- A child's strokes over what is drawn -------------------------------------------------

constexpr const char* kStain = "HorseView_Teeth_Dirt.png";
constexpr const char* kFoam = "HorseView_TeethFoam.png";
constexpr const char* kBubble = "HorseView_SoapBubble.png";
constexpr acre::Vec2 kHorseAt{502, 379};

// The rubbing steps under a child's scribbles: seeded random strokes at 300 to 600 units a
// second over the object as it is drawn (its picture's opaque cells on the frame), one move a
// frame, each seed a new run; on the body the child looks before each stroke and rubs where the
// frame shows work left (the horse still bare, the lather still on). The median of 20 runs must
// stay within 20 s, a child's patience for one step.
class ChildStrokesTest : public HorseViewTest {
 protected:
  static constexpr int kSeeds = 20;
  static constexpr double kGoal = 20;
  static constexpr double kGiveUp = 120;

  // The opaque cells of `picture` drawn near `at`, counting the picture's own alpha at full
  // opacity (the foam is faint until it is brushed in).
  std::vector<acre::Vec2> drawn(const char* picture, acre::Vec2 at) const {
    const Coverage frame = Coverage::ofFrame(*game);
    const int q = frame.quadNear(picture, at);
    EXPECT_GE(q, 0) << picture << " is drawn at " << at.x << ", " << at.y;
    return frame.opaqueCells(q);
  }
  // The tool's working point follows the strokes; the finger is beside it by the tool's reach.
  // A hand that `sees` picks each stroke's end where the frame shows work still to do.
  double strokesUntilDone(int tool, const std::vector<acre::Vec2>& cells, uint32_t seed,
                          std::function<std::vector<acre::Vec2>()> sees = {}) {
    RandomStrokes hand(cells, seed);
    EXPECT_FALSE(hand.empty());
    if (sees) hand.lookBeforeEachStroke(std::move(sees));
    pickUp(tool);
    aim(tool, hand.start());
    const double seconds = hand.strokeUntil([&](acre::Vec2 p) { aim(tool, p); },
                                            [&] { return !horse().isDragging; }, kGiveUp);
    release();
    EXPECT_LT(framesUntil([&] { return horse().seqNo == tool + 1; }, 120), 120)
        << "step " << tool << " ended, seed " << seed;
    game->advance(0.5);
    return seconds;
  }
  // The horse's cells where no full lather is drawn yet: where a child who sees the white foam
  // goes on rubbing.
  std::vector<acre::Vec2> notYetLathered(const std::vector<acre::Vec2>& horseCells) const {
    const Coverage frame = Coverage::ofFrame(*game);
    std::vector<int> full;
    for (int q : frame.quadsOf(kBubble))
      if (frame.opacityOf(q) == 255) full.push_back(q);
    return frame.outside(horseCells, full);
  }
  // Where the lather shows: where the child holds the shower.
  std::vector<acre::Vec2> stillLathered() const {
    const Coverage frame = Coverage::ofFrame(*game);
    return frame.opaqueCells(frame.quadsOf(kBubble));
  }
  void expectMedianWithinGoal(const char* step, std::vector<double> seconds, double goal = kGoal) {
    std::sort(seconds.begin(), seconds.end());
    EXPECT_LE(median(seconds), goal)
        << step << ", seconds by seed: " << testing::PrintToString(seconds);
    RecordProperty(step, testing::PrintToString(seconds));
  }
};

TEST_F(ChildStrokesTest, RandomStrokesOverTheTeethBrushAndRinseThemWithin20Seconds) {
  std::vector<double> brush, rinse;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    if (seed > 1) SetUp();
    playUpTo(kBrush);
    brush.push_back(strokesUntilDone(kBrush, drawn(kStain, kTeeth), seed));
    rinse.push_back(strokesUntilDone(kTeethShower, drawn(kFoam, kTeeth), seed));
  }
  expectMedianWithinGoal("brushing", brush);
  expectMedianWithinGoal("rinsing", rinse);
}

TEST_F(ChildStrokesTest, RandomStrokesOverTheHorseSoapAndShowerItWithin20Seconds) {
  std::vector<double> soap, shower;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    if (seed > 1) SetUp();
    playUpTo(kSoap);
    const std::vector<acre::Vec2> horseCells = drawn(kStanding, kHorseAt);
    // The lather shows where the soap has been: the child rubs on where the horse is still bare.
    soap.push_back(
        strokesUntilDone(kSoap, horseCells, seed, [&] { return notYetLathered(horseCells); }));
    // Then it showers where the lather still shows.
    shower.push_back(
        strokesUntilDone(kBodyShower, horseCells, seed, [&] { return stillLathered(); }));
  }
  expectMedianWithinGoal("soap", soap);
  expectMedianWithinGoal("shower", shower);
}

// --- Seen, not covered -------------------------------------------------------------------------

// What the child must find at the start of each step, as drawn: the bright tool's icon and what
// the tool works on.
struct Sought {
  int step;
  const char* picture;
  acre::Vec2 at;
};
constexpr Sought kSought[] = {
    // step 1: the lifter, the horse behind its fence, the nine pieces of dirt on its teeth
    {1, "HorseView_Panel_Tool_1.png", {916, 547}},
    {1, "HorseView_Horse_Char_2.png", {502, 379}},
    {1, "HorseView_Teeth_Dirt_1.png", {529, 474}},
    {1, "HorseView_Teeth_Dirt_2.png", {580, 463}},
    {1, "HorseView_Teeth_Dirt_3.png", {621, 473}},
    {1, "HorseView_Teeth_Dirt_4.png", {659, 489}},
    {1, "HorseView_Teeth_Dirt_5.png", {684, 504}},
    {1, "HorseView_Teeth_Dirt_6.png", {693, 444}},
    {1, "HorseView_Teeth_Dirt_7.png", {651, 415}},
    {1, "HorseView_Teeth_Dirt_8.png", {604, 393}},
    {1, "HorseView_Teeth_Dirt_9.png", {558, 394}},
    // step 2: the brush and the stain; step 3: the shower and the foam
    {2, "HorseView_Panel_Tool_2.png", {915, 368}},
    {2, "HorseView_Teeth_Dirt.png", {612, 442}},
    {3, "HorseView_Panel_Tool_3.png", {933, 220}},
    {3, "HorseView_TeethFoam.png", {612, 442}},
    // steps 4 and 5: the pills and the injection for the horse
    {4, "HorseView_Panel_Tool_4.png", {921, 597}},
    {4, "HorseView_Horse_Char_1.png", {502, 379}},
    {5, "HorseView_Panel_Tool_5.png", {924, 492}},
    {5, "HorseView_Horse_Char_3.png", {502, 379}},
    // step 6: the plucker and the five thorns
    {6, "HorseView_Panel_Tool_6.png", {923, 395}},
    {6, "HorseView_thorns.png", {391, 463}},
    {6, "HorseView_thorns.png", {363, 321}},
    {6, "HorseView_thorns.png", {455, 381}},
    {6, "HorseView_thorns.png", {535, 440}},
    {6, "HorseView_thorns.png", {579, 336}},
    // steps 7 to 9: the soap, the shower (over the lather, drawn over the horse), the food
    {7, "HorseView_Panel_Tool_7.png", {919, 299}},
    {7, "HorseView_Horse_Char_3.png", {502, 379}},
    {8, "HorseView_Panel_Tool_8.png", {919, 299}},
    {9, "HorseView_Panel_Tool_9.png", {932, 175}},
    {9, "HorseView_Horse_Char_3.png", {502, 379}},
};

TEST_F(HorseViewTest, WhatEachStepAsksForIsSeenNotCovered) {
  for (int step = 1; step <= 9; ++step) {
    if (step > 1) SetUp();
    playUpTo(step);
    const Coverage frame = Coverage::ofFrame(*game);
    for (const Sought& s : kSought) {
      if (s.step != step) continue;
      EXPECT_TRUE(isSeen(frame, s.picture, s.at, 10)) << "step " << step;
    }
  }
}

// Where the design puts the lather and the thorns, the standing horse is drawn: each place lies
// on its opaque cells, so a child rubbing the horse it sees reaches every one.
TEST_F(HorseViewTest, EveryPlaceOfTheLatherAndTheThornsLiesOnTheDrawnHorse) {
  playUpTo(kPlucker);
  const Coverage frame = Coverage::ofFrame(*game);
  const int drawnHorse = frame.quadNear(kStanding, kHorseAt, 5);
  ASSERT_GE(drawnHorse, 0);
  std::vector<int> off;
  for (int n = 1; n <= 105; ++n)
    if (frame.alphaAt(drawnHorse, kBubbleAt[n]) < Coverage::kOpaque) off.push_back(n);
  EXPECT_TRUE(off.empty()) << "lather places off the drawn horse: " << testing::PrintToString(off);
  for (int n = 1; n <= 5; ++n)
    EXPECT_GE(frame.alphaAt(drawnHorse, kThornAt[n]), Coverage::kOpaque) << "thorn " << n;
}

}  // namespace
