// The frame every activity stands on: its layout and scale factors, the overlays, the more-apps
// button, the input switch, the first-touch rule, the back key and the completion.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "TestActivity.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/support/CaseName.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

// Boots a small activity in a harness, drives it with touches, keys and whole frames, then reads
// the outcome from the activity's fields and the events the harness recorded. The tests on
// ActivityFrameTest share a boot in SetUp, while the overlay and layout cases boot in their own
// body because each passes its own options. Time runs at 60 frames a second, so a test that pins
// an exact moment counts frames with step, and the rest advance by seconds with some slack.
constexpr acre::Vec2 kScenePoint{500, 400};
// The closed settings panel's buttons lie here when both scale factors are 1: 60 * scaleX, 708 *
// scaleY, as the layout cases below check.
constexpr acre::Vec2 kSettings{60, 708};

// The game is booted afresh for each test. activity() looks the layer up on every call and
// dereferences the result, so use it only while TestActivity is the scene on show; once the back
// key has left it, ask the harness for the scene name instead.
class ActivityFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { game = bootActivity(); }

  TestActivity& activity() const { return *game->layer<TestActivity>(); }
  acre::Vec2 moreApps() const { return centreOf(*activity().moreAppsButton); }
  bool inputOn() { return game->engine().events().isEnabled(); }

  std::unique_ptr<Harness> game;
};

