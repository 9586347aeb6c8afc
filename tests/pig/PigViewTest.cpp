// Pig doctor, level 6, played the way a child plays it: pick a tool from the panel (turning the
// page for tools 5 to 8), use it on the pig until its job is done, in any order, until all eight
// tasks are done; the x-ray scanner finds the broken bone and the child mends it in the puzzle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/image/Image.h"
#include "engine/node/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "overlays/Particle.h"
#include "overlays/setting_penal.h"
#include "scenes/PigView.h"
#include "tests/support/ActivityBoot.h"
#include "tests/support/CaseName.h"
#include "tests/support/Coverage.h"
#include "tests/support/Harness.h"
#include "tests/support/Seen.h"
#include "tests/support/Strokes.h"

namespace acre {

inline void PrintTo(const Color4B& c, std::ostream* os) {
  *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

}  // namespace acre

namespace {

using acre_test::PrintTo;  // cases print by their name

using acre::Vec2;

enum Tool : int {
  kScanner = 1,
  kPlucker,
  kBandAid,
  kCleaner,
  kMedicine,
  kInjection,
  kSoap,
  kShower,
};

// --- The design's numbers ----------------------------------------------------------------------
constexpr Vec2 kToolAt[] = {
    {},         {105, 520}, {109, 421}, {108, 325}, {110, 234},
    {103, 510}, {106, 414}, {106, 311}, {103, 229},
};
constexpr Vec2 kPageUp{106, 641};
constexpr Vec2 kPageDown{106, 165};

// Where each tool reaches beside the finger, and the probe's scale while it moves.
struct Reach {
  float scale;
  Vec2 offset;
};
constexpr Reach kReach[] = {
    {},
    {0.5f, {0, 0}},
    {0.7f, {35, -30}},
    {0.7f, {0, 0}},
    {0.7f, {40, 50}},
    {0.7f, {0, 0}},
    {0.3f, {65, -35}},
    {},
    {0.7f, {-150, -15}},
};

constexpr Vec2 kThorns[] = {{}, {361, 415}, {374, 297}, {429, 380}, {476, 413}, {521, 289}};
constexpr Vec2 kWounds[] = {{}, {374, 405}, {442, 370}, {383, 287}, {531, 280}, {487, 403}};
constexpr Vec2 kInjuries[] = {{}, {366, 359}, {424, 429}, {452, 302}, {649, 523}, {579, 375}};
constexpr Vec2 kDirt[] = {{}, {429, 335}, {574, 327}, {532, 421}};
// The hint arrows over the thorns, the wounds and the injuries.
constexpr Vec2 kArrows[][6] = {
    {{}, {334, 447}, {346, 329}, {406, 413}, {449, 445}, {498, 320}},
    {{}, {334, 449}, {406, 412}, {346, 329}, {495, 320}, {450, 446}},
    {{}, {351, 390}, {410, 458}, {438, 330}, {632, 554}, {565, 403}},
};
constexpr Vec2 kDesigns[] = {
    {},         {279, 518}, {420, 518}, {555, 518}, {696, 518}, {427, 365},
    {568, 365}, {285, 220}, {430, 220}, {572, 220}, {706, 220},
};
constexpr Vec2 kBoneTargets[] = {{},         {653, 428}, {625, 376}, {554, 390},
                                 {479, 389}, {367, 436}, {377, 378}};
constexpr Vec2 kBoneStarts[] = {{},         {249, 546}, {267, 223}, {255, 399},
                                {756, 542}, {774, 384}, {744, 232}};
// The lather: bubbles 1..82.
constexpr Vec2 kBubbles[] = {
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
// The lather's boxes are its pictures, 100 x 100. These spots lie in one box alone: the soap's
// point in bubble 1 or 82, the shower's 42 x 35 probe centred beside bubble 1 or 82.
constexpr Vec2 kSoapOn1Alone{330, 175};
constexpr Vec2 kSoapOn82Alone{280, 440};
constexpr Vec2 kWaterOn1Alone{310, 160};
constexpr Vec2 kWaterOn82Alone{255, 450};
constexpr Vec2 kPig{529, 366};
constexpr Vec2 kFracture{373, 255};
constexpr Vec2 kMouth{705, 303};          // the middle of (680, 278, 50, 50)
constexpr Vec2 kInjectionSpot{405, 440};  // the middle of (365, 400, 80, 80)
constexpr Vec2 kTwoWounds{464, 386};      // where wounds 2 and 5 both meet the band-aid
constexpr Vec2 kCloseButton{845, 627};    // (865 - 20, 647 - 20)
constexpr Vec2 kOverThePig{600, 450};     // far from the mouth, the fracture and every wound
constexpr float kParked = 1.2345679e10f;

// Pictures as drawn: the pig, the scanner in the hand, the x-ray window (a render target), the
// full soap dish.
constexpr const char* kPigDrawn = "PigView_Character.png";
constexpr const char* kScannerInHand = "PigView_Use_Tool_1.png";
constexpr const char* kWindowDrawn = "render-target";
constexpr const char* kSoapDishFull = "PigView_Panel_Tool_7.png";

constexpr const char* kPickUp = "pick_up.mp3";
constexpr const char* kButton = "buttons.mp3";
constexpr const char* kShowerLoop = "tool3_shower.mp3";
constexpr const char* kPluck = "tool6_plucker.mp3";
constexpr const char* kPut = "put sound.mp3";
constexpr const char* kInjectionSound = "tool5_injection.mp3";
constexpr const char* kBubble = "PigView_SoapBubble.png";
constexpr const char* kSoapSound = "tool7_soap.mp3";
constexpr const char* kEventBurst = "sparkle_2.mp3";
constexpr const char* kLevelBurst = "sparkle_1.mp3";

class PigViewTest : public ::testing::Test {
 protected:
  virtual acre::HeadlessOptions options() const { return {}; }

  void SetUp() override {
    game = startActivity<PigView>(options());
    game->step();
    ASSERT_NE(game->layer<PigView>(), nullptr);
  }

  PigView& pig() const { return *game->layer<PigView>(); }

  // --- The child's hand ---------------------------------------------------------------------
  // Turns the panel to the page of `tool` when it is not on show.
  void showPageOf(int tool) {
    if (pig().panelTools[tool]->getScaleX() > 0) return;
    game->tap(tool <= 4 ? kPageUp : kPageDown);
    game->advance(0.6);  // the squash is over, the icons have arrived
  }
  void pickUp(int tool) {
    showPageOf(tool);
    finger = kToolAt[tool];
    game->touchDown(finger);
  }
  void moveFinger(Vec2 p) {
    finger = p;
    game->touchMove(p);
    lastMove = frame();
  }
  void release() {
    game->touchUp(finger);
    released = frame();
  }
  // Moves the finger so that the tool's probe is centred on `target`.
  void aim(int tool, Vec2 target) { moveFinger(target - kReach[tool].offset); }

  // --- The tasks, as the child does them ----------------------------------------------------
  // The scanner over the pig to the broken bone; the puzzle opens 2 s later and its bones are
  // scattered 0.3 s after that, loose 0.5 s later.
  void findFracture() {
    pickUp(kScanner);
    moveFinger({600, 420});
    moveFinger(kFracture);
    release();
  }
  void waitForPuzzle() {
    game->advance(2 + 0.3 + 0.5 + 0.05);
    ASSERT_FLOAT_EQ(pig().xrayLayer->getScaleX(), 1);
  }
  // Drags bone n from its start over `via` into its place.
  void placeBone(int n, std::optional<Vec2> via = std::nullopt) {
    game->touchDown(kBoneStarts[n]);
    if (via) game->touchMove(*via);
    game->touchMove((kBoneStarts[n] + kBoneTargets[n]) * 0.5f);
    game->touchMove(kBoneTargets[n]);
    lastMove = frame();
    game->touchUp(kBoneTargets[n]);
  }
  void mendBones(std::vector<int> order = {1, 2, 3, 4, 5, 6}) {
    findFracture();
    waitForPuzzle();
    // A bone at a time, each with its own burst.
    for (int n : order) {
      placeBone(n);
      game->advance(0.35);
    }
    game->advance(1);  // the board shrinks away from 0.4 s to 0.9 s
  }
  void pluckThorns() {
    pickUp(kPlucker);
    for (int n = 1; n <= 5; ++n) aim(kPlucker, kThorns[n]);
    release();
  }
  // One band-aid: the wound, then the design once the pop-up is open, then the pop-up closes.
  void coverWound(int wound, int design) {
    pickUp(kBandAid);
    moveFinger(kOverThePig);
    aim(kBandAid, kWounds[wound]);
    release();
    game->advance(0.3 + 0.5 + 0.05);
    game->tap(kDesigns[design]);
    game->advance(0.5 + 0.5 + 0.05);
  }
  void cleanInjuries() {
    pickUp(kCleaner);
    for (int n = 1; n <= 5; ++n) aim(kCleaner, kInjuries[n]);
    release();
  }
  void giveMedicine() {
    pickUp(kMedicine);
    moveFinger(kOverThePig);
    moveFinger(kMouth);
    release();
  }
  void giveInjection() {
    pickUp(kInjection);
    moveFinger(kOverThePig);
    aim(kInjection, kInjectionSpot);
    release();
  }
  // Rubs bubble after bubble (but those in `leave`) until each is full, while the soap is held
  // and `more` says so.
  void soapPig(
      const std::function<bool()>& more = [] { return true; }, std::vector<int> leave = {}) {
    pickUp(kSoap);
    for (int n = 1; n <= 82 && pig().isDragging && more(); ++n) {
      if (std::find(leave.begin(), leave.end(), n) != leave.end()) continue;
      const Vec2 at = kBubbles[n];
      for (int i = 0; pig().isDragging && more() && pig().soapBubbles[n]->getOpacity() < 255; ++i)
        moveFinger(at + Vec2{i % 2 ? 3.f : -3.f, 0});
    }
    release();
  }
  // Showers bubble after bubble until it is clean, until the pig is rinsed.
  void showerPig() {
    pickUp(kShower);
    for (int n = 1; n <= 82 && pig().isDragging; ++n) {
      const Vec2 at = kBubbles[n];
      for (int i = 0; pig().isDragging && pig().soapBubbles[n]->getOpacity() >= 31; ++i)
        aim(kShower, at + Vec2{i % 2 ? 3.f : -3.f, 0});
    }
    release();
  }

  // --- What the child sees and hears -----------------------------------------------------
  uint64_t frame() const { return game->engine().director().frameCount(); }
  // Frames from `since` (the frame of the event that started a delay) until `done`, stepping on
  // from now; `limit` frames at most.
  int framesFrom(uint64_t since, const std::function<bool()>& done, int limit = 600) {
    for (int n = 0; !done() && n < limit; ++n) game->step();
    return static_cast<int>(frame() - since);
  }
  double secondsUntil(const std::function<bool()>& done, double limit = 5) {
    const double start = game->time();
    while (!done()) {
      if (game->time() - start >= limit) return limit;
      game->step();
    }
    return game->time() - start;
  }
  std::vector<std::string> soundOps() const {
    std::vector<std::string> ops;
    for (const auto& e : game->events("sound")) {
      std::string op = e.str("op");
      if (op == "play") op += " " + e.str("file") + (e.boolean("loop") ? " loop" : "");
      ops.push_back(op);
    }
    return ops;
  }
  std::vector<int> iconsShown() const {
    std::vector<int> shown;
    for (int n = 1; n <= 8; ++n) {
      const acre::Sprite* icon = pig().panelTools[n];
      if (icon->getScaleX() > 0 && icon->isVisible()) shown.push_back(n);
    }
    return shown;
  }
  int fullBubbles() const {
    int full = 0;
    for (int n = 1; n <= 82; ++n) full += pig().soapBubbles[n]->getOpacity() == 255;
    return full;
  }
  std::vector<bool> tasksDone() const {
    return std::vector<bool>(pig().taskDone + 1, pig().taskDone + 9);
  }
  static std::vector<bool> doneOnly(std::vector<int> tasks) {
    std::vector<bool> done(8, false);
    for (int t : tasks) done[t - 1] = true;
    return done;
  }
  // The x-ray windows in the scene: sprites of a render target's texture.
  int windows() const {
    int count = 0;
    for (acre::Node* child : pig().getChildren()) {
      auto* sprite = dynamic_cast<acre::Sprite*>(child);
      if (sprite && sprite->getTexture() && sprite->getTexture()->name() == "render-target")
        ++count;
    }
    return count;
  }
  // True when the scene draws `top` after (over) `below`.
  bool drawnOver(const acre::Node* top, const acre::Node* below) const {
    const auto children = pig().getChildren();
    return std::find(children.begin(), children.end(), top) >
           std::find(children.begin(), children.end(), below);
  }
  bool onScreen(const acre::Node* node) const {
    const Vec2 p = node->getPosition();
    return node->isVisible() && node->getScaleX() > 0 && p.x >= 0 && p.x <= 1024 && p.y >= 0 &&
           p.y <= 768;
  }
  // The event-complete burst fires `delay` after the last move, at `where`.
  void expectBurstAt(Vec2 where, double delay) {
    const int before = game->countPlayed(kEventBurst);
    EXPECT_EQ(framesFrom(lastMove, [&] { return game->countPlayed(kEventBurst) > before; }),
              frames(delay));
    EXPECT_EQ(pig().particleLayer->burstPosition, where);
  }

  std::unique_ptr<Harness> game;
  Vec2 finger;
  uint64_t lastMove = 0;  // the frame of the last move, and of the last release
  uint64_t released = 0;
};

// --- The whole level ---------------------------------------------------------------------------

// The way a child often goes: wash first, then the thorns and what they leave, the mouth, the
// needle, and the x-ray last.
TEST_F(PigViewTest, AChildsOrderFromTheSoapToTheMendedSkeleton) {
  EXPECT_TRUE(game->errors().empty()) << "every picture, particle file and sound is there";
  game->mark();

  // 7. The soap lathers the pig, 22 moves a bubble, until 75 are full: the dirt goes with it.
  soapPig();
  EXPECT_GE(fullBubbles(), 75);
  EXPECT_EQ(pig().soapCount, 82 + fullBubbles() - 75) << "82, and one for each bubble the "
                                                         "finishing move filled after the 75th";
  for (int d = 1; d <= 3; ++d) EXPECT_EQ(pig().dirtSprites[d]->getOpacity(), 0);
  EXPECT_EQ(tasksDone(), doneOnly({kSoap}));
  expectBurstAt(kPig, 0.2);

  // 8. The shower rinses it off: 21 moves for a full bubble, until fewer than 21 are left.
  game->mark();
  showerPig();
  EXPECT_EQ(pig().soapCount, 20);
  for (int n = 1; n <= 82; ++n) EXPECT_EQ(pig().soapBubbles[n]->getOpacity(), 0) << n;
  EXPECT_EQ(soundOps().front(), "play " + std::string(kPickUp));
  EXPECT_EQ(soundOps()[1], "play " + std::string(kShowerLoop) + " loop");
  EXPECT_EQ(tasksDone(), doneOnly({kSoap, kShower}));
  game->advance(0.5);

  // 2. The plucker pulls the five thorns, one sound each.
  game->mark();
  pickUp(kPlucker);
  for (int n = 1; n <= 5; ++n) {
    aim(kPlucker, kThorns[n]);
    EXPECT_EQ(pig().thornsPlucked, n) << "the plucker takes thorn " << n << " alone";
  }
  release();
  EXPECT_EQ(game->countPlayed(kPluck), 5);
  EXPECT_EQ(pig().thorns[1]->getOpacity(), 250);
  game->advance(0.5);
  EXPECT_LT(pig().thorns[1]->getPositionY(), 0) << "the thorns drop off the screen";

  // 3. Five band-aids, each with its own design.
  for (int n = 1; n <= 5; ++n) {
    coverWound(n, 2 * n);
    EXPECT_EQ(pig().woundsCovered, n);
    EXPECT_EQ(pig().bandAids[n]->getTexture()->name(),
              "PigView_Use_BandAid_" + std::to_string(2 * n) + ".png");
  }
  EXPECT_EQ(game->countPlayed(kPut), 5);

  // 4. The cleaner takes the five injuries away, silently.
  game->mark();
  pickUp(kCleaner);
  for (int n = 1; n <= 5; ++n) {
    aim(kCleaner, kInjuries[n]);
    EXPECT_EQ(pig().injuriesCleaned, n) << "the cleaner takes injury " << n << " alone";
  }
  release();
  EXPECT_EQ(soundOps(), std::vector<std::string>{"play " + std::string(kPickUp)});

  // 5 and 6. The medicine at the mouth, the injection at its spot.
  giveMedicine();
  game->advance(0.5);
  giveInjection();
  EXPECT_EQ(tasksDone(),
            doneOnly({kPlucker, kBandAid, kCleaner, kMedicine, kInjection, kSoap, kShower}));
  game->advance(1.5);
  EXPECT_EQ(game->countPlayed(kLevelBurst), 0);

  // 1. The scanner finds the broken leg; the child puts the six bones back in order, and the
  // move that places the sixth ends the level.
  findFracture();
  waitForPuzzle();
  game->mark();
  for (int n = 1; n <= 5; ++n) placeBone(n);
  EXPECT_EQ(pig().bonesPlaced, 5);
  game->touchDown(kBoneStarts[6]);
  game->touchMove(kBoneTargets[6]);
  const uint64_t mended = frame();
  EXPECT_TRUE(pig().taskDone[kScanner]);
  EXPECT_EQ(framesFrom(mended, [&] { return game->countPlayed(kLevelBurst) == 1; }), frames(1));
  EXPECT_EQ(pig().particleLayer->burstPosition, kPig);
  game->touchUp(kBoneTargets[6]);
  game->advance(1);
  EXPECT_TRUE(pig().settingsPanel->isOpen);
  EXPECT_GT(pig().settingsPanel->panelButtons[3]->getNumberOfRunningActions(), 0)
      << "Levels pulses";
  EXPECT_FLOAT_EQ(pig().xrayLayer->getScaleX(), 0);
  EXPECT_TRUE(pig().panelTools[kScanner]->isVisible());

  // Playing on does not end the level again.
  giveMedicine();
  game->advance(2);
  EXPECT_EQ(game->countPlayed(kLevelBurst), 1);
}

// Another road: the x-ray first, the band-aids before the thorns are pulled, and a shower after
// a little lather, which finishes the shower at once and leaves the soap for the end.
TEST_F(PigViewTest, AnotherOrderWithTheShowerBeforeTheSoapIsDone) {
  game->mark();
  mendBones({6, 5, 4, 3, 2, 1});
  EXPECT_EQ(tasksDone(), doneOnly({kScanner}));
  EXPECT_EQ(game->countPlayed(kEventBurst), 6) << "one burst for each bone";
  giveInjection();
  game->advance(1.2);
  EXPECT_EQ(game->countPlayed(kEventBurst), 6) << "the injection plays no celebration";
  for (int n = 5; n >= 1; --n) coverWound(n, n);
  EXPECT_EQ(pig().thornsPlucked, 0);
  giveMedicine();
  game->advance(0.5);

  // Ten full bubbles (or a few more, filled by the same move), then the shower: the first bubble
  // it washes off ends the shower task.
  soapPig([&] { return pig().soapCount < 10; });
  const int lathered = pig().soapCount;
  ASSERT_GE(lathered, 10);
  ASSERT_LE(lathered, 21);
  game->advance(0.5);
  pickUp(kShower);
  for (int i = 0; pig().isDragging && i < 30; ++i) aim(kShower, kBubbles[1]);
  release();
  EXPECT_EQ(pig().soapCount, 0) << "the lather is all gone: no bubble is full";
  EXPECT_EQ(tasksDone(), doneOnly({kScanner, kBandAid, kMedicine, kInjection, kShower}));

  cleanInjuries();
  game->advance(0.5);
  pluckThorns();
  game->advance(0.5);
  EXPECT_EQ(game->countPlayed(kLevelBurst), 0);
  // The soap starts again from no full bubble, and ends at 75 full as ever.
  game->mark();
  soapPig();
  EXPECT_EQ(pig().soapCount, 82 + fullBubbles() - 75);
  EXPECT_EQ(tasksDone(), std::vector<bool>(8, true));
  EXPECT_EQ(framesFrom(lastMove, [&] { return game->countPlayed(kLevelBurst) == 1; }), frames(1));
  game->advance(2);
  EXPECT_EQ(game->countPlayed(kLevelBurst), 1);
  EXPECT_TRUE(pig().settingsPanel->isOpen);
}

// --- The scene at the start and its panel -------------------------------------------------------

TEST_F(PigViewTest, TheYardAtTheStart) {
  EXPECT_TRUE(game->errors().empty());
  EXPECT_TRUE(game->soundsPlayed().empty()) << "nothing is said or played at the start";
  EXPECT_EQ(iconsShown(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(pig().pageUpButton->getOpacity(), 150);
  EXPECT_EQ(pig().pageDownButton->getOpacity(), 255);
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(pig().panelTools[n]->getPosition(), kToolAt[n]) << n;
    EXPECT_FALSE(pig().useTools[n]->isVisible()) << n;
  }
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(pig().thorns[n]->getPosition(), kThorns[n]);
    EXPECT_EQ(pig().wounds[n]->getPosition(), kWounds[n]);
    EXPECT_EQ(pig().injuries[n]->getPosition(), kInjuries[n]);
    EXPECT_FALSE(pig().bandAids[n]->isVisible());
  }
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(pig().dirtSprites[n]->getPosition(), kDirt[n]) << n;
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(pig().boneTargets[n]->getPosition(), kBoneTargets[n]);
  EXPECT_EQ(pig().injectionMark->getPosition(), (Vec2{365, 400}));
  EXPECT_EQ(pig().injectionMark->getColor(), (acre::Color3B{255, 0, 0}));
  for (int n = 1; n <= 82; ++n) {
    EXPECT_EQ(pig().soapBubbles[n]->getPosition(), kBubbles[n]) << n;
    EXPECT_EQ(pig().soapBubbles[n]->getOpacity(), 0) << n;
  }
  EXPECT_FLOAT_EQ(pig().bandAidLayer->getScaleX(), 0);
  EXPECT_FLOAT_EQ(pig().xrayLayer->getScaleX(), 0);
  EXPECT_FALSE(pig().fractureMark->isVisible());
  EXPECT_EQ(pig().fractureMark->getPosition(), kFracture);
  EXPECT_TRUE(pig().showerParticles->isActive()) << "the water runs, unseen with its head";
  EXPECT_FALSE(pig().useTools[kShower]->isVisible());

  // The hidden arrows bob from the set-up (time 0): up and left by 10 in 0.5 s, back in 0.5 s.
  const auto arrows = [&](int kind) {
    return kind == 0 ? pig().thornArrows : kind == 1 ? pig().woundArrows : pig().injuryArrows;
  };
  game->advance(0.5 - game->time());
  for (int kind = 0; kind < 3; ++kind) {
    for (int n = 1; n <= 5; ++n) {
      const acre::Sprite* arrow = arrows(kind)[n];
      EXPECT_FALSE(arrow->isVisible());
      EXPECT_FLOAT_EQ(arrow->getScaleX(), 0.5f);
      EXPECT_FLOAT_EQ(arrow->getRotation(), -30);
      EXPECT_NEAR(arrow->getPositionX(), kArrows[kind][n].x - 10, 0.01) << kind << " " << n;
      EXPECT_NEAR(arrow->getPositionY(), kArrows[kind][n].y + 10, 0.01) << kind << " " << n;
    }
  }
  game->advance(0.5);
  for (int kind = 0; kind < 3; ++kind) {
    for (int n = 1; n <= 5; ++n) {
      EXPECT_NEAR(arrows(kind)[n]->getPositionX(), kArrows[kind][n].x, 0.01) << kind << " " << n;
      EXPECT_NEAR(arrows(kind)[n]->getPositionY(), kArrows[kind][n].y, 0.01) << kind << " " << n;
    }
  }

  // The clouds drift on from the set-up (time 0), whatever happens, each at its own pace: cloud 3
  // from 127 to -300 in 30 s, then back at 1500; cloud 2 from 505 to -600 in 45 s; cloud 1 from
  // 904 to -500 in 60 s.
  const auto x = [&](int cloud) { return pig().clouds[cloud]->getPositionX(); };
  EXPECT_EQ(pig().clouds[3]->getPositionY(), 625);
  EXPECT_EQ(pig().clouds[2]->getPositionY(), 703);
  EXPECT_EQ(pig().clouds[1]->getPositionY(), 618);
  giveMedicine();
  game->advance(15 - game->time());
  ASSERT_NEAR(game->time(), 15, 1e-4);
  EXPECT_NEAR(x(3), 127 - 427 * (15 / 30.0), 0.01);
  EXPECT_NEAR(x(2), 505 - 1105 * (15 / 45.0), 0.01);
  EXPECT_NEAR(x(1), 904 - 1404 * (15 / 60.0), 0.01);
  game->advance(15 - Harness::kFrame);
  EXPECT_NEAR(x(3), 127 - 427 * ((30 - Harness::kFrame) / 30.0), 0.01);
  game->step();  // 30 s: at -300 it hides, comes back at 1500 and shows, all in one frame
  EXPECT_NEAR(x(3), 1500, 0.01);
  EXPECT_TRUE(pig().clouds[3]->isVisible());
  game->step();
  EXPECT_NEAR(x(3), 1500 - 1800 * (Harness::kFrame / 30.0), 0.01) << "and drifts on";
}

TEST_F(PigViewTest, ThePageButtonsTurnBetweenToolsOneToFourAndFiveToEight) {
  game->mark();
  game->tap(kPageUp);  // dimmed: the page on show
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_EQ(iconsShown(), (std::vector<int>{1, 2, 3, 4}));

  game->tap(kPageDown);
  EXPECT_EQ(game->countPlayed(kButton), 1);
  EXPECT_EQ(pig().pageDownButton->getOpacity(), 150);
  EXPECT_EQ(pig().pageUpButton->getOpacity(), 255);
  // The up button is bright now, but neither works while the down button squashes (0.6 s).
  game->advance(0.4);
  EXPECT_EQ(iconsShown(), (std::vector<int>{5, 6, 7, 8}));
  game->tap(kPageUp);
  EXPECT_EQ(game->countPlayed(kButton), 1);
  EXPECT_EQ(iconsShown(), (std::vector<int>{5, 6, 7, 8}));
  game->advance(0.2);
  game->tap(kPageUp);
  EXPECT_EQ(game->countPlayed(kButton), 2);
  EXPECT_FLOAT_EQ(pig().panelTools[5]->getScaleX(), 0);
  game->advance(0.35);
  EXPECT_EQ(iconsShown(), (std::vector<int>{1, 2, 3, 4}));

  // A tool on the hidden page cannot be picked up: its icon has no box. On page 2 the scanner's
  // place lies in the medicine's icon.
  game->advance(0.3);
  game->tap(kPageDown);
  game->advance(0.6);
  game->touchDown(kToolAt[kScanner]);
  EXPECT_EQ(pig().selectedTool, kMedicine);
  game->touchUp(kToolAt[kScanner]);
}

TEST_F(PigViewTest, OneToolAtATimeAndItsHintsWhileItIsHeld) {
  pickUp(kPlucker);
  for (int n = 1; n <= 5; ++n) EXPECT_TRUE(pig().thornArrows[n]->isVisible());
  EXPECT_FALSE(pig().woundArrows[1]->isVisible());
  // A second icon while the plucker is held takes nothing.
  game->touchDown(kToolAt[kBandAid]);
  EXPECT_EQ(pig().selectedTool, kPlucker);
  aim(kPlucker, kThorns[1]);
  release();
  // The plucker flies home in 0.3 s, then its icon is back and the arrows hide.
  EXPECT_EQ(framesFrom(released, [&] { return pig().panelTools[kPlucker]->isVisible(); }),
            frames(0.3));
  EXPECT_FALSE(pig().thornArrows[2]->isVisible());
  EXPECT_FALSE(pig().useTools[kPlucker]->isVisible());
  EXPECT_EQ(pig().useTools[kPlucker]->getPosition(), kToolAt[kPlucker]);
  EXPECT_EQ(pig().thornArrows[1]->getOpacity(), 0) << "the pulled thorn's arrow stays unseen";
  EXPECT_EQ(pig().thornsPlucked, 1) << "a release keeps the progress";

  // Taken again while it flies home (its hidden icon still answers), it stays in the hand.
  pickUp(kPlucker);
  release();
  game->step(5);
  pickUp(kPlucker);
  EXPECT_TRUE(pig().isDragging);
  moveFinger({820, 150});
  game->advance(0.5);
  EXPECT_TRUE(onScreen(pig().useTools[kPlucker]));
  EXPECT_EQ(pig().useTools[kPlucker]->getPosition(), finger);
  release();
  game->advance(0.35);

  pickUp(kInjection);
  EXPECT_TRUE(pig().injectionMark->isVisible());
  EXPECT_EQ(pig().injectionMark->getColor(), (acre::Color3B{255, 0, 0}));
  release();
}

// A tool let go (or used up) and taken again before its icon is back on the panel: while it is in
// the hand its icon stays off the panel, its hints stay on and the soap's dish stays empty.
struct TakenAgainCase {
  const char* name;
  int tool;
  int framesAfter;  // from the end of its first use until it is taken again
};

class TakenAgainTest : public PigViewTest, public ::testing::WithParamInterface<TakenAgainCase> {};

TEST_P(TakenAgainTest, IsHeldAloneWithItsHints) {
  const TakenAgainCase& c = GetParam();
  // The first use: the medicine and the syringe are given, the others let go beside the pig.
  if (c.tool == kMedicine) {
    giveMedicine();
  } else if (c.tool == kInjection) {
    giveInjection();
  } else {
    pickUp(c.tool);
    moveFinger({820, 150});
    release();
  }
  game->step(c.framesAfter);
  pickUp(c.tool);
  ASSERT_TRUE(pig().isDragging);
  moveFinger({820, 150});  // beside the pig, where nothing is
  game->advance(1.2);      // every delay of the first use is over
  EXPECT_TRUE(onScreen(pig().useTools[c.tool]));
  const Vec2 held = c.tool == kScanner ? finger - Vec2{0, 10} : finger;  // the scanner 10 below
  EXPECT_EQ(pig().useTools[c.tool]->getPosition(), held);
  if (c.tool == kSoap) {
    EXPECT_EQ(pig().panelTools[kSoap]->getTexture()->name(), "PigView_Panel_Tool_7_1.png")
        << "the dish stays empty while the soap is in the hand";
  } else {
    EXPECT_FALSE(pig().panelTools[c.tool]->isVisible()) << "the icon waits for the tool";
  }
  if (c.tool == kPlucker) {
    for (int n = 1; n <= 5; ++n) EXPECT_TRUE(pig().thornArrows[n]->isVisible()) << n;
  }
  release();
  game->advance(0.35);
  EXPECT_TRUE(pig().panelTools[c.tool]->isVisible());
  EXPECT_FLOAT_EQ(pig().panelTools[c.tool]->getScaleX(), 1);
  EXPECT_FALSE(pig().thornArrows[1]->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Tools, TakenAgainTest,
                         ::testing::Values(TakenAgainCase{"ThePluckerFlyingHome", kPlucker, 5},
                                           TakenAgainCase{"TheScannerFlyingHome", kScanner, 5},
                                           TakenAgainCase{"TheSoapWhileItsDishRefills", kSoap, 5},
                                           TakenAgainCase{"TheMedicineJustSwallowed", kMedicine, 5},
                                           TakenAgainCase{"TheSyringeOnItsWayHome", kInjection,
                                                          30}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Tools 2 to 8 ------------------------------------------------------------------------------

// Where the probe goes beside the finger, and at what scale, for each tool that uses it.
TEST_F(PigViewTest, EachToolReachesBesideTheFinger) {
  for (int tool : {kScanner, kPlucker, kBandAid, kCleaner, kMedicine, kInjection, kShower}) {
    pickUp(tool);
    moveFinger({820, 150});  // beside the pig, where nothing is
    EXPECT_FLOAT_EQ(pig().toolProbe->getScaleX(), kReach[tool].scale) << tool;
    EXPECT_EQ(pig().toolProbe->getPosition(), finger + kReach[tool].offset) << tool;
    release();
    game->advance(0.35);
  }
  const Vec2 before = pig().toolProbe->getPosition();
  pickUp(kSoap);
  moveFinger({820, 160});
  EXPECT_EQ(pig().toolProbe->getPosition(), before) << "the soap leaves the probe alone";
  EXPECT_FLOAT_EQ(pig().toolProbe->getScaleX(), 0.7f);
}

TEST_F(PigViewTest, TwoWoundsUnderTheBandAidInOneMoveGoTogether) {
  pickUp(kBandAid);
  game->mark();
  aim(kBandAid, kTwoWounds);
  EXPECT_EQ(pig().woundsCovered, 2);
  EXPECT_EQ(pig().woundIndex, 5) << "the later wound takes the band-aid";
  for (int n : {2, 5}) {
    EXPECT_EQ(pig().wounds[n]->getOpacity(), 250);
    EXPECT_EQ(pig().wounds[n]->getPositionX(), kParked);
  }
  EXPECT_EQ(pig().wounds[1]->getOpacity(), 255);
  EXPECT_FALSE(pig().isDragging);
  EXPECT_FALSE(pig().useTools[kBandAid]->isVisible());
  EXPECT_TRUE(pig().panelTools[kBandAid]->isVisible());
  release();
  // The pop-up opens 0.3 s after the wounds, over 0.5 s.
  EXPECT_EQ(
      framesFrom(lastMove, [&] { return pig().bandAidLayer->getNumberOfRunningActions() > 0; }),
      frames(0.3));
  game->advance(0.5);
  EXPECT_FLOAT_EQ(pig().bandAidLayer->getScaleX(), 1);

  // The yard's tools cannot be picked up while it is open; a touch beside every design keeps
  // it open.
  game->tap(kToolAt[kPlucker]);
  game->tap({512, 440});
  EXPECT_FALSE(pig().isDragging);
  EXPECT_EQ(game->countPlayed(kPickUp), 0);
  EXPECT_FLOAT_EQ(pig().bandAidLayer->getScaleX(), 1);

  // Design 3, then design 7 within 0.5 s: the same wound changes its band-aid.
  game->tap(kDesigns[3]);
  EXPECT_EQ(pig().bandAids[5]->getTexture()->name(), "PigView_Use_BandAid_3.png");
  game->advance(0.2);
  game->tap(kDesigns[7]);
  EXPECT_EQ(pig().bandAids[5]->getTexture()->name(), "PigView_Use_BandAid_7.png");
  EXPECT_EQ(game->countPlayed(kPut), 2);
  EXPECT_FALSE(pig().bandAids[2]->isVisible()) << "the other wound simply vanishes";
  EXPECT_TRUE(pig().bandAids[5]->isVisible());
  EXPECT_EQ(pig().bandAids[5]->getPosition(), kWounds[5]);
  game->advance(1.1);
  EXPECT_FLOAT_EQ(pig().bandAidLayer->getScaleX(), 0);

  // The band-aid stays on for 3 s, then falls off the bottom of the screen; the wound is gone.
  game->advance(1.7);
  EXPECT_EQ(pig().bandAids[5]->getPosition(), kWounds[5]);
  game->advance(0.8);
  EXPECT_EQ(pig().bandAids[5]->getPosition(), (Vec2{kWounds[5].x, -100}));
  EXPECT_EQ(pig().wounds[5]->getPositionX(), kParked);
}

// The designs' boxes are their pictures: each is chosen at its own place, none by another's.
TEST_F(PigViewTest, EachOfTheTenDesignsIsChosenAtItsPlace) {
  pickUp(kBandAid);
  aim(kBandAid, kWounds[1]);
  release();
  game->advance(0.3 + 0.5 + 0.05);
  // Ten quick touches, all before the pop-up closes 0.5 s after the first.
  for (int m = 1; m <= 10; ++m) {
    game->tap(kDesigns[m]);
    EXPECT_EQ(pig().bandAids[1]->getTexture()->name(),
              "PigView_Use_BandAid_" + std::to_string(m) + ".png");
  }
  EXPECT_EQ(game->countPlayed(kPut), 10);
}

TEST_F(PigViewTest, TheFifthWoundAsTheLastTaskEndsTheLevelAndThePopUpStillOpens) {
  mendBones();
  pluckThorns();
  game->advance(0.5);
  for (int n = 1; n <= 4; ++n) coverWound(n, 1);
  cleanInjuries();
  game->advance(0.5);
  giveMedicine();
  game->advance(0.5);
  giveInjection();
  game->advance(1.2);
  soapPig();
  game->advance(0.5);
  showerPig();
  game->advance(0.5);
  ASSERT_EQ(tasksDone(), doneOnly({1, 2, 4, 5, 6, 7, 8}));

  game->mark();
  pickUp(kBandAid);
  aim(kBandAid, kWounds[5]);
  EXPECT_TRUE(pig().taskDone[kBandAid]);
  EXPECT_EQ(pig().selectedTool, 0);
  release();
  const uint64_t touched = lastMove;
  EXPECT_EQ(
      framesFrom(touched, [&] { return pig().bandAidLayer->getNumberOfRunningActions() > 0; }),
      frames(0.3));
  game->advance(0.5);
  EXPECT_FLOAT_EQ(pig().bandAidLayer->getScaleX(), 1);
  EXPECT_EQ(game->countPlayed(kEventBurst), 1) << "the band-aid task's burst";
  EXPECT_EQ(framesFrom(touched, [&] { return game->countPlayed(kLevelBurst) == 1; }), frames(1));
  // The pop-up is open under the panel's effect, and still takes a design.
  EXPECT_FLOAT_EQ(pig().bandAidLayer->getScaleX(), 1);
  EXPECT_TRUE(pig().settingsPanel->isOpen);
  game->tap(kDesigns[4]);
  EXPECT_EQ(pig().bandAids[5]->getTexture()->name(), "PigView_Use_BandAid_4.png");
}

TEST_F(PigViewTest, TheMedicineIsSwallowedAtTheMouthAndCanBeGivenAgain) {
  for (int time = 1; time <= 3; ++time) {
    game->mark();
    pickUp(kMedicine);
    EXPECT_EQ(pig().useTools[kMedicine]->getOpacity(), 255);
    EXPECT_FLOAT_EQ(pig().useTools[kMedicine]->getScaleX(), 1);
    moveFinger(kOverThePig);
    EXPECT_EQ(game->countPlayed(kInjectionSound), 0);
    moveFinger(kMouth);
    EXPECT_EQ(game->countPlayed(kInjectionSound), 1);
    EXPECT_FALSE(pig().isDragging);
    EXPECT_EQ(pig().useTools[kMedicine]->getOpacity(), 250);
    expectBurstAt(kPig, 0.2);
    game->advance(0.2);
    // Swallowed where it is: not hidden, not home, at scale 0.
    EXPECT_FLOAT_EQ(pig().useTools[kMedicine]->getScaleX(), 0);
    EXPECT_EQ(pig().useTools[kMedicine]->getPosition(), kMouth);
    EXPECT_TRUE(pig().panelTools[kMedicine]->isVisible());
    EXPECT_TRUE(pig().taskDone[kMedicine]);
    release();
  }
}

TEST_F(PigViewTest, TheInjectionIsGivenOnceAndTheSyringeGoesHomeByItself) {
  game->mark();
  pickUp(kInjection);
  moveFinger(kOverThePig);
  aim(kInjection, kInjectionSpot);
  const uint64_t given = lastMove;
  EXPECT_EQ(game->countPlayed(kInjectionSound), 1);
  EXPECT_EQ(pig().injectionMark->getOpacity(), 0);
  EXPECT_TRUE(pig().taskDone[kInjection]);
  EXPECT_EQ(pig().toolProbe->getPositionX(), kParked);
  release();
  game->advance(0.2);
  EXPECT_EQ(pig().useTools[kInjection]->getPosition(), (Vec2{297, 439}));
  EXPECT_EQ(framesFrom(given, [&] { return pig().panelTools[kInjection]->isVisible(); }),
            frames(1));
  game->advance(0.2);
  EXPECT_FALSE(pig().useTools[kInjection]->isVisible());
  EXPECT_EQ(pig().useTools[kInjection]->getPosition(), kToolAt[kInjection]);
  // Given, it finds nothing more to do.
  giveInjection();
  EXPECT_EQ(game->countPlayed(kInjectionSound), 1);
  EXPECT_EQ(game->countPlayed(kEventBurst), 0);
}

TEST_F(PigViewTest, RinsingBeforeAnyLatherChangesNothing) {
  game->mark();
  pickUp(kShower);
  for (int i = 0; i < 60; ++i) aim(kShower, kBubbles[1 + i]);
  EXPECT_TRUE(pig().isDragging);
  EXPECT_EQ(pig().soapCount, 0);
  EXPECT_FALSE(pig().taskDone[kShower]);
  // The head drops to 590 when the finger goes above 620; between 590 and 620 it follows.
  moveFinger({500, 610});
  EXPECT_EQ(pig().useTools[kShower]->getPosition(), (Vec2{500, 610}));
  moveFinger({500, 650});
  EXPECT_EQ(pig().useTools[kShower]->getPosition(), (Vec2{500, 590}));
  EXPECT_EQ(pig().toolProbe->getPosition(), (Vec2{350, 635}));
  release();
  EXPECT_EQ(soundOps().back(), "stopAll") << "the shower's loop stops";
}

TEST_F(PigViewTest, ABubbleFillsIn22MovesAndWashesOffIn21AndSoapCountCanGoBelowZero) {
  pickUp(kSoap);
  EXPECT_EQ(pig().panelTools[kSoap]->getTexture()->name(), "PigView_Panel_Tool_7_1.png");
  EXPECT_TRUE(pig().panelTools[kSoap]->isVisible()) << "the empty dish stays on the panel";
  for (int i = 0; i < 21; ++i) moveFinger(kSoapOn1Alone);
  EXPECT_EQ(pig().soapBubbles[1]->getOpacity(), 210);
  EXPECT_EQ(pig().soapCount, 0);
  moveFinger(kSoapOn1Alone);
  EXPECT_EQ(pig().soapBubbles[1]->getOpacity(), 255);
  EXPECT_EQ(pig().soapCount, 1);
  // Three moves on bubble 82 alone: 30, too little for the water.
  for (int i = 0; i < 3; ++i) moveFinger(kSoapOn82Alone);
  EXPECT_EQ(pig().soapBubbles[82]->getOpacity(), 30);
  int lathered = 0;
  for (int n = 1; n <= 82; ++n) lathered += pig().soapBubbles[n]->getOpacity() > 0;
  EXPECT_EQ(lathered, 2);
  // Lifting the finger stops the soap sound; the dish fills again 0.3 s later.
  game->mark();
  release();
  EXPECT_EQ(soundOps(), std::vector<std::string>{"stopAll"});
  EXPECT_EQ(framesFrom(released,
                       [&] {
                         return pig().panelTools[kSoap]->getTexture()->name() ==
                                "PigView_Panel_Tool_7.png";
                       }),
            frames(0.3));

  // The shower: the bubble at 30 has too little lather for the water; 20 moves take the full
  // bubble to 55, the 21st washes it off, and with the count at 0 the task is done.
  pickUp(kShower);
  aim(kShower, kWaterOn82Alone);
  EXPECT_EQ(pig().soapBubbles[82]->getOpacity(), 30);
  EXPECT_TRUE(pig().isDragging);
  for (int i = 0; i < 20; ++i) aim(kShower, kWaterOn1Alone);
  EXPECT_EQ(pig().soapBubbles[1]->getOpacity(), 55);
  EXPECT_EQ(pig().soapCount, 1);
  aim(kShower, kWaterOn1Alone);
  EXPECT_EQ(pig().soapCount, 0);
  EXPECT_TRUE(pig().taskDone[kShower]);
  EXPECT_EQ(pig().soapBubbles[82]->getOpacity(), 0) << "every bubble is cleared";
  release();
  game->advance(0.5);

  // A rinse of a half-lathered bubble washes it off, but it was never full: the count stays.
  pickUp(kSoap);
  for (int i = 0; i < 5; ++i) moveFinger(kSoapOn1Alone);
  release();
  game->advance(0.5);
  pickUp(kShower);
  aim(kShower, kWaterOn1Alone);
  EXPECT_EQ(pig().soapBubbles[1]->getOpacity(), 0);
  EXPECT_EQ(pig().soapCount, 0);
  release();
}

// A child who soaps a little and rinses it off, again and again, can still finish the soap:
// eight such rounds once left the count at -8, and 75 full bubbles out of 82 were then out of
// reach for good.
TEST_F(PigViewTest, TheSoapStaysFinishableAfterManyLittleSoapsAndRinses) {
  for (int round = 0; round < 8; ++round) {
    pickUp(kSoap);
    for (int i = 0; i < 5; ++i) moveFinger(kSoapOn1Alone);
    release();
    game->advance(0.5);
    pickUp(kShower);
    for (int i = 0; i < 3 && pig().soapBubbles[1]->getOpacity() > 0; ++i) {
      aim(kShower, kWaterOn1Alone);
    }
    ASSERT_EQ(pig().soapBubbles[1]->getOpacity(), 0) << "round " << round;
    release();
    game->advance(0.5);
  }
  EXPECT_TRUE(pig().taskDone[kShower]);
  EXPECT_FALSE(pig().taskDone[kSoap]);
  soapPig();
  EXPECT_TRUE(pig().taskDone[kSoap]) << "the soap can no longer be finished";
  EXPECT_EQ(pig().dirtSprites[1]->getOpacity(), 0);
}

// The move that fills the 75th bubble goes on over the other bubbles under the finger: each of
// them takes its lather too, and counts if it fills.
TEST_F(PigViewTest, TheMoveThatFinishesTheSoapLathersEveryBubbleUnderIt) {
  // A child's rubbing, bubble after bubble, as soapPig does, watching every move.
  pickUp(kSoap);
  std::map<int, int> before;  // the bubbles under the finger before the move that finished
  int countBefore = 0;        // and the count
  Vec2 last;
  for (int n = 1; n <= 82 && !pig().taskDone[kSoap]; ++n) {
    for (int i = 0; !pig().taskDone[kSoap] && pig().soapBubbles[n]->getOpacity() < 255; ++i) {
      last = kBubbles[n] + Vec2{i % 2 ? 3.f : -3.f, 0};
      before.clear();
      countBefore = pig().soapCount;
      for (int b = 1; b <= 82; ++b) {
        if (pig().soapBubbles[b]->getBoundingBox().containsPoint(last)) {
          before[b] = pig().soapBubbles[b]->getOpacity();
        }
      }
      moveFinger(last);
    }
  }
  ASSERT_TRUE(pig().taskDone[kSoap]);
  int lathered = 0, filled = 0;
  for (const auto& [b, was] : before) {
    if (was == 255) continue;
    const int now = pig().soapBubbles[b]->getOpacity();
    ++lathered;
    filled += now == 255;
    EXPECT_TRUE(now == 255 || now == was + 10)
        << "bubble " << b << " went from " << was << " to " << now << " on the finishing move";
  }
  EXPECT_GE(lathered, 2) << "the finishing move had only one bubble to lather";
  // Those that filled up to the 75th counted from where the count was; then 82, and one for
  // each that filled after it in the same move.
  EXPECT_EQ(pig().soapCount, 82 + filled - (75 - countBefore));
  release();
}

TEST_F(PigViewTest, LatheringAgainAfterARinseEndsTheSoapTaskASecondTime) {
  soapPig();
  game->advance(0.5);
  showerPig();
  game->advance(0.5);
  ASSERT_EQ(pig().soapCount, 20);
  game->mark();
  soapPig();
  // Every bubble filled was counted from 20: to 75, then 82 and one for each bubble the
  // finishing move filled after the 75th.
  EXPECT_EQ(pig().soapCount, 82 + fullBubbles() - (75 - 20));
  EXPECT_EQ(tasksDone(), doneOnly({kSoap, kShower}));
  expectBurstAt(kPig, 0.2);
}

// A child's ordinary scrubbing: strokes to and fro across the pig, row by row from its back down
// to its belly and back up, rows 60 apart, `speed` units a frame. The soap works under the
// finger; the shower's water falls 150 left of and 15 below the finger, so the finger follows
// the same rows shifted by that much. The lather's pictures are its boxes, sized so that this
// finishes each task well within a child's patience.
struct ScrubCase {
  const char* name;
  float speed;
};

class ScrubTest : public PigViewTest, public ::testing::WithParamInterface<ScrubCase> {
 protected:
  std::vector<Vec2> scrubPath(Vec2 shift) const {
    return rowStrokes(310, 800, 600, 200, 60, GetParam().speed, shift);
  }
  // Scrubs along the path, again and again, until the tool lets go; its seconds (2 minutes at
  // most).
  double scrubUntilDone(const std::vector<Vec2>& path) {
    const uint64_t start = frame();
    for (size_t i = 0; pig().isDragging && frame() - start < uint64_t(frames(120)); ++i)
      moveFinger(path[i % path.size()]);
    return static_cast<double>(frame() - start) / 60;
  }
};

TEST_P(ScrubTest, OrdinaryScrubbingFinishesTheSoapAndTheShowerEachWellUnderAMinute) {
  pickUp(kSoap);
  const double soap = scrubUntilDone(scrubPath({0, 0}));
  EXPECT_TRUE(pig().taskDone[kSoap]);
  EXPECT_LT(soap, 20) << "the soap took " << soap << " s";
  release();
  game->advance(0.5);
  pickUp(kShower);
  const double shower = scrubUntilDone(scrubPath(Vec2{0, 0} - kReach[kShower].offset));
  EXPECT_TRUE(pig().taskDone[kShower]);
  EXPECT_LT(shower, 20) << "the shower took " << shower << " s";
  release();
}

INSTANTIATE_TEST_SUITE_P(Speeds, ScrubTest,
                         ::testing::Values(ScrubCase{"Slow", 4}, ScrubCase{"Steady", 8},
                                           ScrubCase{"Fast", 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PigViewTest, TheSoapSoundPlaysAtMostOnceEvery124Seconds) {
  game->mark();
  pickUp(kSoap);
  const Vec2 at = kBubbles[40];
  moveFinger(at);
  EXPECT_EQ(game->countPlayed(kSoapSound), 1);
  EXPECT_TRUE(pig().isSoapSoundOn);
  const double start = game->time();
  for (int i = 0; i < 40; ++i) moveFinger(kBubbles[41 + i % 30]);
  EXPECT_EQ(game->countPlayed(kSoapSound), 1);
  secondsUntil([&] { return !pig().isSoapSoundOn; });
  // 1.24 s after the move that played it, on the first frame that reaches it (the 75th).
  EXPECT_NEAR(game->time() - start, std::ceil(1.24 / Harness::kFrame) * Harness::kFrame, 1e-4);
  EXPECT_EQ(soundOps().back(), "stopAll");
  moveFinger(kBubbles[2]);
  EXPECT_EQ(game->countPlayed(kSoapSound), 2);
}

// --- The x-ray scanner and the bone puzzle ------------------------------------------------------

TEST_F(PigViewTest, TheXrayWindowFollowsTheFingerAndGoesWithTheScanner) {
  pickUp(kScanner);
  ASSERT_NE(pig().xrayView, nullptr);
  EXPECT_EQ(windows(), 1);
  EXPECT_EQ(pig().xrayView->getPosition(), kToolAt[kScanner]);
  EXPECT_EQ(pig().xrayView->getLocalZOrder(), 0);
  EXPECT_TRUE(pig().xrayView->isFlippedY());
  EXPECT_EQ(pig().xrayView->getContentSize(), (acre::Size{180, 160}));
  EXPECT_FALSE(pig().panelTools[kScanner]->isVisible());

  for (Vec2 p : {Vec2{450, 400}, Vec2{650, 300}}) {
    moveFinger(p);
    EXPECT_EQ(pig().xrayView->getPosition(), p);
    EXPECT_EQ(pig().useTools[kScanner]->getPosition(), (p - Vec2{0, 10}));
    EXPECT_EQ(windows(), 1) << "one window, rebuilt on every move";
  }
  release();
  EXPECT_EQ(pig().xrayView, nullptr);
  EXPECT_EQ(windows(), 0);
  EXPECT_EQ(framesFrom(released, [&] { return pig().panelTools[kScanner]->isVisible(); }),
            frames(0.3));
}

TEST_F(PigViewTest, TheFractureStopsTheScannerAndOpensThePuzzleTwoSecondsLater) {
  pickUp(kScanner);
  moveFinger({600, 420});
  EXPECT_FALSE(pig().fractureMark->isVisible());
  moveFinger(kFracture + Vec2{24, -22});  // the probe's box just meets the mark's square
  const uint64_t found = lastMove;
  EXPECT_FALSE(pig().isDragging);
  EXPECT_TRUE(pig().fractureMark->isVisible());
  EXPECT_EQ(pig().useTools[kScanner]->getPosition(), finger);
  EXPECT_GT(pig().useTools[kScanner]->getNumberOfRunningActions(), 0) << "it pulses";
  // Lifting the finger in the 2 s changes nothing: the window stays.
  release();
  EXPECT_EQ(windows(), 1);
  EXPECT_FALSE(pig().panelTools[kScanner]->isVisible());

  EXPECT_EQ(framesFrom(found, [&] { return !pig().fractureMark->isVisible(); }), frames(2));
  EXPECT_EQ(windows(), 0);
  EXPECT_FALSE(pig().fractureMark->isVisible());
  EXPECT_EQ(pig().useTools[kScanner]->getPositionX(), kParked);
  EXPECT_EQ(pig().toolProbe->getPositionX(), kParked);
  // Open at 0.3 s; then the assembled skeleton flies apart over 0.5 s and the loose bones show.
  game->advance(0.3);
  EXPECT_FLOAT_EQ(pig().xrayLayer->getScaleX(), 1);
  EXPECT_FALSE(pig().bonePieces[1]->isVisible());
  EXPECT_EQ(pig().boneTargets[1]->getOpacity(), 255);
  game->advance(0.25);
  EXPECT_GT(pig().boneTargets[1]->getPositionX(), 249);
  EXPECT_LT(pig().boneTargets[1]->getPositionX(), 653);
  EXPECT_LT(pig().boneTargets[1]->getScaleX(), 1) << "the bones fly apart, shrinking";
  game->advance(0.25 + 2 * Harness::kFrame);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_TRUE(pig().bonePieces[n]->isVisible()) << n;
    EXPECT_EQ(pig().bonePieces[n]->getPosition(), kBoneStarts[n]) << n;
    EXPECT_FLOAT_EQ(pig().bonePieces[n]->getScaleX(), 0.7f) << n;
    EXPECT_EQ(pig().boneTargets[n]->getOpacity(), 0) << n;
    EXPECT_EQ(pig().boneTargets[n]->getPosition(), kBoneTargets[n]) << n;
  }
  EXPECT_FALSE(pig().panelTools[kScanner]->isVisible()) << "until the puzzle ends";
}

TEST_F(PigViewTest, TheLooseBonesAnswerWhileStillHidden) {
  findFracture();
  game->advance(2 + 0.3 + 0.05);
  ASSERT_FLOAT_EQ(pig().xrayLayer->getScaleX(), 1);
  // Each bone is picked at its own start, alone.
  for (int n = 1; n <= 6; ++n) {
    game->mark();
    ASSERT_FALSE(pig().bonePieces[n]->isVisible());
    game->touchDown(kBoneStarts[n]);
    EXPECT_EQ(pig().draggedBone, n);
    EXPECT_EQ(game->countPlayed(kPickUp), 1);
    game->touchUp(kBoneStarts[n]);
  }
}

// A bone let go and taken again on its way back to its start stays in the hand.
TEST_F(PigViewTest, ABoneTakenAgainOnItsWayBackStaysInTheHand) {
  findFracture();
  waitForPuzzle();
  game->touchDown(kBoneStarts[1]);
  game->touchMove({500, 300});
  game->touchUp({500, 300});
  game->step(5);
  const Vec2 flying = pig().bonePieces[1]->getPosition();  // where the child sees it
  ASSERT_NE(flying, kBoneStarts[1]);
  game->touchDown(flying);
  ASSERT_EQ(pig().draggedBone, 1);
  game->touchMove({600, 200});
  game->advance(0.5);
  EXPECT_EQ(pig().bonePieces[1]->getPosition(), (Vec2{600, 200}));
  EXPECT_EQ(pig().boneTargets[1]->getOpacity(), 150) << "its place shows as a guide";
  // And into its place.
  game->touchMove(kBoneTargets[1]);
  EXPECT_EQ(pig().bonesPlaced, 1);
  game->touchUp(kBoneTargets[1]);
  game->advance(0.5);
  EXPECT_EQ(pig().boneTargets[1]->getOpacity(), 255);
  EXPECT_FLOAT_EQ(pig().bonePieces[1]->getScaleX(), 0);
}

// Taken while the skeleton still flies apart, a bone meets its place on the way and goes in; it
// then shows in its place like any other, though the scatter of its place was still running.
TEST_F(PigViewTest, ABonePlacedWhileTheBonesFlyApartShowsInItsPlace) {
  findFracture();
  secondsUntil([&] { return pig().isScheduled(&PigView::shuffleBoneParts); });
  secondsUntil([&] { return !pig().isScheduled(&PigView::shuffleBoneParts); });
  const double scattered = game->time();
  game->touchDown(kBoneStarts[4]);
  for (int i = 1; i <= 10 && pig().bonesPlaced == 0; ++i)
    game->touchMove(kBoneStarts[4] + (kBoneTargets[4] - kBoneStarts[4]) * (i / 10.f));
  ASSERT_EQ(pig().bonesPlaced, 1);
  ASSERT_LT(game->time() - scattered, 0.2) << "placed in the scatter's first 0.2 s";
  game->touchUp(kBoneTargets[4]);
  game->advance(1);
  EXPECT_EQ(pig().boneTargets[4]->getOpacity(), 255) << "the ribs show in their place";
  EXPECT_EQ(pig().boneTargets[4]->getPosition(), kBoneTargets[4]);
  EXPECT_FLOAT_EQ(pig().boneTargets[4]->getScaleX(), 1);
  EXPECT_FLOAT_EQ(pig().bonePieces[4]->getScaleX(), 0);
  for (int n : {1, 2, 3, 5, 6}) EXPECT_EQ(pig().boneTargets[n]->getOpacity(), 0) << n;
}

TEST_F(PigViewTest, ABoneFitsOnlyItsOwnPlaceAndGoesBackWhenLetGoElsewhere) {
  findFracture();
  waitForPuzzle();
  // The skull over the place of the ribs (bone 4): nothing, but its own place shows as a guide.
  game->touchDown(kBoneStarts[1]);
  EXPECT_EQ(pig().boneTargets[1]->getOpacity(), 150);
  game->touchMove(kBoneTargets[4]);
  EXPECT_EQ(pig().bonesPlaced, 0);
  EXPECT_EQ(pig().bonePieces[1]->getPosition(), kBoneTargets[4]);
  game->touchUp(kBoneTargets[4]);
  EXPECT_EQ(pig().boneTargets[1]->getOpacity(), 0);
  game->advance(0.3);
  EXPECT_EQ(pig().bonePieces[1]->getPosition(), kBoneStarts[1]);

  // In its own place: it flies in over 0.3 s and the bone shows in place, with a burst there.
  game->mark();
  placeBone(1);
  EXPECT_EQ(pig().bonesPlaced, 1);
  EXPECT_EQ(pig().bonePieces[1]->getOpacity(), 254);
  expectBurstAt(kBoneTargets[1], 0.3);
  game->step();
  EXPECT_EQ(pig().boneTargets[1]->getOpacity(), 255);
  EXPECT_FLOAT_EQ(pig().boneTargets[1]->getScaleX(), 1);
  EXPECT_FLOAT_EQ(pig().bonePieces[1]->getScaleX(), 0);
  // A placed bone cannot be picked up again.
  game->mark();
  game->touchDown(kBoneTargets[1]);
  game->touchMove(kBoneStarts[1]);
  game->touchUp(kBoneStarts[1]);
  EXPECT_EQ(game->countPlayed(kPickUp), 0);
  EXPECT_EQ(pig().boneTargets[1]->getOpacity(), 255);
  EXPECT_EQ(pig().bonesPlaced, 1);
  // The yard's tools cannot be picked up behind the puzzle.
  game->tap(kToolAt[kPlucker]);
  EXPECT_FALSE(pig().isDragging);
  EXPECT_EQ(game->countPlayed(kPickUp), 0);
}

TEST_F(PigViewTest, TheClosedPuzzleStartsAfreshAndTheMendedScannerOpensNothing) {
  findFracture();
  waitForPuzzle();
  placeBone(2);
  placeBone(5);
  ASSERT_EQ(pig().bonesPlaced, 2);
  game->mark();
  game->tap(kCloseButton);
  EXPECT_EQ(game->countPlayed(kButton), 1);
  EXPECT_TRUE(pig().panelTools[kScanner]->isVisible());
  game->tap(kCloseButton);
  EXPECT_EQ(game->countPlayed(kButton), 1) << "the button rests while it runs";
  // The board waits 0.4 s and shrinks away over 0.5 s; task 1 stays open.
  game->advance(0.25);
  EXPECT_FLOAT_EQ(pig().xrayLayer->getScaleX(), 1);
  game->advance(0.7);
  EXPECT_FLOAT_EQ(pig().xrayLayer->getScaleX(), 0);
  EXPECT_FALSE(pig().taskDone[kScanner]);

  // Scanned again: the bones are scattered anew, the two placed before loose again.
  findFracture();
  waitForPuzzle();
  EXPECT_EQ(pig().bonesPlaced, 0);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(pig().bonePieces[n]->getOpacity(), 255) << n;
    EXPECT_FLOAT_EQ(pig().bonePieces[n]->getScaleX(), 0.7f) << n;
    EXPECT_EQ(pig().bonePieces[n]->getPosition(), kBoneStarts[n]) << n;
  }
  game->mark();
  for (int n = 1; n <= 6; ++n) placeBone(n);
  EXPECT_TRUE(pig().taskDone[kScanner]);
  EXPECT_EQ(pig().fractureMark->getOpacity(), 0);
  game->advance(0.35);
  EXPECT_FALSE(pig().skeletonBgSprite->isVisible());
  game->advance(0.6);
  EXPECT_FLOAT_EQ(pig().xrayLayer->getScaleX(), 0);

  // Mended: the scanner still shows the window, and finds nothing at the old fracture.
  pickUp(kScanner);
  moveFinger(kFracture);
  EXPECT_TRUE(pig().isDragging);
  EXPECT_EQ(windows(), 1);
  release();
  game->advance(3);
  EXPECT_FLOAT_EQ(pig().xrayLayer->getScaleX(), 0);
  EXPECT_EQ(windows(), 0);
}

TEST_F(PigViewTest, ASecondFingerOnTheCloseButtonIsNotHeardWhileTheFirstHoldsABone) {
  findFracture();
  waitForPuzzle();
  game->touchDown(kBoneStarts[1]);
  game->touchMove({400, 500});
  // A second finger on the close button, while the first still holds the skull: the board
  // stays, and the skull goes on following the first finger.
  auto& director = game->engine().director();
  director.queueTouches(acre::TouchPhase::Began, {acre::Touch{99, kCloseButton}});
  game->step();
  game->advance(1);
  EXPECT_GT(pig().xrayLayer->getScaleX(), 0);
  ASSERT_TRUE(pig().isDragging);
  game->touchMove({420, 480});
  EXPECT_TRUE(pig().isDragging);
  EXPECT_EQ(pig().bonePieces[1]->getPosition(), acre::Vec2(420, 480));
  director.queueTouches(acre::TouchPhase::Ended, {acre::Touch{99, kCloseButton}});
  game->step();
  EXPECT_GT(pig().xrayLayer->getScaleX(), 0);
  game->touchUp({420, 480});
  game->advance(0.35);
  EXPECT_FALSE(pig().isDragging);
  EXPECT_EQ(pig().bonePieces[1]->getPosition(), kBoneStarts[1]) << "not on its guide: back";
  // Once the first finger has lifted, the close button answers the next finger down.
  game->tap(kCloseButton);
  game->advance(1);
  EXPECT_FLOAT_EQ(pig().xrayLayer->getScaleX(), 0);
  pickUp(kScanner);
  EXPECT_EQ(pig().selectedTool, kScanner);
  release();
}

// While the scanner pulses at the fracture (2 s) its hidden icon and the other icons still answer,
// and while the puzzle opens (0.3 s) the yard does too. A tool picked up then goes back when the
// puzzle opens, no second window stays, and no puzzle handler moves a bone that was not picked.
struct LateToolCase {
  const char* name;
  int tool;
  double after;  // seconds after the fracture was found
};

class LateToolTest : public PigViewTest, public ::testing::WithParamInterface<LateToolCase> {};

TEST_P(LateToolTest, IsPutBackAndTouchesNoBone) {
  const LateToolCase& c = GetParam();
  findFracture();
  game->advance(c.after);
  pickUp(c.tool);
  ASSERT_TRUE(pig().isDragging);
  moveFinger({820, 150});
  // One window: the new one of the scanner, or the one left at the fracture until the puzzle.
  EXPECT_EQ(windows(), (c.tool == kScanner || c.after < 2 ? 1 : 0));
  // The bones are loose.
  secondsUntil([&] { return pig().bonePieces[6]->isVisible(); }, 3);
  ASSERT_FLOAT_EQ(pig().xrayLayer->getScaleX(), 1);
  game->touchMove({500, 400});
  game->touchMove(kBoneTargets[1]);
  game->touchUp(kBoneTargets[1]);
  EXPECT_FALSE(pig().isDragging);
  EXPECT_EQ(pig().draggedBone, 0);
  EXPECT_EQ(windows(), 0) << "no window is left behind";
  EXPECT_EQ(pig().bonesPlaced, 0);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(pig().bonePieces[n]->getPosition(), kBoneStarts[n]) << n;
    EXPECT_EQ(pig().bonePieces[n]->getOpacity(), 255) << n;
  }
  game->advance(0.35);
  EXPECT_FALSE(onScreen(pig().useTools[c.tool])) << "the tool is no longer in the hand";
  EXPECT_EQ(pig().panelTools[c.tool]->isVisible(), c.tool != kScanner)
      << "the scanner's icon waits for the end of the puzzle";
  // The puzzle plays on as usual.
  for (int n = 1; n <= 6; ++n) placeBone(n);
  EXPECT_TRUE(pig().taskDone[kScanner]);
}

INSTANTIATE_TEST_SUITE_P(
    Fracture, LateToolTest,
    ::testing::Values(LateToolCase{"TheScannerAgainWhileItPulses", kScanner, 0.5},
                      LateToolCase{"ThePluckerWhileTheScannerPulses", kPlucker, 1},
                      LateToolCase{"TheCleanerWhileThePuzzleOpens", kCleaner, 2.1},
                      LateToolCase{"TheScannerWhileThePuzzleOpens", kScanner, 2.1}),
    [](const auto& info) { return std::string(info.param.name); });

// A wound touched while the scanner waits at the fracture opens the band-aid pop-up, and the
// puzzle opens as well. The pop-up takes the touches first, so it is drawn over the board: the
// child chooses a design where it shows, the pop-up closes and the bones answer.
TEST_F(PigViewTest, ABandAidPopUpOpenWithThePuzzleIsDrawnOverTheBoard) {
  findFracture();
  game->advance(0.5);
  pickUp(kBandAid);
  aim(kBandAid, kWounds[2]);
  release();
  // The bones are loose, the band-aid pop-up open: both at scale 1.
  game->advance(2);
  ASSERT_FLOAT_EQ(pig().xrayLayer->getScaleX(), 1);
  ASSERT_FLOAT_EQ(pig().bandAidLayer->getScaleX(), 1);
  EXPECT_TRUE(drawnOver(pig().bandAidLayer, pig().xrayLayer)) << "the pop-up over the board";
  EXPECT_EQ(pig().bandAidLayer->getLocalZOrder(), 10);
  EXPECT_EQ(pig().xrayLayer->getLocalZOrder(), 10);

  game->mark();
  game->tap(kDesigns[6]);
  EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{kPut});
  EXPECT_EQ(pig().bandAids[2]->getTexture()->name(), "PigView_Use_BandAid_6.png");
  game->advance(1.05);
  EXPECT_FLOAT_EQ(pig().bandAidLayer->getScaleX(), 0);
  game->mark();
  placeBone(1);
  EXPECT_EQ(game->countPlayed(kPickUp), 1);
  EXPECT_EQ(pig().bonesPlaced, 1);
}

// The other road to both: the wound touched while the board opens.
TEST_F(PigViewTest, ABandAidPopUpOpeningOverTheOpeningBoardIsDrawnOverIt) {
  findFracture();
  secondsUntil([&] { return !pig().fractureMark->isVisible(); });  // setXray: 0.3 s of opening
  pickUp(kBandAid);
  aim(kBandAid, kWounds[2]);
  ASSERT_GT(pig().xrayLayer->getScaleX(), 0);
  ASSERT_LT(pig().xrayLayer->getScaleX(), 1);
  ASSERT_EQ(pig().woundsCovered, 1);
  release();
  game->advance(1);
  ASSERT_FLOAT_EQ(pig().xrayLayer->getScaleX(), 1);
  ASSERT_FLOAT_EQ(pig().bandAidLayer->getScaleX(), 1);
  EXPECT_TRUE(drawnOver(pig().bandAidLayer, pig().xrayLayer));
}

TEST_F(PigViewTest, TheBackKeyDuringTheScanLeavesForTheLevelMapAndNoPuzzleOpens) {
  findFracture();
  game->mark();
  game->keyBack();
  game->step();
  EXPECT_EQ(whichLevelSelected, kSceneLevels);
  EXPECT_EQ(game->sceneName(), "LoadingScreen");
  EXPECT_EQ(soundOps().front(), "stopAll");
  game->advance(7);
  EXPECT_EQ(game->sceneName(), "LevelScreen");
}

// What the child must find, as drawn: the tools on each page of the panel, the pig, and what
// each tool works on: the thorns, the injuries to clean, the dirt, once the thorns are out the
// wounds for the band-aids, and once the pig is soaped the lather the shower rinses.
TEST_F(PigViewTest, TheToolsAndWhatTheyWorkOnAreSeenNotCovered) {
  game->advance(0.6);
  const Coverage start = Coverage::ofFrame(*game);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_TRUE(isSeen(start, "PigView_Panel_Tool_" + std::to_string(n) + ".png", kToolAt[n], 10));
  }
  EXPECT_TRUE(isSeen(start, kPigDrawn, kPig, 10));
  for (int n = 1; n <= 5; ++n) {
    EXPECT_TRUE(isSeen(start, "PigView_thorn.png", kThorns[n], 5)) << "thorn " << n;
    EXPECT_TRUE(isSeen(start, "PigView_injury.png", kInjuries[n], 5)) << "injury " << n;
  }
  for (int n = 1; n <= 3; ++n)
    EXPECT_TRUE(isSeen(start, "PigView_Dirt.png", kDirt[n], 5)) << "dirt " << n;

  pluckThorns();
  game->advance(1);
  const Coverage plucked = Coverage::ofFrame(*game);
  for (int n = 1; n <= 5; ++n)
    EXPECT_TRUE(isSeen(plucked, "PigView_ThornInjury.png", kWounds[n], 5)) << "wound " << n;

  showPageOf(kSoap);
  const Coverage secondPage = Coverage::ofFrame(*game);
  for (int n = 5; n <= 8; ++n) {
    const std::string icon = n == kSoap ? std::string(kSoapDishFull)
                                        : "PigView_Panel_Tool_" + std::to_string(n) + ".png";
    EXPECT_TRUE(isSeen(secondPage, icon, kToolAt[n], 10));
  }

  // Where the shower works: the lather, white on the pig and seen in its greater part.
  soapPig();
  game->advance(0.5);
  const Coverage lathered = Coverage::ofFrame(*game);
  const Coverage::Seen lather = lathered.seen(lathered.quadsOf(kBubble));
  EXPECT_GT(lather.fraction(), kMostSeen) << lather.visible << " of " << lather.opaque;
  // The lather is a foam: with bubbles alone a fifth of the soaped pig still looks bare.
  const std::vector<Vec2> pigCells = lathered.opaqueCells(lathered.quadNear(kPigDrawn, kPig, 10));
  const size_t bare = lathered.outside(pigCells, lathered.quadsOf(kBubble)).size();
  EXPECT_LT(bare, pigCells.size() / 5)
      << bare << " of the pig's " << pigCells.size() << " cells look bare once it is soaped";
}

// Where the design puts the lather, the thorns, the wounds, the injuries and the dirt, the pig
// is drawn: each place lies on the pig's opaque cells, so a child rubbing or treating the pig it
// sees reaches every one.
TEST_F(PigViewTest, EveryPlaceOfTheLatherAndTheTreatmentsLiesOnTheDrawnPig) {
  const Coverage frame = Coverage::ofFrame(*game);
  const int drawnPig = frame.quadNear(kPigDrawn, kPig, 5);
  ASSERT_GE(drawnPig, 0);
  std::vector<int> off;
  for (int n = 1; n <= 82; ++n)
    if (frame.alphaAt(drawnPig, kBubbles[n]) < Coverage::kOpaque) off.push_back(n);
  EXPECT_TRUE(off.empty()) << "lather places off the drawn pig: " << testing::PrintToString(off);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_GE(frame.alphaAt(drawnPig, kThorns[n]), Coverage::kOpaque) << "thorn " << n;
    EXPECT_GE(frame.alphaAt(drawnPig, kWounds[n]), Coverage::kOpaque) << "wound " << n;
    EXPECT_GE(frame.alphaAt(drawnPig, kInjuries[n]), Coverage::kOpaque) << "injury " << n;
  }
  for (int n = 1; n <= 3; ++n)
    EXPECT_GE(frame.alphaAt(drawnPig, kDirt[n]), Coverage::kOpaque) << "dirt " << n;
  EXPECT_GE(frame.alphaAt(drawnPig, kMouth), Coverage::kOpaque) << "the mouth";
  EXPECT_GE(frame.alphaAt(drawnPig, kInjectionSpot), Coverage::kOpaque) << "the injection";
  EXPECT_GE(frame.alphaAt(drawnPig, kFracture), Coverage::kOpaque) << "the broken bone";
}

// The pig has a mouth where the medicine goes: within 10 units of the mouth's place, at least
// a third of the drawn pig shows a colour far (over 80 of 441) from the pig's own.
TEST_F(PigViewTest, ThePigIsDrawnWithAMouthWhereTheMedicineGoes) {
  const Coverage frame = Coverage::ofFrame(*game);
  const int drawnPig = frame.quadNear(kPigDrawn, kPig, 5);
  ASSERT_GE(drawnPig, 0);
  const acre::Color4B skin = frame.commonestColour(drawnPig);
  int cells = 0, mouth = 0;
  for (float dy = -10; dy <= 10; dy += 2) {
    for (float dx = -10; dx <= 10; dx += 2) {
      if (dx * dx + dy * dy > 100) continue;
      ++cells;
      const Vec2 p = kMouth + Vec2{dx, dy};
      mouth += frame.alphaAt(drawnPig, p) >= Coverage::kOpaque &&
               Coverage::colourDistance(frame.colourAt(drawnPig, p), skin) > 80;
    }
  }
  EXPECT_GT(mouth, cells / 3) << mouth << " of " << cells << " cells at the mouth (" << kMouth.x
                              << ", " << kMouth.y << ") stand out from the pig";
}

// The x-ray scanner in the hand over the broken bone: the window's middle, where the bone under
// the finger shows and the crack at the fracture, is what the child looks for, so the scanner
// picture (and the ring that marks the fracture) must leave it clear: the middle sixth of the
// window (30 x 26 of its 180 x 160) shows in all but a tenth.
constexpr float kMiddleWidth = 30, kMiddleHeight = 26;
constexpr double kMiddleSeen = 0.9;
acre::Rect middleOf(const Coverage& frame, int window) {
  const Vec2 c = frame.centreOf(window);
  return acre::Rect(c.x - kMiddleWidth / 2, c.y - kMiddleHeight / 2, kMiddleWidth, kMiddleHeight);
}

TEST_F(PigViewTest, TheCrackInTheXrayWindowIsSeenUnderTheScanner) {
  pickUp(kScanner);
  moveFinger({600, 420});
  for (Vec2 at : {Vec2{500, 426}, Vec2{610, 260}, kFracture}) {
    moveFinger(at);
    const Coverage frame = Coverage::ofFrame(*game);
    const std::vector<int> windows = frame.quadsOf(kWindowDrawn);
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_GE(frame.quadNear(kScannerInHand, at, 120), 0) << "the scanner is in the hand";
    const Coverage::Seen middle = frame.seen(windows[0], middleOf(frame, windows[0]));
    EXPECT_GT(middle.opaque, kMiddleWidth * kMiddleHeight / 2) << "the window's middle is drawn";
    EXPECT_GT(middle.fraction(), kMiddleSeen)
        << "at " << at.x << ", " << at.y << " the window's middle shows " << middle.visible
        << " of " << middle.opaque << " cells, under " << frame.coveredBy(windows[0]);
  }
}

// --- The x-ray window in pixels ----------------------------------------------------------------

class PigPixelTest : public PigViewTest {
 protected:
  acre::HeadlessOptions options() const override {
    acre::HeadlessOptions o;
    o.gl = true;
    return o;
  }

