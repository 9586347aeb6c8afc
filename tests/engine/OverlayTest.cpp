// The director's overlay: while it is up the scene waits exactly as it was (its timers, update,
// actions and fade, its listeners), the overlay hears every touch and key whatever the scene's
// switch says and is drawn over everything; fingers are never shared between the two.
#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/director/Overlay.h"
#include "engine/node/SceneDump.h"
#include "tests/engine/CoreTestSupport.h"

namespace acre::testing {
namespace {

// Notes what it hears; counts its frames.
class Recorder : public Overlay {
 public:
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void onTouches(TouchPhase phase, const Touches& touches) override {
    static const char* kPhase[] = {"began", "moved", "ended", "cancelled"};
    for (const Touch& t : touches) {
      log_->push_back(std::string("overlay:") + kPhase[static_cast<int>(phase)] + " " +
                      std::to_string(t.id));
    }
  }
  void onKeyReleased(int keyCode) override {
    log_->push_back("overlay:key" + std::to_string(keyCode));
  }
  void update(float) override { ++updates; }
  void onAppLeft() override { log_->push_back("overlay:left"); }
  int updates = 0;

 private:
  std::vector<std::string>* log_;
};

void listen(Node* node, std::vector<std::string>& log) {
  auto say = [&log](const char* what) {
    return [&log, what](const Touches& touches) {
      for (const Touch& t : touches)
        log.push_back(std::string("scene:") + what + " " + std::to_string(t.id));
    };
  };
  node->addTouchListener(TouchListener{.onBegan = say("began"),
                                       .onMoved = say("moved"),
                                       .onEnded = say("ended"),
                                       .onCancelled = say("cancelled")});
  node->addKeyListener(KeyListener{
      .onKeyReleased = [&log](int key) { log.push_back("scene:key" + std::to_string(key)); }});
}

struct Overlaid {
  World world;
  std::vector<std::string> log;
  Recorder* overlay = nullptr;

