// Dress-up, level 5: the scene's data, its set-up and the touch handling of the categories, the
// sub panel's pages and the items the farmer wears.
#include "scenes/DressupView.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "game/DesignSpace.h"
#include "overlays/Particle.h"

namespace act = acre::act;

namespace {

// --- The categories ----------------------------------------------------------------------------
// Each category has a button on the main panel, a page of items in the sub panel and one item
// worn on the farmer.
enum Category : int {
  kHats = 1,
  kGlasses = 2,
  kShirts = 3,
  kTrousers = 4,
  kShoes = 5,  // the farmer starts in plain shoes
};
constexpr int kCategoryCount = 5;

constexpr int kItemsPerPage = 4;  // page p shows items 4p - 3 .. 4p

// The hats that sit lower on the head than the others.
constexpr int loweredHats[] = {1, 2, 4, 6, 11, 13};
constexpr float kHatDrop = 5;

// --- Positions, in design coordinates (scaled at set-up); lists are numbered from 1 ------------
namespace design {

// Items per category; a category has room for 19.
constexpr int itemCounts[] = {0, 13, 8, 8, 8, 8};

// Where each category's worn item stands on the farmer; the shoes stand 3 units higher than
// their scaled place (not scaled).
constexpr acre::Vec2 wearPositions[] = {
    {}, {513, 649}, {515, 629}, {553, 416}, {542, 371}, {491, 147},
};
constexpr float kShoesLift = 3;

constexpr acre::Vec2 categoryPositions[] = {
    {}, {117, 575}, {118, 526}, {118, 454}, {120, 343}, {105, 221},
};

// The four places of a page in the sub panel; item i takes slot ((i - 1) mod 4) + 1.
constexpr acre::Vec2 pageSlots[] = {
    {}, {934, 561}, {937, 441}, {939, 336}, {939, 222},
};

constexpr acre::Vec2 bgPosition{512, 384};
constexpr acre::Vec2 characterPosition{555, 416};
constexpr acre::Vec2 mainPanelPosition{113, 400};
constexpr acre::Vec2 subPanelPosition{931, 392};
constexpr acre::Vec2 pageUpPosition{934, 644};
constexpr acre::Vec2 pageDownPosition{936, 148};

}  // namespace design

constexpr int kItemRoom = 19;
static_assert(std::size(design::itemCounts) == kCategoryCount + 1);
static_assert(std::all_of(std::begin(design::itemCounts), std::end(design::itemCounts),
                          [](int n) { return n <= kItemRoom; }));
static_assert(std::size(design::wearPositions) == kCategoryCount + 1);
static_assert(std::size(design::categoryPositions) == kCategoryCount + 1);
static_assert(std::size(design::pageSlots) == kItemsPerPage + 1);
// The scene keeps each table in a member array of its own, numbered from 1: it holds them all.
static_assert(std::size(design::itemCounts) <= std::extent_v<decltype(DressupView::itemCounts)>);
static_assert(std::size(design::wearPositions) <=
              std::extent_v<decltype(DressupView::wearPositions)>);
static_assert(std::size(design::categoryPositions) <=
              std::extent_v<decltype(DressupView::categoryPositions)>);
constexpr int kSlotListCount = 13;  // itemSlotPositions[1..13]
static_assert(kSlotListCount == design::itemCounts[kHats]);
// The scene's lists have room for every entry, numbered from 1.
static_assert(std::extent_v<decltype(DressupView::wornItems)> == kCategoryCount + 1);
static_assert(std::extent_v<decltype(DressupView::categoryButtons)> == kCategoryCount + 1);
static_assert(std::extent_v<decltype(DressupView::itemCounts)> == kCategoryCount + 1);
static_assert(std::extent_v<decltype(DressupView::panelItems)> == kCategoryCount + 1);
static_assert(std::extent_v<decltype(DressupView::panelItems), 1> == kItemRoom + 1);
static_assert(std::extent_v<decltype(DressupView::itemSlotPositions)> == kSlotListCount + 1);

// The sub panel waits off the right edge (not scaled) until the first category is opened.
constexpr float kSubPanelAwayX = 1200;

// --- Pictures ----------------------------------------------------------------------------------
constexpr const char* kBgPicture = "DressupView_Bg.png";
constexpr const char* kCharacterPicture = "DressupView_Character.png";
constexpr const char* kPlainShoesPicture = "DressupView_Character_Shoes.png";
constexpr const char* kWornPicture = "DressupView_%d_%d.png";  // (category, item)
constexpr const char* kMainPanelPicture = "DressupView_MainPanel.png";
constexpr const char* kCategoryPicture = "DressupView_MainPannelObject_%d.png";
constexpr const char* kSubPanelPicture = "DressupView_SubPanel.png";
constexpr const char* kPageUpPicture = "DressupView_Panel_Up.png";
constexpr const char* kPageDownPicture = "DressupView_Panel_Down.png";
constexpr const char* kPanelItemPicture = "DressupView_PannelObject_%d_%d.png";  // (category, item)
constexpr const char* kBackDust = "backDustyParticles.plist";

// --- Sounds ------------------------------------------------------------------------------------
constexpr const char* kVoiceOver = "Time to dress up the farmer!.mp3";
constexpr const char* kButtonSound = "buttons.mp3";  // an item, a page button, a category

// --- States as opacities -----------------------------------------------------------------------
constexpr int kOnOffer = 255;  // an item that can be chosen, an enabled page button
constexpr int kDimmed = 150;   // the item worn in its category, a disabled page button

// --- Times, in seconds -------------------------------------------------------------------------
constexpr float kOpenDelay = 0.3f;  // from a category touch to its sub panel
constexpr float kSlideTime = 0.5f;
constexpr float kItemGrowTime = 0.2f;
constexpr float kPulseTime = 0.5f;  // each half of the open category's pulse
constexpr float kPulseScale = 0.8f;
constexpr float kWearBurstDelay = 0.2f;

bool isLoweredHat(int item) {
  return std::find(std::begin(loweredHats), std::end(loweredHats), item) != std::end(loweredHats);
}

}  // namespace

