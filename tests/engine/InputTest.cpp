// Input: every listener of the running scene in registration order, the global switch, and
// listeners that are added or removed (with their node) while an event is delivered.
#include <gtest/gtest.h>

#include "tests/engine/CoreTestSupport.h"

namespace acre::testing {
namespace {

// Notes "<name>:<phase>" for every touch event and "<name>:key<code>" for every key.
void listen(Node* node, const std::string& name, std::vector<std::string>& log) {
  // The handlers outlive this call, so they copy the name. They refer to the log, which must
  // therefore exist for as long as events can reach the node.
  TouchListener touch;
  touch.onBegan = [&log, name](const Touches&) { log.push_back(name + ":began"); };
  touch.onMoved = [&log, name](const Touches&) { log.push_back(name + ":moved"); };
  touch.onEnded = [&log, name](const Touches&) { log.push_back(name + ":ended"); };
  touch.onCancelled = [&log, name](const Touches&) { log.push_back(name + ":cancelled"); };
  node->addTouchListener(std::move(touch));
  KeyListener key;
  key.onKeyReleased = [&log, name](int code) {
    log.push_back(name + ":key" + std::to_string(code));
  };
  // Each call registers two listeners, one for touches and one for keys, which matters where a
  // test counts them.
  node->addKeyListener(std::move(key));
}

// Queueing alone delivers nothing; the handlers run inside the frame that follows, so the log can
// be read as soon as this returns.
void touch(World& world, TouchPhase phase, Vec2 p = {10, 10}) {
  world.director().queueTouches(phase, {Touch{0, p}});
  world.frames(1);
}

TEST(Input, EveryRunningListenerInRegistrationOrder) {
  World world;
  std::vector<std::string> log;
  // The negative order puts the child behind its siblings, yet it still hears events second,
  // because registration decides and not drawing order.
  Node* second = world.layer->addChild(Node::create(), -5);
  listen(world.layer, "layer", log);
  listen(second, "child", log);
  auto outside = Node::create();
  listen(outside.get(), "outside", log);  // not in the scene: hears nothing

  touch(world, TouchPhase::Began);
  touch(world, TouchPhase::Moved);
  touch(world, TouchPhase::Ended);
  touch(world, TouchPhase::Cancelled);
  world.director().queueKeyReleased(kKeyBack);
  world.frames(1);
  EXPECT_EQ(log,
            (std::vector<std::string>{"layer:began", "child:began", "layer:moved", "child:moved",
                                      "layer:ended", "child:ended", "layer:cancelled",
                                      "child:cancelled", "layer:key6", "child:key6"}));
}

// Two touches queued together arrive as one event with both in it. No design size is set, so the
// points come through unchanged.
TEST(Input, TheTouchesReachTheHandlerWithIdsAndDesignCoordinates) {
  World world;
  Touches got;
  TouchListener l;
  l.onBegan = [&](const Touches& t) { got = t; };
  world.layer->addTouchListener(l);
  world.director().queueTouches(TouchPhase::Began, {Touch{0, {512, 384}}, Touch{1, {3, 4}}});
  world.frames(1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].id, 0);
  EXPECT_EQ(got[0].location, Vec2(512, 384));
  EXPECT_EQ(got[1].id, 1);
  EXPECT_EQ(got[1].location, Vec2(3, 4));
}

TEST(Input, TheSwitchTurnsAllDeliveryOffAndOn) {
  World world;
  std::vector<std::string> log;
  listen(world.layer, "layer", log);
  EventDispatcher& events = world.engine().events();

  events.setEnabled(false);
  // Input that comes while the switch is off is lost, not kept: after switching on, the log holds
  // only the new touch, with neither this one nor the key.
  touch(world, TouchPhase::Began);
  world.director().queueKeyReleased(kKeyBack);
  world.frames(1);
  EXPECT_TRUE(log.empty());

  events.setEnabled(true);
  touch(world, TouchPhase::Began);
  EXPECT_EQ(log, std::vector<std::string>{"layer:began"});
}

// The switch is looked at before each listener, not once per event, so turning it off halfway
// silences the rest of the same delivery.
TEST(Input, SwitchedOffByOneHandlerTheLaterListenersHearNothing) {
  World world;
  std::vector<std::string> log;
  TouchListener off;
  off.onBegan = [&](const Touches&) {
    log.push_back("off");
    world.engine().events().setEnabled(false);
  };
  world.layer->addTouchListener(off);
  listen(world.layer, "later", log);
  touch(world, TouchPhase::Began);
  EXPECT_EQ(log, std::vector<std::string>{"off"});
}

TEST(Input, ANodeMayRemoveItselfInItsOwnTouchHandler) {
  World world;
  bool released = false;
  std::vector<std::string> log;
  Node* button = world.layer->addChild(std::make_unique<WatchedNode>(&released));
  TouchListener l;
  l.onBegan = [&](const Touches&) {
    log.push_back("button");
    // Removal takes the node out of the scene at once but must not destroy it yet, since its own
    // handler is still running and uses the pointer on the next line. It is released by the end of
    // the frame.
    button->removeFromParent();
    log.push_back(button->isRunning() ? "still running" : "left");  // still alive here
  };
  button->addTouchListener(l);
  listen(world.layer, "layer", log);

  touch(world, TouchPhase::Began);
  EXPECT_TRUE(released);
  EXPECT_EQ(log, (std::vector<std::string>{"button", "left", "layer:began"}));
  // The button's listener went with its node, so this touch reaches the layer alone.
  touch(world, TouchPhase::Began);
  EXPECT_EQ(log.back(), "layer:began");
  EXPECT_EQ(world.engine().events().listenerCount(), 2u);  // the layer's touch and key
}

TEST(Input, AListenerAddedDuringAnEventWaitsForTheNextOne) {
  World world;
  std::vector<std::string> log;
  TouchListener adder;
  adder.onBegan = [&](const Touches&) {
    // The empty log limits this to the first event. If the new listener joined the delivery under
    // way, "added:began" would already follow "adder" after the first touch.
    if (log.empty()) listen(world.layer, "added", log);
    log.push_back("adder");
  };
  world.layer->addTouchListener(adder);
  touch(world, TouchPhase::Began);
  EXPECT_EQ(log, std::vector<std::string>{"adder"});
  touch(world, TouchPhase::Began);
  EXPECT_EQ(log, (std::vector<std::string>{"adder", "adder", "added:began"}));
}

// The handler belongs to the scene it replaces, so that scene has to outlast the call. It stops at
// once, which keeps "old" silent, and is gone when the frame is over.
TEST(Input, TheSceneMayBeReplacedFromATouchHandler) {
  World world;
  bool released = false;
  world.layer->addChild(std::make_unique<WatchedNode>(&released));
  std::vector<std::string> log;
  ProbeLayer* next = nullptr;
  TouchListener l;
  l.onBegan = [&](const Touches&) { world.director().replaceScene(sceneWithProbe(&next)); };
  world.layer->addTouchListener(l);
  listen(world.layer, "old", log);  // the old scene has stopped: it hears no more
  touch(world, TouchPhase::Began);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(released);
  // An empty log would also result if no touch had been delivered; a set pointer proves that the
  // handler ran.
  ASSERT_NE(next, nullptr);
  listen(next, "new", log);
  touch(world, TouchPhase::Ended);
  EXPECT_EQ(log, std::vector<std::string>{"new:ended"});
}

}  // namespace
}  // namespace acre::testing
