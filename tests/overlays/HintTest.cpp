// The hint overlay: the ring and the hand wait parked, show after their delay at the given
// place, repeat their pair of actions, and go back to their parking place when hidden.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestActivity.h"
#include "tests/support/CaseName.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

constexpr acre::Vec2 kParked{100000, 100000};

class HintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = bootActivity();
    game->advance(0.5);
  }

  Hint& hints() const { return *game->layer<TestActivity>()->hintLayer; }
  acre::Sprite& ring() const { return *hints().roundHint; }
  acre::Sprite& hand() const { return *hints().handHint; }

  std::unique_ptr<Harness> game;
};

TEST_F(HintTest, BothHintsStartParked) {
  EXPECT_EQ(ring().getPosition(), kParked);
  EXPECT_EQ(hand().getPosition(), kParked);
  EXPECT_FLOAT_EQ(ring().getScaleX(), 0.4f);
  EXPECT_FLOAT_EQ(hand().getScaleX(), 1);
  EXPECT_EQ(ring().getNumberOfRunningActions() + hand().getNumberOfRunningActions(), 0);
}

TEST_F(HintTest, RoundHintShowsAfterItsDelayAndPulses) {
  const acre::Vec2 p{400, 300};
  hints().ShowRoundHint(0.2f, p);
  int frames = 0;
  while (ring().getPosition() == kParked && frames < 60) {
    game->step();
    ++frames;
  }
  EXPECT_EQ(frames, 12) << "0.2 s from the frame after the request";
  EXPECT_EQ(ring().getPosition(), p);
  EXPECT_FLOAT_EQ(ring().getScaleX(), 0.4f);

  // Large at 0.3 s and small again at 0.6 s into each cycle, for as long as it shows.
  for (int cycle = 0; cycle < 4; ++cycle) {
    game->advance(0.3);
    EXPECT_FLOAT_EQ(ring().getScaleX(), 0.5f) << cycle;
    game->advance(0.3);
    EXPECT_FLOAT_EQ(ring().getScaleX(), 0.4f) << cycle;
  }
  EXPECT_EQ(ring().getPosition(), p);
}

TEST_F(HintTest, HandHiddenWithinItsDelayNeverShows) {
  hints().pressHint(0.5f, {500, 400});
  game->advance(0.3);
  hints().HideHandHint();
  for (int frame = 0; frame < 120; ++frame) {
    game->step();
    ASSERT_EQ(hand().getPosition(), kParked) << frame;
  }
  EXPECT_EQ(hand().getNumberOfRunningActions(), 0);
  EXPECT_FLOAT_EQ(hand().getScaleX(), 1);
}

TEST_F(HintTest, HiddenRingShowsAgainElsewhereWithItsNewDelay) {
  hints().ShowRoundHint(0.1f, {100, 100});
  game->advance(0.5);
  ASSERT_EQ(ring().getPosition(), acre::Vec2(100, 100));
  hints().HideRoundHint();
  EXPECT_EQ(ring().getPosition(), kParked);
  EXPECT_EQ(ring().getNumberOfRunningActions(), 0);

  hints().ShowRoundHint(0.4f, {900, 650});
  game->step(frames(0.4) - 1);
  EXPECT_EQ(ring().getPosition(), kParked);
  game->step();
  EXPECT_EQ(ring().getPosition(), acre::Vec2(900, 650));
}

// The hand's three hints, sampled after the delay: where the hand is and how large.
struct HandCase {
  const char* name;
  std::function<void(Hint&)> show;  // each with a 0.5 s delay
  double at;                        // seconds after the delay
  acre::Vec2 position;
  float scale;
};

class HandHintTest : public HintTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(HandHintTest, RunsItsRepeatedPair) {
  const HandCase& c = GetParam();
  c.show(hints());
  game->step(frames(0.5) - 1);
  EXPECT_EQ(hand().getPosition(), kParked);
  game->step();
  EXPECT_NE(hand().getPosition(), kParked) << "0.5 s from the frame after the request";
  game->advance(c.at);
  EXPECT_NEAR(hand().getPositionX(), c.position.x, 0.01f);
  EXPECT_NEAR(hand().getPositionY(), c.position.y, 0.01f);
  EXPECT_NEAR(hand().getScaleX(), c.scale, 1e-4f);
  EXPECT_NEAR(hand().getScaleY(), c.scale, 1e-4f);
}

constexpr acre::Vec2 kFrom{200, 200};
constexpr acre::Vec2 kTo{320, 320};  // 1 point a frame over the 2 s move

void press(Hint& h) {
  h.pressHint(0.5f, {600, 300});
}
void oneWay(Hint& h) {
  h.OneWayHint(0.5f, kFrom, kTo);
}
void twoWay(Hint& h) {
  h.TwoWayHint(0.5f, kFrom, kTo);
}

INSTANTIATE_TEST_SUITE_P(
    Hints, HandHintTest,
    ::testing::Values(HandCase{"PressStart", press, 0, {600, 300}, 1},
                      HandCase{"PressSmallest", press, 0.5, {600, 300}, 0.9f},
                      HandCase{"PressBack", press, 1.0, {600, 300}, 1},
                      HandCase{"PressSecondCycle", press, 1.5, {600, 300}, 0.9f},
                      HandCase{"OneWayHalfWay", oneWay, 1.0, {260, 260}, 1},
                      HandCase{"OneWayStartsOver", oneWay, 2.5, {230, 230}, 1},
                      HandCase{"TwoWayHalfWay", twoWay, 1.0, {260, 260}, 1},
                      HandCase{"TwoWayComesBack", twoWay, 2.5, {290, 290}, 1},
                      HandCase{"TwoWaySecondCycle", twoWay, 5.0, {260, 260}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