// --- Set-up ------------------------------------------------------------------------------------

std::unique_ptr<DressupView> DressupView::create() {
  return acre::createLayer<DressupView>();
}

std::unique_ptr<acre::Scene> DressupView::createScene() {
  return acre::createSceneWith<DressupView>();
}

bool DressupView::init() {
  // Key listener, scale factors, the settings panel, the particle layer and hintLayer (never
  // shown in this scene).
  if (!initFrame()) return false;

  for (int c = 1; c <= kCategoryCount; ++c) {
    wearPositions[c] = scaled(design::wearPositions[c]);
    categoryPositions[c] = scaled(design::categoryPositions[c]);
  }
  wearPositions[kShoes].y += design::kShoesLift;
  for (int i = 1; i <= kSlotListCount; ++i)
    itemSlotPositions[i] = scaled(design::pageSlots[(i - 1) % kItemsPerPage + 1]);

  bgSprite = addSprite(this, kBgPicture, scaled(design::bgPosition));
  auto dust = acre::ParticleSystem::create(kBackDust);
  dust->setPosition(bgSprite->getPosition());
  addChild(std::move(dust));

  // The farmer wears nothing of the wardrobe yet, only the plain shoes.
  characterSprite = addSprite(this, kCharacterPicture, scaled(design::characterPosition));
  for (int c = 1; c <= kCategoryCount; ++c) {
    wornItems[c] = addSprite(this, numbered(kWornPicture, c, 1), wearPositions[c]);
    wornItems[c]->setVisible(false);
  }
  wornItems[kShoes]->setVisible(true);
  wornItems[kShoes]->setTexture(kPlainShoesPicture);

  mainPanelSprite = addSprite(this, kMainPanelPicture, scaled(design::mainPanelPosition));
  for (int c = 1; c <= kCategoryCount; ++c)
    categoryButtons[c] = addSprite(this, numbered(kCategoryPicture, c), categoryPositions[c]);
  std::copy(std::begin(design::itemCounts), std::end(design::itemCounts), itemCounts);

  // The sub panel, its page buttons and every item of every category wait off screen, the items
  // at scale 0, until a category is opened.
  auto panel = acre::Layer::create();
  panel->setPosition(kSubPanelAwayX, 0);
  subPanelLayer = addChild(std::move(panel));
  subPanelSprite = addSprite(subPanelLayer, kSubPanelPicture, scaled(design::subPanelPosition));
  pageUpButton = addSprite(subPanelLayer, kPageUpPicture, scaled(design::pageUpPosition));
  pageUpButton->setOpacity(kDimmed);
  pageDownButton = addSprite(subPanelLayer, kPageDownPicture, scaled(design::pageDownPosition));
  for (int c = 1; c <= kCategoryCount; ++c) {
    for (int i = 1; i <= itemCounts[c]; ++i) {
      panelItems[c][i] =
          addSprite(subPanelLayer, numbered(kPanelItemPicture, c, i), itemSlotPositions[i]);
      panelItems[c][i]->setScale(0);
    }
  }

  // The more-apps button, the touch listener and input on; the camera button beside it.
  finishFrame();
  addCameraButton();

  acre::Engine::get().audio().playEffect(kVoiceOver, false, 1, 0, 1);
  return true;
}

// --- Touches -----------------------------------------------------------------------------------

void DressupView::onTouchBegan(const acre::Touches& touches) {
  acre::Vec2 point = firstTouch(touches);
  // The more-apps and camera buttons keep the touch from the sub panel; the category buttons
  // still see it.
  if (!pressMoreApps(point) && !pressCamera(point) && selectedCategory != 0) {
    // The items and page buttons are tested where the child sees them, also while the panel
    // slides in.
    acre::Vec2 inPanel = subPanelLayer->convertToNodeSpace(convertToWorldSpace(point));
    chooseItem(inPanel);
    if (!turnPageUp(inPanel)) turnPageDown(inPanel);
  }
  openCategory(point);
}

// Dressing up is all taps: a moving or lifted finger changes nothing.
void DressupView::onTouchMoved(const acre::Touches&) {}

