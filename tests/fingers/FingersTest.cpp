// Every level under more than one finger, as a small child plays: a palm resting on the screen, a
// second hand tapping, the app sent away in the middle of a drag. Whatever the first finger
// carries follows the first finger alone, and when that finger is gone, by a lift the scene heard
// or one it never saw, nothing is left hanging.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "scenes/FarmView.h"
#include "scenes/FruitVeggiView.h"
#include "scenes/HorseView.h"
#include "scenes/PigView.h"
#include "scenes/ScareCrowView.h"
#include "scenes/TractorView.h"
#include "tests/support/ActivityBoot.h"

namespace {

using acre::Vec2;

// One kind of drag: the level, where the first finger takes the object, and where a second
// finger comes down (another tool, another object).
struct DragCase {
  const char* name;
  std::function<std::unique_ptr<Harness>()> boot;
  std::function<bool(Harness&)> isDragging;
  Vec2 grab;
  Vec2 secondFinger;
  std::vector<Vec2> tapsBefore;  // what the child taps first to reach the drag
  std::function<void(Harness&)> playBefore = [](Harness&) {};  // and plays, after the taps
  Vec2 follows{1, 1};  // how the object follows the finger: {1, 0} sideways only
};

// The broom swept over the whole field until the dirt is gone: the seed bag comes in.
void sweepTheField(Harness& game) {
  game.touchDown({101, 293});
  for (int i = 0; i < 400 && game.layer<FarmView>()->dirtSprite->getOpacity() > 0; ++i) {
    game.touchMove({i % 2 ? 420.0f : 380.0f, 200});
  }
  game.touchUp({400, 200});
  game.advance(4);
}

// The seed bag taken over the twelve pits, row by row: the clouds come in.
void sowTheField(Harness& game) {
  sweepTheField(game);
  game.touchDown({77, 278});
  for (float y : {265.0f, 165.0f}) {
    for (float x : {263.0f, 358.0f, 451.0f, 553.0f, 650.0f, 743.0f}) game.touchMove({x, y});
  }
  game.touchUp({743, 165});
  game.advance(4);
}

// The scanner taken over the pig to the broken bone: the bone puzzle opens.
void findTheFracture(Harness& game) {
  game.touchDown({105, 520});
  game.touchMove({600, 420});
  game.touchMove({373, 255});
  game.touchUp({373, 255});
  game.advance(3);
}

template <class View>
DragCase dragOf(
    const char* name, Vec2 grab, Vec2 secondFinger, std::vector<Vec2> taps = {},
    std::function<void(Harness&)> play = [](Harness&) {}) {
  return DragCase{name,
                  [] { return startActivity<View>(); },
                  [](Harness& game) { return game.layer<View>()->isDragging; },
                  grab,
                  secondFinger,
                  std::move(taps),
                  std::move(play)};
}

const DragCase kDrags[] = {
    dragOf<HorseView>("HorseLifter", {916, 547}, {915, 368}),
    dragOf<FruitVeggiView>("ShopPiece", {180, 575}, {380, 572}),
    dragOf<ScareCrowView>("ScarecrowThumb", {134, 262}, {164, 166}, {{930, 505}}),
    dragOf<FarmView>("FieldBroom", {101, 293}, {237, 617}, {{362, 384}}),
    dragOf<FarmView>("FieldSeedBag", {77, 278}, {237, 617}, {{362, 384}}, sweepTheField),
    [] {
      DragCase cloud =
          dragOf<FarmView>("FieldCloud", {237, 617}, {610, 608}, {{362, 384}}, sowTheField);
      cloud.follows = {1, 0};  // a cloud moves only sideways
      return cloud;
    }(),
    dragOf<PigView>("PigXrayWindow", {105, 520}, {109, 421}),
    dragOf<PigView>("PigSoap", {106, 311}, {103, 229}, {{106, 165}}),
    dragOf<PigView>("PigBone", {249, 546}, {267, 223}, {}, findTheFracture),
    dragOf<TractorView>("TractorSucker", {914, 508}, {925, 349}),
    // A finger resting on the oil itself: the sucker stays with the first finger, and the oil
    // is not sucked up by the resting one.
    dragOf<TractorView>("TractorSuckerBesideTheOil", {914, 508}, {491, 122}),
};

// Every node's position, by node.
using Positions = std::map<const acre::Node*, Vec2>;
void collect(const acre::Node* node, Positions& out) {
  out[node] = node->getPosition();
  for (const acre::Node* child : node->getChildren()) collect(child, out);
}

class FingersTest : public ::testing::TestWithParam<DragCase> {
 protected:
  void SetUp() override {
    game = GetParam().boot();
    game->advance(8);  // openings, voices and roll-ins are over; the first tool waits
    for (Vec2 p : GetParam().tapsBefore) {
      game->tap(p);
      game->advance(6);
    }
    GetParam().playBefore(*game);
    ASSERT_TRUE(game->engine().events().isEnabled());
  }

