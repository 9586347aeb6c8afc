// Input: every listener of the running scene in registration order, the global switch, and
// listeners that are added or removed (with their node) while an event is delivered.
#include <gtest/gtest.h>

#include "engine/input/ScreenPoint.h"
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
  Node* second = world.layer->addChild(Node::create(), -5);
  listen(world.layer, "layer", log);
  listen(second, "child", log);
  auto outside = Node::create();
  listen(outside.get(), "outside", log);  // not in the scene: hears nothing

  touch(world, TouchPhase::Began);
  touch(world, TouchPhase::Moved);
  touch(world, TouchPhase::Ended);
  touch(world, TouchPhase::Began);
  touch(world, TouchPhase::Cancelled);
  world.director().queueKeyReleased(kKeyBack);
  world.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"layer:began", "child:began", "layer:moved",
                                           "child:moved", "layer:ended", "child:ended",
                                           "layer:began", "child:began", "layer:cancelled",
                                           "child:cancelled", "layer:key6", "child:key6"}));
}

// Notes "<phase> <id>@<x>,<y> ..." for every touch event the layer hears.
std::vector<std::string>& hear(World& world, std::vector<std::string>& log) {
  auto note = [&log](const char* phase) {
    return [&log, phase](const Touches& touches) {
      std::string line = phase;
      for (const Touch& t : touches) {
        line += " " + std::to_string(t.id) + "@" + std::to_string(static_cast<int>(t.location.x)) +
                "," + std::to_string(static_cast<int>(t.location.y));
      }
      log.push_back(line);
    };
  };
  world.layer->addTouchListener({.onBegan = note("began"),
                                 .onMoved = note("moved"),
                                 .onEnded = note("ended"),
                                 .onCancelled = note("cancelled")});
  return log;
}

void send(World& world, TouchPhase phase, Touches touches) {
  world.director().queueTouches(phase, std::move(touches));
  world.frames(1);
}

TEST(Input, TheFirstFingerDownOwnsTheHandlersUntilItLifts) {
  World world;
  std::vector<std::string> log;
  hear(world, log);
  // Two fingers in one event (as the monkey sends them): the first of the event owns them.
  send(world, TouchPhase::Began, {Touch{0, {512, 384}}, Touch{1, {3, 4}}});
  // The platforms send every finger by itself: a second finger's down, moves and lift, and a
  // move that carries both fingers, reach the handlers only with the owner's touch.
  send(world, TouchPhase::Began, {Touch{2, {40, 50}}});
  send(world, TouchPhase::Moved, {Touch{1, {5, 6}}});
  send(world, TouchPhase::Moved, {Touch{2, {41, 51}}, Touch{0, {500, 380}}});
  send(world, TouchPhase::Ended, {Touch{2, {41, 51}}});
  send(world, TouchPhase::Cancelled, {Touch{1, {5, 6}}});
  send(world, TouchPhase::Ended, {Touch{0, {490, 370}}});
  EXPECT_EQ(log,
            (std::vector<std::string>{"began 0@512,384", "moved 0@500,380", "ended 0@490,370"}));
  // The owner has lifted: a finger still down from before stays unheard, the next one down
  // owns the handlers.
  log.clear();
  send(world, TouchPhase::Moved, {Touch{1, {7, 8}}});
  send(world, TouchPhase::Began, {Touch{3, {9, 9}}});
  send(world, TouchPhase::Ended, {Touch{1, {7, 8}}});
  send(world, TouchPhase::Moved, {Touch{3, {10, 10}}});
  send(world, TouchPhase::Cancelled, {Touch{3, {11, 11}}});
  EXPECT_EQ(log, (std::vector<std::string>{"began 3@9,9", "moved 3@10,10", "cancelled 3@11,11"}));
}