void DressupView::onTouchEnded(const acre::Touches&) {}

// --- The sub panel -----------------------------------------------------------------------------

// An item on the page under the finger is worn, unless it is the one worn already.
bool DressupView::chooseItem(acre::Vec2 point) {
  const int c = selectedCategory;
  for (int i = 1; i <= itemCounts[c]; ++i) {
    acre::Sprite* item = panelItems[c][i];
    // The items of the other pages wait at scale 0 on the same slots: their empty boxes must
    // not take a touch at the slot's very middle.
    if (!isShowing(item) || item->getOpacity() != kOnOffer) continue;
    if (!item->getBoundingBox().containsPoint(point)) continue;
    acre::Engine::get().audio().playEffect(kButtonSound);
    wear(c, i);
    return true;
  }
  return false;
}

void DressupView::wear(int category, int item) {
  for (int i = 1; i <= itemCounts[category]; ++i) panelItems[category][i]->setOpacity(kOnOffer);
  panelItems[category][item]->setOpacity(kDimmed);

  acre::Sprite* worn = wornItems[category];
  worn->setTexture(numbered(kWornPicture, category, item));
  worn->setVisible(true);
  if (category == kHats) {
    acre::Vec2 at = wearPositions[kHats];
    if (isLoweredHat(item)) at.y -= kHatDrop;
    worn->setPosition(at);
  }
  particleLayer->showParticle(wearPositions[category], false, kWearBurstDelay);
}

bool DressupView::turnPageUp(acre::Vec2 point) {
  if (!pageButtonTakes(pageUpButton, point)) return false;
  acre::Engine::get().audio().playEffect(kButtonSound);
  pageDownButton->setOpacity(kOnOffer);
  subPanelPage -= 1;
  showPage();
  return true;
}

bool DressupView::turnPageDown(acre::Vec2 point) {
  if (!pageButtonTakes(pageDownButton, point)) return false;
  acre::Engine::get().audio().playEffect(kButtonSound);
  pageUpButton->setOpacity(kOnOffer);
  subPanelPage += 1;
  showPage();
  return true;
}

bool DressupView::pageButtonTakes(const acre::Sprite* button, acre::Vec2 point) const {
  if (pageUpButton->getNumberOfRunningActions() > 0) return false;
  if (pageDownButton->getNumberOfRunningActions() > 0) return false;
  return button->getOpacity() == kOnOffer && button->getBoundingBox().containsPoint(point);
}

// The items of subPanelPage show at once, the others go; a page button at either end of the
// category is disabled.
void DressupView::showPage() {
  const int c = selectedCategory;
  for (int i = 1; i <= itemCounts[c]; ++i) {
    // Items still growing from the panel's opening stop where they are, or page 1 would grow
    // back over this page.
    panelItems[c][i]->stopAllActions();
    panelItems[c][i]->setScale(0);
  }
  const int last = kItemsPerPage * subPanelPage;
  for (int k = last; k >= last - kItemsPerPage + 1; --k) {
    if (k <= itemCounts[c]) panelItems[c][k]->setScale(scaleX, scaleY);
    if (k == 1) pageUpButton->setOpacity(kDimmed);
    if (k == itemCounts[c]) pageDownButton->setOpacity(kDimmed);
  }
}

bool DressupView::isShowing(const acre::Sprite* item) const {
  return item->getScaleX() > 0 && item->getScaleY() > 0;
}

// --- The categories ----------------------------------------------------------------------------

// Another category's button opens that category, unless the sub panel is still sliding in.
bool DressupView::openCategory(acre::Vec2 point) {
  for (int m = 1; m <= kCategoryCount; ++m) {
    if (!categoryButtons[m]->getBoundingBox().containsPoint(point)) continue;
    if (m == selectedCategory || subPanelLayer->getNumberOfRunningActions() > 0) continue;
    acre::Engine::get().audio().playEffect(kButtonSound);
    for (int n = 1; n <= kCategoryCount; ++n) {
      categoryButtons[n]->stopAllActions();
      categoryButtons[n]->setScale(1);
    }
    categoryButtons[m]->runAction(act::repeatForever(
        act::sequence(act::scaleTo(kPulseTime, kPulseScale), act::scaleTo(kPulseTime, 1))));
    selectedCategory = m;
    scheduleOnce(&DressupView::openSubPanel, kOpenDelay);
    return true;
  }
  return false;
}

void DressupView::openSubPanel() {
  for (int c = 1; c <= kCategoryCount; ++c) {
    for (int i = 1; i <= itemCounts[c]; ++i) {
      panelItems[c][i]->stopAllActions();
      panelItems[c][i]->setScale(0);
    }
  }
  for (int i = 1; i <= kItemsPerPage; ++i)
    panelItems[selectedCategory][i]->runAction(act::scaleTo(kItemGrowTime, 1));
  subPanelLayer->runAction(act::easeBackOut(act::moveTo(kSlideTime, {0, 0})));
  subPanelPage = 1;
  pageDownButton->setOpacity(kOnOffer);
  pageUpButton->setOpacity(kDimmed);
}