TEST_F(ActivityFrameTest, MoreAppsShutsEverythingOutThenOpensTheStorePage) {
  game->advance(2);
  game->mark();
  game->touchDown(moreApps());
  // The deadline is counted from this frame. The advance and taps that follow use up frames of
  // their own, so the rest of the wait is worked out by subtraction from this count.
  const uint64_t pressed = game->engine().director().frameCount();
  EXPECT_EQ(activity().moreAppsPresses, 1);
  EXPECT_TRUE(game->played("general_click.mp3"));
  EXPECT_FALSE(inputOn());
  game->advance(0.3);
  // The press animation is at its small end here; by the time the store page opens the button is
  // back at 1.
  EXPECT_FLOAT_EQ(activity().moreAppsButton->getScaleX(), 0.8f);
  game->touchUp(moreApps());

  // Nothing reacts: not the scene, not the settings panel, not the back key.
  game->tap(kScenePoint);
  game->tap(kSettings);
  game->keyBack();
  // An assertion that ends the test, since the activity() calls below need the scene to be still
  // there.
  ASSERT_EQ(game->sceneName(), "TestActivity");
  // The one entry is the press on the button itself, which the activity also records; the tap on
  // the scene added nothing.
  EXPECT_EQ(activity().began.size(), 1u);
  EXPECT_FALSE(activity().settingsPanel->isOpen);
  // 0.8 s after the press, 48 frames, and not one before.
  game->step(static_cast<int>(pressed + 47 - game->engine().director().frameCount()));
  EXPECT_TRUE(game->events("url").empty());
  EXPECT_FALSE(inputOn());

  game->step();
  EXPECT_TRUE(inputOn());
  auto urls = game->events("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0].str("url"), "https://play.google.com/store/apps/developer?id=Meadowkit");
  EXPECT_FLOAT_EQ(activity().moreAppsButton->getScaleX(), 1);
  // A tap on the same point as before now gets through, which shows that input really works again
  // and not just that the flag is set.
  game->tap(kScenePoint);
  EXPECT_EQ(activity().began.size(), 2u);
  EXPECT_EQ(activity().began.back(), kScenePoint);
}

enum class Spot { Scene, MoreApps, Settings };

// The expected values are what the first finger alone would cause, whatever the second one lands
// on.
struct MultiTouchCase {
  const char* name;
  Spot first, second;
  int moreAppsPresses;
  bool panelOpens;
};

class FirstTouchTest : public ActivityFrameTest,
                       public ::testing::WithParamInterface<MultiTouchCase> {
 protected:
  // Cases name a spot rather than a point because the table is built before any game exists, and
  // the more-apps centre can only be read from a booted button.
  acre::Vec2 at(Spot s) const {
    switch (s) {
      case Spot::MoreApps:
        return moreApps();
      case Spot::Settings:
        return kSettings;
      case Spot::Scene:
        break;
    }
    return kScenePoint;
  }
};

// Two fingers as the platforms deliver them: each finger's touches in events of their own, the
// second finger down a frame after the first and lifted before it.
TEST_P(FirstTouchTest, OnlyTheFirstFingerDownCounts) {
  const MultiTouchCase& c = GetParam();
  game->advance(2);
  auto& director = game->engine().director();
  // The ids 1 and 2 tell the fingers apart. A step after each queued batch gives it a frame of its
  // own; without the steps the touches would share one frame.
  director.queueTouches(acre::TouchPhase::Began, {{1, at(c.first)}});
  game->step();
  director.queueTouches(acre::TouchPhase::Began, {{2, at(c.second)}});
  game->step();
  director.queueTouches(acre::TouchPhase::Ended, {{2, at(c.second)}});
  game->step();
  // Finger 1 is still down, so lifting finger 2 must not count as an end.
  EXPECT_TRUE(activity().ended.empty());
  ASSERT_EQ(activity().began.size(), 1u);
  EXPECT_EQ(activity().began[0], at(c.first));
  // When the button comes first its press also switches input off, so in that row the second
  // finger is shut out on two grounds.
  EXPECT_EQ(activity().moreAppsPresses, c.moreAppsPresses);
  EXPECT_EQ(activity().settingsPanel->isOpen, c.panelOpens);
}

INSTANTIATE_TEST_SUITE_P(
    Events, FirstTouchTest,
    ::testing::Values(MultiTouchCase{"SceneThenMoreApps", Spot::Scene, Spot::MoreApps, 0, false},
                      MultiTouchCase{"MoreAppsThenScene", Spot::MoreApps, Spot::Scene, 1, false},
                      MultiTouchCase{"SceneThenSettings", Spot::Scene, Spot::Settings, 0, false},
                      MultiTouchCase{"SettingsThenScene", Spot::Settings, Spot::Scene, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The counts are totals for the whole test, so the opening touch is included: began is 1 in every
// row, also where another phase is under test.
struct PhaseCase {
  const char* name;
  acre::TouchPhase phase;
  size_t began, moved, ended;
};

class TouchPhaseTest : public ActivityFrameTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(TouchPhaseTest, ReachesItsHandler) {
  const PhaseCase& c = GetParam();
  game->advance(2);
  // A finger's touches after its began (only the finger that is down is heard).
  if (c.phase != acre::TouchPhase::Began) {
    game->engine().director().queueTouches(acre::TouchPhase::Began, {{1, kScenePoint}});
  }
  // Queued without a step in between, so both touches go out in the same frame. The point is
  // unchanged, yet a Moved touch still has to reach its handler.
  game->engine().director().queueTouches(c.phase, {{1, kScenePoint}});
  game->step();
  EXPECT_EQ(activity().began.size(), c.began);
  EXPECT_EQ(activity().moved.size(), c.moved);
  EXPECT_EQ(activity().ended.size(), c.ended);
}

// A cancelled touch is expected in ended, just like a lifted finger, so an activity needs no
// separate handling to finish a drag.
INSTANTIATE_TEST_SUITE_P(Phases, TouchPhaseTest,
                         ::testing::Values(PhaseCase{"Began", acre::TouchPhase::Began, 1, 0, 0},
                                           PhaseCase{"Moved", acre::TouchPhase::Moved, 1, 1, 0},
                                           PhaseCase{"Ended", acre::TouchPhase::Ended, 1, 0, 1},
                                           PhaseCase{"Cancelled", acre::TouchPhase::Cancelled, 1, 0,
                                                     1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The frame's own handler, apart from the panel's listener that leaves the scene. (Other keys
// are left alone on every screen: tests/shell/OtherKeysTest.cpp.)
TEST_F(ActivityFrameTest, BackKeyCancelsTheScenesTimersUpdateAndSounds) {
  game->advance(2);
  activity().scheduleCompletion(1);
  activity().scheduleUpdate();
  game->mark();
  // Called directly instead of through keyBack, so the scene stays in place and the activity can
  // still be inspected afterwards.
  activity().releaseKey(acre::kKeyBack);
  EXPECT_FALSE(activity().completionPending());
  EXPECT_FALSE(activity().isUpdateScheduled());
  auto sounds = game->events("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back().str("op"), "stopAll");
}

TEST_F(ActivityFrameTest, BackKeyDuringAPendingCompletionLeavesAndTheCompletionNeverRuns) {
  game->advance(2);
  // Without the back key, the sparkle would sound 1.3 s from here: 1 s for the timer and 0.3 s for
  // the burst. Leaving at 0.5 s and then running 2 s more goes well past that moment.
  activity().scheduleCompletion(1);
  game->advance(0.5);
  game->mark();
  game->keyBack();
  EXPECT_EQ(game->sceneName(), "LoadingScreen");
  EXPECT_EQ(whichLevelSelected, kSceneLevels);
  game->advance(2);
  EXPECT_FALSE(game->played("sparkle_1.mp3"));
}

TEST_F(ActivityFrameTest, WithInputOffTheBackKeyDoesNothing) {
  game->advance(2);
  // The completion serves as a witness: had the back key been handled, this timer would have been
  // cancelled. It is due after 0.5 s and the sparkle 0.3 s later, inside the 1 s run below.
  activity().scheduleCompletion(0.5f);
  activity().inputOff();
  game->keyBack();
  EXPECT_EQ(game->sceneName(), "TestActivity");
  EXPECT_EQ(whichLevelSelected, 0);
  game->advance(1);
  EXPECT_TRUE(game->played("sparkle_1.mp3"));
}

TEST_F(ActivityFrameTest, CompletionBurstsAtTheBackgroundAndOpensThePanelWithLevelsPulsing) {
  game->advance(2);
  game->mark();
  activity().viewComplete();
  setting_penal& panel = *activity().settingsPanel;
  EXPECT_TRUE(panel.isOpen);
  // 0.3 s from the frame after the call: 18 frames.
  game->step(17);
  EXPECT_FALSE(game->played("sparkle_1.mp3"));
  game->step();
  EXPECT_TRUE(game->played("sparkle_1.mp3"));
  // Must hold before the first child is read on the next line.
  ASSERT_EQ(activity().particleLayer->getChildrenCount(), 1u);
  auto* burst = dynamic_cast<acre::ParticleSystem*>(activity().particleLayer->getChildren()[0]);
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->fileName(), "success (7).plist");
  EXPECT_EQ(burst->getPosition(), activity().bgSprite->getPosition());
  game->step(12);  // the buttons are out (0.5 s); Levels goes on pulsing
  // Button n comes to rest at 90 * n - 30, so the third stands at 240. The 17, 1 and 12 frames
  // stepped since the call add up to 30, which is 0.5 s.
  EXPECT_EQ(panel.panelButtons[3]->getPositionX(), 240);
  // The move is over, so the single action still running is the pulse.
  EXPECT_EQ(panel.panelButtons[3]->getNumberOfRunningActions(), 1);
}

struct OverlayCase {
  const char* name;
  ActivityFrame::Overlays overlays;
};

class FrameOverlaysTest : public ::testing::TestWithParam<OverlayCase> {};

// The settings panel has no flag and must be there in every case; the other two layers must exist
// exactly when asked for, and are null otherwise.
TEST_P(FrameOverlaysTest, OverlaysLieAtZ100AndTheMoreAppsButtonAtZ10) {
  const ActivityFrame::Overlays& want = GetParam().overlays;
  auto game = bootActivity({.overlays = want});
  TestActivity& a = *game->layer<TestActivity>();
  ASSERT_NE(a.settingsPanel, nullptr);
  EXPECT_EQ(a.settingsPanel->getLocalZOrder(), 100);
  EXPECT_EQ(a.particleLayer != nullptr, want.particleLayer);
  EXPECT_EQ(a.hintLayer != nullptr, want.hintLayer);
  for (acre::Node* overlay :
       {static_cast<acre::Node*>(a.particleLayer), static_cast<acre::Node*>(a.hintLayer)}) {
    // A layer that was left out is null and has no order to check.
    if (overlay) {
      EXPECT_EQ(overlay->getLocalZOrder(), 100) << overlay->className();
    }
  }
  EXPECT_EQ(a.moreAppsButton->getLocalZOrder(), 10);
  EXPECT_TRUE(game->engine().events().isEnabled());
}

// The flags stand in the order particle layer, hint layer; empty braces leave both at their
// defaults.
INSTANTIATE_TEST_SUITE_P(Frames, FrameOverlaysTest,
                         ::testing::Values(OverlayCase{"All", {}},
                                           OverlayCase{"PanelOnly", {false, false}},
                                           OverlayCase{"NoHints", {true, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The factors are the window over 1024 by 768, each axis by itself: 1280 / 1024 = 1.25 and 720 /
// 768 = 0.9375. With designSize set they stay 1 whatever the screen.
struct ScreenCase {
  const char* name;
  acre::Size screen;
  bool designSize;
  float scaleX, scaleY;
};

class FrameLayoutTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(FrameLayoutTest, ScaleFactorsFollowTheWindow) {
  const ScreenCase& c = GetParam();
  auto game = bootActivity({.screen = c.screen, .designSize = c.designSize});
  TestActivity& a = *game->layer<TestActivity>();
  EXPECT_FLOAT_EQ(a.scaleX, c.scaleX);
  EXPECT_FLOAT_EQ(a.scaleY, c.scaleY);
  EXPECT_FLOAT_EQ(a.scaleMean, (c.scaleX + c.scaleY) / 2);

  // Only the 60 point inset scales, while the corner stays at 1024, 768. The Wide case gives 1024
  // - 75 = 949 and 768 - 56.25 = 711.75.
  EXPECT_FLOAT_EQ(a.moreAppsButton->getPositionX(), 1024 - 60 * c.scaleX);
  EXPECT_FLOAT_EQ(a.moreAppsButton->getPositionY(), 768 - 60 * c.scaleY);
  EXPECT_FLOAT_EQ(a.moreAppsButton->getScaleX(), c.scaleX);
  EXPECT_FLOAT_EQ(a.moreAppsButton->getScaleY(), c.scaleY);

  setting_penal& panel = *a.settingsPanel;
  EXPECT_EQ(panel.winSize, game->engine().director().getWinSize());
  // The buttons are numbered from 1, and while the panel is closed all four lie on one spot.
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(panel.panelButtons[n]->getPosition(), acre::Vec2(60 * c.scaleX, 708 * c.scaleY));
    EXPECT_FLOAT_EQ(panel.panelButtons[n]->getScaleX(), c.scaleX) << n;
    EXPECT_FLOAT_EQ(panel.panelButtons[n]->getScaleY(), c.scaleY) << n;
  }
  panel.Setting_btn_effect_Open();
  game->advance(0.6);
  // Opened, buttons 2 to 4 stand at 150, 240 and 330 times scaleX, so at 187.5, 300 and 412.5 in
  // the Wide case. The 0.6 s run outlasts the 0.5 s slide.
  for (int n = 2; n <= 4; ++n) {
    EXPECT_FLOAT_EQ(panel.panelButtons[n]->getPositionX(), (90.0f * n - 30) * c.scaleX) << n;
  }

  // The hints work in design units whatever the window.
  EXPECT_FLOAT_EQ(a.hintLayer->scaleMean, 1);
  EXPECT_EQ(a.hintLayer->roundHint->getPosition(), acre::Vec2(100000, 100000));
  EXPECT_FLOAT_EQ(a.particleLayer->scaleX, c.scaleX);
}

INSTANTIATE_TEST_SUITE_P(Windows, FrameLayoutTest,
                         ::testing::Values(ScreenCase{"DesignSpace", {1920, 1080}, true, 1, 1},
                                           ScreenCase{"DoubleSize", {2048, 1536}, false, 2, 2},
                                           ScreenCase{"Wide", {1280, 720}, false, 1.25f, 0.9375f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Holds a function instead of a ready overlay, because the overlay has to be created inside the
// test, after the game is up and input is off.
struct OverlayFactoryCase {
  const char* name;
  std::function<std::unique_ptr<acre::Layer>()> create;
};

class OverlayInputTest : public ::testing::TestWithParam<OverlayFactoryCase> {};

TEST_P(OverlayInputTest, CreatingTheOverlaySwitchesInputOn) {
  auto game = bootActivity();
  // Booting has already left input on, so it is switched off by hand; otherwise the check would
  // pass without the overlay doing anything.
  game->engine().events().setEnabled(false);
  // Declared after the game, so it is destroyed before it.
  auto overlay = GetParam().create();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(game->engine().events().isEnabled());
}

// Each lambda wraps the pointer from create at once, which gives both overlay types one return
// type and makes the test their owner.
INSTANTIATE_TEST_SUITE_P(
    Overlays, OverlayInputTest,
    ::testing::Values(
        OverlayFactoryCase{"Particle",
                           [] { return std::unique_ptr<acre::Layer>(Particle::create()); }},
        OverlayFactoryCase{"Hint", [] { return std::unique_ptr<acre::Layer>(Hint::create()); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
