// The title screen: its layout, Play on to the level map, the video and more-apps buttons with
// their 0.8 s delay, the pulse beside the press, and the back key that ends the app.
#include "ShellGame.h"
#include "engine/core/Engine.h"
#include "tests/support/CaseName.h"

namespace shell {
namespace {

using acre_test::PrintTo;  // cases print by their name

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

// The title screen is set up as the first loading screen routes, 6 s (360 frames) after launch;
// its motions count from there.
constexpr int kTitleSetUp = 360;

TEST_F(MainScreenTest, CloudsDriftLeftAndComeBackInOnTheRight) {
  // Cloud 3 drifts 427 units in 30 s from x 127 to x -300, then starts again at x 1500.
  const std::string drift =
      "actions: repeatForever[sequence[moveTo(30 -300,625), hide, place(1500,625), show]]\n";
  struct Moment {
    int frame;
    const char* pos;
  };
  const Moment moments[] = {{frames(10), "-15.33,625"},
                            {frames(30) - 1, "-299.76,625"},
                            {frames(30), "1500,625"},
                            {frames(30) + 1, "1499,625"}};
  for (const Moment& m : moments) {
    game.step(static_cast<int>(kTitleSetUp + m.frame - game.engine().director().frameCount()));
    EXPECT_EQ(dumpOf("Sprite \"TractorView_cloud.png\"", 3),
              "Sprite \"TractorView_cloud.png\" z=0 pos=(" + std::string(m.pos) +
                  ") anchor=(0.5,0.5) scale=(1,1)\n" + drift)
        << "at frame " << m.frame;
  }
}

// The title hops three times in 2 s, 20 high, then rests 1 s; the two buttons pulse between
// (0.95, 1.05) and (1.05, 0.95), 3 s each way.
TEST_F(MainScreenTest, TheTitleJumpsAndTheButtonsPulse) {
  const std::string jump =
      "actions: repeatForever[sequence[jumpTo(2 523,652 height 20 jumps 3), delay(1)]]\n";
  const std::string pulse =
      "actions: repeat(1000000)[sequence[scaleTo(3 0.95,1.05), scaleTo(3 1.05,0.95)]]\n";
  struct Moment {
    int frame;          // after the set-up
    const char* y;      // of the title
    const char* scale;  // of the buttons
  };
  const Moment moments[] = {
      {frames(2.0 / 3), "652", "0.99,1.01"},  // the first hop has landed
      {50, "667", "0.99,1.01"},               // a quarter into the second hop
      {frames(1), "672", "0.98,1.02"},        // the top of the second hop
      {frames(2.5), "652", "0.96,1.04"},      // resting
      {frames(3), "652", "0.95,1.05"},        // the buttons at their narrowest
      {frames(3) + 20, "672", "0.96,1.04"},   // the top of the first hop again
      {frames(4.5), "667", "1,1"},            // a quarter into the middle hop
      {frames(6), "652", "1.05,0.95"},        // the buttons at their widest
  };
  for (const Moment& m : moments) {
    game.step(static_cast<int>(kTitleSetUp + m.frame - game.engine().director().frameCount()));
    EXPECT_EQ(dumpOf("Sprite \"MainScreen_Title.png\""),
              "Sprite \"MainScreen_Title.png\" z=0 pos=(523," + std::string(m.y) +
                  ") anchor=(0.5,0.5) scale=(1,1)\n" + jump)
        << "at frame " << m.frame;
    EXPECT_EQ(dumpOf("Sprite \"MainScreen_MoreAppBtn.png\""),
              "Sprite \"MainScreen_MoreAppBtn.png\" z=10 pos=(964,708) anchor=(0.5,0.5) scale=(" +
                  std::string(m.scale) + ")\n" + pulse)
        << "at frame " << m.frame;
    EXPECT_EQ(dumpOf("Sprite \"videoBtn.png\""),
              "Sprite \"videoBtn.png\" z=10 pos=(60,708) anchor=(0.5,0.5) scale=(" +
                  std::string(m.scale) + ")\n" + pulse)
        << "at frame " << m.frame;
  }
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

  // 0.8 s after the touch's frame; the tap's lift was the first of those 48 frames.
  game.step(frames(0.8) - 2);
  EXPECT_TRUE(game.hostCalls().empty());
  EXPECT_TRUE(game.events("url").empty());
  EXPECT_TRUE(game.events("scene").empty());
  game.step();

  const std::string name = c.name;
  if (name == "more") {
    ASSERT_EQ(game.events("url").size(), 1u);
    EXPECT_EQ(game.events("url")[0].str("url"), kStorePage);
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
  const std::string pulse =
      "actions: repeat(1000000)[sequence[scaleTo(3 0.95,1.05), scaleTo(3 1.05,0.95)]]\n";
  const std::string line =
      "Sprite \"MainScreen_MoreAppBtn.png\" z=10 pos=(964,708) "
      "anchor=(0.5,0.5) scale=";
  game.tap(kTitleMore);
  // 0.3 s after the touch, the press has it at 0.8 over the pulse; 0.3 s later back at 1.
  game.step(frames(0.3) - 1);
  EXPECT_EQ(
      dumpOf("Sprite \"MainScreen_MoreAppBtn.png\""),
      line + "(0.8,0.8)\n" + pulse + "actions: sequence[scaleTo(0.3 0.8,0.8), scaleTo(0.3 1,1)]\n");
  game.step(frames(0.3));
  EXPECT_EQ(dumpOf("Sprite \"MainScreen_MoreAppBtn.png\""), line + "(1,1)\n" + pulse);
  // The press is over; the pulse goes on shaping the button from the next frame.
  game.step();
  EXPECT_NE(title->moreAppsButton->getScaleX(), title->moreAppsButton->getScaleY());
}

TEST_F(MainScreenTest, PlayLeadsThroughTheLoadingScreenAndItsInterstitialToTheMap) {
  game.tap(kPlay);
  game.advance(0.8);
  EXPECT_EQ(game.sceneName(), "LoadingScreen");
  const double loadingStart = game.events("scene")[0].t;
  game.advance(3);
  ASSERT_EQ(game.hostCalls(), (std::vector<std::string>{"showInterstitial", "cacheInterstitial"}));
  EXPECT_NEAR(game.events("host")[0].t - loadingStart, 3.0, 1e-6);
  game.advance(3 + kFade);
  EXPECT_EQ(game.sceneName(), "LevelScreen");
  EXPECT_NEAR(game.events("scene")[1].t - loadingStart, kRoute, 1e-6);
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
