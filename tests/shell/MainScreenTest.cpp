// The title screen: its layout, Play on to the level map, the video and more-apps buttons with
// their 0.8 s delay, the pulse beside the press, and the back key that ends the app.
#include "ShellGame.h"
#include "engine/app/Engine.h"

namespace shell {
namespace {

class MainScreenTest : public ShellTest {
 protected:
  void SetUp() override {
    goToTitle();
    title = game.layer<MainScreen>();
    ASSERT_NE(title, nullptr);
    game.mark();
  }
  MainScreen* title = nullptr;
};

TEST_F(MainScreenTest, LayoutFollowsTheDesignSpace) {
  EXPECT_EQ(title->playButton->getPosition(), kPlay);
  EXPECT_EQ(title->moreAppsButton->getPosition(), kTitleMore);
  EXPECT_EQ(title->videoButton->getPosition(), kTitleVideo);
  EXPECT_EQ(title->moreAppsButton->getLocalZOrder(), 10);
  EXPECT_EQ(title->videoButton->getLocalZOrder(), 10);
  const acre::Vec2 characters[] = {{886, 311}, {636, 257}, {808, 140}, {505, 116},
                                   {485, 346}, {239, 232}, {373, 152}};
  for (int n = 1; n <= 7; ++n) {
    EXPECT_EQ(title->characters[n]->getPosition(), characters[n - 1]) << "character " << n;
    EXPECT_EQ(title->characterPositions[n], characters[n - 1]);
  }
}

TEST_F(MainScreenTest, CloudsDriftLeftAndComeBackInOnTheRight) {
  acre::Sprite* cloud = title->clouds[3];  // 30 s from x 127 to x -300
  const float startX = cloud->getPositionX();
  game.advance(10);
  EXPECT_LT(cloud->getPositionX(), startX);
  EXPECT_EQ(cloud->getPositionY(), 625);
  // 30 s after the title screen's set-up the cloud jumps to x 1500 and drifts on.
  game.advance(30 - 10 - kFade + 0.1);
  EXPECT_GT(cloud->getPositionX(), 1400);
  EXPECT_TRUE(cloud->isVisible());
}

struct ButtonCase {
  const char* name;
  acre::Vec2 at;
  const char* sound;
};

class Buttons : public MainScreenTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(Buttons, APressClicksShrinksTheButtonAndActsAfterPointEightSeconds) {
  const ButtonCase c = GetParam();
  game.tap(c.at);
  EXPECT_EQ(game.soundsPlayed(), std::vector<std::string>{c.sound});
  EXPECT_FALSE(game.engine().events().isEnabled());

  game.advance(0.8 - 2 * Harness::kFrame - 0.02);
  EXPECT_TRUE(game.hostCalls().empty());
  EXPECT_TRUE(game.events("url").empty());
  EXPECT_TRUE(game.events("scene").empty());
  game.advance(0.05);

  const std::string name = c.name;
  if (name == "more") {
    ASSERT_EQ(game.events("url").size(), 1u);
    EXPECT_EQ(game.events("url")[0].str("url"), ACRE_STORE_PAGE_URL);
    EXPECT_TRUE(game.engine().events().isEnabled());
  } else if (name == "video") {
    EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"ApplovinInterstitial"});
    EXPECT_TRUE(game.engine().events().isEnabled());
    EXPECT_TRUE(title->isUpdateScheduled());
  } else {
    ASSERT_EQ(game.events("scene").size(), 1u);
    EXPECT_EQ(game.events("scene")[0].str("name"), "LoadingScreen");
    EXPECT_EQ(whichLevelSelected, kSceneLevels);
  }
}

