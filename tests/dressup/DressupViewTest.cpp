// Dress-up, level 5, played the way a child plays it: open a category on the main panel, tap the
// items in the sub panel to put them on the farmer, turn the pages, open the next category.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "overlays/Particle.h"
#include "overlays/setting_penal.h"
#include "scenes/DressupView.h"
#include "tests/support/ActivityBoot.h"
#include "tests/support/CaseName.h"
#include "tests/support/Coverage.h"
#include "tests/support/Harness.h"
#include "tests/support/Seen.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

enum Category : int { kHats = 1, kGlasses, kShirts, kTrousers, kShoes };

// Where the child touches: the category buttons, the four places of a page, the page buttons.
constexpr acre::Vec2 kCategory[] = {{}, {117, 575}, {118, 526}, {118, 454}, {120, 343}, {105, 221}};
constexpr acre::Vec2 kSlot[] = {{}, {934, 561}, {937, 441}, {939, 336}, {939, 222}};
constexpr acre::Vec2 kPageUp{934, 644};
constexpr acre::Vec2 kPageDown{936, 148};
constexpr acre::Vec2 kCamera{844, 708};
constexpr acre::Vec2 kMoreApps{964, 708};
constexpr acre::Vec2 kSettings{60, 708};

// Where each category's worn item stands on the farmer (the shoes 147 + 3).
constexpr acre::Vec2 kWear[] = {{}, {513, 649}, {515, 629}, {553, 416}, {542, 371}, {491, 150}};
constexpr int kItems[] = {0, 13, 8, 8, 8, 8};
constexpr int kPages[] = {0, 4, 2, 2, 2, 2};
constexpr int kLoweredHats[] = {1, 2, 4, 6, 11, 13};

constexpr const char* kVoiceOver = "Time to dress up the farmer!.mp3";
constexpr const char* kButtons = "buttons.mp3";
constexpr const char* kClick = "general_click.mp3";
constexpr const char* kEventBurst = "sparkle_2.mp3";
constexpr const char* kLevelBurst = "sparkle_1.mp3";

// Half a frame: the journal's times are the frames' times.
constexpr double kHalfFrame = Harness::kFrame / 2;

std::string wornPicture(int c, int i) {
  return "DressupView_" + std::to_string(c) + "_" + std::to_string(i) + ".png";
}
std::vector<int> range(int first, int last) {
  std::vector<int> r;
  for (int i = first; i <= last; ++i) r.push_back(i);
  return r;
}

class DressupViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = startActivity<DressupView>();
    game->step();
    ASSERT_NE(game->layer<DressupView>(), nullptr);
  }

  DressupView& dressup() const { return *game->layer<DressupView>(); }

  // --- The child's hand ---------------------------------------------------------------------
  // Opens a category and waits until its sub panel has slid in: 0.3 s, then 0.5 s.
  void open(int c) {
    game->tap(kCategory[c]);
    game->advance(0.9);
  }
  void tapItem(int i) { game->tap(kSlot[(i - 1) % 4 + 1]); }
  void pageDown() { game->tap(kPageDown); }
  void pageUp() { game->tap(kPageUp); }

  // --- What the child sees and hears --------------------------------------------------------
  // The items of category c that show in the sub panel (scale above 0).
  std::vector<int> shown(int c) const {
    std::vector<int> items;
    for (int i = 1; i <= kItems[c]; ++i)
      if (dressup().panelItems[c][i]->getScaleX() > 0) items.push_back(i);
    return items;
  }
  // The items of every category but c that show: none should.
  int shownElsewhere(int c) const {
    int n = 0;
    for (int other = 1; other <= 5; ++other)
      if (other != c) n += static_cast<int>(shown(other).size());
    return n;
  }
  std::vector<int> opacities(int c) const {
    std::vector<int> o;
    for (int i = 1; i <= kItems[c]; ++i) o.push_back(dressup().panelItems[c][i]->getOpacity());
    return o;
  }
  static std::vector<int> onlyDimmed(int c, int item) {
    std::vector<int> o(kItems[c], 255);
    if (item) o[item - 1] = 150;
    return o;
  }
  // The picture the farmer wears in category c, or "" when none shows.
  std::string worn(int c) const {
    const acre::Sprite* s = dressup().wornItems[c];
    return s->isVisible() ? s->getTexture()->name() : std::string();
  }
  int pageUpOpacity() const { return dressup().pageUpButton->getOpacity(); }
  int pageDownOpacity() const { return dressup().pageDownButton->getOpacity(); }
  // Simulated time of the first play of `file` since the mark, or -1.
  double timeOf(const std::string& file) const {
    for (const auto& e : game->events("sound"))
      if (e.str("op") == "play" && e.str("file") == file) return e.t;
    return -1;
  }
  bool inputOn() { return game->engine().events().isEnabled(); }

  // Item i of category c goes on: its click, the worn picture at its place, the item dimmed
  // in the panel and the small burst at the wear position 0.2 s later.
  void expectWearing(int c, int i) {
    SCOPED_TRACE("category " + std::to_string(c) + " item " + std::to_string(i));
    EXPECT_EQ(game->countPlayed(kButtons), 1);
    EXPECT_EQ(worn(c), wornPicture(c, i));
    acre::Vec2 at = kWear[c];
    if (c == kHats && std::ranges::find(kLoweredHats, i) != std::end(kLoweredHats)) at.y -= 5;
    EXPECT_EQ(dressup().wornItems[c]->getPosition(), at);
    EXPECT_EQ(opacities(c), onlyDimmed(c, i));
    game->advance(0.25);
    EXPECT_NEAR(timeOf(kEventBurst) - timeOf(kButtons), 0.2, kHalfFrame);
    EXPECT_EQ(dressup().particleLayer->burstPosition, kWear[c]);
  }

  std::unique_ptr<Harness> game;
};

// --- The whole level ---------------------------------------------------------------------------