  Positions positions() {
    Positions out;
    collect(game->engine().director().getRunningScene(), out);
    return out;
  }
  // The nodes that moved by `by` from `before` to now: what the finger carries.
  // (`by` is the finger's movement; the object's is as the case says it follows.)
  std::vector<const acre::Node*> movedBy(const Positions& before, Vec2 by) {
    by = {by.x * GetParam().follows.x, by.y * GetParam().follows.y};
    std::vector<const acre::Node*> out;
    for (const auto& [node, at] : positions()) {
      auto it = before.find(node);
      if (it == before.end()) continue;
      const Vec2 d = at - it->second;
      if (std::abs(d.x - by.x) < 0.01f && std::abs(d.y - by.y) < 0.01f) out.push_back(node);
    }
    return out;
  }
  void send(acre::TouchPhase phase, int id, Vec2 at) {
    game->engine().director().queueTouches(phase, {acre::Touch{id, at}});
    game->step();
  }
  bool dragging() { return GetParam().isDragging(*game); }

  // The first finger takes the object and moves it; what follows it is `carried`.
  void takeWithTheFirstFinger() {
    const DragCase& c = GetParam();
    send(acre::TouchPhase::Began, 1, c.grab);
    finger = c.grab + Vec2(-60, -40);
    send(acre::TouchPhase::Moved, 1, finger);
    const Positions before = positions();
    finger = finger + Vec2(-50, -30);
    send(acre::TouchPhase::Moved, 1, finger);
    carried = movedBy(before, {-50, -30});
    ASSERT_TRUE(dragging());
    ASSERT_FALSE(carried.empty()) << "nothing follows the finger";
  }
  // The first finger moves by `by`: everything it carries moves with it.
  void expectTheFirstFingerStillCarries(Vec2 by) {
    const Positions before = positions();
    finger = finger + by;
    send(acre::TouchPhase::Moved, 1, finger);
    const auto moved = movedBy(before, by);
    for (const acre::Node* node : carried) {
      EXPECT_NE(std::find(moved.begin(), moved.end(), node), moved.end())
          << "a carried node stopped following the first finger";
    }
  }
  // Some time after the last finger: nothing is dragged, nothing moved by itself to a finger.
  void expectNothingHangs() {
    game->advance(3);
    EXPECT_FALSE(dragging());
  }

  std::unique_ptr<Harness> game;
  Vec2 finger;
  std::vector<const acre::Node*> carried;
};

TEST_P(FingersTest, ASecondFingerDownMovedAndLiftedLeavesTheDragToTheFirst) {
  takeWithTheFirstFinger();
  const Positions held = positions();
  const Vec2 second = GetParam().secondFinger;
  send(acre::TouchPhase::Began, 2, second);
  for (int i = 1; i <= 10; ++i)
    send(acre::TouchPhase::Moved, 2, second + Vec2(-20.0f * i, -9.0f * i));
  EXPECT_TRUE(dragging());
  for (const acre::Node* node : carried) EXPECT_EQ(node->getPosition(), held.at(node));
  send(acre::TouchPhase::Ended, 2, second + Vec2(-200, -90));
  EXPECT_TRUE(dragging()) << "the second finger's lift dropped the first finger's object";
  expectTheFirstFingerStillCarries({30, 20});
  send(acre::TouchPhase::Ended, 1, finger);
  expectNothingHangs();
}

TEST_P(FingersTest, ASecondFingerStillDownWhenTheFirstLiftsTakesNothing) {
  takeWithTheFirstFinger();
  const Vec2 second = GetParam().secondFinger;
  send(acre::TouchPhase::Began, 2, second);
  send(acre::TouchPhase::Ended, 1, finger);
  game->advance(1);
  const Positions before = positions();
  for (int i = 1; i <= 10; ++i) send(acre::TouchPhase::Moved, 2, second + Vec2(-20.0f * i, 0));
  EXPECT_FALSE(dragging());
  for (const acre::Node* node : movedBy(before, {-200, 0})) {
    EXPECT_EQ(std::find(carried.begin(), carried.end(), node), carried.end())
        << "the second finger took the object";
  }
  send(acre::TouchPhase::Ended, 2, second + Vec2(-200, 0));
  expectNothingHangs();
}

TEST_P(FingersTest, ALiftLostWhileInputIsOffEndsTheDrag) {
  takeWithTheFirstFinger();
  game->engine().events().setEnabled(false);
  send(acre::TouchPhase::Ended, 1, finger + Vec2(100, 100));
  game->advance(0.5);
  game->engine().events().setEnabled(true);
  game->step();
  EXPECT_FALSE(dragging()) << "the object hangs where the finger left it";
  expectNothingHangs();
}

TEST_P(FingersTest, TheAppSentAwayAndBackInTheMiddleOfTheDragEndsIt) {
  takeWithTheFirstFinger();
  game->background();
  game->foreground();
  game->step();
  EXPECT_FALSE(dragging());
  // The finger's own lift, after the trip, is a touch the game already ended.
  send(acre::TouchPhase::Ended, 1, finger);
  expectNothingHangs();
}

TEST_P(FingersTest, TheAppSentAwayWithInputOffEndsTheDragWhenInputIsBack) {
  takeWithTheFirstFinger();
  game->engine().events().setEnabled(false);
  game->background();
  game->foreground();
  game->advance(0.5);
  game->engine().events().setEnabled(true);
  game->step();
  EXPECT_FALSE(dragging());
  expectNothingHangs();
}

INSTANTIATE_TEST_SUITE_P(Levels, FingersTest, ::testing::ValuesIn(kDrags),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
