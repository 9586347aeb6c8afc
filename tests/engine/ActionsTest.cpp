// Actions: easing curves, sequence timing with carried-over time, exact end values, zero-length
// and instant actions, frame animation, the jump arc, and stopping from inside a callback.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/actions/Action.h"
#include "engine/image/Image.h"
#include "tests/engine/CoreTestSupport.h"

namespace acre::testing {
namespace {

// --- Easing curves ------------------------------------------------------------------------

struct EaseCase {
  const char* name;
  // A std::function, so that the table can hold both plain curve functions and lambdas that fix
  // the rate of ease::out.
  std::function<float(float)> curve;
  float t;
  float expected;
};

// The expected values can be worked out by hand. Back in at 0.5 is 0.25 * (2.70158 * 0.5 -
// 1.70158) = -0.0876975, and back out mirrors it to 1.0876975. For ease::out the result is t to
// the power 1 / rate, so 0.125 with rate 3 gives 0.5.
TEST(Easing, CurvesMatchTheirFormulas) {
  const EaseCase cases[] = {
      {"back in starts at 0", ease::backIn, 0.0f, 0.0f},
      {"back in dips below 0", ease::backIn, 0.5f, -0.0876975f},
      {"back in ends at 1", ease::backIn, 1.0f, 1.0f},
      {"back out starts at 0", ease::backOut, 0.0f, 0.0f},
      {"back out overshoots 1", ease::backOut, 0.5f, 1.0876975f},
      {"back out ends at 1", ease::backOut, 1.0f, 1.0f},
      {"rate 1 is uniform", [](float t) { return ease::out(t, 1); }, 0.3f, 0.3f},
      {"rate 2 is the square root", [](float t) { return ease::out(t, 2); }, 0.25f, 0.5f},
      {"rate 3 is the cube root", [](float t) { return ease::out(t, 3); }, 0.125f, 0.5f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.curve(c.t), c.expected, 1e-5) << c.name;
  }
}

TEST(Easing, EasedActionsFollowTheCurveAndEndExactly) {
  World world;
  Node* eased = world.layer->addChild(Node::create());
  Node* backOut = world.layer->addChild(Node::create());
  eased->runAction(act::easeOut(act::moveTo(1, {100, 0}), 2));
  backOut->runAction(act::easeBackOut(act::scaleTo(1, 2)));

  // A frame is 1/60 s, so 15 frames put t at 0.25, and rate 2 turns that into 0.5: x is 50 where a
  // uniform move would be at 25.
  world.frames(15);  // a quarter of the way in time
  EXPECT_NEAR(eased->getPositionX(), 50, 1e-3);
  world.frames(15);  // half way: the back-out curve is beyond its end value
  // The scale goes from 1 to 2, a change of 1, so the curve's 1.0876975 is added to the starting
  // scale as it is.
  EXPECT_NEAR(backOut->getScale(), 1 + 1.0876975f, 1e-4);
  world.frames(30);
  // Compared without a tolerance: an eased action has to land on its target itself, not on a
  // rounded result of the curve.
  EXPECT_EQ(eased->getPosition(), Vec2(100, 0));
  EXPECT_EQ(backOut->getScale(), 2.0f);
  EXPECT_EQ(eased->getNumberOfRunningActions(), 0);
}

// --- Sequence timing ----------------------------------------------------------------------

struct TimingCase {
  const char* name;
  // Builds the action; `mark` notes the frame in which it is called.
  std::function<ActionPtr(std::function<void()> mark)> make;
  // Frames to run, chosen to go past the last expected call so that a surplus call would show up
  // as well.
  int frames;
  // Frame counts at which `mark` is called, the first frame being 1. A number that appears twice
  // means two calls within one frame.
  std::vector<uint64_t> expected;
};

// A frame lasts about 16.7 ms, so a step often ends part of the way through one, and the rest of
// that frame has to go to the next step. Ten delays of 0.01 s then end together at 0.1 s, in frame
// 6; if each used up a whole frame, the call would come no earlier than frame 10.
TEST(ActionTiming, SequencesRepeatsAndCarriedOverTime) {
  auto delays = [](int n, float d) {
    std::vector<ActionPtr> list;
    for (int i = 0; i < n; ++i) list.push_back(act::delay(d));
    return list;
  };
  const TimingCase cases[] = {
      {"a call after a delay",
       [](auto mark) { return act::sequence(act::delay(0.1f), act::call(mark)); },
       20,
       {6}},
      {"ten short delays carry their extra time over",
       [&](auto mark) {
         // The list is built inside the maker, so its actions are created when the case runs, and
         // it is then moved into the sequence.
         auto list = delays(10, 0.01f);
         list.push_back(act::call(mark));
         return act::sequence(std::move(list));
       },
       20,
       {6}},
      {"a call is made in the frame it is reached",
       [](auto mark) { return act::sequence(act::call(mark), act::delay(0.5f), act::call(mark)); },
       40,
       {1, 30}},
      {"scale and fade to 0 at once complete on their first step",
       [](auto mark) {
         // Actions of length 0 use up no time, so both complete and the call is still reached
         // within frame 1.
         return act::sequence(act::scaleTo(0, 0), act::fadeTo(0, 0), act::call(mark));
       },
       5,
       {1}},
      {"repeat carries time over between rounds",
       [](auto mark) { return act::repeat(act::sequence(act::delay(0.01f), act::call(mark)), 10); },
       10,
       {1, 2, 2, 3, 3, 4, 5, 5, 6, 6}},
      {"repeat forever keeps a steady beat",
       [](auto mark) {
         // 0.25 s is 15 frames. Any time lost at the turn of a round would push the later calls
         // behind 30, 45 and 60.
         return act::repeatForever(act::sequence(act::delay(0.25f), act::call(mark)));
       },
       61,
       {15, 30, 45, 60}},
      {"a 4.1 s cycle of delays and a scale stays on its frames",
       [](auto mark) {
         // One round is 1 + 0.1 + 3 = 4.1 s, or 246 frames, and the second round must end at
         // exactly twice that.
         return act::repeatForever(
             act::sequence(act::delay(1), act::scaleTo(0.1f, 1), act::delay(3), act::call(mark)));
       },
       500,
       {246, 492}},
      {"running together lasts as long as the longest",
       [](auto mark) {
         // The shorter delay is over after 6 frames, but the call has to wait for the 0.5 s one,
         // which ends in frame 30.
         return act::sequence(act::spawn(act::delay(0.1f), act::delay(0.5f)), act::call(mark));
       },
       40,
       {30}},
  };
  for (const auto& c : cases) {
    // A new world for each case starts the frame count afresh, which the expected frame numbers
    // depend on.
    World world;
    std::vector<uint64_t> calls;
    Director& director = world.director();
    Node* node = world.layer->addChild(Node::create());
    node->runAction(c.make([&] { calls.push_back(director.frameCount()); }));
    world.frames(c.frames);
    EXPECT_EQ(calls, c.expected) << c.name;
  }
}

TEST(ActionTiming, AnActionRunDuringAFrameCountsFromTheNextFrame) {
  World world;
  std::vector<uint64_t> calls;
  Node* node = world.layer->addChild(Node::create());
  world.frames(10);
  // Started from a callback in frame 11: it counts from frame 12 on.
  node->runAction(act::sequence(
      act::delay(0.01f), act::call([&] {
        // This adds an action to the node while the node's own sequence is being stepped, so the
        // list of actions must cope with growing in the middle of a step.
        node->runAction(act::sequence(
            act::delay(0.1f), act::call([&] { calls.push_back(world.director().frameCount()); })));
      })));
  world.frames(30);
  // 0.1 s is six frames, 12 to 17. If the new action were also stepped in frame 11, where it was
  // started, the call would come in 16.
  EXPECT_EQ(calls, std::vector<uint64_t>{17});
}

// --- End values ---------------------------------------------------------------------------

struct EndCase {
  const char* name;
  std::function<ActionPtr()> make;
  // Compares with ==, so a value that is merely close to the target does not count as the end.
  std::function<bool(const Node&)> atEnd;
};

TEST(IntervalActions, TheLastStepSetsTheExactEndValue) {
  const EndCase cases[] = {
      {"move to",
       [] {
         return act::moveTo(0.3f, {0.1f, 0.7f});
       },
       [](const Node& n) { return n.getPosition() == Vec2(0.1f, 0.7f); }},
      {"move by",
       [] {
         return act::moveBy(0.3f, {10, -5});
       },
       [](const Node& n) { return n.getPosition() == Vec2(13, -1); }},
      {"scale to x and y", [] { return act::scaleTo(0.3f, 0.95f, 1.05f); },
       [](const Node& n) { return n.getScaleX() == 0.95f && n.getScaleY() == 1.05f; }},
      {"rotate to two whole turns", [] { return act::rotateTo(0.3f, 720); },
       [](const Node& n) { return n.getRotation() == 720.0f; }},
      {"fade to 250", [] { return act::fadeTo(0.3f, 250); },
       [](const Node& n) { return n.getOpacity() == 250; }},
      {"fade out", [] { return act::fadeOut(0.3f); },
       [](const Node& n) { return n.getOpacity() == 0; }},
      {"tint to black", [] { return act::tintTo(0.3f, kBlack); },
       [](const Node& n) { return n.getColor() == kBlack; }},
      {"jump to",
       [] {
         return act::jumpTo(0.3f, {40, 4}, 20, 3);
       },
       [](const Node& n) { return n.getPosition() == Vec2(40, 4); }},
      {"back-in eased move",
       [] {
         return act::easeBackIn(act::moveTo(0.3f, {0.3f, 0.1f}));
       },
       [](const Node& n) { return n.getPosition() == Vec2(0.3f, 0.1f); }},
  };
  for (const auto& c : cases) {
    World world;
    Node* node = world.layer->addChild(Node::create());
    // A start away from the origin tells "by" from "to": moving by (10, -5) from (3, 4) has to end
    // at (13, -1).
    node->setPosition(3, 4);
    node->runAction(c.make());
    // 0.3 s is 18 frames, so after 17 the action has one step left.
    world.frames(17);
    EXPECT_FALSE(c.atEnd(*node)) << c.name << ": one frame before the end";
    EXPECT_EQ(node->getNumberOfRunningActions(), 1) << c.name;
    world.frames(1);
    EXPECT_TRUE(c.atEnd(*node)) << c.name;
    EXPECT_EQ(node->getNumberOfRunningActions(), 0) << c.name;
  }
}

TEST(IntervalActions, FadeInFromZeroReachesFullOpacityOnlyAtTheEnd) {
  World world;
  Node* node = world.layer->addChild(Node::create());
  node->setOpacity(0);
  node->runAction(act::fadeIn(1));
  world.frames(30);
  // Half of 255 is 127.5, and the fraction is dropped.
  EXPECT_EQ(node->getOpacity(), 127);
  world.frames(29);
  // After 59 of 60 frames the opacity is about 250.75, so full opacity must not show yet.
  EXPECT_LT(node->getOpacity(), 255);
  world.frames(1);
  EXPECT_EQ(node->getOpacity(), 255);
}

TEST(IntervalActions, JumpFollowsItsArcsOverTheStraightPath) {
  World world;
  Node* node = world.layer->addChild(Node::create());
  // Two arcs of height 20 share the second, half a second each. Within an arc, f runs from 0 to 1,
  // and the height 20 * 4 * f * (1 - f) peaks at f = 0.5, which is frame 15.
  node->runAction(act::jumpTo(1, {100, 0}, 20, 2));
  world.frames(15);  // the top of the first arc
  EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 20, 1e-3);
  world.frames(15);  // between the arcs: on the path
  EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
  world.frames(8);  // a quarter into the second arc: height * 4 * f * (1 - f) with f = 0.27
  // After 38 frames t is 38/60 = 0.6333; doubled, less the finished first arc, that leaves f =
  // 0.2667 and a height of about 15.64.
  EXPECT_NEAR(node->getPositionY(), 20 * 4 * 0.2666667f * (1 - 0.2666667f), 1e-2);
}

// --- Instant actions and frame animation -------------------------------------------------

TEST(InstantActions, ShowHideAndPlaceActWhenTheSequenceReachesThem) {
  World world;
  Node* node = world.layer->addChild(Node::create());
  node->runAction(act::sequence(act::hide(), act::delay(0.5f), act::place({7, 8}), act::show()));
  world.frames(1);
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->getPosition(), Vec2(0, 0));
  // The delay ends in frame 30, and place and show both take effect in that same frame.
  world.frames(29);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->getPosition(), Vec2(7, 8));
}

