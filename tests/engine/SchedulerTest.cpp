// The scheduler: when one-shot timers fire (next frame, counted from the frame after they were
// set, launch timers from frame 1), the pending-timer rule, cancelling, per-frame updates, and
// timers of nodes that are not (or no longer) in the running scene.
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/Action.h"
#include "tests/engine/CoreTestSupport.h"

namespace acre::testing {
namespace {

// Drives a World frame by frame and checks in which frame numbers callbacks ran. The table rows
// set timers up before the first frame, run long enough to expose a late or repeated firing, and
// compare the frames recorded by ProbeLayer. The later tests cover timers set by a touch, ties,
// and nodes outside, removed from or replaced with the running scene. At 60 frames a second a
// delay of d seconds is d * 60 frames, counted from the frame after it was set, and a delay of 0
// still waits for the next frame.
struct TimerCase {
  const char* name;
  std::function<void(World&)> setUp;  // runs at launch, before the first frame
  int frames;
  std::vector<uint64_t> expectedFirst;  // frames in which ProbeLayer::first ran
};

TEST(Timers, FireOnTheirFrame) {
  const TimerCase cases[] = {
      {"delay 0 at launch fires in frame 1",
       [](World& w) { w.layer->scheduleOnce(&ProbeLayer::first, 0); },
       5,
       {1}},
      {"3 s at launch fires in frame 180",
       [](World& w) { w.layer->scheduleOnce(&ProbeLayer::first, 3.0f); },
       200,
       {180}},
      {"6 s at launch fires in frame 360",
       [](World& w) { w.layer->scheduleOnce(&ProbeLayer::first, 6.0f); },
       400,
       {360}},
      {"a pending method is not scheduled again and keeps its time",
       [](World& w) {
         w.layer->scheduleOnce(&ProbeLayer::first, 1.0f);
         // Both repeats are ignored while the first is pending. Had they counted, the method would
         // have run in frame 6 or 120 instead of frame 60, and 200 frames are enough to show
         // either.
         w.layer->scheduleOnce(&ProbeLayer::first, 0.1f);
         w.layer->scheduleOnce(&ProbeLayer::first, 2.0f);
       },
       200,
       {60}},
      {"0.8 s set in frame 10 fires in frame 58",
       [](World& w) {
         // The delay of 9.5 frames runs out within frame 10, and the half frame keeps rounding
         // from shifting it to a neighbour. From there 0.8 s is 48 frames: 10 + 48 = 58.
         w.layer->runAction(act::sequence(act::delay(9.5f * kFrame), act::call([&w] {
                                            w.layer->scheduleOnce(&ProbeLayer::first, 0.8f);
                                          })));
       },
       100,
       {58}},
      {"delay 0 set by a timer fires in the next frame",
       [](World& w) {
         w.layer->scheduleOnce([&w] { w.layer->scheduleOnce(&ProbeLayer::first, 0); }, 0.5f,
                               "chain");
       },
       60,
       {31}},
      {"a method may schedule itself again once it has fired",
       [](World& w) {
         w.layer->scheduleOnce(
             [&w] {
               // Called directly in frame 30, so the method is not pending when it is scheduled on
               // the next line; that timer fires at 30 + 30 = 60.
               w.layer->first();
               w.layer->scheduleOnce(&ProbeLayer::first, 0.5f);
             },
             0.5f, "again");
       },
       100,
       {30, 60}},
      {"an unscheduled timer never fires",
       [](World& w) {
         w.layer->scheduleOnce(&ProbeLayer::first, 0.5f);
         // Cancels in frame 12, well before the timer is due in frame 30.
         w.layer->scheduleOnce([&w] { w.layer->unschedule(&ProbeLayer::first); }, 0.2f, "cancel");
       },
       60,
       {}},
      {"cancelling every timer of a node",
       [](World& w) {
         w.layer->scheduleOnce(&ProbeLayer::first, 0.5f);
         w.layer->scheduleOnce(&ProbeLayer::second, 0.5f);
         w.layer->unscheduleAllCallbacks();
       },
       60,
       {}},
  };
  for (const auto& c : cases) {
    World world;
    c.setUp(world);
    world.frames(c.frames);
    EXPECT_EQ(world.layer->framesOf("first"), c.expectedFirst) << c.name;
  }
}

TEST(Timers, TheLaunchTimeIsJournaledToTheMillisecond) {
  World world;
  world.layer->scheduleOnce([] { Engine::get().journal().record("probe", {}); }, 3.0f, "probe");
  world.frames(200);
  const auto probes = world.engine().journal().eventsOf("probe");
  ASSERT_EQ(probes.size(), 1u);
  EXPECT_NE(probes[0].toJson().find("\"t\":3.000"), std::string::npos) << probes[0].toJson();
}

TEST(Timers, TimersAndActionsStartedByATouchCountFromTheNextFrame) {
  World world;
  TouchListener press;
  press.onBegan = [&](const Touches&) {
    world.layer->scheduleOnce(&ProbeLayer::first, 0.8f);
    world.layer->scheduleOnce(&ProbeLayer::second, 0);
    world.layer->runAction(
        act::sequence(act::delay(0.1f), act::call([&] { world.layer->third(); })));
  };
  world.layer->addTouchListener(press);
  world.frames(9);
  world.director().queueTouches(TouchPhase::Began, {Touch{0, {1, 1}}});
  world.frames(60);  // the touch arrives in frame 10
  // Counted from the touch in frame 10: a delay of 0 gives 11, 0.8 s gives 10 + 48 = 58, and the
  // action's 0.1 s gives 10 + 6 = 16.
  EXPECT_EQ(world.layer->framesOf("second"), std::vector<uint64_t>{11});
  EXPECT_EQ(world.layer->framesOf("first"), std::vector<uint64_t>{58});
  EXPECT_EQ(world.layer->framesOf("third"), std::vector<uint64_t>{16});
}

TEST(Timers, DueTogetherTheyFireInTheOrderTheyWereScheduled) {
  World world;
  world.layer->scheduleOnce(&ProbeLayer::third, 0.5f);
  world.layer->scheduleOnce(&ProbeLayer::first, 0.5f);
  world.layer->scheduleOnce(&ProbeLayer::second, 0.5f);
  EXPECT_TRUE(world.layer->isScheduled(&ProbeLayer::first));
  world.frames(30);
  ASSERT_EQ(world.layer->fired.size(), 3u);
  EXPECT_EQ(world.layer->fired[0].first, "third");
  EXPECT_EQ(world.layer->fired[1].first, "first");
  EXPECT_EQ(world.layer->fired[2].first, "second");
  EXPECT_FALSE(world.layer->isScheduled(&ProbeLayer::first));
  // Fired timers leave the scheduler instead of lingering as spent entries.
  EXPECT_EQ(world.engine().scheduler().pendingTimers(), 0u);
}

TEST(Timers, ATimerOfANodeOutsideTheSceneWaitsUntilItIsAdded) {
  World world;
  auto owned = createLayer<ProbeLayer>();
  ProbeLayer* probe = owned.get();
  probe->scheduleOnce(&ProbeLayer::first, 0.1f);
  world.frames(20);
  EXPECT_TRUE(probe->fired.empty());
  world.layer->addChild(std::move(owned));
  world.frames(10);
  // The delay starts to count when the node joins the scene: 20 + 6 = 26. Had time run while it
  // was outside, the timer would have been overdue and fired in frame 21.
  EXPECT_EQ(probe->framesOf("first"), std::vector<uint64_t>{26});
}

TEST(Timers, ARemovedNodesTimersNeverFire) {
  World world;
  bool released = false;
  auto* node = world.layer->addChild(std::make_unique<WatchedNode>(&released));
  int calls = 0;
  node->scheduleOnce([&] { ++calls; }, 0.5f, "later");
  world.frames(10);
  // The timer is due in frame 30, so it is still pending here. The node is released by the end of
  // a later frame, after which the pointer must not be used.
  node->removeFromParent();
  world.frames(60);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(released);
  EXPECT_EQ(world.engine().scheduler().pendingTimers(), 0u);
}

TEST(Timers, AReplacedScenesTimersNeverFire) {
  World world;
  ProbeLayer* old = world.layer;
  bool released = false;
  old->addChild(std::make_unique<WatchedNode>(&released));
  int oldCalls = 0;
  old->scheduleOnce([&] { ++oldCalls; }, 1.0f, "old");
  world.frames(30);
  ProbeLayer* next = nullptr;
  world.director().replaceScene(sceneWithProbe(&next));
  // Has to be read before the next frame: the old scene stops running at once but is destroyed
  // when that frame ends, and old dangles from then on.
  EXPECT_FALSE(old->isRunning());
  world.frames(1);
  EXPECT_TRUE(released);  // the old scene went at the end of the frame
  world.frames(100);
  EXPECT_EQ(oldCalls, 0);
  EXPECT_EQ(world.engine().scheduler().pendingTimers(), 0u);
  EXPECT_TRUE(next->isRunning());
}

TEST(Timers, ASceneReplacedFromATimerStopsItsOtherDueTimers) {
  World world;
  ProbeLayer* old = world.layer;
  ProbeLayer* next = nullptr;
  int lateCalls = 0;
  old->scheduleOnce([&] { world.director().replaceScene(sceneWithProbe(&next)); }, 0.5f, "replace");
  // Due in the same frame 30 as the replacement and scheduled after it. The scheduler must drop it
  // even though its time has come, because its node has left the running scene by then.
  old->scheduleOnce([&] { ++lateCalls; }, 0.5f, "same frame");
  next = nullptr;
  world.frames(30);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(world.director().getRunningScene(), next->getParent());
  EXPECT_EQ(lateCalls, 0);
  next->scheduleOnce(&ProbeLayer::first, 0);
  world.frames(1);
  EXPECT_EQ(next->framesOf("first"), std::vector<uint64_t>{31});
}

class Counter : public Node {
 public:
  void update(float dt) override {
    ++updates;
    seconds += dt;
  }
  int updates = 0;
  double seconds = 0;
};

TEST(Updates, RunEveryFrameWhileScheduled) {
  World world;
  Counter* counter = world.layer->addChild(std::make_unique<Counter>());
  counter->scheduleUpdate();
  // The second call must change nothing: 60 frames give 60 updates, not 120.
  counter->scheduleUpdate();
  EXPECT_TRUE(counter->isUpdateScheduled());
  world.frames(60);
  EXPECT_EQ(counter->updates, 60);
  // 60 steps of 1/60 s add up to 1 s; the tolerance absorbs the rounding in the float dt.
  EXPECT_NEAR(counter->seconds, 1.0, 1e-5);
  counter->unscheduleAllCallbacks();  // timers only: the update goes on
  world.frames(1);
  EXPECT_EQ(counter->updates, 61);
  counter->unscheduleUpdate();
  EXPECT_FALSE(counter->isUpdateScheduled());
  world.frames(10);
  EXPECT_EQ(counter->updates, 61);
}

}  // namespace
}  // namespace acre::testing
