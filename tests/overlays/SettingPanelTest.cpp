// The settings panel of an activity: the start lock, the toggle with its spin and slide, the
// press locks, Home, Levels, More apps, the Levels pulse of a finished activity and the back key.
#include <gtest/gtest.h>

#include "TestActivity.h"
#include "engine/actions/Action.h"
#include "scenes/LoadingScreen.h"
#include "tests/support/CaseName.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

constexpr acre::Vec2 kSettings{60, 708};
constexpr float kOpenX[5] = {0, 60, 150, 240, 330};

class SettingPanelTest : public ::testing::Test {
 protected:
  void SetUp() override { game = bootActivity(); }

  setting_penal& panel() const { return *game->layer<TestActivity>()->settingsPanel; }
  acre::Sprite& button(int n) const { return *panel().panelButtons[n]; }
  int buttonSounds() const {
    int n = 0;
    for (const auto& file : game->soundsPlayed()) n += file == "buttons.mp3";
    return n;
  }
  // Past the start lock, with the panel open and its buttons out.
  void openPanel() {
    game->advance(1.6);
    game->tap(kSettings);
    game->advance(0.9);
    ASSERT_TRUE(panel().isOpen);
    ASSERT_FALSE(panel().isLocked);
  }

  std::unique_ptr<Harness> game;
};

// What the child sees of the panel, from the scene dump: the stack under the settings button, the
// spin and the slide of a tap, the open row, and the Levels pulse of a finished activity.
TEST_F(SettingPanelTest, TheButtonsStackSpinSlideAndPulse) {
  auto panelDump = [&] { return subtreeOf(game->sceneDump(), "setting_penal"); };
  const std::string panelLine = "setting_penal z=100 pos=(0,0) anchor=(0.5,0.5) scale=(1,1)\n";
  auto button = [](int n, int z, int tag, const std::string& rest) {
    return "  Sprite \"Setting_" + std::to_string(n) + ".png\" z=" + std::to_string(z) +
           " tag=" + std::to_string(tag) + " " + rest + "\n";
  };
  EXPECT_EQ(panelDump(), panelLine +
                             button(4, 1, 100, "pos=(60,708) anchor=(0.5,0.5) scale=(1,1)") +
                             button(3, 2, 100, "pos=(60,708) anchor=(0.5,0.5) scale=(1,1)") +
                             button(2, 3, 100, "pos=(60,708) anchor=(0.5,0.5) scale=(1,1)") +
                             button(1, 4, 10, "pos=(60,708) anchor=(0.5,0.5) scale=(1,1)"));

  game->advance(1.6);
  game->touchDown(kSettings);
  const uint64_t tapped = game->engine().director().frameCount();
  game->touchUp(kSettings);
  auto stepTo = [&](int n) {
    game->step(static_cast<int>(tapped + n - game->engine().director().frameCount()));
  };
  // 0.3 s after the tap: the spin is done and the press at its smallest; the buttons, which
  // started sliding the frame after the tap, are 17 frames of 30 on their way out.
  stepTo(18);
  const std::string spin =
      "    actions: spawn[sequence[scaleTo(0.3 0.95,0.95), scaleTo(0.3 1,1)], rotateTo(0.3 720)]\n";
  EXPECT_EQ(panelDump(),
            panelLine + button(4, 1, 10, "pos=(213,708) anchor=(0.5,0.5) scale=(1,1)") +
                "    actions: moveTo(0.5 330,708)\n" +
                button(3, 2, 10, "pos=(162,708) anchor=(0.5,0.5) scale=(1,1)") +
                "    actions: moveTo(0.5 240,708)\n" +
                button(2, 3, 10, "pos=(111,708) anchor=(0.5,0.5) scale=(1,1)") +
                "    actions: moveTo(0.5 150,708)\n" +
                button(1, 4, 10, "pos=(60,708) anchor=(0.5,0.5) scale=(0.95,0.95) rot=720") + spin);
  // Open: Home, Levels and More apps in a row, 90 apart.
  stepTo(40);
  EXPECT_EQ(panelDump(), panelLine +
                             button(4, 1, 10, "pos=(330,708) anchor=(0.5,0.5) scale=(1,1)") +
                             button(3, 2, 10, "pos=(240,708) anchor=(0.5,0.5) scale=(1,1)") +
                             button(2, 3, 10, "pos=(150,708) anchor=(0.5,0.5) scale=(1,1)") +
                             button(1, 4, 10, "pos=(60,708) anchor=(0.5,0.5) scale=(1,1) rot=720"));

  // A finished activity's pulse on Levels: 0.95 and back, 0.3 s each way, for ever.
  panel().level_btn_effect();
  stepTo(40 + 18);
  EXPECT_EQ(subtreeOf(game->sceneDump(), "Sprite \"Setting_3.png\""),
            "Sprite \"Setting_3.png\" z=2 tag=10 pos=(240,708) anchor=(0.5,0.5) "
            "scale=(0.95,0.95)\n"
            "  actions: moveTo(0.5 240,708)\n"
            "  actions: repeatForever[sequence[scaleTo(0.3 0.95,0.95), scaleTo(0.3 1,1)]]\n");
}