TEST(FrameAnimation, ShowsEachPictureForItsDelayAndStaysOnTheLast) {
  const auto dir = std::filesystem::temp_directory_path() / "acre-core-animation";
  std::filesystem::create_directories(dir);
  // The three pictures differ in size, so the content size also shows whether the sprite took on
  // the new picture's dimensions.
  ASSERT_TRUE(savePng(dir / "frame_a.png", Image(10, 10, {1, 2, 3, 255})));
  ASSERT_TRUE(savePng(dir / "frame_b.png", Image(20, 20, {1, 2, 3, 255})));
  ASSERT_TRUE(savePng(dir / "frame_c.png", Image(30, 30, {1, 2, 3, 255})));
  HeadlessOptions options;
  options.assetPaths = {dir};
  World world(options);
  // The sprite begins with another picture of 5 by 5, so seeing frame_a.png before any frame has
  // run proves that runAction itself set it.
  Sprite* sprite = world.layer->addChild(Sprite::createWithTexture(picture(5, 5)));
  sprite->runAction(act::animate({"frame_a.png", "frame_b.png", "frame_c.png"}, 0.1f));

  auto shown = [&] { return sprite->getTexture()->name(); };
  // The first picture is there as the animation starts, so the frame that starts it draws it.
  EXPECT_EQ(shown(), "frame_a.png");
  EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
  world.frames(5);
  EXPECT_EQ(shown(), "frame_a.png");
  world.frames(1);  // 0.1 s
  EXPECT_EQ(shown(), "frame_b.png");
  EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
  world.frames(6);  // 0.2 s
  EXPECT_EQ(shown(), "frame_c.png");
  // The animation lasts 3 * 0.1 s, or 18 frames, and is long over here; the sprite does not go
  // back to the picture it had before.
  world.frames(60);
  EXPECT_EQ(shown(), "frame_c.png");
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
  std::filesystem::remove_all(dir);
}