TEST_F(DressupViewTest, ASetUpFarmerInPlainShoesWithTheSubPanelWaitingOffScreen) {
  EXPECT_TRUE(game->errors().empty()) << "every picture, particle file and sound is there";
  auto sounds = game->events("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.front().str("file"), kVoiceOver);
  EXPECT_EQ(sounds.front().t, 0) << "the voice-over plays as the scene opens";
  EXPECT_TRUE(inputOn());

  EXPECT_EQ(dressup().bgSprite->getPosition(), (acre::Vec2{512, 384}));
  EXPECT_EQ(dressup().characterSprite->getPosition(), (acre::Vec2{555, 416}));
  for (int c = kHats; c <= kTrousers; ++c) EXPECT_EQ(worn(c), "") << "category " << c;
  EXPECT_EQ(worn(kShoes), "DressupView_Character_Shoes.png");
  for (int c = 1; c <= 5; ++c) {
    EXPECT_EQ(dressup().wornItems[c]->getPosition(), kWear[c]) << "category " << c;
    EXPECT_EQ(dressup().categoryButtons[c]->getPosition(), kCategory[c]) << "category " << c;
    EXPECT_EQ(shown(c), std::vector<int>{}) << "category " << c;
    EXPECT_EQ(dressup().itemCounts[c], kItems[c]);
  }
  EXPECT_EQ(dressup().selectedCategory, 0);
  EXPECT_EQ(dressup().subPanelLayer->getPosition(), (acre::Vec2{1200, 0}));
  EXPECT_EQ(pageUpOpacity(), 150);
  EXPECT_EQ(pageDownOpacity(), 255);

  // The camera stands 120 units left of the more-apps button, both above the scene at z 10.
  EXPECT_EQ(dressup().cameraButton->getPosition(), kCamera);
  EXPECT_EQ(dressup().moreAppsButton->getPosition(), kMoreApps);
  EXPECT_EQ(dressup().cameraButton->getLocalZOrder(), 10);
  EXPECT_EQ(dressup().cameraButton->getTexture()->name(), "CameraBtn.png");
}

TEST_F(DressupViewTest, DressesTheFarmerInEveryCategoryTurningEveryPage) {
  for (int c = kHats; c <= kShoes; ++c) {
    SCOPED_TRACE("category " + std::to_string(c));
    // The category's button pulses at once; 0.3 s later its page 1 grows in the sub panel as
    // the panel slides in over 0.5 s.
    game->mark();
    game->tap(kCategory[c]);
    EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{kButtons});
    EXPECT_EQ(dressup().selectedCategory, c);
    for (int m = 1; m <= 5; ++m)
      EXPECT_EQ(dressup().categoryButtons[m]->getNumberOfRunningActions(), m == c ? 1 : 0);
    const double touched = timeOf(kButtons);
    while (dressup().isScheduled(&DressupView::openSubPanel)) game->step();
    EXPECT_NEAR(game->time() - touched, 0.3, kHalfFrame);
    EXPECT_EQ(shown(c), std::vector<int>{}) << "the items grow from scale 0";
    game->advance(0.2);
    EXPECT_EQ(shown(c), range(1, 4));
    EXPECT_FLOAT_EQ(dressup().panelItems[c][4]->getScaleX(), 1);
    EXPECT_EQ(shownElsewhere(c), 0);
    game->advance(0.3);
    EXPECT_EQ(dressup().subPanelLayer->getPosition(), (acre::Vec2{0, 0}));
    EXPECT_EQ(dressup().subPanelLayer->getNumberOfRunningActions(), 0);
    EXPECT_EQ(dressup().subPanelPage, 1);
    EXPECT_EQ(pageUpOpacity(), 150);
    EXPECT_EQ(pageDownOpacity(), 255);

    // Every item of every page goes on in turn; page down until it is disabled.
    for (int page = 1; page <= kPages[c]; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      if (page > 1) {
        game->mark();
        pageDown();
        EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{kButtons});
      }
      EXPECT_EQ(dressup().subPanelPage, page);
      EXPECT_EQ(shown(c), range(4 * page - 3, std::min(4 * page, kItems[c])));
      EXPECT_EQ(pageUpOpacity(), page > 1 ? 255 : 150);
      EXPECT_EQ(pageDownOpacity(), page < kPages[c] ? 255 : 150);
      for (int i : shown(c)) {
        game->mark();
        tapItem(i);
        expectWearing(c, i);
      }
    }
    // And back up to page 1, where page up is disabled.
    for (int page = kPages[c] - 1; page >= 1; --page) {
      pageUp();
      EXPECT_EQ(dressup().subPanelPage, page);
      EXPECT_EQ(shown(c), range(4 * page - 3, 4 * page));
      EXPECT_EQ(pageUpOpacity(), page > 1 ? 255 : 150);
      EXPECT_EQ(pageDownOpacity(), 255);
    }
    // What was put on in the categories before stays on.
    for (int before = 1; before < c; ++before)
      EXPECT_EQ(worn(before), wornPicture(before, kItems[before]));
  }

  // Fully dressed, the last item of each category on; the activity has no end.
  game->mark();
  game->advance(5);
  EXPECT_EQ(worn(kHats), wornPicture(kHats, 13));
  for (int c = kGlasses; c <= kShoes; ++c) EXPECT_EQ(worn(c), wornPicture(c, 8));
  EXPECT_EQ(game->countPlayed(kLevelBurst), 0);
  EXPECT_FALSE(dressup().settingsPanel->isOpen);
  EXPECT_EQ(game->sceneName(), "DressupView");
}

// --- Edge cases --------------------------------------------------------------------------------