TEST_F(SettingPanelTest, TapsInTheFirstSecondAndAHalfDoNothing) {
  game->advance(1.4);
  game->tap(kSettings);
  game->advance(0.5);
  EXPECT_FALSE(panel().isOpen);
  EXPECT_EQ(buttonSounds(), 0);
  for (int n = 2; n <= 4; ++n) {
    EXPECT_EQ(button(n).getPositionX(), 60) << n;
    EXPECT_EQ(button(n).getTag(), setting_penal::kTagInactive) << n;
  }

  game->tap(kSettings);  // 1.9 s: the lock is over
  EXPECT_TRUE(panel().isOpen);
  EXPECT_EQ(buttonSounds(), 1);
}

TEST_F(SettingPanelTest, SettingsSpinsAndSlidesTheButtonsOutAndBack) {
  game->advance(1.6);
  game->tap(kSettings);
  EXPECT_TRUE(panel().isOpen);
  EXPECT_TRUE(panel().isLocked);
  for (int n = 2; n <= 4; ++n) EXPECT_EQ(button(n).getTag(), setting_penal::kTagActive) << n;

  game->advance(0.6);
  EXPECT_FLOAT_EQ(button(1).getRotation(), 720);
  EXPECT_FLOAT_EQ(button(1).getScaleX(), 1);
  EXPECT_EQ(button(1).getPosition(), kSettings);
  for (int n = 2; n <= 4; ++n) EXPECT_EQ(button(n).getPosition(), acre::Vec2(kOpenX[n], 708)) << n;
  game->advance(0.3);
  EXPECT_FALSE(panel().isLocked);

  game->tap(kSettings);
  game->advance(0.6);
  EXPECT_FALSE(panel().isOpen);
  EXPECT_FLOAT_EQ(button(1).getRotation(), -720);
  for (int n = 2; n <= 4; ++n) EXPECT_EQ(button(n).getPosition(), kSettings) << n;
  EXPECT_EQ(buttonSounds(), 2);
}

TEST_F(SettingPanelTest, SecondSettingsTapWithinTheLockIsIgnored) {
  game->advance(1.6);
  game->tap(kSettings);
  game->advance(0.7);
  game->tap(kSettings);  // 0.73 s after the first
  game->advance(0.1);
  EXPECT_TRUE(panel().isOpen);
  EXPECT_EQ(buttonSounds(), 1);
  EXPECT_FLOAT_EQ(button(1).getRotation(), 720);
  for (int n = 2; n <= 4; ++n) EXPECT_EQ(button(n).getPositionX(), kOpenX[n]) << n;
}

TEST_F(SettingPanelTest, TapOnTheClosedStackOnlyTogglesThePanel) {
  game->advance(1.6);
  // Every button lies under the settings button here.
  for (int n = 2; n <= 4; ++n) ASSERT_TRUE(button(n).getBoundingBox().containsPoint(kSettings));
  game->tap(kSettings);
  game->advance(1.0);
  EXPECT_TRUE(panel().isOpen);
  EXPECT_EQ(game->sceneName(), "TestActivity");
  EXPECT_TRUE(game->events("url").empty());
  EXPECT_EQ(whichLevelSelected, 0);
  EXPECT_EQ(buttonSounds(), 1);
}

TEST_F(SettingPanelTest, ClosingMakesTheButtonsInactiveWhileTheySlideBack) {
  openPanel();
  game->tap(kSettings);
  for (int n = 2; n <= 4; ++n) {
    EXPECT_EQ(button(n).getTag(), setting_penal::kTagInactive) << n;
    EXPECT_GT(button(n).getPositionX(), 60) << n;  // still on its way back
  }
}