// --- Stopping -----------------------------------------------------------------------------

TEST(StoppingActions, ANodeMayStopItsActionsFromInsideOne) {
  World world;
  Node* node = world.layer->addChild(Node::create());
  node->runAction(act::repeatForever(act::moveBy(0.1f, {10, 0})));
  // The call removes the very sequence it is made from, which still has a delay to come, along
  // with the endless move beside it. The sequence must therefore survive until its step returns.
  node->runAction(
      act::sequence(act::delay(0.1f), act::call([&] { node->stopAllActions(); }), act::delay(1)));
  world.frames(3);
  EXPECT_EQ(node->getNumberOfRunningActions(), 2);
  world.frames(3);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);
  // The position is noted rather than worked out: what matters is that it no longer changes.
  const Vec2 stoppedAt = node->getPosition();
  world.frames(10);
  EXPECT_EQ(node->getPosition(), stoppedAt);
}

TEST(StoppingActions, StopActionEndsOnlyThatAction) {
  World world;
  Node* node = world.layer->addChild(Node::create());
  // The returned pointer serves as the handle for stopAction. It is used at frame 30 of 60, while
  // the move is still running.
  Action* move = node->runAction(act::moveBy(1, {60, 0}));
  node->runAction(act::fadeTo(1, 0));
  world.frames(30);
  node->stopAction(move);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1);
  const float x = node->getPositionX();
  world.frames(30);
  EXPECT_EQ(node->getPositionX(), x);
  // The fade had the same length as the stopped move and still reaches its end after 60 frames in
  // all.
  EXPECT_EQ(node->getOpacity(), 0);
}

