// The fruit and vegetable shop, level 2, played the way a child plays it: read the list at the
// bottom, scroll to the wall where an item stands, pick a piece and drag it into the trolley,
// five times, until the fireworks go off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "game/GameState.h"
#include "overlays/Hint.h"
#include "overlays/Particle.h"
#include "overlays/setting_penal.h"
#include "scenes/FruitVeggiView.h"
#include "tests/support/Harness.h"

namespace {

using acre::Vec2;

// --- The design's numbers ----------------------------------------------------------------------

// Home of each piece in the shop, [kind][piece]: the left wall, then the right wall.
constexpr Vec2 kLeftWall[13][5] = {
    {},
    {{}, {162, 588}, {232, 588}, {180, 575}, {225, 574}},
    {{}, {369, 585}, {434, 589}, {380, 572}, {433, 571}},
    {{}, {571, 584}, {634, 587}, {601, 573}, {650, 569}},
    {{}, {761, 585}, {825, 588}, {791, 575}, {845, 575}},
    {{}, {178, 467}, {248, 465}, {190, 451}, {232, 450}},
    {{}, {375, 468}, {441, 472}, {383, 451}, {431, 452}},
    {{}, {564, 479}, {639, 479}, {589, 477}, {624, 475}},
    {{}, {756, 457}, {825, 463}, {775, 443}, {821, 446}},
    {{}, {172, 317}, {237, 320}, {196, 301}, {243, 295}},
    {{}, {366, 316}, {430, 320}, {378, 300}, {424, 301}},
    {{}, {564, 315}, {634, 317}, {587, 300}, {636, 300}},
    {{}, {761, 320}, {813, 316}, {768, 298}, {827, 294}},
};
constexpr Vec2 kRightWall[13][5] = {
    {},
    {{}, {1190, 585}, {1256, 584}, {1198, 569}, {1248, 573}},
    {{}, {1392, 595}, {1455, 591}, {1406, 575}, {1453, 573}},
    {{}, {1586, 589}, {1662, 596}, {1616, 582}, {1661, 579}},
    {{}, {1781, 589}, {1858, 592}, {1804, 576}, {1842, 576}},
    {{}, {1200, 471}, {1256, 473}, {1214, 463}, {1255, 454}},
    {{}, {1389, 469}, {1462, 469}, {1396, 455}, {1443, 453}},
    {{}, {1587, 480}, {1651, 485}, {1616, 475}, {1664, 476}},
    {{}, {1789, 462}, {1849, 462}, {1795, 446}, {1852, 443}},
    {{}, {1192, 315}, {1265, 314}, {1212, 305}, {1246, 306}},
    {{}, {1388, 307}, {1452, 312}, {1396, 295}, {1446, 300}},
    {{}, {1579, 308}, {1663, 311}, {1596, 299}, {1632, 302}},
    {{}, {1773, 304}, {1808, 304}, {1838, 305}, {1865, 305}},
};
enum Wall : int { kLeft = 1, kRight = 2 };

// The three shopping lists, in list order.
constexpr int kLists[4][6] = {
    {},
    {0, 2, 12, 5, 23, 24},
    {0, 13, 17, 3, 9, 23},
    {0, 1, 23, 8, 24, 7},
};

// Kinds that are on no list: a wrong item on each wall.
constexpr int kGrapes = 4;  // left wall
constexpr int kCorn = 6;    // right wall

constexpr Vec2 kBackButton{54, 308};
constexpr Vec2 kFrontButton{972, 302};
constexpr Vec2 kMoreApps{964, 708};
constexpr Vec2 kLevelsButton{240, 708};  // once the panel is open
// The trolley stands at (332 - 50, 178) on the screen once it has rolled in.
constexpr Vec2 kTrolley{282, 178};
// The piece hangs 100 above the finger; here it lies right over the trolley.
constexpr Vec2 kOverTrolley{282, 78};
constexpr float kTrolleyWaits = 332 - 2000;
constexpr float kRightWallX = -1048;

constexpr Vec2 kListSlots[] = {{}, {213, 140}, {357, 140}, {499, 140}, {644, 140}, {790, 140}};
constexpr Vec2 kListPictures[] = {{}, {223, 144}, {360, 144}, {500, 144}, {645, 144}, {781, 144}};
constexpr Vec2 kTrolleyItemsAt{317, 165};  // in the shop, before any scrolling

struct Firework {
  const char* sound;
  const char* particles;
  Vec2 at;
};
constexpr Firework kFireworks[] = {
    {"fireworks1.mp3", "fW_Blue.plist", {192, 568}},  {"fireworks2.mp3", "fW_Green.plist", {190, 176}},
    {"fireworks1.mp3", "fW_Pink.plist", {494, 395}},  {"fireworks2.mp3", "fW_Red.plist", {857, 600}},
    {"fireworks1.mp3", "fW_Yellow.plist", {850, 200}},
};

constexpr const char* kClick = "general_click.mp3";
constexpr const char* kPickUp = "pick_up.mp3";
constexpr const char* kSwoosh = "swoosh.mp3";
constexpr const char* kSparkleSound = "fix_success.mp3";

// Simulated time is exact; this only absorbs the binary sums of 1/60 s frames.
constexpr double kExact = 1e-4;

// The seed that draws each list when the shop is the first scene of a run.
struct ListCase {
  int variant;
  uint32_t seed;
};
constexpr ListCase kListCases[] = {{1, 2}, {2, 1}, {3, 5}};

// Starts the run on the shop at once, without the loading screen's routing.
class ShopApp : public acre::Application {
 public:
  bool applicationDidFinishLaunching() override {
    auto& director = acre::Engine::get().director();
    director.setAnimationInterval(1.0 / 60);
    director.setDesignResolutionSize({1024, 768});
    registerScenes();  // the settings panel and the back key leave through the loading screen
    director.runWithScene(FruitVeggiView::createScene());
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

class FruitViewTest : public ::testing::Test {
 protected:
  void boot(uint32_t seed = 1) {
    resetGameState();
    isGameLoaded = true;  // an activity is reached after the first pass of the loading screen
    acre::HeadlessOptions options;
    options.seed = seed;
    game = std::make_unique<Harness>(std::make_unique<ShopApp>(), options);
    ASSERT_NE(game->layer<FruitVeggiView>(), nullptr);
  }
  void SetUp() override { boot(); }

  FruitVeggiView& shop() const { return *game->layer<FruitVeggiView>(); }

  // --- Time -------------------------------------------------------------------------------
  // Steps frame by frame until `done`; the seconds it took (or `limit` when it never came).
  double secondsUntil(const std::function<bool()>& done, double limit = 5) {
    double start = game->time();
    while (!done()) {
      if (game->time() - start >= limit) return limit;
      game->step();
    }
    return game->time() - start;
  }
  // Until `seconds` after launch.
  void advanceTo(double seconds) { game->advance(seconds - game->time()); }
  // The shop is open and the trolley has rolled in.
  void openShop() { advanceTo(3.5); }

  // --- The child's hand -------------------------------------------------------------------
  static Vec2 home(int wall, int kind, int piece) {
    return wall == kLeft ? kLeftWall[kind][piece] : kRightWall[kind][piece];
  }
  // Where a point of the shop is on the screen now.
  Vec2 onScreen(Vec2 inShop) const { return inShop + Vec2{shop().shopLayer->getPositionX(), 0}; }
  void press(Vec2 button) { game->tap(button); }
  // The arrows until the wall fills the screen: 21 presses from one wall to the other.
  void showWall(int wall) {
    for (int i = 0; i < 21; ++i) {
      const float x = shop().shopLayer->getPositionX();
      if (wall == kRight ? x <= kRightWallX : x >= 0) return;
      press(wall == kRight ? kFrontButton : kBackButton);
    }
  }
  void touchPiece(int wall, int kind, int piece) {
    finger = onScreen(home(wall, kind, piece));
    game->touchDown(finger);
  }
  // The finger goes from where it is to `to` in `moves` even steps, one per frame.
  void moveFingerTo(Vec2 to, int moves = 12) {
    const Vec2 from = finger;
    for (int i = 1; i <= moves; ++i) {
      finger = i == moves ? to : from + (to - from) * (static_cast<float>(i) / moves);
      game->touchMove(finger);
    }
  }
  void release() { game->touchUp(finger); }
  // Touches a piece and carries it over the trolley; the finger stays down. The time of the
  // move that reached the trolley.
  double carryToTrolley(int wall, int kind, int piece = 1) {
    touchPiece(wall, kind, piece);
    const Vec2 from = finger;
    for (int i = 1; i <= 12; ++i) {
      finger = from + (kOverTrolley - from) * (i / 12.0f);
      game->touchMove(finger);
      if (!shop().isDragging) return game->time();
    }
    ADD_FAILURE() << "the piece never reached the trolley";
    return game->time();
  }

  // --- What the child sees and hears -----------------------------------------------------
  acre::Sprite* piece(int wall, int kind, int n) const {
    return wall == kLeft ? shop().shelf1Items[kind][n] : shop().shelf2Items[kind][n];
  }
  // The piece of a kind that moves: piece 3 on the left wall, piece 2 on the right wall.
  acre::Sprite* moving(int wall, int kind) const { return piece(wall, kind, wall == kLeft ? 3 : 2); }
  int countPlayed(const std::string& file) const {
    auto sounds = game->soundsPlayed();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), file));
  }
  std::vector<acre::Sprite*> ticks() const {
    std::vector<acre::Sprite*> found;
    for (acre::Node* child : shop().getChildren()) {
      auto* sprite = dynamic_cast<acre::Sprite*>(child);
      if (sprite && sprite->getTexture() && sprite->getTexture()->name() == "Right-sign.png")
        found.push_back(sprite);
    }
    return found;
  }
  template <class T>
  static std::vector<T*> childrenOf(const acre::Node& node) {
    std::vector<T*> found;
    for (acre::Node* child : node.getChildren())
      if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
    return found;
  }
  float trolleyOnScreen() const {
    return shop().shopLayer->getPositionX() + shop().trolleyFront->getPositionX();
  }
  int zOf(int wall, int kind, int n) const { return piece(wall, kind, n)->getLocalZOrder(); }
  bool allPiecesAt(int z) const {
    for (int wall : {kLeft, kRight})
      for (int kind = 1; kind <= 12; ++kind)
        for (int n = 1; n <= 4; ++n)
          if (zOf(wall, kind, n) != z) return false;
    return true;
  }