  void SetUp() override {
    PigViewTest::SetUp();
    ASSERT_TRUE(game->platform().hasGL()) << "no headless OpenGL ES";
  }

  static acre::Image picture(const std::string& name) {
    auto image = acre::loadPng(acre::HeadlessPlatform::defaultAssetDir() / name);
    EXPECT_TRUE(image.has_value()) << name;
    return image ? *image : acre::Image();
  }
  // The window's own pixels, rows from the bottom as drawn into its target.
  acre::Image windowPixels() {
    auto pixels = game->platform().renderer().readTexture(*pig().xrayView->getTexture());
    EXPECT_TRUE(pixels.has_value());
    return pixels ? *pixels : acre::Image();
  }
  // The window moved to `at` shows, at its pixel (i, j) from its lower-left corner, the skeleton
  // picture's point cut 370 left of and 240 above the finger's view position (y down).
  static acre::Color4B expectedAt(const acre::Image& skeleton, Vec2 at, int i, int j) {
    const int x = static_cast<int>(at.x) - 370 + i;
    const int y = (768 - static_cast<int>(at.y)) - 240 + (159 - j);
    return skeleton.at(x, y);
  }
  static bool near(acre::Color4B a, acre::Color4B b) {
    auto off = [](int p, int q) { return std::abs(p - q) > 2; };
    return !(off(a.r, b.r) || off(a.g, b.g) || off(a.b, b.b) || off(a.a, b.a));
  }
  // Inside the mask the window is the skeleton; at the corners it is transparent.
  void expectWindowOf(const acre::Image& skeleton, Vec2 at) {
    const acre::Image window = windowPixels();
    ASSERT_EQ(window.width, 180);
    ASSERT_EQ(window.height, 160);
    int checked = 0;
    for (int j = 40; j < 120; j += 4) {
      for (int i = 4; i < 176; i += 4) {
        const acre::Color4B want = expectedAt(skeleton, at, i, j);
        EXPECT_TRUE(near(window.at(i, j), want))
            << "window (" << i << ", " << j << "): " << testing::PrintToString(window.at(i, j))
            << " is not " << testing::PrintToString(want);
        ++checked;
      }
    }
    EXPECT_GT(checked, 800);
    for (auto [i, j] : {std::pair{0, 0}, {179, 0}, {0, 159}, {179, 159}, {4, 4}, {175, 155}}) {
      EXPECT_EQ(window.at(i, j).a, 0) << "outside the mask at " << i << ", " << j;
    }
  }
};

TEST_F(PigPixelTest, TheWindowShowsTheSkeletonUnderTheFingerAndTheMendedOneAfterThePuzzle) {
  const acre::Image broken = picture("PigView_Character_skeleton.png");
  const acre::Image mended = picture("PigView_Character_skeleton_1.png");
  ASSERT_FALSE(broken.empty());
  ASSERT_FALSE(mended.empty());

  // Over the spine: the middle of the window is a bone, the one under the finger.
  const Vec2 spine{500, 426};
  pickUp(kScanner);
  moveFinger(spine);
  expectWindowOf(broken, spine);
  const acre::Color4B middle = windowPixels().at(90, 80);
  EXPECT_TRUE(near(middle, expectedAt(broken, spine, 90, 80)));
  EXPECT_GT(middle.r, 200) << "bone, not film";
  // On the screen, upright, beside the scanner picture (110 wide, 10 below the finger): a
  // column of the window 70 left of the finger, where the spine crosses it above the middle.
  const Vec2 low{480, 390};
  moveFinger(low);
  const auto screen = game->engine().director().captureFrame();
  ASSERT_TRUE(screen.has_value());
  int bone = 0;
  for (int y = 350; y <= 460; y += 2) {
    const int j = y - (390 - 80);
    const acre::Color4B seen = screen->at(410, 767 - y);
    const acre::Color4B want = expectedAt(broken, low, 20, j);
    EXPECT_TRUE(near(seen, want)) << "screen y " << y << ": " << testing::PrintToString(seen)
                                  << " is not " << testing::PrintToString(want);
    bone += seen.r > 200;
  }
  EXPECT_GT(bone, 3) << "the spine is in this column";

  // Elsewhere over the pig, another part of the skeleton.
  const Vec2 legs{610, 260};
  moveFinger(legs);
  expectWindowOf(broken, legs);

  // At the fracture: the crack shows in the window; the puzzle mends it.
  moveFinger(kFracture);
  ASSERT_FALSE(pig().isDragging);
  expectWindowOf(broken, kFracture);
  release();
  game->advance(2 + 0.3 + 0.5 + 0.05);
  for (int n = 1; n <= 6; ++n) placeBone(n);
  game->advance(1);

  pickUp(kScanner);
  moveFinger(kFracture);
  EXPECT_TRUE(pig().isDragging);
  expectWindowOf(mended, kFracture);
  // The mended picture differs from the broken one somewhere in this window.
  int differ = 0;
  for (int j = 40; j < 120; ++j)
    for (int i = 40; i < 140; ++i)
      differ += !near(expectedAt(broken, kFracture, i, j), expectedAt(mended, kFracture, i, j));
  EXPECT_GT(differ, 100);
}

// On the screen, the middle of the window around the crack is the window's own picture: no
// picture drawn over it.
TEST_F(PigPixelTest, TheWindowsMiddleIsOnTheScreenUnderTheScannerAtTheCrack) {
  pickUp(kScanner);
  moveFinger({600, 420});
  moveFinger(kFracture);
  const Coverage frame = Coverage::ofFrame(*game);
  const std::vector<int> windows = frame.quadsOf(kWindowDrawn);
  ASSERT_EQ(windows.size(), 1u);
  const Vec2 corner = frame.centreOf(windows[0]) - Vec2{90, 80};
  const acre::Image window = windowPixels();
  const auto screen = game->engine().director().captureFrame();
  ASSERT_TRUE(screen.has_value());
  int same = 0, checked = 0;
  for (int j = 80 - kMiddleHeight / 2; j < 80 + kMiddleHeight / 2; ++j) {
    for (int i = 90 - kMiddleWidth / 2; i < 90 + kMiddleWidth / 2; ++i) {
      const int x = static_cast<int>(corner.x) + i, y = static_cast<int>(corner.y) + j;
      const acre::Color4B own = window.at(i, j);
      if (own.a < 250) continue;  // the skeleton shows where the mask is opaque
      ++checked;
      const acre::Color4B seen = screen->at(x, 767 - y);
      same += near(acre::Color4B{seen.r, seen.g, seen.b, 255}, own);
    }
  }
  EXPECT_GT(checked, kMiddleWidth * kMiddleHeight / 2);
  EXPECT_GT(same, checked * kMiddleSeen)
      << same << " of the middle's " << checked << " pixels on the screen are the window's";
}

// --- What the child sees, from the drawn frame -------------------------------------------------

// The lather and the rinse under a child's scribbles: seeded random strokes at 300 to 600 units
// a second over the pig as it is drawn (its picture's opaque cells), one move a frame, each seed a
// new run; the child looks before each stroke and rubs where the frame shows work left (the pig
// still bare, the lather still on). A child gives up on a task that drags on: the median of 20
// runs must stay within 20 s for the shower and 25 s for the soap, whose bubbles cover the pig.
class ChildStrokesTest : public PigViewTest {
 protected:
  static constexpr int kSeeds = 20;
  static constexpr double kGiveUp = 120;