TEST(Input, ALiftLostWhileInputIsOffEndsTheDragWhereTheHandlersLastSawIt) {
  World world;
  std::vector<std::string> log;
  hear(world, log);
  EventDispatcher& events = world.engine().events();
  send(world, TouchPhase::Began, {Touch{7, {100, 100}}});
  send(world, TouchPhase::Moved, {Touch{7, {150, 120}}});
  events.setEnabled(false);
  send(world, TouchPhase::Moved, {Touch{7, {300, 300}}});
  send(world, TouchPhase::Ended, {Touch{7, {310, 310}}});
  // A second finger down while input is off owns the handlers from then on...
  send(world, TouchPhase::Began, {Touch{8, {20, 20}}});
  world.frames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"began 7@100,100", "moved 7@150,120"}));
  // ...but the lost lift comes first, as soon as input is on: a cancel where it was last seen.
  events.setEnabled(true);
  world.frames(1);
  send(world, TouchPhase::Moved, {Touch{8, {25, 25}}});
  EXPECT_EQ(log, (std::vector<std::string>{"began 7@100,100", "moved 7@150,120",
                                           "cancelled 7@150,120", "moved 8@25,25"}));
  world.frames(5);
  EXPECT_EQ(log.size(), 4u);  // once only
}

TEST(Input, ALostLiftOfASceneThatHasGoneReachesNoOtherScene) {
  World world;
  std::vector<std::string> log;
  EventDispatcher& events = world.engine().events();
  send(world, TouchPhase::Began, {Touch{1, {100, 100}}});
  events.setEnabled(false);
  send(world, TouchPhase::Ended, {Touch{1, {100, 100}}});
  auto next = std::make_unique<Scene>();
  Node* layer = next->addChild(Node::create());
  world.director().replaceScene(std::move(next));
  TouchListener heard;
  heard.onCancelled = [&](const Touches&) { log.push_back("cancelled"); };
  layer->addTouchListener(heard);
  events.setEnabled(true);
  world.frames(3);
  EXPECT_TRUE(log.empty());
}

TEST(Input, TheAppLeavingWithInputOffEndsTheDragWhenInputIsBack) {
  World world;
  std::vector<std::string> log;
  hear(world, log);
  EventDispatcher& events = world.engine().events();
  send(world, TouchPhase::Began, {Touch{4, {60, 70}}});
  events.setEnabled(false);
  world.director().stopAnimation();
  world.director().startAnimation();
  world.frames(2);
  EXPECT_EQ(log, std::vector<std::string>{"began 4@60,70"});
  events.setEnabled(true);
  world.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"began 4@60,70", "cancelled 4@60,70"}));
}

// The one conversion every platform makes: the design space stretched over the surface, the
// screen's top-left corner the design's top-left, whatever the surface's size and shape.
TEST(Input, AScreenPointBecomesDesignCoordinatesByExactFit) {
  struct Case {
    Vec2 screen;
    Size surface;
    Vec2 design;
  };
  const Case cases[] = {
      {{0, 0}, {2048, 1536}, {0, 768}},         // top-left
      {{2048, 1536}, {2048, 1536}, {1024, 0}},  // bottom-right
      {{512, 384}, {1024, 768}, {512, 384}},    // the middle of a surface the design's size
      {{1080, 540}, {2160, 1080}, {512, 384}},  // a wide phone: stretched, no borders
      {{0.25f, 0.75f}, {1, 1}, {256, 192}},     // SDL's normalised finger
      {{-10, 800}, {1024, 768}, {-10, -32}},    // off the surface stays off the design
      {{5, 5}, {0, 768}, {0, 0}},               // no surface yet
  };
  for (const Case& c : cases) {
    const Vec2 got = screenToDesign(c.screen, c.surface, {1024, 768});
    EXPECT_FLOAT_EQ(got.x, c.design.x) << c.screen.x << "," << c.screen.y;
    EXPECT_FLOAT_EQ(got.y, c.design.y) << c.screen.x << "," << c.screen.y;
  }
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