TEST_F(DressupViewTest, BeforeAnyCategoryTheSubPanelAreaDoesNothing) {
  game->mark();
  for (acre::Vec2 p : {kSlot[1], kSlot[2], kSlot[3], kSlot[4], kPageUp, kPageDown}) game->tap(p);
  game->drag(kSlot[1], kSlot[4], 0.5);
  game->advance(1);
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_EQ(dressup().selectedCategory, 0);
  EXPECT_EQ(dressup().subPanelPage, 1);
  EXPECT_EQ(pageUpOpacity(), 150);
  EXPECT_EQ(pageDownOpacity(), 255);
  EXPECT_EQ(dressup().subPanelLayer->getPosition(), (acre::Vec2{1200, 0}));
  for (int c = kHats; c <= kTrousers; ++c) EXPECT_EQ(worn(c), "");
}

TEST_F(DressupViewTest, TouchingTheOpenCategoryAgainDoesNothing) {
  open(kShirts);
  tapItem(2);
  game->advance(0.5);
  pageDown();
  game->mark();
  ASSERT_EQ(dressup().categoryButtons[kShirts]->getNumberOfRunningActions(), 1);
  game->tap(kCategory[kShirts]);
  game->advance(1);
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_FALSE(dressup().isScheduled(&DressupView::openSubPanel));
  EXPECT_EQ(dressup().subPanelPage, 2) << "the page stays";
  EXPECT_EQ(shown(kShirts), range(5, 8));
  EXPECT_EQ(dressup().categoryButtons[kShirts]->getNumberOfRunningActions(), 1);
}

TEST_F(DressupViewTest, TheOpenCategoryPulsesBetween08And1EverySecond) {
  game->tap(kCategory[kGlasses]);
  acre::Sprite* button = dressup().categoryButtons[kGlasses];
  // The frames at which the button is smallest and back at its size, over three beats.
  std::vector<int> smallest, full;
  for (int frame = 1; frame <= 180; ++frame) {
    game->step();
    if (std::abs(button->getScaleX() - 0.8f) < 1e-4f) smallest.push_back(frame);
    if (std::abs(button->getScaleX() - 1.0f) < 1e-4f) full.push_back(frame);
  }
  ASSERT_EQ(smallest.size(), 3u);
  ASSERT_GE(full.size(), 3u);
  EXPECT_EQ(smallest[1] - smallest[0], 60) << "one beat a second";
  EXPECT_EQ(smallest[2] - smallest[1], 60);
  auto back = std::ranges::find_if(full, [&](int f) { return f > smallest[0]; });
  ASSERT_NE(back, full.end());
  EXPECT_EQ(*back - smallest[0], 30) << "0.5 s down, 0.5 s up";
  // The next category takes the pulse: the old button stops at scale 1 wherever it was.
  game->advance(0.25);
  game->tap(kCategory[kTrousers]);
  EXPECT_FLOAT_EQ(button->getScaleX(), 1);
  EXPECT_EQ(button->getNumberOfRunningActions(), 0);
  EXPECT_EQ(dressup().categoryButtons[kTrousers]->getNumberOfRunningActions(), 1);
}

