// The director: frames and time, scene replacement at once and through a fade (input off, the
// colour rising over the old scene and falling over the new one, input on at the end), the
// window sizes, ending the app, and writing a render target's file.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/image/Image.h"
#include "engine/node/DrawTarget.h"
#include "engine/node/RenderTarget.h"
#include "tests/engine/CoreTestSupport.h"

namespace acre::testing {
namespace {

// The ninety steps of 1/60 s add up to 1.5 s, on the director's clock and on the journal's alike.
// The comparison leaves a small tolerance because kFrame is a float and 1/60 has no exact binary
// value, so the sum drifts slightly.
TEST(Frames, StepAdvancesOneFrameOfSimulatedTime) {
  World world;
  world.frames(90);
  EXPECT_EQ(world.director().frameCount(), 90u);
  EXPECT_NEAR(world.director().time(), 1.5, 1e-5);
  EXPECT_NEAR(world.engine().journal().time(), 1.5, 1e-5);
}

// The World constructor has already started one scene, so the journal holds two "scene" events
// after a single replacement. The second is stamped 10 * kFrame although no frame runs after the
// call, which shows that replaceScene takes effect at once and does not wait for the next step.
TEST(Scenes, EachReplacementIsJournaledWithTheLayerClass) {
  World world;
  ProbeLayer* next = nullptr;
  world.frames(10);
  world.director().replaceScene(sceneWithProbe(&next));
  const auto scenes = world.engine().journal().eventsOf("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0].str("name"), "ProbeLayer");
  EXPECT_NEAR(scenes[1].t, 10 * kFrame, 1e-5);
  EXPECT_EQ(world.director().getRunningScene()->layerName(), "ProbeLayer");
  world.director().replaceScene(nullptr);  // ignored
  EXPECT_EQ(world.director().getRunningScene(), next->getParent());
}

// Holds a world ten frames old in which a fade of 0.5 s, that is 30 frames, has just begun. The
// tests count their frames from that moment, so frame n of the fade is director frame 10 + n. Each
// scene carries one sprite with a texture of its own, and comparing texture pointers tells which
// scene was drawn.
struct Fading {
  World world;
  ProbeLayer* old = nullptr;
  ProbeLayer* next = nullptr;
  bool oldReleased = false;
  TexturePtr oldPicture = picture(4, 4, "old");
  TexturePtr newPicture = picture(4, 4, "new");

  Fading() {
    old = world.layer;
    old->addChild(std::make_unique<WatchedNode>(&oldReleased));
    old->addChild(Sprite::createWithTexture(oldPicture));
    auto scene = sceneWithProbe(&next);
    next->addChild(Sprite::createWithTexture(newPicture));
    // Scheduled before the ten frames below, while this scene is not yet running. Those frames
    // must not count towards the 0.1 s.
    next->scheduleOnce(&ProbeLayer::first, 0.1f);
    world.frames(10);
    world.director().replaceSceneWithFade(std::move(scene), 0.5f, {0, 0, 0});
  }

  // The picture under the colour and the colour's alpha.
  std::pair<const Texture*, int> frame() {
    // A frame during the fade is two quads: the scene's one sprite, then the colour, which has no
    // texture. EXPECT does not stop the function, so any other count returns early before the list
    // is indexed, with -1 as an alpha that no real colour can have.
    const DrawList list = world.director().buildFrame();
    EXPECT_EQ(list.quadCount(), 2u);
    if (list.quadCount() != 2u) return {nullptr, -1};
    EXPECT_EQ(list.quads()[1].texture, nullptr);
    return {list.quads()[0].texture, list.quads()[1].v[0].color.a};
  }
};

// The old scene stops running as soon as the fade starts, but it has to stay alive because it is
// still drawn during the first half. Frame 29 is the last one with input off; frame 30 completes
// the 0.5 s, and with it input returns and the old scene is released.
TEST(Fade, InputIsOffDuringTheFadeAndOnAtItsEnd) {
  Fading f;
  EventDispatcher& events = f.world.engine().events();
  EXPECT_TRUE(f.world.director().isInTransition());
  EXPECT_FALSE(events.isEnabled());
  EXPECT_FALSE(f.old->isRunning());
  EXPECT_TRUE(f.next->isRunning());
  f.world.frames(29);
  EXPECT_FALSE(events.isEnabled());
  EXPECT_FALSE(f.oldReleased);
  f.world.frames(1);
  EXPECT_FALSE(f.world.director().isInTransition());
  EXPECT_TRUE(events.isEnabled());
  EXPECT_TRUE(f.oldReleased);
}

// The colour takes 15 frames to rise and 15 to fall. After 6 frames its alpha is 255 * 6 / 15 =
// 102, after 15 it is 255 and the scene beneath changes, and after 27 three frames remain, giving
// 255 * 3 / 15 = 51. At 30 the colour quad is gone altogether rather than drawn with alpha 0.
TEST(Fade, TheColourRisesOverTheOldSceneThenFallsOverTheNewOne) {
  Fading f;
  EXPECT_EQ(f.frame(), std::make_pair<const Texture*>(f.oldPicture.get(), 0));
  f.world.frames(6);  // a fifth of the way
  EXPECT_EQ(f.frame(), std::make_pair<const Texture*>(f.oldPicture.get(), 102));
  f.world.frames(9);  // half way: fully covered, the new scene underneath
  EXPECT_EQ(f.frame(), std::make_pair<const Texture*>(f.newPicture.get(), 255));
  f.world.frames(12);
  EXPECT_EQ(f.frame(), std::make_pair<const Texture*>(f.newPicture.get(), 51));
  f.world.frames(3);
  const DrawList done = f.world.director().buildFrame();
  ASSERT_EQ(done.quadCount(), 1u);
  EXPECT_EQ(done.quads()[0].texture, f.newPicture.get());
  EXPECT_EQ(done.viewport, Size(1024, 768));
}

// A drawing target that keeps what its end() was handed.
class KeptTarget final : public DrawTarget {
 public:
  KeptTarget() : DrawTarget(Color4B{0, 0, 0, 0}) {}
  Size size() const override { return {512, 384}; }
  DrawList kept;
  int ends = 0;

 private:
  // Replaces the kept quads instead of adding to them, so `kept` holds the latest drawing only,
  // while `ends` tells how many there were. The list is copied so that it can be read after the
  // drawing is over.
  void present(bool) override {
    kept.clearQuads();
    kept.append(list_);
    kept.viewport = list_.viewport;
    ++ends;
  }
};

TEST(Fade, TheFrameDrawsIntoAnyTargetWithTheScreensCalls) {
  Fading f;
  f.world.frames(6);  // a fifth of the way: the old scene under the rising colour
  KeptTarget target;
  f.world.director().drawFrame(target);
  // No frame is stepped between drawFrame and buildFrame, so both show the same instant of the
  // fade and can be compared quad by quad.
  const DrawList screen = f.world.director().buildFrame();
  EXPECT_EQ(target.ends, 1);
  ASSERT_EQ(target.kept.quadCount(), 2u);
  ASSERT_EQ(screen.quadCount(), 2u);
  const std::vector<Quad> drawn = target.kept.quads();
  EXPECT_EQ(drawn[0].texture, f.oldPicture.get());
  // The sprite keeps the same coordinates in both lists although the target is half the screen's
  // size; only the colour quad is fitted to the target.
  EXPECT_EQ(drawn[0].v[3].x, screen.quads()[0].v[3].x);
  // The colour covers the target it is drawn into: the target's size, the screen's design size.
  EXPECT_EQ(target.kept.viewport, Size(512, 384));
  EXPECT_EQ(drawn[1].v[3].x, 512);
  EXPECT_EQ(drawn[1].v[3].y, 384);
  EXPECT_EQ(screen.quads()[1].v[3].x, 1024);
  EXPECT_EQ(drawn[1].v[0].color.a, 102);
}

// The fade begins at frame 10 and 0.1 s is six frames, hence 16. The fade itself lasts until frame
// 40, so the new scene's timers already fire while input is still off. Comparing the whole vector
// also checks that the timer fired just once.
TEST(Fade, TheNewScenesTimersRunFromTheStartOfTheFade) {
  Fading f;
  f.world.frames(10);
  EXPECT_EQ(f.next->framesOf("first"), std::vector<uint64_t>{16});
}

// Covers both ways of interrupting a fade. A plain replacement ends it on the spot and turns input
// back on; another fade takes its place and keeps input off until that one is over.
TEST(Fade, ReplacingAgainDuringAFadeEndsItCleanly) {
  Fading f;
  f.world.frames(10);
  ProbeLayer* third = nullptr;
  f.world.director().replaceScene(sceneWithProbe(&third));
  EXPECT_FALSE(f.world.director().isInTransition());
  EXPECT_TRUE(f.world.engine().events().isEnabled());
  f.world.frames(1);
  EXPECT_TRUE(f.oldReleased);
  EXPECT_EQ(f.world.director().getRunningScene(), third->getParent());

  ProbeLayer* fourth = nullptr;
  f.world.director().replaceSceneWithFade(sceneWithProbe(&fourth), 0.5f, {255, 255, 255});
  f.world.frames(10);
  ProbeLayer* fifth = nullptr;
  f.world.director().replaceSceneWithFade(sceneWithProbe(&fifth), 0.5f, {255, 255, 255});
  EXPECT_FALSE(f.world.engine().events().isEnabled());
  // Thirty frames are one whole fade of 0.5 s, so the one begun just above has finished here.
  f.world.frames(30);
  EXPECT_TRUE(f.world.engine().events().isEnabled());
  EXPECT_FALSE(f.world.director().isInTransition());
  EXPECT_EQ(f.world.director().getRunningScene(), fifth->getParent());
  // The five are the world's first scene, `next`, `third`, `fourth` and `fifth`. `next` and
  // `fourth` count too, although their fades were cut short.
  EXPECT_EQ(f.world.engine().journal().eventsOf("scene").size(), 5u);
}

// Until a design size is set, the window size follows the frame size. Afterwards the two part:
// layout goes by 1024 x 768, while a captured frame still has the 960 x 640 pixels of the frame.
TEST(Window, FrameSizeUntilTheDesignSizeIsSet) {
  World world;
  Director& director = world.director();
  EXPECT_EQ(director.getWinSize(), Size(1024, 768));
  director.setFrameSize({960, 640});
  EXPECT_EQ(director.getWinSize(), Size(960, 640));
  director.setDesignResolutionSize({1024, 768});
  EXPECT_EQ(director.getWinSize(), Size(1024, 768));
  EXPECT_EQ(director.getFrameSize(), Size(960, 640));
  const auto shot = director.captureFrame();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 960);
  EXPECT_EQ(shot->height, 640);
}

// The quit falls on frame 30 (0.5 s) and the other timer would be due on frame 36 (0.6 s). Sixty
// frames are asked for, yet the count stays at 30 and the later timer never fires.
TEST(End, JournalsTheQuitAndStopsTheFrames) {
  World world;
  int calls = 0;
  world.layer->scheduleOnce([&] { world.director().end(); }, 0.5f, "quit");
  world.layer->scheduleOnce([&] { ++calls; }, 0.6f, "after");
  world.frames(60);
  EXPECT_TRUE(world.director().hasEnded());
  EXPECT_EQ(world.director().frameCount(), 30u);
  EXPECT_EQ(world.engine().journal().eventsOf("quit").size(), 1u);
  // Steps the director directly, not through the platform as World::frames does, to show that the
  // director itself refuses frames once it has ended.
  world.director().step(kFrame);
  EXPECT_EQ(world.director().frameCount(), 30u);
  EXPECT_EQ(calls, 0);
}

// The save has three stages: saveToFile only marks the target as pending, the next frame reads its
// pixels, and Director::kFileFrames frames after that the result is journaled. The fixed distance
// makes the outcome appear at the same frame however fast the worker is.
TEST(RenderTargetFile, IsReadOnTheNextFrameWrittenByTheWorkerAndToldAtItsFrame) {
  World world;
  auto target = RenderTarget::create(8, 6);
  target->begin();
  target->visit(*world.layer);
  target->end();
  EXPECT_EQ(target->saveState(), RenderTarget::SaveState::kNone);
  target->saveToFile("ImageSave.png");
  const auto file = world.engine().files().writablePath() / "ImageSave.png";
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(target->saveState(), RenderTarget::SaveState::kPending);
  // A weak pointer watches the target without keeping it alive, so expired() shows exactly when
  // the last owner lets go.
  std::weak_ptr<RenderTarget> kept = target;
  target.reset();  // the director keeps it until the file is told
  ASSERT_FALSE(kept.expired());
  world.frames(1);
  const uint64_t readAt = world.director().frameCount();
  // The pixels are read; the worker encodes and writes while the game goes on.
  ASSERT_FALSE(kept.expired());
  EXPECT_EQ(kept.lock()->saveState(), RenderTarget::SaveState::kPending);
  EXPECT_TRUE(world.engine().journal().eventsOf("file").empty());
  world.frames(static_cast<int>(Director::kFileFrames) - 1);
  // Only the journal is checked during the wait. Whether the file already exists depends on the
  // worker's progress, so a check on it here could go either way.
  EXPECT_TRUE(world.engine().journal().eventsOf("file").empty()) << "told at its frame, not before";
  world.frames(1);
  EXPECT_EQ(world.director().frameCount(), readAt + Director::kFileFrames);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(kept.expired());
  const auto written = loadPng(file);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->width, 8);
  EXPECT_EQ(written->height, 6);
  const auto files = world.engine().journal().eventsOf("file");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].str("name"), "ImageSave.png");
  EXPECT_EQ(files[0].integer("bytes"), static_cast<int64_t>(std::filesystem::file_size(file)));
}

