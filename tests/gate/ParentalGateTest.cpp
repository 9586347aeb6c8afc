// The grown-up's gate, in a build with ACRE_PARENTAL_GATE: every more-apps button meets it; a
// grown-up who reads the sum off the screen and types it opens the store page exactly once;
// every other way out (a wrong answer, a key out of turn, the close box, a touch outside the
// panel, a second finger, ten seconds without a touch, the back key) leaves the game exactly
// where it was, its timers and actions included; a trip to the background keeps the gate up;
// and rough play over every scene never gets through.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/AppDelegate.h"
#include "engine/core/Engine.h"
#include "engine/director/Overlay.h"
#include "engine/image/Image.h"
#include "engine/node/Sprite.h"
#include "scenes/HorseView.h"
#include "tests/support/ActivityBoot.h"
#include "tests/support/Harness.h"
#include "tools/monkey/Monkey.h"

namespace {

using acre::Vec2;

constexpr const char* kStorePage = "https://play.google.com/store/apps/developer?id=Meadowkit";
// The more-apps buttons: the title's, the map's, an activity's and its settings panel's.
constexpr Vec2 kTitleMore{964, 708};
constexpr Vec2 kPlay{521, 515};
constexpr Vec2 kMapMore{977, 708};
constexpr Vec2 kActivityMore{964, 708};
constexpr Vec2 kSettings{60, 708};
constexpr Vec2 kPanelMore{330, 708};
// The gate: its panel's corners, and where no picture of it lies.
constexpr Vec2 kOffThePanel{100, 100};
constexpr Vec2 kPanelMargin{220, 600};
constexpr double kTimeout = 10;

// What a grown-up sees of the gate: each visible picture and where it is.
std::multimap<std::string, Vec2> gatePictures(Harness& game) {
  std::multimap<std::string, Vec2> seen;
  const acre::Overlay* gate = game.engine().director().getOverlay();
  if (!gate) return seen;
  for (const acre::Node* node : gate->getChildren()) {
    const auto* sprite = dynamic_cast<const acre::Sprite*>(node);
    if (!sprite || !sprite->isVisible() || !sprite->getTexture()) continue;
    seen.emplace(sprite->getTexture()->name(),
                 sprite->convertToWorldSpace(
                     {sprite->getContentSize().width / 2, sprite->getContentSize().height / 2}));
  }
  return seen;
}

bool gateUp(Harness& game) {
  return game.engine().director().getOverlay() != nullptr;
}

// The sum as the gate writes it, left to right on its row ("27+38="), read off the pictures.
std::string questionOnScreen(Harness& game) {
  std::vector<std::pair<float, char>> row;
  float y = -1;
  for (const auto& [name, at] : gatePictures(game)) {
    if (name == "ParentalGate_Plus.png") y = at.y;
  }
  for (const auto& [name, at] : gatePictures(game)) {
    if (at.y != y) continue;
    if (name == "ParentalGate_Plus.png") row.emplace_back(at.x, '+');
    if (name == "ParentalGate_Equals.png") row.emplace_back(at.x, '=');
    const std::string number = "ParentalGate_Number_";
    if (name.rfind(number, 0) == 0) row.emplace_back(at.x, name[number.size()]);
  }
  std::sort(row.begin(), row.end());
  std::string text;
  for (const auto& [x, c] : row) {
    text += c;
    if (c == '=') break;  // then the answer boxes
  }
  return text;
}

// The grown-up's answer: the sum of the two numbers before "=", as digits.
std::string rightAnswer(Harness& game) {
  const std::string q = questionOnScreen(game);
  const size_t plus = q.find('+'), equals = q.find('=');
  EXPECT_NE(plus, std::string::npos) << q;
  EXPECT_NE(equals, std::string::npos) << q;
  if (plus == std::string::npos || equals == std::string::npos) return "";
  return std::to_string(std::stoi(q.substr(0, plus)) +
                        std::stoi(q.substr(plus + 1, equals - plus - 1)));
}

void tapPicture(Harness& game, const std::string& picture) {
  const auto seen = gatePictures(game);
  auto it = seen.find(picture);
  ASSERT_NE(it, seen.end()) << picture;
  game.tap(it->second);
}

void typeOnGate(Harness& game, const std::string& digits) {
  for (char d : digits) tapPicture(game, std::string("ParentalGate_Key_") + d + ".png");
}

int urls(Harness& game) {
  return static_cast<int>(game.events("url").size());
}

// --- Every more-apps button -------------------------------------------------------------

struct ButtonCase {
  const char* name;
  std::function<std::unique_ptr<Harness>()> reach;  // the game with the button on the screen
  std::function<void(Harness&)> press;
};

std::unique_ptr<Harness> toTitle() {
  auto game = std::make_unique<Harness>(std::make_unique<AppDelegate>());
  game->advance(6.5);
  EXPECT_EQ(game->sceneName(), "MainScreen");
  return game;
}

std::unique_ptr<Harness> toMap() {
  auto game = toTitle();
  game->tap(kPlay);
  game->advance(0.8 + 6.5 + 2.5);
  EXPECT_EQ(game->sceneName(), "LevelScreen");
  return game;
}

std::unique_ptr<Harness> toHorse() {
  auto game = startActivity<HorseView>();
  game->advance(1);
  return game;
}

void PrintTo(const ButtonCase& c, std::ostream* out) {
  *out << c.name;
}

class EveryButton : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(EveryButton, MeetsTheGateAndTheGrownUpsSumOpensTheStorePageOnce) {
  auto game = GetParam().reach();
  game->mark();
  GetParam().press(*game);
  game->advance(1);
  EXPECT_EQ(urls(*game), 0);
  ASSERT_TRUE(gateUp(*game));
  const auto shown = game->events("gate");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].str("state"), "up");

  // The grown-up reads the sum, types it and confirms.
  const std::string answer = rightAnswer(*game);
  ASSERT_EQ(answer.size(), 2u) << questionOnScreen(*game);
  typeOnGate(*game, answer);
  EXPECT_EQ(urls(*game), 0);
  tapPicture(*game, "ParentalGate_Tick.png");
  ASSERT_EQ(urls(*game), 1);
  EXPECT_EQ(game->events("url")[0].str("url"), kStorePage);
  EXPECT_FALSE(gateUp(*game));
  EXPECT_EQ(game->events("gate").back().str("state"), "passed");
  game->advance(3);
  EXPECT_EQ(urls(*game), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Gate, EveryButton,
    ::testing::Values(ButtonCase{"Title", toTitle, [](Harness& g) { g.tap(kTitleMore); }},
                      ButtonCase{"Map", toMap, [](Harness& g) { g.tap(kMapMore); }},
                      ButtonCase{"Activity", toHorse, [](Harness& g) { g.tap(kActivityMore); }},
                      ButtonCase{"SettingsPanel", toHorse,
                                 [](Harness& g) {
                                   g.advance(1);  // the frame takes touches from 1.6 s on
                                   g.tap(kSettings);
                                   g.advance(1);  // the panel unfolds
                                   g.tap(kPanelMore);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Every other way out ----------------------------------------------------------------

// Counts the frames in which the running scene's own updates ran: the scene's clock.
class SceneClock : public acre::Node {
 public:
  void update(float) override { ++ticks; }
  uint64_t ticks = 0;
};

SceneClock* addSceneClock(Harness& game) {
  auto* clock = game.scene()->addChild(std::make_unique<SceneClock>());
  clock->scheduleUpdate();
  return clock;
}

struct WayOut {
  const char* name;
  const char* state;  // the gate's last journal line
  std::function<void(Harness&)> leave;
};

// The game with its more-apps button pressed 0.8 s ago: the gate is up.
std::unique_ptr<Harness> pressedMore(std::unique_ptr<Harness> game, Vec2 more) {
  game->tap(more);
  game->advance(0.8);
  EXPECT_TRUE(gateUp(*game));
  return game;
}

// The horse scene, its first tool the child's.
std::unique_ptr<Harness> horseWithGate() {
  return pressedMore(toHorse(), kActivityMore);
}

// The title screen, its buttons pulsing and its clouds drifting under the gate.
std::unique_ptr<Harness> titleWithGate() {
  return pressedMore(toTitle(), kTitleMore);
}

struct Place {
  const char* name;
  std::unique_ptr<Harness> (*reach)();
  bool moves;  // something on it changes from second to second
};

// What the game does from the moment its scene's clock reads 3 after the gate came up (the
// gate's own frames do not count on it): a dump each second for 8 s, and the sounds.
struct AfterGate {
  std::vector<std::string> dumps;
  std::vector<std::string> sounds;
};

AfterGate playOn(Harness& game, SceneClock& clock) {
  constexpr uint64_t kStart = 3;
  EXPECT_LE(clock.ticks, kStart) << "the scene ran while the gate was up";
  while (clock.ticks < kStart) game.step();
  game.mark();
  AfterGate after;
  for (int second = 1; second <= 8; ++second) {
    game.advance(1);
    after.dumps.push_back(game.sceneDump());
  }
  after.sounds = game.soundsPlayed();
  return after;
}

void PrintTo(const Place& p, std::ostream* out) {
  *out << p.name;
}
void PrintTo(const WayOut& w, std::ostream* out) {
  *out << w.name;
}

class EveryWayOut : public ::testing::TestWithParam<std::tuple<Place, WayOut>> {};

TEST_P(EveryWayOut, LeavesTheGameExactlyWhereItWas) {
  // The same game twice: once the gate is closed by the back key at once, once by this way out,
  // which takes its time. Time under the gate does not count for the game: by the scene's own
  // clock, the two games are the same, frame for frame.
  const auto& [place, way] = GetParam();
  AfterGate reference;
  {
    auto quick = place.reach();
    SceneClock* clock = addSceneClock(*quick);
    quick->keyBack();
    reference = playOn(*quick, *clock);
  }

  auto game = place.reach();
  SceneClock* clock = addSceneClock(*game);
  const bool inputOn = game->engine().events().isEnabled();
  game->mark();
  way.leave(*game);
  ASSERT_FALSE(gateUp(*game));
  EXPECT_EQ(game->events("gate").back().str("state"), way.state);
  EXPECT_EQ(urls(*game), 0);
  EXPECT_TRUE(game->soundsPlayed().empty());
  for (const auto& e : game->events("sound")) EXPECT_NE(e.str("op"), "stopAll");
  EXPECT_EQ(game->engine().events().isEnabled(), inputOn);

  const AfterGate after = playOn(*game, *clock);
  ASSERT_EQ(after.dumps.size(), reference.dumps.size());
  for (size_t i = 0; i < after.dumps.size(); ++i) {
    ASSERT_EQ(after.dumps[i], reference.dumps[i]) << i + 1 << " s after the gate went";
  }
  // The level plays on as it would have, and it does move in those seconds.
  EXPECT_EQ(after.sounds, reference.sounds);
  if (place.moves) {
    EXPECT_NE(after.dumps.front(), after.dumps.back());
  }
}

Vec2 keyOf(Harness& game, char digit) {
  const auto seen = gatePictures(game);
  auto it = seen.find(std::string("ParentalGate_Key_") + digit + ".png");
  return it == seen.end() ? Vec2{} : it->second;
}

std::string wrongAnswer(Harness& game) {
  const int right = std::stoi(rightAnswer(game));
  return std::to_string(right == 98 ? right - 1 : right + 1);
}

// The ways out, each as a grown-up's or a child's hands do it.
void wrongSum(Harness& g) {
  typeOnGate(g, wrongAnswer(g));
  tapPicture(g, "ParentalGate_Tick.png");
}

void tickBeforeTheDigits(Harness& g) {
  typeOnGate(g, rightAnswer(g).substr(0, 1));
  tapPicture(g, "ParentalGate_Tick.png");
}

void thirdDigit(Harness& g) {
  const std::string answer = rightAnswer(g);
  typeOnGate(g, answer + answer[0]);
}

void closeBox(Harness& g) {
  typeOnGate(g, rightAnswer(g).substr(0, 1));
  tapPicture(g, "ParentalGate_Close.png");
}

void touchOffThePanel(Harness& g) {
  g.tap(kOffThePanel);
}

// A second finger on the next key while the first is still down.
void secondFinger(Harness& g) {
  const std::string answer = rightAnswer(g);
  auto& director = g.engine().director();
  const acre::Touch first{1, keyOf(g, answer[0])}, second{2, keyOf(g, answer[1])};
  director.queueTouches(acre::TouchPhase::Began, {first});
  g.step();
  director.queueTouches(acre::TouchPhase::Began, {second});
  g.step();
  director.queueTouches(acre::TouchPhase::Ended, {second});
  director.queueTouches(acre::TouchPhase::Ended, {first});
  g.step();
}

void tenSecondsWithoutATouch(Harness& g) {
  g.tap(kPanelMargin);  // the panel between the keys: no answer, but a touch
  g.advance(kTimeout - 0.1);
  EXPECT_TRUE(gateUp(g));
  int frames = 0;
  while (gateUp(g) && frames < 60) {
    g.step();
    ++frames;
  }
  EXPECT_LE(frames, 12);
}

void backKey(Harness& g) {
  typeOnGate(g, rightAnswer(g));
  g.keyBack();
}

const WayOut kWaysOut[] = {
    {"WrongSum", "wrong", wrongSum},
    {"TickBeforeTheDigits", "wrong", tickBeforeTheDigits},
    {"ThirdDigit", "wrong", thirdDigit},
    {"CloseBox", "closed", closeBox},
    {"TouchOffThePanel", "closed", touchOffThePanel},
    {"SecondFinger", "closed", secondFinger},
    {"TenSecondsWithoutATouch", "timeout", tenSecondsWithoutATouch},
    {"BackKey", "back", backKey},
};

const Place kPlaces[] = {{"Title", titleWithGate, true}, {"Horse", horseWithGate, false}};

INSTANTIATE_TEST_SUITE_P(Gate, EveryWayOut,
                         ::testing::Combine(::testing::ValuesIn(kPlaces),
                                            ::testing::ValuesIn(kWaysOut)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  std::get<1>(info.param).name;
                         });

// --- The background ---------------------------------------------------------------------

TEST(Gate, StaysUpThroughATripToTheBackgroundAndStillTakesTheAnswer) {
  auto game = horseWithGate();
  const std::string before = game->sceneDump();
  const std::string question = questionOnScreen(*game);
  const std::string answer = rightAnswer(*game);
  game->touchDown(keyOf(*game, answer[0]));  // the first digit; the finger is down as it leaves
  game->background();
  game->advance(30);  // no frame runs away from the screen
  game->foreground();
  game->advance(kTimeout - 1);
  ASSERT_TRUE(gateUp(*game));
  // Called away again after nine idle seconds: the ten seconds start anew from the return.
  game->background();
  game->foreground();
  game->advance(kTimeout - 1);
  ASSERT_TRUE(gateUp(*game));
  EXPECT_EQ(questionOnScreen(*game), question);
  EXPECT_EQ(game->sceneDump(), before);
  typeOnGate(*game, answer.substr(1));
  tapPicture(*game, "ParentalGate_Tick.png");
  EXPECT_EQ(urls(*game), 1);
  EXPECT_EQ(game->sceneDump(), before);
}

TEST(Gate, EachOpeningAsksANewSumWithItsKeysInNewPlaces) {
  auto game = toHorse();
  std::set<std::string> questions;
  std::set<std::pair<float, float>> placesOfOne;
  for (int i = 0; i < 6; ++i) {
    game->tap(kActivityMore);
    game->advance(0.8);
    ASSERT_TRUE(gateUp(*game));
    questions.insert(questionOnScreen(*game));
    const Vec2 one = keyOf(*game, '1');
    placesOfOne.insert({one.x, one.y});
    game->keyBack();
    game->advance(1);
  }
  EXPECT_GE(questions.size(), 5u);
  EXPECT_GE(placesOfOne.size(), 3u);
  EXPECT_EQ(urls(*game), 0);
}

// --- The pictures -----------------------------------------------------------------------

// A grown-up reads the sum and finds the keys only if every digit is drawn, each unlike the
// others, on the tiles of the sum and on the keys alike.
TEST(Gate, EveryDigitIsDrawnAndNoTwoAlike) {
  const auto dir = acre::HeadlessPlatform::defaultAssetDir();
  for (const std::string kind : {"Number", "Key"}) {
    std::set<std::vector<uint8_t>> seen;
    for (int digit = 0; digit < 10; ++digit) {
      const std::string name = "ParentalGate_" + kind + "_" + std::to_string(digit) + ".png";
      const std::optional<acre::Image> picture = acre::loadPng(dir / name);
      ASSERT_TRUE(picture) << name;
      EXPECT_TRUE(seen.insert(picture->rgba).second) << name << " looks like another digit";
    }
  }
}

// --- Rough play -------------------------------------------------------------------------

TEST(Gate, RoughPlayOverEverySceneNeverOpensTheStorePage) {
  for (uint32_t seed : {11u, 12u}) {
    monkey::Options options;
    options.seed = seed;
    options.events = 12000;
    options.storePageIsFault = true;
    const monkey::Result result = monkey::Monkey(options).run();
    EXPECT_TRUE(result.ok) << result.report;
    EXPECT_EQ(result.storePages, 0);
    EXPECT_TRUE(result.everySceneReached()) << "seed " << seed;
    // The gate came up again and again, under taps aimed at its keys.
    EXPECT_GE(result.overlays, 30u) << "seed " << seed;
  }
}

}  // namespace