INSTANTIATE_TEST_SUITE_P(TitleButtons, Buttons,
                         ::testing::Values(ButtonCase{"more", kTitleMore, "general_click.mp3"},
                                           ButtonCase{"video", kTitleVideo, "general_click.mp3"},
                                           ButtonCase{"play", kPlay, "success_particle_4.mp3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainScreenTest, NoTouchAndNoBackKeyBetweenAPressAndItsAction) {
  game.tap(kTitleMore);
  game.tap(kPlay);
  game.tap(kTitleVideo);
  game.keyBack();
  EXPECT_EQ(game.soundsPlayed(), std::vector<std::string>{"general_click.mp3"});
  EXPECT_FALSE(game.engine().director().hasEnded());
  game.advance(0.8);
  // The store page opened and input is back: the next press works.
  game.tap(kTitleVideo);
  EXPECT_EQ(game.soundsPlayed(),
            (std::vector<std::string>{"general_click.mp3", "general_click.mp3"}));
}

TEST_F(MainScreenTest, ThePressRunsBesideThePulseWhichGoesOnAfterwards) {
  game.tap(kTitleMore);
  game.advance(0.3 - 2 * Harness::kFrame);
  EXPECT_NEAR(title->moreAppsButton->getScaleX(), 0.8f, 0.02f);
  game.advance(0.4);
  // The press is over; the pulse still runs and keeps changing the button's shape.
  EXPECT_GE(title->moreAppsButton->getNumberOfRunningActions(), 1);
  const float sx = title->moreAppsButton->getScaleX();
  const float sy = title->moreAppsButton->getScaleY();
  game.advance(1);
  EXPECT_NE(title->moreAppsButton->getScaleX(), sx);
  EXPECT_NE(title->moreAppsButton->getScaleY(), sy);
  EXPECT_GE(title->videoButton->getNumberOfRunningActions(), 1);
}

TEST_F(MainScreenTest, PlayLeadsThroughTheLoadingScreenAndItsInterstitialToTheMap) {
  game.tap(kPlay);
  game.advance(0.8);
  EXPECT_EQ(game.sceneName(), "LoadingScreen");
  const double loadingStart = game.events("scene")[0].t;
  game.advance(3);
  ASSERT_EQ(game.hostCalls(), (std::vector<std::string>{"showInterstitial", "cacheInterstitial"}));
  EXPECT_NEAR(game.events("host")[0].t - loadingStart, 3.0, 2 * Harness::kFrame);
  game.advance(3 + kFade);
  EXPECT_EQ(game.sceneName(), "LevelScreen");
  EXPECT_NEAR(game.events("scene")[1].t - loadingStart, kRoute, 2 * Harness::kFrame);
}

TEST_F(MainScreenTest, TheBackKeyQuitsAtOnce) {
  game.tap(kTitleMore);
  game.advance(0.8);
  game.mark();
  game.keyBack();
  EXPECT_TRUE(game.engine().director().hasEnded());
  EXPECT_EQ(count("sound", "op", "stopAll"), 1);
  EXPECT_EQ(game.events("quit").size(), 1u);
  EXPECT_FALSE(title->isUpdateScheduled());
}

TEST_F(MainScreenTest, OtherKeysAreIgnored) {
  game.engine().director().queueKeyReleased(acre::kKeyBack + 1);
  game.step();
  EXPECT_FALSE(game.engine().director().hasEnded());
  EXPECT_EQ(game.sceneName(), "MainScreen");
}

// The host writes its report whatever asked for the video; the title's report must not open
// the first locked level tapped on the map, which waits for a video of its own.
TEST_F(MainScreenTest, AVideoWatchedFromTheTitleUnlocksNothing) {
  game.tap(kTitleVideo);
  game.advance(0.8);
  ASSERT_EQ(hostCalls("ApplovinInterstitial"), 1);
  game.videoWatched();
  game.advance(1);
  goToMapFromTitle();
  for (int n = 3; n <= 7; ++n) EXPECT_TRUE(locked(n)) << "level " << n;
  game.tap(levelOnScreen(5));
  game.advance(1);
  EXPECT_EQ(hostCalls("ApplovinInterstitial"), 2);
  EXPECT_TRUE(locked(5));
  for (bool seen : isAdSeen) EXPECT_FALSE(seen);
  game.videoWatched();
  game.step();
  EXPECT_FALSE(locked(5));
}

}  // namespace
}  // namespace shell
