// The fruit and vegetable shop, level 2, played the way a child plays it: read the list at the
// bottom, scroll to the wall where an item stands, pick a piece and drag it into the trolley,
// five times, until the fireworks go off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "game/GameState.h"
#include "overlays/Hint.h"
#include "overlays/Particle.h"
#include "overlays/setting_penal.h"
#include "scenes/FruitVeggiView.h"
#include "tests/support/ActivityBoot.h"
#include "tests/support/CaseName.h"
#include "tests/support/Coverage.h"
#include "tests/support/Harness.h"
#include "tests/support/Seen.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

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
    {"fireworks1.mp3", "fW_Blue.plist", {192, 568}},
    {"fireworks2.mp3", "fW_Green.plist", {190, 176}},
    {"fireworks1.mp3", "fW_Pink.plist", {494, 395}},
    {"fireworks2.mp3", "fW_Red.plist", {857, 600}},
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

class FruitViewTest : public ::testing::Test {
 protected:
  void boot(uint32_t seed = 1) {
    game.reset();  // one engine at a time
    acre::HeadlessOptions options;
    options.seed = seed;
    game = startActivity<FruitVeggiView>(options);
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
  acre::Sprite* moving(int wall, int kind) const {
    return piece(wall, kind, wall == kLeft ? 3 : 2);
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
  EXPECT_GE(game->countPlayed(kPickUp), 1);
  EXPECT_EQ(game->countPlayed(kSwoosh), 0) << "a piece that reached the trolley is not released";
  EXPECT_EQ(game->countPlayed(kSparkleSound), 0);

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
    EXPECT_GE(game->countPlayed(kPickUp), 1) << "once for each piece of the kind under the finger";
    ASSERT_EQ(ticks().size(), static_cast<size_t>(i)) << "entry " << i;
    expectAt(ticks().back(), kListPictures[i] + Vec2{35, 20}, "tick " + std::to_string(i));
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(piece(wall, kind, n)->getOpacity(), 250);
    EXPECT_EQ(shop().itemsBought, i == 5 ? 6 : i);
    EXPECT_FALSE(shop().trolleyItems[i]->isVisible());
    EXPECT_NEAR(secondsUntil([&] { return shop().trolleyItems[i]->isVisible(); }), 0.3, kExact);
    EXPECT_FALSE(moving(wall, kind)->isVisible()) << "the piece is in the trolley";
    EXPECT_EQ(moving(wall, kind)->getPosition(), shop().trolleyFront->getPosition());
    EXPECT_EQ(game->countPlayed(kSparkleSound), 1) << "the sparkle on the trolley at 0.3 s";
    release();
    EXPECT_EQ(game->countPlayed(kSwoosh), 0);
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
  EXPECT_EQ(game->countPlayed("fireworks1.mp3") + game->countPlayed("fireworks2.mp3"), 0)
      << "five in all";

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

// --- Set-up and the opening --------------------------------------------------------------------

TEST_F(FruitViewTest, TheShopOpensOnTheRightWallWithEveryPieceAtHome) {
  // Only the settings panel lies over the shop, kept in Stng_FruitView.
  ASSERT_NE(Stng_FruitView, nullptr);
  EXPECT_EQ(Stng_FruitView->getParent(), &shop());
  EXPECT_EQ(Stng_FruitView->getLocalZOrder(), 100);
  EXPECT_EQ(shop().settingsPanel, nullptr);
  EXPECT_EQ(childrenOf<setting_penal>(shop()).size(), 1u);
  EXPECT_TRUE(childrenOf<Particle>(shop()).empty());
  EXPECT_TRUE(childrenOf<Hint>(shop()).empty());
  expectAt(shop().moreAppsButton, kMoreApps, "more apps");
  EXPECT_EQ(shop().moreAppsButton->getLocalZOrder(), 10);

  EXPECT_EQ(shop().stage, 1);
  EXPECT_TRUE(game->engine().events().isEnabled()) << "input is on when set-up returns";
  expectAt(shop().shopLayer, {kRightWallX, 0}, "the right wall fills the screen");

  struct Placed {
    const acre::Sprite* sprite;
    const char* picture;
    Vec2 at;
    int z;
  };
  const Placed placed[] = {
      {shop().bgSprites[1], "FruitVeggiView_BG1.png", {1024, 384}, 0},
      {shop().shelfSprites[1], "FruiVeggiView_Shelf.png", {507, 392}, 0},
      {shop().bgSprites[2], "FruitVeggiView_BG2.png", {2233, 384}, 0},
      {shop().shelfSprites[2], "FruiVeggiView_Shelf.png", {1527, 388}, 0},
      {shop().wrapperSprite, "FruitVeggiView_Wrapper.png", {1000, 314}, 0},
      {shop().upperPartLeft, "FruitVeggi_UpperPart.png", {505, 396}, 2},
      {shop().upperPartRight, "FruitVeggi_UpperPart.png", {1529, 396}, 2},
      {shop().trolleyBack, "WV_Trolly1.png", {kTrolleyWaits, 178}, 2},
      {shop().trolleyFront, "WV_Trolly2.png", {kTrolleyWaits, 178}, 3},
      {shop().arrowSprite, "commonHint_arrow.png", {954, 427}, 0},
      {shop().backButton, "FruitVeggiView_BtnBack.png", kBackButton, 0},
      {shop().frontButton, "FruitVeggiView_BtnFront.png", kFrontButton, 0},
  };
  for (const Placed& p : placed) {
    EXPECT_EQ(p.sprite->getTexture()->name(), p.picture);
    expectAt(p.sprite, p.at, p.picture);
    EXPECT_EQ(p.sprite->getLocalZOrder(), p.z) << p.picture;
  }
  for (int n = 0; n < 9; ++n) EXPECT_EQ(placed[n].sprite->getParent(), shop().shopLayer);
  EXPECT_FLOAT_EQ(shop().trolleyFront->getScaleX(), 0.8f);
  EXPECT_FLOAT_EQ(shop().trolleyBack->getScaleY(), 0.8f);
  EXPECT_FALSE(shop().arrowSprite->isVisible());
  EXPECT_EQ(shop().backButton->getScaleX(), 0);
  EXPECT_EQ(shop().frontButton->getScaleY(), 0);

  // The shopper pushes the trolley from behind it.
  const acre::Sprite* shopper = shop().shopperSprite;
  EXPECT_EQ(shopper->getParent(), shop().trolleyBack);
  EXPECT_EQ(shopper->getLocalZOrder(), -1);
  expectAt(shopper, {-20, 391}, "shopper");
  EXPECT_EQ(shopper->getScaleX(), 1);
  const std::string name = shopper->getTexture()->name();
  EXPECT_TRUE(name.starts_with("BasketVieW_Character_") && name.size() == 26 && name[21] >= '1' &&
              name[21] <= '4')
      << name;

  // Twelve kinds of four pieces on each wall, free to pick.
  for (int wall : {kLeft, kRight}) {
    for (int kind = 1; kind <= 12; ++kind) {
      for (int n = 1; n <= 4; ++n) {
        const acre::Sprite* p = piece(wall, kind, n);
        const std::string what =
            (wall == kLeft ? "left " : "right ") + std::to_string(kind) + "/" + std::to_string(n);
        EXPECT_EQ(p->getParent(), shop().shopLayer);
        EXPECT_EQ(p->getTexture()->name(), (wall == kLeft ? "FV_Shelf1Food" : "FV_Shelf2Food") +
                                               std::to_string(kind) + ".png");
        expectAt(p, home(wall, kind, n), what);
        EXPECT_EQ(p->getLocalZOrder(), 1) << what;
        EXPECT_EQ(p->getOpacity(), 255) << what;
      }
    }
  }
}

TEST_F(FruitViewTest, TheOpeningTimeline) {
  // 0.5 s: the list board comes up, the buttons start to grow and the arrow shows.
  EXPECT_NEAR(secondsUntil([&] { return shop().stage == 3; }), 0.5, kExact);
  EXPECT_TRUE(shop().arrowSprite->isVisible());
  expectAt(shop().listPanel, {514, 142}, "the list board");
  for (int i = 1; i <= 5; ++i) {
    const std::string entry = "entry " + std::to_string(i);
    expectAt(shop().listSlots[i], kListSlots[i], entry);
    expectAt(shop().listItems[i], kListPictures[i], entry);
    EXPECT_EQ(shop().listSlots[i]->getTexture()->name(), "GV_HintBtn.png");
    for (const acre::Sprite* picture : {shop().listItems[i], shop().trolleyItems[i]}) {
      const int item = shop().wantedItems[i];
      EXPECT_EQ(picture->getTexture()->name(),
                item <= 12 ? "FV_Shelf1Food" + std::to_string(item) + ".png"
                           : "FV_Shelf2Food" + std::to_string(item - 12) + ".png");
      EXPECT_FLOAT_EQ(picture->getScaleX(), 0.9f);
    }
    EXPECT_EQ(shop().listItems[i]->getParent(), &shop());
    EXPECT_EQ(shop().trolleyItems[i]->getParent(), shop().shopLayer);
    EXPECT_EQ(shop().trolleyItems[i]->getLocalZOrder(), 2);
    expectAt(shop().trolleyItems[i], kTrolleyItemsAt, entry);
    EXPECT_FALSE(shop().trolleyItems[i]->isVisible());
  }

  // 1.5 s: both buttons at 0.8.
  advanceTo(1.5 - Harness::kFrame);
  EXPECT_GT(shop().frontButton->getScaleX(), 0.8f) << "the back-out easing overshoots";
  advanceTo(1.5);
  for (const acre::Sprite* button : {shop().backButton, shop().frontButton}) {
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 0.8f);
  }

  // 2.5 s: the shop has slid to the left wall; the trolley starts to roll in.
  advanceTo(2.5 - Harness::kFrame);
  EXPECT_LT(shop().shopLayer->getPositionX(), 0);
  EXPECT_EQ(shop().trolleyFront->getPositionX(), kTrolleyWaits);
  advanceTo(2.5);
  EXPECT_EQ(shop().shopLayer->getPositionX(), 0);
  game->step();
  EXPECT_GT(shop().trolleyFront->getPositionX(), kTrolleyWaits);

  // 3.5 s: the trolley stands in front of the left wall.
  advanceTo(3.5 - Harness::kFrame);
  EXPECT_NE(shop().trolleyBack->getPosition(), kTrolley);
  advanceTo(3.5);
  expectAt(shop().trolleyBack, kTrolley, "trolley back");
  expectAt(shop().trolleyFront, kTrolley, "trolley front");
}

// Each touch here is delivered in the frame at `at` seconds; the list opens in the frame at
// 0.5 s, after that frame's input.
TEST_F(FruitViewTest, InputIsOnAtOnceButNothingIsPickedOrScrolledBeforeHalfASecond) {
  EXPECT_TRUE(game->engine().events().isEnabled());
  const Vec2 tomato = kRightWall[2][1] + Vec2{kRightWallX, 0};
  struct Probe {
    double at;
    Vec2 touch;
  };
  // The very centre of a button at scale 0 does not count either.
  const Probe probes[] = {{0.1, kBackButton}, {0.2, kFrontButton}, {0.3, tomato}, {0.5, tomato}};
  for (const Probe& p : probes) {
    advanceTo(p.at - Harness::kFrame);
    game->mark();
    game->touchDown(p.touch);
    ASSERT_NEAR(game->time(), p.at, kExact);
    EXPECT_TRUE(game->soundsPlayed().empty()) << "at " << p.at;
    EXPECT_FALSE(shop().isDragging) << "at " << p.at;
    EXPECT_EQ(shop().shopLayer->getPositionX(), kRightWallX) << "neither scrolled nor sliding";
    game->touchUp(p.touch);
    EXPECT_EQ(shop().selectedKind, 0);
  }
  EXPECT_TRUE(shop().arrowSprite->isVisible()) << "the front button never hid it";
  // From the frame after the list opened on the pieces can be picked.
  ASSERT_EQ(shop().stage, 3);
  game->mark();
  game->touchDown(onScreen(kRightWall[2][1]));
  EXPECT_TRUE(shop().isDragging);
  EXPECT_EQ(shop().selectedKind, 2);
  EXPECT_EQ(shop().draggedShelf, kRight);
  EXPECT_GE(game->countPlayed(kPickUp), 1);
}

TEST_F(FruitViewTest, TheBackKeyAnswersAtOnceAndTheShopsPanelGoesWithTheScene) {
  advanceTo(0.1);
  game->mark();
  game->keyBack();
  EXPECT_EQ(game->sceneName(), "LoadingScreen");
  EXPECT_EQ(whichLevelSelected, kSceneLevels);
  // The panel is built before the shop's own key listener, so its listener comes first: it
  // stops the sound effects and leaves at once, and the shop's listener is off the scene then.
  const auto sounds = game->events("sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds.front().str("op"), "stopAll");
  game->step();
  EXPECT_EQ(Stng_FruitView, nullptr) << "the panel is freed with the shop";
  game->advance(7);
  EXPECT_EQ(game->sceneName(), "LevelScreen");
}

TEST_F(FruitViewTest, TheBackKeyDuringThePendingCompletionLeavesAndTheFireworksNeverStart) {
  boot(2);  // list 1: banana, lime, pear, garlic, eggplant
  openShop();
  for (int kind : {2, 12, 5}) {
    carryToTrolley(kLeft, kind);
    release();
  }
  showWall(kRight);
  for (int kind : {11, 12}) {
    carryToTrolley(kRight, kind);
    release();
  }
  ASSERT_TRUE(shop().isScheduled(&FruitVeggiView::viewComplete));
  game->advance(0.3);
  game->mark();
  game->keyBack();
  EXPECT_EQ(game->sceneName(), "LoadingScreen");
  game->advance(7);
  EXPECT_FALSE(game->played("fireworks1.mp3"));
  EXPECT_EQ(game->sceneName(), "LevelScreen");
  EXPECT_EQ(Stng_FruitView, nullptr);
}

// The more-apps press switches input off; the opening's own TouchOn at 2.5 s brings it back
// before the store page opens.
TEST_F(FruitViewTest, AMoreAppsPressDuringTheOpeningIsUndoneByTheOpeningsTouchOn) {
  advanceTo(2.0);
  game->mark();
  game->touchDown(kMoreApps);
  EXPECT_EQ(game->soundsPlayed(), (std::vector<std::string>{kClick}));
  EXPECT_FALSE(game->engine().events().isEnabled());
  const double pressed = game->time();
  EXPECT_NEAR(secondsUntil([&] { return game->engine().events().isEnabled(); }), 2.5 - pressed,
              kExact);
  EXPECT_TRUE(game->events("url").empty());
  secondsUntil([&] { return !game->events("url").empty(); });
  EXPECT_NEAR(game->time() - pressed, 0.8, kExact);
  EXPECT_TRUE(game->engine().events().isEnabled());
}

// --- Scrolling ---------------------------------------------------------------------------------

TEST_F(FruitViewTest, TheArrowsScrollInStepsOf50AndSnapAtTheEndsWithATwoUnitDrift) {
  openShop();
  struct Step {
    Vec2 button;
    int presses;
    float shopX;
    float trolleyX;  // on the screen
  };
  const Step steps[] = {
      {kBackButton, 1, 0, 282},        // already at the left wall: nothing moves
      {kFrontButton, 20, -1000, 282},  // the trolley stays while the walls pass
      {kFrontButton, 1, -1050, 282},   // one step beyond the end
      {kFrontButton, 1, -1048, 284},   // the snap: the trolley is not moved back
      {kFrontButton, 1, -1048, 284},   // at the end nothing moves
      {kBackButton, 21, 2, 284},       // -48, then 2
      {kBackButton, 1, 0, 282},        // the snap back
  };
  int pressed = 0;
  for (const Step& st : steps) {
    game->mark();
    for (int i = 0; i < st.presses; ++i) press(st.button);
    pressed += st.presses;
    EXPECT_EQ(game->countPlayed(kClick), st.presses);
    EXPECT_FLOAT_EQ(shop().shopLayer->getPositionX(), st.shopX) << "after " << pressed;
    EXPECT_FLOAT_EQ(trolleyOnScreen(), st.trolleyX) << "after " << pressed;
    EXPECT_FLOAT_EQ(shop().shopLayer->getPositionX() + shop().trolleyBack->getPositionX(),
                    st.trolleyX);
    // The trolley's pictures of the items go with it.
    EXPECT_FLOAT_EQ(shop().shopLayer->getPositionX() + shop().trolleyItems[3]->getPositionX(),
                    st.trolleyX + (kTrolleyItemsAt.x - kTrolley.x));
    EXPECT_EQ(shop().arrowSprite->isVisible(), pressed == 1) << "the front button hides it";
  }
}

// The arrows grow from 0.5 s and the arrow bobs over the front one, so a child presses it while
// the walls still slide (to 2.5 s) and the trolley still rolls in (to 3.5 s). The opening's moves
// take the shop and the trolley to their places whatever is pressed meanwhile: the trolley stands
// at 282 on the screen with its pictures beside it, and the walls scroll under it from then on.
TEST_F(FruitViewTest, ArrowsPressedDuringTheOpeningLeaveTheTrolleyWithItsPicturesOnTheScreen) {
  advanceTo(1.0);
  for (int i = 0; i < 3; ++i) press(kFrontButton);  // the walls are sliding
  advanceTo(2.7);
  for (int i = 0; i < 20; ++i) press(kFrontButton);  // the trolley is rolling in
  press(kBackButton);
  ASSERT_LT(game->time(), 3.5);
  openShop();
  EXPECT_EQ(game->countPlayed(kClick), 24) << "every press clicks";
  EXPECT_TRUE(shop().arrowSprite->isVisible()) << "no press has scrolled: the hint stays";
  EXPECT_EQ(shop().shopLayer->getPositionX(), 0);
  EXPECT_EQ(trolleyOnScreen(), kTrolley.x);
  EXPECT_EQ(shop().shopLayer->getPositionX() + shop().trolleyBack->getPositionX(), kTrolley.x);
  for (int i = 1; i <= 5; ++i)
    expectAt(shop().trolleyItems[i], kTrolleyItemsAt, "picture " + std::to_string(i));
  // From now on the arrows scroll the walls under the trolley; the first press that scrolls
  // takes the hint away.
  showWall(kRight);
  EXPECT_FALSE(shop().arrowSprite->isVisible());
  EXPECT_EQ(shop().shopLayer->getPositionX(), -1050);
  EXPECT_EQ(trolleyOnScreen(), kTrolley.x);
  showWall(kLeft);
  EXPECT_EQ(shop().shopLayer->getPositionX(), 0);
  EXPECT_EQ(trolleyOnScreen(), kTrolley.x);
}

// --- The list ----------------------------------------------------------------------------------

class ListTagsTest : public FruitViewTest, public ::testing::WithParamInterface<ListCase> {
 protected:
  void SetUp() override { boot(GetParam().seed); }
};

// A piece counts as the item number in its tag: a left-wall entry up to 10 is sold on the
// right wall too, under the same number; pieces on no entry carry a number outside 1..24.
TEST_P(ListTagsTest, EveryPieceOfAListedKindCarriesItsItemNumber) {
  const int* list = kLists[GetParam().variant];
  auto listed = [&](int item) { return std::find(list + 1, list + 6, item) != list + 6; };
  advanceTo(0.5);
  ASSERT_EQ(shop().listVariant, GetParam().variant);
  for (int kind = 1; kind <= 12; ++kind) {
    int right = -1;
    if (listed(kind + 12)) {
      right = kind + 12;
    } else if (kind <= 10 && listed(kind)) {
      right = kind;
    }
    for (int n = 1; n <= 4; ++n) {
      EXPECT_EQ(piece(kLeft, kind, n)->getTag(), listed(kind) ? kind : 0) << "left " << kind;
      const int tag = piece(kRight, kind, n)->getTag();
      if (right > 0) {
        EXPECT_EQ(tag, right) << "right " << kind;
      } else {
        EXPECT_TRUE(tag < 1 || tag > 24) << "right " << kind << ": " << tag;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, ListTagsTest, ::testing::ValuesIn(kListCases),
                         [](const auto& info) {
                           return "List" + std::to_string(info.param.variant);
                         });

// List 1 wants banana (2), lime (12), pear (5), garlic (right 11) and eggplant (right 12). The
// tomato and the pepper on the right wall are kinds 2 and 5 there: they count as banana and
// pear too.
TEST_F(FruitViewTest, OneEntryBoughtTwiceEndsTheLevelWithEntriesStillOpen) {
  boot(2);
  ASSERT_EQ(shop().listVariant, 1);
  openShop();
  carryToTrolley(kLeft, 2);
  release();
  // A bought kind stays on its shelf but cannot be picked again there.
  game->mark();
  touchPiece(kLeft, 2, 4);
  EXPECT_FALSE(shop().isDragging);
  EXPECT_TRUE(game->soundsPlayed().empty());
  release();
  for (int n = 1; n <= 4; ++n) {
    if (n == 3) continue;  // in the trolley
    EXPECT_EQ(piece(kLeft, 2, n)->getPosition(), kLeftWall[2][n]);
    EXPECT_TRUE(piece(kLeft, 2, n)->isVisible());
  }
  carryToTrolley(kLeft, 5);
  release();

  showWall(kRight);
  carryToTrolley(kRight, 2);  // the tomato: banana again
  release();
  EXPECT_EQ(shop().itemsBought, 3);
  ASSERT_EQ(ticks().size(), 3u);
  EXPECT_EQ(ticks()[2]->getPosition(), ticks()[0]->getPosition()) << "over the first tick";
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(piece(kRight, 2, n)->getOpacity(), 250);
  carryToTrolley(kRight, 5);  // the pepper: pear again
  release();
  EXPECT_FALSE(shop().isScheduled(&FruitVeggiView::viewComplete));
  const double fifth = carryToTrolley(kRight, 11);  // garlic
  release();
  EXPECT_EQ(shop().itemsBought, 6);
  EXPECT_TRUE(shop().isScheduled(&FruitVeggiView::completeParticle));
  EXPECT_TRUE(shop().isScheduled(&FruitVeggiView::viewComplete));
  EXPECT_FALSE(shop().trolleyItems[2]->isVisible() || shop().trolleyItems[5]->isVisible())
      << "lime and eggplant are still open";
  secondsUntil([&] { return Stng_FruitView->isOpen; });
  EXPECT_NEAR(game->time() - fifth, 2.0, kExact);
  EXPECT_EQ(shop().fireworkCount, 5);

  // Items after the fifth are still judged, but nothing more is scheduled.
  game->mark();
  const double sixth = carryToTrolley(kRight, 12);  // eggplant
  release();
  EXPECT_EQ(ticks().size(), 6u);
  expectAt(ticks().back(), kListPictures[5] + Vec2{35, 20}, "eggplant's tick");
  EXPECT_EQ(shop().itemsBought, 7);
  EXPECT_FALSE(shop().isScheduled(&FruitVeggiView::completeParticle));
  EXPECT_FALSE(shop().isScheduled(&FruitVeggiView::viewComplete));
  secondsUntil([&] { return game->played(kSparkleSound); });
  EXPECT_NEAR(game->time() - sixth, 0.3, kExact) << "the sparkle still comes";
  EXPECT_TRUE(shop().trolleyItems[5]->isVisible());
  carryToTrolley(kRight, kCorn);  // a wrong one still flies back
  release();
  game->advance(3);
  EXPECT_EQ(moving(kRight, kCorn)->getPosition(), kRightWall[kCorn][2]);
  EXPECT_EQ(game->countPlayed("fireworks1.mp3") + game->countPlayed("fireworks2.mp3"), 0);
  EXPECT_EQ(shop().fireworkCount, 5);
  EXPECT_EQ(childrenOf<acre::ParticleSystem>(shop()).size(), 5u);
}

// --- One piece in the hand ---------------------------------------------------------------------

struct ReleaseCase {
  const char* name;
  int wall;
  int kind;
};

class ReleaseTest : public FruitViewTest, public ::testing::WithParamInterface<ReleaseCase> {};

// Let go before the trolley, a piece goes home in 0.4 s with a swoosh. On the left wall it
// comes down to z-order 1 when it is home, on the right wall at once.
TEST_P(ReleaseTest, APieceLetGoBeforeTheTrolleyGoesHome) {
  const ReleaseCase c = GetParam();
  openShop();
  showWall(c.wall);
  touchPiece(c.wall, c.kind, 1);
  acre::Sprite* held = moving(c.wall, c.kind);
  EXPECT_EQ(held->getLocalZOrder(), 10);
  moveFingerTo({512, 400}, 4);
  const float shopX = shop().shopLayer->getPositionX();
  expectAt(held, {512 - shopX, 500}, "100 above the finger, in the shop");
  game->mark();
  release();
  EXPECT_EQ(game->soundsPlayed(), (std::vector<std::string>{kSwoosh}));
  EXPECT_FALSE(shop().isDragging);
  EXPECT_EQ(held->getLocalZOrder(), c.wall == kLeft ? 10 : 1);
  const double released = game->time();
  secondsUntil(
      [&] { return held->getPosition() == home(c.wall, c.kind, c.wall == kLeft ? 3 : 2); });
  EXPECT_NEAR(game->time() - released, 0.4, kExact);
  EXPECT_EQ(held->getLocalZOrder(), 1);
  EXPECT_EQ(held->getOpacity(), 255) << "it can be picked again";
  EXPECT_TRUE(held->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Walls, ReleaseTest,
                         ::testing::Values(ReleaseCase{"LeftApples", kLeft, 1},
                                           ReleaseCase{"RightEggplants", kRight, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// A child lets go and grabs again at once: the piece on its way home (0.4 s), or the wrong one
// waiting in the trolley and flying home (1.4 s), is in the hand from the touch on and hangs 100
// above the finger; it does not go on to its home underneath.
TEST_F(FruitViewTest, APieceGrabbedAgainOnItsWayHomeStaysInTheHand) {
  openShop();
  acre::Sprite* apple = moving(kLeft, 1);
  touchPiece(kLeft, 1, 1);
  moveFingerTo({512, 400}, 4);
  release();
  game->step(6);
  finger = onScreen(apple->getPosition());
  game->touchDown(finger);
  ASSERT_TRUE(shop().isDragging);
  ASSERT_EQ(shop().selectedKind, 1);
  moveFingerTo({600, 300}, 3);
  expectAt(apple, {600, 400}, "at once");
  game->advance(0.5);
  expectAt(apple, {600, 400}, "after the flight home would have ended");
  EXPECT_EQ(apple->getLocalZOrder(), 10) << "over the other pieces";
  release();
  game->advance(0.4);
  expectAt(apple, kLeftWall[1][3], "home");

  // The grapes are on no list: in the trolley for 0.8 s, then home.
  acre::Sprite* grapes = moving(kLeft, kGrapes);
  carryToTrolley(kLeft, kGrapes);
  release();
  game->advance(0.5);
  touchPiece(kLeft, kGrapes, 1);
  ASSERT_TRUE(shop().isDragging);
  moveFingerTo({700, 250}, 3);
  expectAt(grapes, {700, 350}, "out of the trolley");
  game->advance(1.2);
  expectAt(grapes, {700, 350}, "after the flight home would have ended");
  moveFingerTo(kOverTrolley);
  EXPECT_FALSE(shop().isDragging) << "judged again";
  release();
  game->advance(1.4);
  expectAt(grapes, kLeftWall[kGrapes][3], "home");
  EXPECT_TRUE(allPiecesAt(1));
}

// reorderRottenFood lowers the piece the fields name when it runs: a piece picked while another
// goes home is lowered in its place, and the one that went home stays high until reorderFoods.
TEST_F(FruitViewTest, APiecePickedWhileAnotherGoesHomeIsLoweredInItsPlace) {
  openShop();
  touchPiece(kLeft, 1, 1);
  moveFingerTo({512, 400}, 4);
  release();
  game->advance(0.2);
  touchPiece(kLeft, 6, 1);
  game->advance(0.2);
  EXPECT_EQ(moving(kLeft, 6)->getLocalZOrder(), 1) << "lowered while in the hand";
  EXPECT_EQ(moving(kLeft, 1)->getLocalZOrder(), 10);
  moveFingerTo(kOverTrolley);  // lemons are on no list
  release();
  game->advance(1.4);
  EXPECT_TRUE(allPiecesAt(1));
}

// Pieces of a kind lie on top of each other: every piece under the finger plays the sound.
TEST_F(FruitViewTest, ATouchWherePiecesOverlapPlaysTheSoundOncePerPiece) {
  openShop();
  struct Case {
    Vec2 at;
    int sounds;
  };
  // The apples on the left wall, each piece 80 x 76 around its home.
  const Case cases[] = {{{127, 588}, 1}, {{150, 600}, 2}, {{200, 580}, 4}};
  for (const Case& c : cases) {
    game->mark();
    game->touchDown(c.at);
    EXPECT_EQ(game->countPlayed(kPickUp), c.sounds) << c.at.x << "," << c.at.y;
    EXPECT_EQ(shop().selectedKind, 1);
    game->touchUp(c.at);
    game->advance(0.5);
  }
}

// The pictures' sizes are the hit boxes: every piece lifts its own kind where it stands, no
// button lies over a piece, and every kind can be carried into the trolley from its wall.
TEST_F(FruitViewTest, ThePictureSizesFitThePathsOfTheChild) {
  openShop();
  const acre::Rect buttons[] = {shop().backButton->getBoundingBox(),
                                shop().frontButton->getBoundingBox(),
                                shop().moreAppsButton->getBoundingBox()};
  for (int wall : {kLeft, kRight}) {
    showWall(wall);
    for (int kind = 1; kind <= 12; ++kind) {
      for (int n = 1; n <= 4; ++n) {
        const Vec2 at = onScreen(home(wall, kind, n));
        const std::string what =
            std::to_string(wall) + ":" + std::to_string(kind) + "/" + std::to_string(n);
        ASSERT_TRUE(at.x > 0 && at.x < 1024) << what << " is on the screen";
        for (const acre::Rect& b : buttons) EXPECT_FALSE(b.containsPoint(at)) << what;
        game->touchDown(at);
        EXPECT_EQ(shop().selectedKind, kind) << what;
        EXPECT_EQ(shop().draggedShelf, wall) << what;
        game->touchUp(at);
        game->advance(0.4);
      }
      carryToTrolley(wall, kind, 4);
      EXPECT_FALSE(shop().isDragging) << "kind " << kind << " reached the trolley";
      // The finger that carried it there was on the screen all the way.
      EXPECT_TRUE(finger.x >= 0 && finger.x <= 1024 && finger.y >= 0 && finger.y <= 768)
          << "kind " << kind << " dropped with the finger at " << finger.x << "," << finger.y;
      release();
      game->advance(1.4);
    }
  }
}

// --- The shop's panel and its shopper, each time the shop is built -----------------------------

TEST_F(FruitViewTest, TheShopperAndTheListAreDrawnAnewEachTimeTheShopIsBuilt) {
  // Every build draws one of the four shoppers and one of the three lists; over forty builds
  // each of them comes, and a build is not a copy of the one before every time.
  std::set<std::string> shoppers;
  std::set<int> lists;
  int sameAsBefore = 0;
  std::pair<std::string, int> last;
  for (int build = 0; build < 40; ++build) {
    auto another = FruitVeggiView::create();
    ASSERT_NE(another, nullptr);
    const std::pair<std::string, int> drawn{another->shopperSprite->getTexture()->name(),
                                            another->listVariant};
    shoppers.insert(drawn.first);
    lists.insert(drawn.second);
    sameAsBefore += build > 0 && drawn == last;
    last = drawn;
  }
  EXPECT_EQ(shoppers,
            (std::set<std::string>{"BasketVieW_Character_1.png", "BasketVieW_Character_2.png",
                                   "BasketVieW_Character_3.png", "BasketVieW_Character_4.png"}));
  EXPECT_EQ(lists, (std::set<int>{1, 2, 3}));
  EXPECT_LT(sameAsBefore, 39);
}

// Stng_FruitView points at the panel of the shop that is there, and at nothing once it is gone.
TEST_F(FruitViewTest, StngFruitViewNeverOutlivesItsPanel) {
  auto panelOf = [&](const FruitVeggiView& s) { return childrenOf<setting_penal>(s).front(); };
  auto first = FruitVeggiView::create();
  EXPECT_EQ(Stng_FruitView, panelOf(*first));
  auto second = FruitVeggiView::create();
  EXPECT_EQ(Stng_FruitView, panelOf(*second));
  first.reset();
  EXPECT_EQ(Stng_FruitView, panelOf(*second)) << "an older shop leaves the newer one's panel";
  second.reset();
  EXPECT_EQ(Stng_FruitView, nullptr) << "the newest shop's panel went with it";
  // A completion with the global empty opens nothing and touches nothing.
  shop().viewComplete();
  EXPECT_FALSE(panelOf(shop())->isOpen);
}

// --- Seen, not covered -------------------------------------------------------------------------

// What the child must find with each list, as drawn: the five pictures on the list board, the
// trolley to drop into, and on its wall each listed kind, its four pieces together seen in their
// greater part (the pieces of a kind overlap one another; anything else over them hides them).
class SeenTest : public FruitViewTest, public ::testing::WithParamInterface<ListCase> {
 protected:
  void SetUp() override { boot(GetParam().seed); }
};

TEST_P(SeenTest, TheListTheTrolleyAndEveryListedKindOnItsWallAreSeenNotCovered) {
  openShop();
  const int* list = kLists[GetParam().variant];
  ASSERT_EQ(shop().listVariant, GetParam().variant);
  auto pictureOf = [](int item) {
    return "FV_Shelf" + std::to_string(item <= 12 ? 1 : 2) + "Food" +
           std::to_string(item <= 12 ? item : item - 12) + ".png";
  };
  const Coverage opening = Coverage::ofFrame(*game);
  // The trolley is drawn in two parts, its front over what lies in it.
  const Coverage::Seen trolley = opening.seen({opening.quadNear("WV_Trolly1.png", kTrolley, 60),
                                               opening.quadNear("WV_Trolly2.png", kTrolley, 60)});
  EXPECT_GT(trolley.fraction(), kMostSeen)
      << "the trolley shows " << trolley.visible << " of its " << trolley.opaque << " cells";
  for (int i = 1; i <= 5; ++i)
    EXPECT_TRUE(isSeen(opening, pictureOf(list[i]), kListPictures[i], 15)) << "list entry " << i;

  for (int i = 1; i <= 5; ++i) {
    const int item = list[i];
    const int wall = item <= 12 ? kLeft : kRight;
    const int kind = item <= 12 ? item : item - 12;
    showWall(wall);
    game->advance(0.5);
    const Coverage frame = Coverage::ofFrame(*game);
    std::vector<int> pieces;
    for (int n = 1; n <= 4; ++n) {
      const int q = frame.quadNear(pictureOf(item), onScreen(home(wall, kind, n)), 5);
      ASSERT_GE(q, 0) << "item " << item << ", piece " << n << " is drawn at home";
      pieces.push_back(q);
    }
    const Coverage::Seen seen = frame.seen(pieces);
    std::string covers;
    for (int q : pieces) covers += "\n  piece under " + frame.coveredBy(q);
    EXPECT_GT(seen.fraction(), kMostSeen)
        << "list entry " << i << ", item " << item << " (" << pictureOf(item) << ") shows "
        << seen.visible << " of its " << seen.opaque << " cells" << covers;
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, SeenTest, ::testing::ValuesIn(kListCases), [](const auto& info) {
  return "List" + std::to_string(info.param.variant);
});

}  // namespace