TEST_F(DressupViewTest, ACategoryTouchDuringTheSlideInIsIgnored) {
  game->tap(kCategory[kHats]);
  // Before the panel starts to move a second category still counts; the one pending opening
  // then shows it, at the first touch's time.
  game->advance(0.1);
  game->mark();
  game->tap(kCategory[kGlasses]);
  EXPECT_EQ(game->countPlayed(kButtons), 1);
  EXPECT_EQ(dressup().selectedCategory, kGlasses);
  game->advance(0.2);
  ASSERT_FALSE(dressup().isScheduled(&DressupView::openSubPanel));
  ASSERT_GT(dressup().subPanelLayer->getNumberOfRunningActions(), 0);

  // While it slides, other categories are not taken.
  for (int c : {kHats, kShirts, kShoes}) {
    game->mark();
    game->tap(kCategory[c]);
    EXPECT_TRUE(game->soundsPlayed().empty()) << "category " << c;
    EXPECT_EQ(dressup().selectedCategory, kGlasses);
    EXPECT_EQ(dressup().categoryButtons[c]->getNumberOfRunningActions(), 0);
  }
  game->advance(0.5);
  EXPECT_EQ(shown(kGlasses), range(1, 4));
  EXPECT_EQ(shownElsewhere(kGlasses), 0);
  // Once it is in, they are.
  game->mark();
  game->tap(kCategory[kShoes]);
  EXPECT_EQ(game->countPlayed(kButtons), 1);
  EXPECT_EQ(dressup().selectedCategory, kShoes);
  // Each later opening runs the slide again where the panel is: 0.5 s without category touches.
  game->advance(0.35);
  game->tap(kCategory[kHats]);
  EXPECT_EQ(dressup().selectedCategory, kShoes);
  game->advance(0.5);
  game->tap(kCategory[kHats]);
  EXPECT_EQ(dressup().selectedCategory, kHats);
}

TEST_F(DressupViewTest, SwitchingCategoryKeepsThePanelAndResetsItsPages) {
  open(kHats);
  pageDown();
  pageDown();
  ASSERT_EQ(dressup().subPanelPage, 3);
  tapItem(10);
  open(kTrousers);
  EXPECT_EQ(dressup().subPanelLayer->getPosition(), (acre::Vec2{0, 0}));
  EXPECT_EQ(shown(kTrousers), range(1, 4));
  EXPECT_EQ(shownElsewhere(kTrousers), 0) << "the hats of page 3 are gone";
  EXPECT_EQ(dressup().subPanelPage, 1);
  EXPECT_EQ(pageUpOpacity(), 150);
  EXPECT_EQ(pageDownOpacity(), 255);
  // The hat stays on, and its item is still dimmed when the hats come back.
  EXPECT_EQ(worn(kHats), wornPicture(kHats, 10));
  open(kHats);
  EXPECT_EQ(shown(kHats), range(1, 4));
  EXPECT_EQ(opacities(kHats), onlyDimmed(kHats, 10));
}

TEST_F(DressupViewTest, TheWornItemCannotBeChosenAgainAndAnotherFreesIt) {
  open(kGlasses);
  tapItem(3);
  game->advance(0.5);
  game->mark();
  tapItem(3);
  game->advance(0.5);
  EXPECT_TRUE(game->soundsPlayed().empty()) << "no click, no burst";
  EXPECT_EQ(worn(kGlasses), wornPicture(kGlasses, 3));

  game->mark();
  tapItem(1);
  expectWearing(kGlasses, 1);
  EXPECT_EQ(opacities(kGlasses)[3 - 1], 255) << "glasses 3 can be chosen again";
  game->mark();
  tapItem(3);
  expectWearing(kGlasses, 3);
}

// The page buttons at the ends of each category: a disabled one does nothing.
struct PageEndCase {
  const char* name;
  int category;
  int lastPage;
  std::vector<int> lastItems;
};

class PageEndTest : public DressupViewTest, public ::testing::WithParamInterface<PageEndCase> {};

