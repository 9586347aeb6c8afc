// Every level played by a small child's hands for a while, a hundred times over: up to three
// fingers coming down, wandering and lifting at random places, the app sent away and back now and
// then. Whatever the fingers did, once they are all gone and the level has settled nothing is
// still dragged, no shop piece hangs away from its shelf, the pig's soap can still be finished,
// and no error line was written. Seeded, so a failing run can be played again.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "scenes/DressupView.h"
#include "scenes/FarmView.h"
#include "scenes/FruitVeggiView.h"
#include "scenes/HorseView.h"
#include "scenes/PigView.h"
#include "scenes/ScareCrowView.h"
#include "scenes/TractorView.h"
#include "tests/support/ActivityBoot.h"

namespace {

using acre::Vec2;

constexpr int kSeeds = 100;
constexpr int kEvents = 240;  // touches, each one frame, and the trips away
constexpr int kFingers = 3;

// What must hold once the fingers are gone, for one level; empty: nothing beyond the common.
struct Level {
  const char* name;
  std::function<std::unique_ptr<Harness>(uint32_t seed)> boot;
  std::function<bool(Harness&)> exists;      // the level's scene still runs
  std::function<bool(Harness&)> isDragging;  // something is in the hand
  std::function<void(Harness&)> atRest;      // extra checks once settled
  std::vector<Vec2> places;                  // where its objects wait, so that fingers find them
};

template <class View>
Level level(
    const char* name, std::vector<Vec2> places,
    std::function<void(Harness&)> atRest = [](Harness&) {}) {
  return Level{name,
               [](uint32_t seed) {
                 acre::HeadlessOptions options;
                 options.seed = seed;
                 return startActivity<View>(options);
               },
               [](Harness& game) { return game.layer<View>() != nullptr; },
               [](Harness& game) {
                 if constexpr (requires(View v) { v.isDragging; }) {
                   return game.layer<View>()->isDragging;
                 } else {
                   return false;
                 }
               },
               std::move(atRest),
               std::move(places)};
}

// Every piece that is on a shelf (not bought, not hidden in the trolley) is back at its home.
void shopPiecesAtHome(Harness& game, const std::map<const acre::Sprite*, Vec2>& homes) {
  for (const auto& [piece, home] : homes) {
    if (!piece->isVisible() || piece->getNumberOfRunningActions() > 0) continue;
    if (piece->getParent() == nullptr) continue;
    const Vec2 at = piece->getPosition();
    EXPECT_TRUE(std::abs(at.x - home.x) < 0.5f && std::abs(at.y - home.y) < 0.5f)
        << "a shop piece hangs at " << at.x << "," << at.y << " (home " << home.x << "," << home.y
        << ")";
  }
  (void)game;
}

// The soap is finished, or enough bubbles are left to fill to reach 75 full.
void soapFinishable(Harness& game) {
  PigView& pig = *game.layer<PigView>();
  if (pig.taskDone[7]) return;
  int full = 0;
  for (int n = 1; n <= 82; ++n) full += pig.soapBubbles[n]->getOpacity() == 255;
  EXPECT_GE(pig.soapCount + (82 - full), 75)
      << "the soap can no longer be finished: count " << pig.soapCount << ", full " << full;
}

const Level kLevels[] = {
    level<HorseView>("Horse", {{916, 547}, {915, 368}, {933, 220}, {612, 442}, {800, 300}}),
    level<FruitVeggiView>("Shop",
                          {{180, 575}, {380, 572}, {601, 573}, {190, 451}, {282, 78}, {972, 302}}),
    level<ScareCrowView>("Scarecrow", {{930, 505}, {930, 400}, {134, 262}, {164, 166}, {389, 599}}),
    level<FarmView>("Field", {{362, 384}, {101, 293}, {77, 278}, {237, 617}, {446, 693}}),
    level<DressupView>("Dressup", {{512, 384}, {900, 400}, {100, 400}}),
    level<PigView>("Pig", {{105, 520}, {109, 421}, {108, 325}, {106, 165}, {450, 380}},
                   soapFinishable),
    level<TractorView>("Tractor", {{914, 508}, {925, 349}, {930, 194}, {491, 122}, {677, 238}}),
};

class ChaosTest : public ::testing::TestWithParam<Level> {};

TEST_P(ChaosTest, NothingHangsAfterAnyOfAHundredRoughPlays) {
  const Level& lv = GetParam();
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto game = lv.boot(seed);
    std::mt19937 random(seed);
    auto chance = [&](int percent) {
      return std::uniform_int_distribution<int>(1, 100)(random) <= percent;
    };
    auto anywhere = [&] {
      // Not the top band, where the settings, more-apps and camera buttons would leave the level.
      return Vec2(static_cast<float>(std::uniform_int_distribution<int>(0, 1024)(random)),
                  static_cast<float>(std::uniform_int_distribution<int>(0, 630)(random)));
    };
    auto somewhere = [&] {
      if (!chance(50)) return anywhere();
      const Vec2 p =
          lv.places[std::uniform_int_distribution<size_t>(0, lv.places.size() - 1)(random)];
      return p + Vec2(static_cast<float>(std::uniform_int_distribution<int>(-15, 15)(random)),
                      static_cast<float>(std::uniform_int_distribution<int>(-15, 15)(random)));
    };
    game->advance(std::uniform_int_distribution<int>(30, 480)(random) / 60.0);
    std::map<const acre::Sprite*, Vec2> homes;
    if (auto* shop = game->layer<FruitVeggiView>()) {
      game->advance(4);  // the shelves in their places
      for (int kind = 1; kind <= 12; ++kind) {
        for (int piece = 1; piece <= 4; ++piece) {
          for (const acre::Sprite* s :
               {shop->shelf1Items[kind][piece], shop->shelf2Items[kind][piece]})
            if (s) homes[s] = s->getPosition();
        }
      }
    }

    std::map<int, Vec2> down;  // finger -> where it is
    int nextId = 1;
    std::map<int, int> ids;  // finger -> its touch's id
    auto& director = game->engine().director();
    for (int e = 0; e < kEvents && lv.exists(*game); ++e) {
      if (chance(2)) {
        game->background();
        game->foreground();
        down.clear();  // the platform forgets them too: their lifts never come
        continue;
      }
      const int finger = std::uniform_int_distribution<int>(1, kFingers)(random);
      auto it = down.find(finger);
      if (it == down.end()) {
        const Vec2 at = somewhere();
        ids[finger] = nextId++;
        down[finger] = at;
        director.queueTouches(acre::TouchPhase::Began, {acre::Touch{ids[finger], at}});
      } else if (chance(80)) {
        const Vec2 step(static_cast<float>(std::uniform_int_distribution<int>(-40, 40)(random)),
                        static_cast<float>(std::uniform_int_distribution<int>(-40, 40)(random)));
        it->second = chance(5) ? somewhere() : it->second + step;
        director.queueTouches(acre::TouchPhase::Moved, {acre::Touch{ids[finger], it->second}});
      } else {
        director.queueTouches(chance(10) ? acre::TouchPhase::Cancelled : acre::TouchPhase::Ended,
                              {acre::Touch{ids[finger], it->second}});
        down.erase(it);
      }
      game->step();
    }
    if (!lv.exists(*game)) continue;  // a button left the level: nothing to hang there
    for (const auto& [finger, at] : down) {
      director.queueTouches(acre::TouchPhase::Ended, {acre::Touch{ids[finger], at}});
      game->step();
    }
    game->advance(3);
    if (!lv.exists(*game)) continue;
    EXPECT_FALSE(lv.isDragging(*game)) << "something is still in a hand that is gone";
    lv.atRest(*game);
    if (!homes.empty()) shopPiecesAtHome(*game, homes);
    EXPECT_TRUE(game->errors().empty()) << game->errors().front();
    if (::testing::Test::HasFailure()) break;  // one seed to replay is enough
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ChaosTest, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
