// The monkey's checks of the event log can fail: a log that breaks each rule on purpose is
// caught with the rule's own words, a log that keeps them passes, and a game that breaks a rule
// while the monkey plays it stops the run.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/core/Engine.h"
#include "tools/monkey/LogRules.h"
#include "tools/monkey/Monkey.h"

namespace {

using acre::JournalEvent;

// One step of a log: an event, or the app's trip: leaving, away, back.
enum class Trip { Leaving, Away, Back };
struct Step {
  std::optional<JournalEvent> event;
  std::optional<Trip> trip;
};

Step scene(const std::string& name) {
  return {JournalEvent{0, "scene", {{"name", name}}}, {}};
}
Step effect(int64_t id, bool loop) {
  return {JournalEvent{0,
                       "sound",
                       {{"op", std::string("play")},
                        {"file", std::string("x.mp3")},
                        {"loop", loop},
                        {"id", id}}},
          {}};
}
Step sound(const std::string& op, int64_t id = 0) {
  return {JournalEvent{0, "sound", {{"op", op}, {"id", id}}}, {}};
}
Step music(const std::string& op) {
  return {JournalEvent{0, "music", {{"op", op}, {"file", std::string("bg_music.mp3")}}}, {}};
}
Step host(const std::string& method) {
  return {JournalEvent{0, "host", {{"method", method}, {"found", true}}}, {}};
}
Step trip(Trip t) {
  return {{}, t};
}

// The first fault the rules find in the log, or at its end.
std::string check(const std::vector<Step>& log) {
  monkey::LogRules rules;
  for (const Step& step : log) {
    if (step.trip == Trip::Leaving) rules.leaving();
    if (step.trip == Trip::Away) rules.away();
    if (step.trip == Trip::Back) rules.back();
    if (step.event) {
      if (auto fault = rules.event(*step.event)) return *fault;
    }
  }
  return rules.atEnd().value_or("");
}

// A launch, the map through the interstitial, a level with a looping effect stopped as it is
// left, a trip away with the music paused and resumed (and an effect that a cancelled finger
// starts as the app leaves, paused with the others).
std::vector<Step> goodRun() {
  return {scene("LoadingScreen"),   music("play"),
          scene("MainScreen"),      scene("LoadingScreen"),
          host("showInterstitial"), scene("LevelScreen"),
          scene("LoadingScreen"),   scene("HorseView"),
          effect(4, true),          trip(Trip::Leaving),
          music("pause"),           effect(5, false),
          sound("pauseAll"),        trip(Trip::Away),
          trip(Trip::Back),         music("resume"),
          sound("resumeAll"),       sound("stopAll"),
          scene("LoadingScreen"),   scene("LevelScreen")};
}

struct RuleCase {
  const char* name;
  std::function<void(std::vector<Step>&)> breakIt;
  const char* fault;
};

const RuleCase kRules[] = {
    {"SceneWithoutTheLoadingScreen", [](auto& log) { log.push_back(scene("MainScreen")); },
     "MainScreen came after LevelScreen without the loading screen"},
    {"InterstitialOnTheWayToALevel",
     [](auto& log) {
       log.insert(log.end(), {scene("LoadingScreen"), host("showInterstitial"), scene("PigView")});
     },
     "the interstitial was shown on the way to PigView"},
    {"InterstitialOnTheMap", [](auto& log) { log.push_back(host("showInterstitial")); },
     "the interstitial was shown on LevelScreen"},
    {"LoopLeftPlayingOnTheMap",
     [](auto& log) {
       log.insert(log.end(), {scene("LoadingScreen"), scene("FarmView"), effect(9, true),
                              scene("LoadingScreen"), scene("LevelScreen")});
     },
     "a looping effect (id 9) plays on LevelScreen"},
    {"LoopStartedOnTheMap", [](auto& log) { log.push_back(effect(11, true)); },
     "a looping effect (id 11) plays on LevelScreen"},
    {"SoundWhileAway",
     [](auto& log) {
       log.insert(log.end(), {trip(Trip::Leaving), trip(Trip::Away), effect(12, false)});
     },
     "the sound x.mp3 played while the app was away"},
    {"MusicResumedWhileAway",
     [](auto& log) {
       log.insert(log.end(),
                  {trip(Trip::Leaving), music("pause"), trip(Trip::Away), music("resume")});
     },
     "the music resumed while the app was away"},
    {"MusicPlayedAgain", [](auto& log) { log.push_back(music("play")); },
     "the music was started again"},
    {"MusicStopped", [](auto& log) { log.push_back(music("pause")); },
     "the music was stopped (pause) while the app was in front"},
    {"MusicNeverPlayed", [](auto& log) { log.erase(log.begin() + 1); },  // the launch's music
     "the music was never played"},
};

class BrokenLogRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(BrokenLogRule, IsCaughtInTheRulesOwnWords) {
  ASSERT_EQ(check(goodRun()), "") << "the run that keeps every rule";
  std::vector<Step> log = goodRun();
  GetParam().breakIt(log);
  EXPECT_EQ(check(log), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(Rules, BrokenLogRule, ::testing::ValuesIn(kRules),
                         [](const auto& info) { return std::string(info.param.name); });

// The real game with one fault put in: each time it comes back from the background it starts
// the music again. The monkey, playing it, stops at the first trip back.
class MusicAgainOnReturn : public AppDelegate {
 public:
  void applicationWillEnterForeground() override {
    AppDelegate::applicationWillEnterForeground();
    acre::Engine::get().audio().playBackgroundMusic("bg_music.mp3");
  }
};

TEST(MonkeyRules, AGameThatBreaksARuleStopsTheRun) {
  monkey::Options options;
  options.seed = 3;
  options.events = 3000;
  options.game = [] { return std::make_unique<MusicAgainOnReturn>(); };
  const monkey::Result result = monkey::Monkey(options).run();
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failure, "the event log breaks a rule: the music was started again");
  EXPECT_NE(result.report.find("foreground"), std::string::npos) << result.report;

  // The same seed with the real game is clean.
  monkey::Options real = options;
  real.game = nullptr;
  EXPECT_TRUE(monkey::Monkey(real).run().ok);
}

}  // namespace