// A single frame is enough to see the refusal; there is no wait of kFileFrames as for a write that
// was started. The error count is compared with the one taken beforehand, so only the error added
// by this save matters.
TEST(RenderTargetFile, ANameThatLeavesTheWritableFolderIsRefused) {
  World world;
  const size_t errorsBefore = world.engine().journal().eventsOf("error").size();
  auto target = RenderTarget::create(4, 4);
  target->saveToFile("../escape.png");
  world.frames(1);
  EXPECT_EQ(target->saveState(), RenderTarget::SaveState::kFailed);
  EXPECT_EQ(world.engine().journal().eventsOf("error").size(), errorsBefore + 1);
  EXPECT_TRUE(world.engine().journal().eventsOf("file").empty());
  EXPECT_FALSE(
      std::filesystem::exists(world.engine().files().writablePath().parent_path() / "escape.png"));
}

TEST(RenderTargetFile, AFileThatCannotBeWrittenIsToldAndTheNextWriteReplacesIt) {
  World world;
  const auto dir = world.engine().files().writablePath();
  // A folder where the file should be: the write fails.
  std::filesystem::create_directories(dir / "ImageSave.png" / "inside");
  auto first = RenderTarget::create(4, 4);
  first->saveToFile("ImageSave.png");
  // One frame to read the pixels, then kFileFrames until the result is told. A failed write is
  // reported on the same schedule as a good one.
  world.frames(1 + static_cast<int>(Director::kFileFrames));
  EXPECT_EQ(first->saveState(), RenderTarget::SaveState::kFailed);
  EXPECT_TRUE(world.engine().journal().eventsOf("file").empty());
  ASSERT_EQ(world.engine().journal().eventsOf("error").size(), 1u);

  // The folder has another folder inside it, so remove_all is needed; a plain remove fails on a
  // directory that is not empty.
  std::filesystem::remove_all(dir / "ImageSave.png");
  auto second = RenderTarget::create(4, 4);
  second->saveToFile("ImageSave.png");
  world.frames(1 + static_cast<int>(Director::kFileFrames));
  EXPECT_EQ(second->saveState(), RenderTarget::SaveState::kWritten);
  // Each target keeps the outcome of its own save: the later success under the same name does not
  // change the first one's state.
  EXPECT_EQ(first->saveState(), RenderTarget::SaveState::kFailed);
}

}  // namespace
}  // namespace acre::testing