  Overlaid() { listen(world.layer, log); }
  void show() {
    auto made = std::make_unique<Recorder>(&log);
    overlay = made.get();
    ASSERT_TRUE(world.director().showOverlay(std::move(made)));
  }
  void touch(TouchPhase phase, int id, Vec2 p = {10, 10}) {
    world.director().queueTouches(phase, {Touch{id, p}});
    world.frames(1);
  }
};

TEST(Overlay, TheSceneWaitsWhileItIsUpAndGoesOnWhereItWas) {
  Overlaid o;
  ProbeLayer* layer = o.world.layer;
  layer->scheduleOnce(&ProbeLayer::first, 1.0f);  // due at frame 60
  layer->setPosition(0, 0);
  layer->runAction(act::moveBy(2.0f, {120, 0}));  // 1 a frame
  o.world.frames(30);
  const std::string before = dumpTree(*o.world.director().getRunningScene());
  const float x = layer->getPositionX();

  o.show();
  // Input off in the scene does not keep the overlay from hearing.
  o.world.engine().events().setEnabled(false);
  o.touch(TouchPhase::Began, 1);
  o.touch(TouchPhase::Ended, 1);
  o.world.director().queueKeyReleased(kKeyBack);
  o.world.frames(100);
  EXPECT_EQ(o.overlay->updates, 102);
  EXPECT_EQ(dumpTree(*o.world.director().getRunningScene()), before);
  EXPECT_FLOAT_EQ(layer->getPositionX(), x);
  EXPECT_TRUE(layer->framesOf("first").empty());
  EXPECT_EQ(o.log,
            (std::vector<std::string>{"overlay:began 1", "overlay:ended 1", "overlay:key6"}));
  EXPECT_FALSE(o.world.engine().events().isEnabled());  // the scene's switch as it was

  o.world.director().closeOverlay();
  EXPECT_EQ(o.world.director().getOverlay(), nullptr);
  o.world.engine().events().setEnabled(true);
  const uint64_t closed = o.world.director().frameCount();
  o.world.frames(40);
  // The timer had 30 frames to go, the move 90.
  EXPECT_EQ(layer->framesOf("first"), (std::vector<uint64_t>{closed + 30}));
  EXPECT_NEAR(layer->getPositionX(), x + 40, 1e-3);
  o.touch(TouchPhase::Began, 2);
  EXPECT_EQ(o.log.back(), "scene:began 2");
}

TEST(Overlay, IsDrawnOverTheSceneAndItsFade) {
  Overlaid o;
  o.world.layer->addChild(Sprite::createWithTexture(picture(4, 4, "scene")));
  auto overlay = std::make_unique<Recorder>(&o.log);
  overlay->addChild(Sprite::createWithTexture(picture(4, 4, "overlay")));
  ASSERT_TRUE(o.world.director().showOverlay(std::move(overlay)));
  DrawList list = o.world.director().buildFrame();
  ASSERT_EQ(list.quadCount(), 2u);
  EXPECT_EQ(list.quads().back().texture->name(), "overlay");

  // A fade under way waits under it, and is drawn under it.
  o.world.director().replaceSceneWithFade(Scene::create(), 0.5f, {0, 0, 0});
  o.world.frames(60);
  EXPECT_TRUE(o.world.director().isInTransition());
  list = o.world.director().buildFrame();
  ASSERT_EQ(list.quadCount(), 3u);
  EXPECT_EQ(list.quads().back().texture->name(), "overlay");
  o.world.director().closeOverlay();
  o.world.frames(31);
  EXPECT_FALSE(o.world.director().isInTransition());
}

TEST(Overlay, FingersAreNeverSharedBetweenTheSceneAndTheOverlay) {
  Overlaid o;
  o.touch(TouchPhase::Began, 1);  // down on the scene
  o.show();                       // outside a frame: up at once, finger 1 cancelled for the scene
  o.touch(TouchPhase::Moved, 1);
  o.touch(TouchPhase::Began, 2);  // down on the overlay
  o.world.director().closeOverlay();
  o.touch(TouchPhase::Moved, 2);  // the overlay's finger: the scene never saw it begin
  o.touch(TouchPhase::Ended, 1);
  o.touch(TouchPhase::Ended, 2);
  o.touch(TouchPhase::Began, 2);  // a new touch: the scene's
  EXPECT_EQ(o.log,
            (std::vector<std::string>{"scene:began 1", "scene:cancelled 1", "overlay:moved 1",
                                      "overlay:began 2", "scene:began 2"}));
}

TEST(Overlay, AskedForInsideATouchHandlerComesUpAfterThatEvent) {
  Overlaid o;
  std::vector<std::string>& log = o.log;
  TouchListener asks;
  asks.onBegan = [&](const Touches&) {
    log.push_back("asker:began");
    auto made = std::make_unique<Recorder>(&log);
    o.overlay = made.get();
    EXPECT_TRUE(o.world.director().showOverlay(std::move(made)));
    EXPECT_FALSE(o.world.director().showOverlay(std::make_unique<Recorder>(&log)));
    EXPECT_EQ(o.world.director().getOverlay(), nullptr);  // not yet
  };
  o.world.layer->addTouchListener(asks);
  Node* later = o.world.layer->addChild(Node::create());
  listen(later, log);  // registered after the asker: still hears the whole event

  o.touch(TouchPhase::Began, 1);
  EXPECT_EQ(o.world.director().getOverlay(), o.overlay);
  o.touch(TouchPhase::Ended, 1);
  EXPECT_EQ(
      log, (std::vector<std::string>{"scene:began 1", "asker:began", "scene:began 1",
                                     "scene:cancelled 1", "scene:cancelled 1", "overlay:ended 1"}));
}

TEST(Overlay, StaysUpThroughATripToTheBackground) {
  Overlaid o;
  o.show();
  o.touch(TouchPhase::Began, 3);
  o.world.director().stopAnimation();  // the finger on the overlay is cancelled for it
  o.world.director().startAnimation();
  o.world.frames(5);
  EXPECT_EQ(o.world.director().getOverlay(), o.overlay);
  EXPECT_EQ(o.overlay->updates, 6);
  EXPECT_EQ(o.log,
            (std::vector<std::string>{"overlay:began 3", "overlay:cancelled 3", "overlay:left"}));
}

}  // namespace
}  // namespace acre::testing