  std::vector<Vec2> drawnPig() const {
    const Coverage frame = Coverage::ofFrame(*game);
    const int q = frame.quadNear(kPigDrawn, kPig);
    EXPECT_GE(q, 0) << "the pig is drawn at " << kPig.x << ", " << kPig.y;
    return frame.opaqueCells(q);
  }
  // The pig's cells where no full lather is drawn yet.
  std::vector<Vec2> notYetLathered(const std::vector<Vec2>& pigCells) const {
    const Coverage frame = Coverage::ofFrame(*game);
    std::vector<int> full;
    for (int q : frame.quadsOf(kBubble))
      if (frame.opacityOf(q) == 255) full.push_back(q);
    return frame.outside(pigCells, full);
  }
  // Where the lather shows.
  std::vector<Vec2> stillLathered() const {
    const Coverage frame = Coverage::ofFrame(*game);
    return frame.opaqueCells(frame.quadsOf(kBubble));
  }
  // The tool's working point follows the strokes; the finger is beside it by the tool's reach.
  double strokesUntilDone(int tool, RandomStrokes& hand) {
    pickUp(tool);
    const Vec2 offset = kReach[tool].offset;
    aim(tool, hand.start());
    const double seconds = hand.strokeUntil([&](Vec2 p) { moveFinger(p - offset); },
                                            [&] { return !pig().isDragging; }, kGiveUp);
    release();
    game->advance(0.5);
    return seconds;
  }
};

TEST_F(ChildStrokesTest, RandomStrokesOverThePigFinishTheSoapIn25AndTheShowerIn20Seconds) {
  std::vector<double> soap, shower;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    if (seed > 1) SetUp();
    const std::vector<Vec2> pigCells = drawnPig();
    RandomStrokes hand(pigCells, seed);
    ASSERT_FALSE(hand.empty());
    // The lather shows where the soap has been: the child rubs on where the pig is still bare,
    hand.lookBeforeEachStroke([&] { return notYetLathered(pigCells); });
    soap.push_back(strokesUntilDone(kSoap, hand));
    EXPECT_TRUE(pig().taskDone[kSoap]) << "seed " << seed;
    // then showers where the lather still shows.
    hand.lookBeforeEachStroke([&] { return stillLathered(); });
    shower.push_back(strokesUntilDone(kShower, hand));
    EXPECT_TRUE(pig().taskDone[kShower]) << "seed " << seed;
  }
  std::sort(soap.begin(), soap.end());
  std::sort(shower.begin(), shower.end());
  // 75 of the soap's 82 bubbles must each take 24 moves: a child's patience gives it 25 s.
  EXPECT_LE(median(soap), 25) << "the soap, seconds by seed: " << testing::PrintToString(soap);
  EXPECT_LE(median(shower), 20) << "the shower, seconds by seed: "
                                << testing::PrintToString(shower);
  RecordProperty("soap", testing::PrintToString(soap));
  RecordProperty("shower", testing::PrintToString(shower));
}

}  // namespace
