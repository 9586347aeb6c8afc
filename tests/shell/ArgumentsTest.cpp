// The runner's command line: every option, and the words it refuses.
#include <gtest/gtest.h>

#include "platform/runner/Arguments.h"

namespace {

using runner::Arguments;
using runner::parseArguments;

TEST(Arguments, ReadsEveryOption) {
  Arguments args;
  // The result tests false when parsing succeeds and otherwise yields the message, while the
  // values read go into args.
  const auto problem = parseArguments(
      {"--headless", "--script", "a.script", "--log", "out/a.log", "--shots", "out/shots", "--seed",
       "42", "--screen", "1920x320", "--profile", "out/profile.md", "--start", "4"},
      args);
  // ASSERT ends the test here on a refusal, so the checks below never run on half-filled
  // arguments; the message is read only in that case.
  ASSERT_FALSE(problem) << *problem;
  EXPECT_EQ(args.script, "a.script");
  EXPECT_EQ(args.log, "out/a.log");
  EXPECT_EQ(args.shots, "out/shots");
  EXPECT_EQ(args.seed, 42u);
  // The sides differ, so swapping width and height would show up here.
  EXPECT_EQ(args.screen, acre::Size(1920, 320));
  EXPECT_EQ(args.profile, "out/profile.md");
  EXPECT_EQ(args.startScene, 4);
}

TEST(Arguments, WithoutOptionsTheTourPlaysOnA1024By768ScreenWithSeed1) {
  Arguments args;
  ASSERT_FALSE(parseArguments({"--headless"}, args));
  EXPECT_FALSE(args.script);
  EXPECT_FALSE(args.log);
  EXPECT_FALSE(args.shots);
  EXPECT_EQ(args.seed, 1u);
  EXPECT_EQ(args.screen, acre::Size(1024, 768));
  EXPECT_FALSE(args.profile);
  EXPECT_FALSE(args.startScene);
}

TEST(Arguments, RefusesWhatItDoesNotKnow) {
  struct Case {
    std::vector<std::string> words;
    const char* problem;
  };
  // Each row is a command line with its exact message. An option without its value differs from
  // one with a bad value: "--seed -1" takes -1 as the value and then refuses it. "7x" shows that
  // leading digits are not enough, and "960X640" that the separator must be a lowercase x.
  const Case cases[] = {
      {{"--fast"}, "unknown option --fast"},
      {{"tour.script"}, "unknown option tour.script"},
      {{"--script"}, "--script needs a value"},
      {{"--profile"}, "--profile needs a value"},
      {{"--seed", "-1"}, "--seed: not a number: -1"},
      {{"--seed", "7x"}, "--seed: not a number: 7x"},
      {{"--start"}, "--start needs a value"},
      {{"--start", "-1"}, "--start: not a scene code: -1"},
      {{"--start", "horse"}, "--start: not a scene code: horse"},
      {{"--screen", "960"}, "--screen: expected WxH in pixels, got 960"},
      {{"--screen", "960x"}, "--screen: expected WxH in pixels, got 960x"},
      {{"--screen", "0x640"}, "--screen: expected WxH in pixels, got 0x640"},
      {{"--screen", "960x-640"}, "--screen: expected WxH in pixels, got 960x-640"},
      {{"--screen", "99999x640"}, "--screen: expected WxH in pixels, got 99999x640"},
      {{"--screen", "960X640"}, "--screen: expected WxH in pixels, got 960X640"},
  };
  for (const Case& c : cases) {
    Arguments args;
    const auto problem = parseArguments(c.words, args);
    // A row that is wrongly accepted has no message to dereference, so the test stops here and
    // names that row.
    ASSERT_TRUE(problem) << c.problem;
    EXPECT_EQ(*problem, c.problem);
  }
}

}  // namespace