TEST(StoppingActions, ActionsOfANodeOutsideTheSceneWait) {
  World world;
  auto owned = Node::create();
  // Kept because `owned` is moved into the layer later, while the test goes on looking at the
  // node.
  Node* node = owned.get();
  node->runAction(act::moveTo(0.5f, {30, 0}));
  // Twice the length of the move: if time counted outside the scene, the node would already be at
  // its target.
  world.frames(60);
  EXPECT_EQ(node->getPosition(), Vec2(0, 0));
  world.layer->addChild(std::move(owned));
  // The full 30 frames are needed from here, as none of the waiting was counted.
  world.frames(30);
  EXPECT_EQ(node->getPosition(), Vec2(30, 0));
}

// --- The director's walk ------------------------------------------------------------------

TEST(ActionWalk, NodesStepBreadthFirstAndOnlyWhereActionsAre) {
  World world;
  std::vector<std::string> order;
  auto note = [&order](const char* name) {
    return act::call([&order, name] { order.push_back(name); });
  };
  Node* a = world.layer->addChild(Node::create());
  Node* b = world.layer->addChild(Node::create());  // holds none itself
  Node* c = world.layer->addChild(Node::create());
  Node* deep = b->addChild(Node::create());
  // The actions are started in the reverse of the expected order, so the order seen comes from the
  // tree and not from the calls to runAction. A depth-first walk would give a, deep, c.
  deep->runAction(note("deep"));
  c->runAction(note("c"));
  a->runAction(note("a"));
  world.frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "deep"}));

  // Once the calls are done nothing is left to step; a new action far down runs again.
  world.frames(5);
  EXPECT_EQ(order.size(), 3u);
  // The way to this node leads through b, which has no actions of its own, so b must not be
  // skipped once its subtree has gone idle.
  deep->runAction(note("deep again"));
  world.frames(1);
  EXPECT_EQ(order.back(), "deep again");
}