TEST_P(PageEndTest, PageButtonsDisableAtTheEnds) {
  const PageEndCase& p = GetParam();
  open(p.category);
  game->mark();
  pageUp();
  EXPECT_TRUE(game->soundsPlayed().empty()) << "page up is disabled on page 1";
  EXPECT_EQ(dressup().subPanelPage, 1);
  EXPECT_EQ(shown(p.category), range(1, 4));

  for (int page = 2; page <= p.lastPage; ++page) pageDown();
  EXPECT_EQ(dressup().subPanelPage, p.lastPage);
  EXPECT_EQ(shown(p.category), p.lastItems);
  EXPECT_EQ(pageDownOpacity(), 150);
  game->mark();
  pageDown();
  EXPECT_TRUE(game->soundsPlayed().empty()) << "page down is disabled on the last page";
  EXPECT_EQ(dressup().subPanelPage, p.lastPage);
  EXPECT_EQ(shown(p.category), p.lastItems);
  // A touch on an empty place of the last page takes nothing.
  if (p.lastItems.size() < 4) {
    game->tap(kSlot[4]);
    EXPECT_TRUE(game->soundsPlayed().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Categories, PageEndTest,
    ::testing::Values(PageEndCase{"HatsEndOnPage4WithHat13Alone", kHats, 4, {13}},
                      PageEndCase{"Glasses", kGlasses, 2, {5, 6, 7, 8}},
                      PageEndCase{"Shirts", kShirts, 2, {5, 6, 7, 8}},
                      PageEndCase{"Trousers", kTrousers, 2, {5, 6, 7, 8}},
                      PageEndCase{"Shoes", kShoes, 2, {5, 6, 7, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DressupViewTest, SixHatsSitFiveUnitsLower) {
  open(kHats);
  for (int i = 1; i <= 13; ++i) {
    if (i > 1 && i % 4 == 1) pageDown();
    tapItem(i);
    const bool lowered = std::ranges::find(kLoweredHats, i) != std::end(kLoweredHats);
    EXPECT_EQ(dressup().wornItems[kHats]->getPosition(), (acre::Vec2{513, lowered ? 644.f : 649.f}))
        << "hat " << i;
  }
  // The other categories keep their worn item at its place.
  open(kShoes);
  tapItem(2);
  EXPECT_EQ(dressup().wornItems[kShoes]->getPosition(), kWear[kShoes]);
}

// The items of the other pages wait on the same places at scale 0; a tap at the very middle of
// a place takes the item shown there, not one of them.
TEST_F(DressupViewTest, ATapAtTheMiddleOfAPlaceTakesOnlyTheItemShownThere) {
  open(kHats);
  for (int slot = 1; slot <= 4; ++slot) {
    game->mark();
    game->tap(kSlot[slot]);
    EXPECT_EQ(worn(kHats), wornPicture(kHats, slot));
    EXPECT_EQ(opacities(kHats), onlyDimmed(kHats, slot));
    EXPECT_EQ(game->countPlayed(kButtons), 1);
  }
}

// The panel overshoots to the left as it slides in; its items take a touch where the child sees
// them.
TEST_F(DressupViewTest, WhileThePanelSlidesInItsItemsAreTouchedWhereTheyAre) {
  game->tap(kCategory[kHats]);
  while (dressup().isScheduled(&DressupView::openSubPanel)) game->step();
  game->advance(0.3);  // the items have grown; the panel is at its farthest left
  const float panelX = dressup().subPanelLayer->getPositionX();
  ASSERT_LT(panelX, -100);
  ASSERT_GT(dressup().subPanelLayer->getNumberOfRunningActions(), 0);
  game->mark();
  game->tap(kSlot[1]);  // where hat 1 will stand, but nothing is there now
  EXPECT_TRUE(game->soundsPlayed().empty());
  EXPECT_EQ(worn(kHats), "");
  game->tap(kSlot[1] + acre::Vec2{dressup().subPanelLayer->getPositionX(), 0});
  EXPECT_EQ(worn(kHats), wornPicture(kHats, 1));
}

// The second opening does not move the panel, and its items grow for 0.2 s: a page turned in
// that time shows its own items only.
TEST_F(DressupViewTest, APageTurnedWhileThePanelsItemsGrowShowsOnlyItsOwn) {
  open(kHats);
  game->tap(kCategory[kShirts]);
  while (dressup().isScheduled(&DressupView::openSubPanel)) game->step();
  game->step(3);
  ASSERT_GT(dressup().panelItems[kShirts][1]->getNumberOfRunningActions(), 0);
  pageDown();
  game->advance(0.5);
  EXPECT_EQ(shown(kShirts), range(5, 8));
  EXPECT_EQ(shownElsewhere(kShirts), 0);
  tapItem(5);
  EXPECT_EQ(worn(kShirts), wornPicture(kShirts, 5));
}

// The camera and the more-apps buttons overlap the top edge of the page-up button: there they
// take the touch, and the page stays. The category buttons are still tested.
struct ButtonCase {
  const char* name;
  acre::Vec2 at;  // on the button and on the page-up button's top edge
  bool camera;
};

class TopButtonTest : public DressupViewTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(TopButtonTest, TheButtonTakesTheTouchFromThePanel) {
  open(kHats);
  pageDown();
  ASSERT_EQ(pageUpOpacity(), 255);
  ASSERT_TRUE(dressup().pageUpButton->getBoundingBox().containsPoint(GetParam().at));
  game->mark();
  game->tap(GetParam().at);
  EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{kClick});
  EXPECT_EQ(dressup().subPanelPage, 2);
  EXPECT_FALSE(inputOn());
  game->advance(0.8);
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(game->events("url").size(), GetParam().camera ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Buttons, TopButtonTest,
                         ::testing::Values(ButtonCase{"Camera", {886, 666}, true},
                                           ButtonCase{"MoreApps", {950, 666}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DressupViewTest, TheCameraPressShutsInputOutUntilSaveImage) {
  open(kShoes);
  game->mark();
  game->touchDown(kCamera);
  EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{kClick});
  EXPECT_FALSE(inputOn());
  EXPECT_TRUE(dressup().isScheduled(&DressupView::saveImage));
  const double pressed = timeOf(kClick);
  game->advance(0.3);
  EXPECT_NEAR(dressup().cameraButton->getScaleX(), 0.8f, 1e-4f);
  game->touchUp(kCamera);
  // A second camera press, an item, a category and the settings button are all shut out.
  for (acre::Vec2 p : {kCamera, kSlot[1], kCategory[kHats], kSettings}) game->tap(p);
  EXPECT_EQ(game->countPlayed(kClick), 1);
  EXPECT_EQ(game->countPlayed(kButtons), 0);
  EXPECT_EQ(worn(kShoes), "DressupView_Character_Shoes.png");
  EXPECT_EQ(dressup().selectedCategory, kShoes);
  EXPECT_FALSE(dressup().settingsPanel->isOpen);

  while (dressup().isScheduled(&DressupView::saveImage)) game->step();
  EXPECT_NEAR(game->time() - pressed, 0.8, kHalfFrame);
  EXPECT_TRUE(inputOn());
  EXPECT_FLOAT_EQ(dressup().cameraButton->getScaleX(), 1);
  EXPECT_TRUE(game->events("url").empty());
  tapItem(1);
  EXPECT_EQ(worn(kShoes), wornPicture(kShoes, 1));
}

// The pictures' sizes are the hit boxes: each target can be touched on its own at the place the
// child aims for, and none lies under another.
TEST_F(DressupViewTest, EveryTargetIsTouchedOnItsOwn) {
  open(kHats);
  std::vector<std::pair<std::string, acre::Rect>> targets;
  for (int c = 1; c <= 5; ++c)
    targets.emplace_back("category " + std::to_string(c),
                         dressup().categoryButtons[c]->getBoundingBox());
  for (int slot = 1; slot <= 4; ++slot)
    targets.emplace_back("slot " + std::to_string(slot),
                         dressup().panelItems[kHats][slot]->getBoundingBox());
  targets.emplace_back("page up", dressup().pageUpButton->getBoundingBox());
  targets.emplace_back("page down", dressup().pageDownButton->getBoundingBox());
  targets.emplace_back("camera", dressup().cameraButton->getBoundingBox());
  targets.emplace_back("more apps", dressup().moreAppsButton->getBoundingBox());
  targets.emplace_back("settings", dressup().settingsPanel->panelButtons[1]->getBoundingBox());
  const std::vector<acre::Vec2> aims = {
      kCategory[1], kCategory[2], kCategory[3], kCategory[4], kCategory[5], kSlot[1],  kSlot[2],
      kSlot[3],     kSlot[4],     kPageUp,      kPageDown,    kCamera,      kMoreApps, kSettings};
  ASSERT_EQ(aims.size(), targets.size());
  for (size_t a = 0; a < aims.size(); ++a)
    for (size_t t = 0; t < targets.size(); ++t)
      EXPECT_EQ(targets[t].second.containsPoint(aims[a]), a == t)
          << targets[t].first << " at the aim for " << targets[a].first;
  // Neighbours on the panels do not overlap: a touch between them takes one or none.
  for (size_t a = 0; a < 11; ++a)
    for (size_t b = a + 1; b < 11; ++b)
      EXPECT_FALSE(targets[a].second.intersectsRect(targets[b].second))
          << targets[a].first << " and " << targets[b].first;
}

TEST_F(DressupViewTest, TheBackKeyLeavesForTheLevelMap) {
  open(kHats);
  tapItem(1);
  game->mark();
  game->keyBack();
  game->step();
  EXPECT_EQ(whichLevelSelected, kSceneLevels);
  EXPECT_EQ(game->sceneName(), "LoadingScreen");
  auto sounds = game->events("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.front().str("op"), "stopAll");
  game->advance(1);
  EXPECT_EQ(game->countPlayed(kEventBurst), 0) << "the pending burst went with the scene";
}

// --- Seen, not covered -------------------------------------------------------------------------

// The wardrobe as drawn: the five category buttons, and on every page of every category the
// items on offer in their four places, each seen in its greater part.
TEST_F(DressupViewTest, TheCategoriesAndEveryPageOfItemsAreSeenNotCovered) {
  game->advance(0.5);
  const Coverage start = Coverage::ofFrame(*game);
  for (int c = kHats; c <= kShoes; ++c) {
    EXPECT_TRUE(isSeen(start, "DressupView_MainPannelObject_" + std::to_string(c) + ".png",
                       kCategory[c], 5))
        << "category " << c;
  }
  for (int c = kHats; c <= kShoes; ++c) {
    open(c);
    for (int page = 1; page <= kPages[c]; ++page) {
      if (page > 1) {
        pageDown();
        game->advance(0.3);
      }
      const Coverage frame = Coverage::ofFrame(*game);
      for (int i = 4 * page - 3; i <= std::min(4 * page, kItems[c]); ++i) {
        EXPECT_TRUE(isSeen(
            frame,
            "DressupView_PannelObject_" + std::to_string(c) + "_" + std::to_string(i) + ".png",
            kSlot[(i - 1) % 4 + 1], 5))
            << "category " << c << ", page " << page;
      }
    }
  }
}

// Every piece of clothing the farmer wears is seen in its greater part, whatever else he wears:
// outfit k puts on item k of every category (the last item of those with fewer), hat, glasses,
// shirt, trousers and shoes, and each worn item must show over more than half of its cells.
TEST_F(DressupViewTest, EveryWornItemIsSeenNotCoveredInEveryOutfit) {
  for (int k = 1; k <= kItems[kHats]; ++k) {
    for (int c = kHats; c <= kShoes; ++c) {
      const int item = std::min(k, kItems[c]);
      open(c);
      for (int page = 1; page < (item - 1) / 4 + 1; ++page) {
        pageDown();
        game->advance(0.1);
      }
      tapItem(item);
      ASSERT_EQ(worn(c), wornPicture(c, item));
    }
    game->advance(0.3);
    const Coverage frame = Coverage::ofFrame(*game);
    for (int c = kHats; c <= kShoes; ++c) {
      const int item = std::min(k, kItems[c]);
      EXPECT_TRUE(isSeen(frame, wornPicture(c, item), kWear[c], 10)) << "outfit " << k;
    }
  }
}

}  // namespace