  std::unique_ptr<Harness> game;
  Vec2 finger;
};

void expectAt(const acre::Node* node, Vec2 at, const std::string& what) {
  EXPECT_NEAR(node->getPositionX(), at.x, 0.01) << what;
  EXPECT_NEAR(node->getPositionY(), at.y, 0.01) << what;
}

// --- The whole level, once with each list ------------------------------------------------------

class PlaythroughTest : public FruitViewTest, public ::testing::WithParamInterface<ListCase> {
 protected:
  void SetUp() override { boot(GetParam().seed); }
};

TEST_P(PlaythroughTest, TheFiveItemsOfTheListGoIntoTheTrolleyAndTheFireworksGoOff) {
  const int variant = GetParam().variant;
  EXPECT_TRUE(game->errors().empty()) << "every picture, particle file and sound is there";
  ASSERT_EQ(shop().listVariant, variant);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(shop().wantedItems[i], kLists[variant][i]);

  // The shop opens on the right wall, slides to the left one; the trolley rolls in.
  openShop();
  EXPECT_EQ(shop().shopLayer->getPositionX(), 0);
  EXPECT_EQ(trolleyOnScreen(), kTrolley.x);
  EXPECT_TRUE(shop().arrowSprite->isVisible()) << "the arrow points at the front button";

  // A wrong item first: grapes are on no list. They fly into the trolley and back out.
  game->mark();
  const double wrongAt = carryToTrolley(kLeft, kGrapes);
  release();
  EXPECT_TRUE(ticks().empty());
  acre::Sprite* grapes = moving(kLeft, kGrapes);
  secondsUntil([&] { return grapes->getPosition() == shop().trolleyFront->getPosition(); });
  EXPECT_NEAR(game->time() - wrongAt, 0.3, kExact) << "into the trolley";
  secondsUntil([&] { return grapes->getPosition() == kLeftWall[kGrapes][3]; });
  EXPECT_NEAR(game->time() - wrongAt, 1.4, kExact) << "0.8 s there, then home";
  EXPECT_TRUE(allPiecesAt(1));
  EXPECT_GE(countPlayed(kPickUp), 1);
  EXPECT_EQ(countPlayed(kSwoosh), 0) << "a piece that reached the trolley is not released";
  EXPECT_EQ(countPlayed(kSparkleSound), 0);

  // The list, entry by entry, each from its own wall.
  int wall = kLeft;
  double lastDrop = 0;
  for (int i = 1; i <= 5; ++i) {
    const int item = kLists[variant][i];
    const int itemWall = item <= 12 ? kLeft : kRight;
    const int kind = item <= 12 ? item : item - 12;
    if (itemWall != wall) {
      const bool forward = itemWall == kRight;
      showWall(itemWall);
      wall = itemWall;
      EXPECT_EQ(shop().shopLayer->getPositionX(), forward ? -1050 : 0) << "entry " << i;
      EXPECT_FALSE(shop().arrowSprite->isVisible());
      EXPECT_EQ(trolleyOnScreen(), kTrolley.x) << "the trolley stays where it is on the screen";
    }
    game->mark();
    // The child touches the first piece of the kind; the third (left) or second (right) moves.
    lastDrop = carryToTrolley(wall, kind, 1);
    EXPECT_EQ(shop().selectedKind, kind);
    EXPECT_GE(countPlayed(kPickUp), 1) << "once for each piece of the kind under the finger";
    ASSERT_EQ(ticks().size(), static_cast<size_t>(i)) << "entry " << i;
    expectAt(ticks().back(), kListPictures[i] + Vec2{35, 20}, "tick " + std::to_string(i));
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(piece(wall, kind, n)->getOpacity(), 250);
    EXPECT_EQ(shop().itemsBought, i == 5 ? 6 : i);
    EXPECT_FALSE(shop().trolleyItems[i]->isVisible());
    EXPECT_NEAR(secondsUntil([&] { return shop().trolleyItems[i]->isVisible(); }), 0.3, kExact);
    EXPECT_FALSE(moving(wall, kind)->isVisible()) << "the piece is in the trolley";
    EXPECT_EQ(moving(wall, kind)->getPosition(), shop().trolleyFront->getPosition());
    EXPECT_EQ(countPlayed(kSparkleSound), 1) << "the sparkle on the trolley at 0.3 s";
    release();
    EXPECT_EQ(countPlayed(kSwoosh), 0);
    if (i < 5) game->advance(0.2);
  }

  // The fifth item: five bursts 0.2 s apart from 0.5 s, and the panel opens at 2 s.
  game->mark();
  std::vector<std::string> sounds;
  std::vector<double> times;
  while (game->time() - lastDrop < 2.0 - kExact) {
    game->step();
    for (const auto& e : game->events("sound")) {
      sounds.push_back(e.str("file"));
      times.push_back(e.t - lastDrop);
    }
    game->mark();
    if (game->time() - lastDrop < 2.0 - kExact) {
      EXPECT_FALSE(Stng_FruitView->isOpen) << "at " << game->time() - lastDrop;
    }
  }
  ASSERT_EQ(sounds.size(), 5u);
  const auto particles = childrenOf<acre::ParticleSystem>(shop());
  ASSERT_EQ(particles.size(), 5u);
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(sounds[n], kFireworks[n].sound) << "burst " << n + 1;
    EXPECT_NEAR(times[n], 0.5 + 0.2 * n, kExact) << "burst " << n + 1;
    EXPECT_EQ(particles[n]->fileName(), kFireworks[n].particles);
    expectAt(particles[n], kFireworks[n].at, kFireworks[n].particles);
    EXPECT_EQ(particles[n]->getLocalZOrder(), 100);
  }
  EXPECT_EQ(shop().fireworkCount, 5);
  EXPECT_NEAR(game->time() - lastDrop, 2.0, kExact);
  EXPECT_TRUE(Stng_FruitView->isOpen) << "viewComplete at 2 s";
  EXPECT_GT(Stng_FruitView->panelButtons[3]->getNumberOfRunningActions(), 0) << "Levels pulses";
  game->advance(1);
  EXPECT_EQ(countPlayed("fireworks1.mp3") + countPlayed("fireworks2.mp3"), 0) << "five in all";

  // Levels leads to the map; the shop's panel goes with the scene, and so does the global.
  game->tap(kLevelsButton);
  game->advance(0.5);
  EXPECT_EQ(game->sceneName(), "LoadingScreen");
  EXPECT_EQ(whichLevelSelected, kSceneLevels);
  EXPECT_EQ(Stng_FruitView, nullptr);
  EXPECT_TRUE(game->errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Lists, PlaythroughTest, ::testing::ValuesIn(kListCases),
                         [](const auto& info) {
                           return "List" + std::to_string(info.param.variant);
                         });

}  // namespace