TEST(ActionWalk, ASubtreeBuiltOutsideTheSceneBringsItsActionsAlong) {
  World world;
  auto branch = Node::create();
  Node* twig = branch->addChild(Node::create());
  Node* leaf = twig->addChild(Node::create());
  // Started two levels below a branch that is not yet in the scene; adding the branch has to make
  // the walk aware of the leaf.
  leaf->runAction(act::moveBy(0.5f, {30, 0}));
  world.layer->addChild(std::move(branch));
  world.frames(30);
  EXPECT_EQ(leaf->getPosition(), Vec2(30, 0));

  // Children removed take their actions out of the walk; the parent's new ones still run.
  Node* parent = world.layer->addChild(Node::create());
  parent->addChild(Node::create())->runAction(act::repeatForever(act::moveBy(1, {1, 0})));
  // Takes away a child whose action would never end. The child added next must still be stepped,
  // so the parent may not be left marked as having nothing to run.
  parent->removeAllChildren();
  Node* next = parent->addChild(Node::create());
  next->runAction(act::moveBy(0.5f, {0, 20}));
  world.frames(30);
  EXPECT_EQ(next->getPosition(), Vec2(0, 20));
  // Removes a subtree whose action has already finished, which must not upset the walk for the
  // nodes that stay.
  twig->removeFromParent();
  world.frames(1);
  next->runAction(act::moveBy(0.5f, {10, 0}));
  world.frames(30);
  // The second move starts from where the first ended, (0, 20), and adds (10, 0).
  EXPECT_EQ(next->getPosition(), Vec2(10, 20));
}

}  // namespace
}  // namespace acre::testing