TEST_F(SettingPanelTest, LevelsPulseOfAFinishedActivityOutlivesClosingAndEndsOnLevels) {
  game->advance(1.6);
  panel().level_btn_effect();
  EXPECT_TRUE(panel().isOpen);
  EXPECT_FALSE(panel().isLocked);
  game->advance(0.6);
  for (int n = 2; n <= 4; ++n) EXPECT_EQ(button(n).getPositionX(), kOpenX[n]) << n;
  EXPECT_FLOAT_EQ(button(1).getRotation(), 0);  // the settings button does not spin

  game->tap(kSettings);  // close
  game->advance(1.0);
  EXPECT_FALSE(panel().isOpen);
  float smallest = 1, largest = 0;
  for (int frame = 0; frame < 40; ++frame) {
    game->step();
    smallest = std::min(smallest, button(3).getScaleX());
    largest = std::max(largest, button(3).getScaleX());
  }
  EXPECT_FLOAT_EQ(smallest, 0.95f);
  EXPECT_FLOAT_EQ(largest, 1.0f);

  game->tap(kSettings);  // open again
  game->advance(0.9);
  ASSERT_EQ(button(3).getPositionX(), kOpenX[3]);
  game->advance(0.15);  // half-way into a pulse
  ASSERT_LT(button(3).getScaleX(), 0.99f);
  game->touchDown({kOpenX[3], 708});
  // The pulse is gone; only the press runs, from the full size.
  EXPECT_EQ(button(3).getNumberOfRunningActions(), 1);
  EXPECT_GT(button(3).getScaleX(), 0.99f);
}

struct LeaveCase {
  const char* name;
  int buttonNumber;
  double delay;
  int sceneCode;
};

class PanelLeaveTest : public SettingPanelTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PanelLeaveTest, ReplacesTheSceneByALoadingScreenWithoutAFade) {
  const LeaveCase& c = GetParam();
  openPanel();
  game->mark();
  game->touchDown({kOpenX[c.buttonNumber], 708});
  // `delay` after the touch's frame, and not one frame before.
  const int delay = static_cast<int>(c.delay * 60 + 0.5);
  game->step(delay - 1);
  EXPECT_EQ(game->sceneName(), "TestActivity");
  game->step();
  EXPECT_EQ(game->sceneName(), "LoadingScreen");
  EXPECT_FALSE(game->engine().director().isInTransition());
  EXPECT_EQ(whichLevelSelected, c.sceneCode);
  auto sounds = game->events("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back().str("op"), "stopAll");
}

INSTANTIATE_TEST_SUITE_P(Buttons, PanelLeaveTest,
                         ::testing::Values(LeaveCase{"Home", 2, 0.2, kSceneMain},
                                           LeaveCase{"Levels", 3, 0.4, kSceneLevels}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingPanelTest, MoreAppsOpensTheStorePageAndLocksThePanel) {
  openPanel();
  game->tap({kOpenX[4], 708});
  EXPECT_TRUE(panel().isLocked);
  game->step(22);  // 0.4 s after the touch's frame is 24 frames; the tap's lift was one
  EXPECT_TRUE(game->events("url").empty());
  game->step();
  EXPECT_EQ(game->events("url").size(), 1u);
  game->tap(kSettings);  // still locked
  EXPECT_TRUE(panel().isOpen);
  game->advance(0.4);
  EXPECT_FALSE(panel().isLocked);
  EXPECT_EQ(game->sceneName(), "TestActivity");
}

TEST_F(SettingPanelTest, BackKeyLeadsAtOnceToALoadingScreenBoundForTheLevelScreen) {
  game->advance(0.5);  // the start lock does not hold the back key
  game->mark();
  game->keyBack();
  EXPECT_EQ(game->sceneName(), "LoadingScreen");
  EXPECT_FALSE(game->engine().director().isInTransition());
  EXPECT_EQ(whichLevelSelected, kSceneLevels);
  auto scenes = game->events("scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].str("name"), "LoadingScreen");

  game->advance(3.1);
  auto calls = game->hostCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "showInterstitial"), calls.end());
  game->advance(3.5);
  EXPECT_EQ(game->sceneName(), "LevelScreen");
}

struct ButtonScaleCase {
  bool iphone5;
  float scale;
};

class PanelButtonScaleTest : public ::testing::TestWithParam<ButtonScaleCase> {};

TEST_P(PanelButtonScaleTest, SmallPhonesShrinkTheButtons) {
  auto game = bootActivity({.iphone5 = GetParam().iphone5});
  setting_penal& panel = *game->layer<TestActivity>()->settingsPanel;
  EXPECT_FLOAT_EQ(panel.buttonScale, GetParam().scale);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_FLOAT_EQ(panel.panelButtons[n]->getScaleX(), GetParam().scale) << n;
    EXPECT_FLOAT_EQ(panel.panelButtons[n]->getScaleY(), GetParam().scale) << n;
  }
  // The pulse of a finished activity keeps to the smaller size too.
  panel.level_btn_effect();
  float largest = 0;
  for (int frame = 0; frame < 40; ++frame) {
    game->step();
    largest = std::max(largest, panel.panelButtons[3]->getScaleX());
  }
  EXPECT_NEAR(largest, GetParam().scale, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelButtonScaleTest,
                         ::testing::Values(ButtonScaleCase{false, 1.0f},
                                           ButtonScaleCase{true, 0.9f}),
                         [](const auto& info) {
                           return std::string(info.param.iphone5 ? "SmallPhone" : "OtherScreen");
                         });

}  // namespace
