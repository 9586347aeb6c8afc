// Fruit and vegetable shop, level 2: the scene's data, its set-up and opening, the scrolling
// between the two shelf walls, the shopping list, the pieces dragged into the trolley and the
// fireworks at the end.
#include "scenes/FruitVeggiView.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "game/GameState.h"
#include "overlays/setting_penal.h"

namespace act = acre::act;

namespace {

// --- The shop ----------------------------------------------------------------------------------
// Each wall holds twelve kinds, four pieces of each. Item numbers 1..12 are the left wall's
// kinds, 13..24 the right wall's kinds 1..12.
constexpr int kKindCount = 12;
constexpr int kPieceCount = 4;
constexpr int kListLength = 5;
constexpr int kRightWallItems = 12;  // item number = kind + 12 on the right wall
// A left-wall entry up to this kind is also sold on the right wall under the same number.
constexpr int kAlsoOnRightWall = 10;
// Whichever piece of a kind is touched, this one moves.
constexpr int kLeftWallPiece = 3;
constexpr int kRightWallPiece = 2;
enum Wall : int { kLeftWall = 1, kRightWall = 2 };

// --- The shopping lists, listVariant -> the five item numbers in list order ------------------
constexpr int shoppingLists[][kListLength + 1] = {
    {},
    {0, 2, 12, 5, 23, 24},
    {0, 13, 17, 3, 9, 23},
    {0, 1, 23, 8, 24, 7},
};
constexpr int kListVariants = 3;
static_assert(std::size(shoppingLists) == kListVariants + 1);

// --- Positions, in design coordinates (scaled at set-up); lists are numbered from 1 ------------
namespace design {

// Home of each piece in shopLayer, [kind][piece]. Kinds 1..4 stand on the top board, 5..8 on
// the middle one, 9..12 on the bottom one.
constexpr acre::Vec2 shelf1ItemPositions[][kPieceCount + 1] = {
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
constexpr acre::Vec2 shelf2ItemPositions[][kPieceCount + 1] = {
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

constexpr acre::Vec2 bgPositions[] = {{}, {1024, 384}, {2233, 384}};
constexpr acre::Vec2 shelfPositions[] = {{}, {507, 392}, {1527, 388}};
constexpr acre::Vec2 wrapperPosition{1000, 314};
constexpr acre::Vec2 upperPartPosition{505, 396};  // the right one stands 1024 raw further
constexpr acre::Vec2 arrowPosition{954, 427};
constexpr acre::Vec2 backButtonPosition{54, 408};    // then 100 raw lower
constexpr acre::Vec2 frontButtonPosition{972, 402};  // then 100 raw lower
constexpr acre::Vec2 trolleyPosition{332, 178};      // 2000 raw to the left at first, 50 at the end
constexpr acre::Vec2 trolleyItemPosition{317, 165};  // in shopLayer

// The list board; its slots and pictures stand 70 raw higher than their scaled y.
constexpr acre::Vec2 listPanelPosition{514, 72};
constexpr float kListBoardRaise = 70;
constexpr float kListSlotY = 70;
constexpr float kListItemY = 74;
struct ListEntryX {
  float slot;
  float item;           // scaled
  float itemShift = 0;  // raw
};
constexpr ListEntryX listEntryX[] = {
    {}, {213, 213, 10}, {357, 360}, {499, 500}, {644, 645}, {790, 791, -10},
};
constexpr acre::Vec2 tickOffset{35, 20};  // from the list picture

// The fireworks: fireworkCount -> its sound, its particle file and where it bursts.
struct Firework {
  const char* sound;
  const char* particles;
  acre::Vec2 position;
};
constexpr Firework fireworks[] = {
    {},
    {"fireworks1.mp3", "fW_Blue.plist", {192, 568}},
    {"fireworks2.mp3", "fW_Green.plist", {190, 176}},
    {"fireworks1.mp3", "fW_Pink.plist", {494, 395}},
    {"fireworks2.mp3", "fW_Red.plist", {857, 600}},
    {"fireworks1.mp3", "fW_Yellow.plist", {850, 200}},
};

}  // namespace design

static_assert(std::size(design::shelf1ItemPositions) == kKindCount + 1);
static_assert(std::size(design::shelf2ItemPositions) == kKindCount + 1);
static_assert(std::size(design::listEntryX) == kListLength + 1);
constexpr int kFireworkCount = 5;
static_assert(std::size(design::fireworks) == kFireworkCount + 1);
// The scene keeps each table in a member array of its own, numbered from 1: it holds them all.
static_assert(std::size(design::shelf1ItemPositions) <=
              std::extent_v<decltype(FruitVeggiView::shelf1ItemPositions)>);
static_assert(std::size(design::shelf2ItemPositions) <=
              std::extent_v<decltype(FruitVeggiView::shelf2ItemPositions)>);

// Raw offsets that the design adds to scaled positions.
constexpr float kShopStartX = -1048;  // the right wall fills the screen at first
constexpr float kWallWidth = 1024;    // the right wall's awning stands this much further
constexpr float kButtonsBelow = 100;  // the arrow buttons stand lower than their scaled y
constexpr float kArrowBob = 10;       // the arrow bobs down and up by this much
constexpr float kTrolleyWaitsLeft = 2000;
constexpr float kTrolleyStopsLeft = 50;
constexpr acre::Vec2 kShopperPosition{-20, 391};  // in the trolley's own coordinates
constexpr float kPieceAboveFinger = 100;          // scaled

// --- Scrolling ---------------------------------------------------------------------------------
// shopLayer moves in steps of 50 between its two ends; a step is not cut short at an end, the
// press after it snaps the layer to the end without moving the trolley.
constexpr float kScrollStep = 50;
constexpr float kLeftWallX = 0;
constexpr float kRightWallX = -1048;

// --- Pictures ----------------------------------------------------------------------------------
constexpr const char* kBgPicture = "FruitVeggiView_BG%d.png";
constexpr const char* kShelfPicture = "FruiVeggiView_Shelf.png";
constexpr const char* kWrapperPicture = "FruitVeggiView_Wrapper.png";
constexpr const char* kShelf1Picture = "FV_Shelf1Food%d.png";  // %d = kind
constexpr const char* kShelf2Picture = "FV_Shelf2Food%d.png";
constexpr const char* kUpperPartPicture = "FruitVeggi_UpperPart.png";
constexpr const char* kArrowPicture = "commonHint_arrow.png";
constexpr const char* kBackButtonPicture = "FruitVeggiView_BtnBack.png";
constexpr const char* kFrontButtonPicture = "FruitVeggiView_BtnFront.png";
constexpr const char* kTrolleyBackPicture = "WV_Trolly1.png";
constexpr const char* kTrolleyFrontPicture = "WV_Trolly2.png";
// %d = 1..4: the two lowest bits of the platform's 32-bit random number, plus 1.
constexpr const char* kShopperPicture = "BasketVieW_Character_%d.png";
constexpr uint32_t kShopperBits = 3;
constexpr const char* kListPanelPicture = "GV_big-panel.png";
constexpr const char* kListSlotPicture = "GV_HintBtn.png";
constexpr const char* kTickPicture = "Right-sign.png";
constexpr const char* kSparkle = "cleanParticles.plist";

// --- Sounds ------------------------------------------------------------------------------------
constexpr const char* kClick = "general_click.mp3";
constexpr const char* kPickUp = "pick_up.mp3";
constexpr const char* kSwoosh = "swoosh.mp3";
constexpr const char* kRightItem = "fix_success.mp3";

// --- States as opacities -----------------------------------------------------------------------
constexpr int kOnShelf = 255;  // free to pick
constexpr int kBought = 250;   // its kind is in the trolley: it stays on the shelf, untouchable
// The tag of a left-wall piece that is on no list entry: outside the item numbers 1..24.
constexpr int kNotListed = 0;

// --- Times, in seconds -------------------------------------------------------------------------
constexpr float kShopSlideDelay = 0.5f;
constexpr float kShopSlideTime = 2;
constexpr float kPurchasePanelDelay = 0.5f;
constexpr float kTouchOnDelay = 2.5f;
constexpr float kArrowBobTime = 0.5f;
constexpr float kButtonGrowTime = 1;
constexpr float kButtonScale = 0.8f;  // times the factors
constexpr float kTrolleyWait = 2;
constexpr float kTrolleyRollTime = 1;
constexpr float kTrolleyScale = 0.8f;
constexpr float kListItemScale = 0.9f;
constexpr float kIntoTrolleyTime = 0.3f;  // a piece flies into the trolley
constexpr float kWrongItemPause = 0.8f;   // a wrong one waits there, then flies home
constexpr float kWrongItemHomeTime = 0.3f;
constexpr float kReleaseHomeTime = 0.4f;  // a released piece goes home
constexpr float kSparkleDelay = 0.3f;
constexpr float kFireworksDelay = 0.5f;
constexpr float kFireworkInterval = 0.2f;
constexpr float kCompletionDelay = 2;

// --- Drawing order -----------------------------------------------------------------------------
constexpr int kPieceZ = 1;
constexpr int kUpperPartZ = 2;
constexpr int kTrolleyBackZ = 2;
constexpr int kTrolleyFrontZ = 3;
constexpr int kTrolleyItemZ = 2;
constexpr int kShopperZ = -1;     // behind the trolley picture it is a child of
constexpr int kInHandZ = 10;      // a picked piece goes over everything on its wall
constexpr int kIntoTrolleyZ = 2;  // a piece flying into the trolley goes between its two parts
constexpr int kCelebrationZ = 100;

// The picture of item w: the left wall's kind w, or the right wall's kind w - 12.
std::string itemPicture(int item) {
  if (item <= kRightWallItems) return numbered(kShelf1Picture, item);
  return numbered(kShelf2Picture, item - kRightWallItems);
}

// A button at scale 0 has an empty box: nothing can hit it, not even its very centre.
bool hits(const acre::Sprite* button, acre::Vec2 point) {
  const acre::Rect box = button->getBoundingBox();
  return box.size.width > 0 && box.size.height > 0 && box.containsPoint(point);
}

}  // namespace

// --- Set-up ------------------------------------------------------------------------------------

std::unique_ptr<FruitVeggiView> FruitVeggiView::create() {
  return acre::createLayer<FruitVeggiView>();
}

std::unique_ptr<acre::Scene> FruitVeggiView::createScene() {
  return acre::createSceneWith<FruitVeggiView>();
}

bool FruitVeggiView::init() {
  // The settings panel comes first, even before the back key's listener, and is kept in
  // Stng_FruitView; the shop plays its own fireworks and shows no hints, so there is neither a
  // particle layer nor a hint layer.
  if (!initFrame({.particleLayer = false,
                  .hintLayer = false,
                  .settingsPanelFirst = true,
                  .settingsPanelKeptIn = &Stng_FruitView}))
    return false;
  stage = 1;

  for (int kind = 1; kind <= kKindCount; ++kind) {
    for (int piece = 1; piece <= kPieceCount; ++piece) {
      shelf1ItemPositions[kind][piece] = scaled(design::shelf1ItemPositions[kind][piece]);
      shelf2ItemPositions[kind][piece] = scaled(design::shelf2ItemPositions[kind][piece]);
    }
  }

  // Both walls side by side in one layer, two screens wide. It opens on the right wall and
  // slides to the left one.
  shopLayer = addChild(acre::Layer::create(), 0);
  shopLayer->setPosition(kShopStartX, 0);
  shopLayer->runAction(
      act::sequence(act::delay(kShopSlideDelay), act::moveTo(kShopSlideTime, {kLeftWallX, 0})));
  bgSprites[1] = addSprite(shopLayer, numbered(kBgPicture, 1), scaled(design::bgPositions[1]), 0);
  shelfSprites[1] = addSprite(shopLayer, kShelfPicture, scaled(design::shelfPositions[1]), 0);
  bgSprites[2] = addSprite(shopLayer, numbered(kBgPicture, 2), scaled(design::bgPositions[2]), 0);
  shelfSprites[2] = addSprite(shopLayer, kShelfPicture, scaled(design::shelfPositions[2]), 0);
  wrapperSprite = addSprite(shopLayer, kWrapperPicture, scaled(design::wrapperPosition), 0);
  for (int kind = 1; kind <= kKindCount; ++kind) {
    for (int piece = 1; piece <= kPieceCount; ++piece) {
      shelf1Items[kind][piece] = addSprite(shopLayer, numbered(kShelf1Picture, kind),
                                           shelf1ItemPositions[kind][piece], kPieceZ);
    }
  }
  for (int kind = 1; kind <= kKindCount; ++kind) {
    for (int piece = 1; piece <= kPieceCount; ++piece) {
      shelf2Items[kind][piece] = addSprite(shopLayer, numbered(kShelf2Picture, kind),
                                           shelf2ItemPositions[kind][piece], kPieceZ);
    }
  }
  const acre::Vec2 upperPart = scaled(design::upperPartPosition);
  upperPartLeft = addSprite(shopLayer, kUpperPartPicture, upperPart, kUpperPartZ);
  upperPartRight =
      addSprite(shopLayer, kUpperPartPicture, {upperPart.x + kWallWidth, upperPart.y}, kUpperPartZ);

  // The arrow bobs over the front button once the shop is open.
  const acre::Vec2 arrow = scaled(design::arrowPosition);
  arrowSprite = addSprite(this, kArrowPicture, arrow, 0);
  arrowSprite->setVisible(false);
  arrowSprite->runAction(
      act::repeatForever(act::sequence(act::moveTo(kArrowBobTime, {arrow.x, arrow.y - kArrowBob}),
                                       act::moveTo(kArrowBobTime, arrow))));

  // The arrow buttons wait at scale 0 until the shop opens.
  const acre::Vec2 back = scaled(design::backButtonPosition);
  backButton = addSprite(this, kBackButtonPicture, {back.x, back.y - kButtonsBelow}, 0);
  backButton->setScale(0);
  const acre::Vec2 front = scaled(design::frontButtonPosition);
  frontButton = addSprite(this, kFrontButtonPicture, {front.x, front.y - kButtonsBelow}, 0);
  frontButton->setScale(0);

  generateRottenFood();

  // The trolley waits far off the screen, with the shopper behind it.
  const acre::Vec2 trolley = scaled(design::trolleyPosition);
  trolleyBack = addSprite(shopLayer, kTrolleyBackPicture,
                          {trolley.x - kTrolleyWaitsLeft, trolley.y}, kTrolleyBackZ);
  trolleyBack->setScale(kTrolleyScale * scaleX, kTrolleyScale * scaleY);
  trolleyFront = addSprite(shopLayer, kTrolleyFrontPicture,
                           {trolley.x - kTrolleyWaitsLeft, trolley.y}, kTrolleyFrontZ);
  trolleyFront->setScale(kTrolleyScale * scaleX, kTrolleyScale * scaleY);
  const int shopper = static_cast<int>(acre::Engine::get().random().random32() & kShopperBits) + 1;
  auto shopperPicture = acre::Sprite::create(numbered(kShopperPicture, shopper));
  shopperPicture->setPosition(kShopperPosition);
  shopperSprite = trolleyBack->addChild(std::move(shopperPicture), kShopperZ);

  // The more-apps button and the touch listener.
  finishFrame();
  // Input is on when set-up returns; the scheduled TouchOn brings it back should a more-apps
  // press switch it off during the opening.
  TouchOff();
  scheduleOnce(&ActivityFrame::TouchOn, kTouchOnDelay);
  scheduleOnce(&FruitVeggiView::createPurchasePannel, kPurchasePanelDelay);
  TouchOn();
  return true;
}

// --- The shopping list -------------------------------------------------------------------------

void FruitVeggiView::generateRottenFood() {
  listVariant = acre::Engine::get().random().uniformInt(1, kListVariants);
  for (int i = 1; i <= kListLength; ++i) wantedItems[i] = shoppingLists[listVariant][i];
}

void FruitVeggiView::createPurchasePannel() {
  backButton->runAction(act::easeBackOut(
      act::scaleTo(kButtonGrowTime, kButtonScale * scaleX, kButtonScale * scaleY)));
  frontButton->runAction(act::easeBackOut(
      act::scaleTo(kButtonGrowTime, kButtonScale * scaleX, kButtonScale * scaleY)));
  arrowSprite->setVisible(true);
  const acre::Vec2 trolley = scaled(design::trolleyPosition);
  for (acre::Sprite* part : {trolleyBack, trolleyFront}) {
    part->runAction(
        act::sequence(act::delay(kTrolleyWait),
                      act::easeBackOut(act::moveTo(kTrolleyRollTime,
                                                   {trolley.x - kTrolleyStopsLeft, trolley.y}))));
  }
  stage = 3;

  // The list board stays where it is while the walls scroll; the trolley's pictures of the
  // items scroll with shopLayer.
  listPanel = addSprite(this, kListPanelPicture,
                        {design::listPanelPosition.x * scaleX,
                         design::listPanelPosition.y * scaleY + design::kListBoardRaise},
                        0);
  for (int i = 1; i <= kListLength; ++i) {
    const design::ListEntryX& x = design::listEntryX[i];
    listSlots[i] =
        addSprite(this, kListSlotPicture,
                  {x.slot * scaleX, design::kListSlotY * scaleY + design::kListBoardRaise}, 0);
    const std::string picture = itemPicture(wantedItems[i]);
    auto onList = acre::Sprite::create(picture);
    onList->setScale(kListItemScale * scaleX, kListItemScale * scaleY);
    auto inTrolley = acre::Sprite::create(picture);
    inTrolley->setScale(kListItemScale * scaleX, kListItemScale * scaleY);
    onList->setPosition(x.item * scaleX + x.itemShift,
                        design::kListItemY * scaleY + design::kListBoardRaise);
    listItems[i] = addChild(std::move(onList), 0);
    inTrolley->setPosition(scaled(design::trolleyItemPosition));
    inTrolley->setVisible(false);
    trolleyItems[i] = shopLayer->addChild(std::move(inTrolley), kTrolleyItemZ);
  }

  // A piece counts as the item number in its tag. A left-wall entry up to kind 10 is sold on
  // the right wall too, under the same number.
  for (int kind = 1; kind <= kKindCount; ++kind)
    for (int piece = 1; piece <= kPieceCount; ++piece) shelf1Items[kind][piece]->setTag(kNotListed);
  for (int piece = 1; piece <= kPieceCount; ++piece) {
    for (int i = 1; i <= kListLength; ++i) {
      const int item = wantedItems[i];
      if (item <= kRightWallItems) {
        shelf1Items[item][piece]->setTag(item);
        if (item <= kAlsoOnRightWall) shelf2Items[item][piece]->setTag(item);
      } else {
        shelf2Items[item - kRightWallItems][piece]->setTag(item);
      }
    }
  }
}

// --- Touches -----------------------------------------------------------------------------------

acre::Vec2 FruitVeggiView::touchInShop(const acre::Touches& touches) const {
  if (touches.empty()) {
    constexpr float far = std::numeric_limits<float>::max();
    return {far, far};
  }
  return shopLayer->convertToNodeSpace(touches.front().location);
}

void FruitVeggiView::onTouchBegan(const acre::Touches& touches) {
  const acre::Vec2 point = firstTouch(touches);
  touchPoint = touchInShop(touches);
  auto& audio = acre::Engine::get().audio();
  if (hits(backButton, point)) {
    audio.playEffect(kClick);
    scrollBack();
    return;
  }
  // A touch on the more-apps button still goes on to the pieces.
  if (!pressMoreApps(point) && hits(frontButton, point)) {
    audio.playEffect(kClick);
    // The hint has done its work once the walls move; a press that moves nothing keeps it.
    if (scrollForward()) arrowSprite->setVisible(false);
    return;
  }
  if (stage == 3) pickPiece();
}

void FruitVeggiView::onTouchMoved(const acre::Touches& touches) {
  if (!isDragging || stage != 3) return;
  touchPoint = touchInShop(touches);
  acre::Sprite* piece = draggedSprite();
  // The piece hangs above the finger, so the child sees what it carries.
  piece->setPosition(touchPoint.x, touchPoint.y + kPieceAboveFinger * scaleY);
  if (piece->getBoundingBox().intersectsRect(trolleyFront->getBoundingBox())) dropInTrolley();
}

void FruitVeggiView::onTouchEnded(const acre::Touches&) {
  // A piece that reached the trolley has already left the hand.
  if (!isDragging) return;
  isDragging = false;
  if (stage == 3) putBack();
}

// --- The arrow buttons -------------------------------------------------------------------------

// While the walls slide to the left one and the trolley rolls in, their moves put them in their
// places whatever is pressed: a step taken now would be undone for the walls and the trolley but
// not for the trolley's pictures, and the trolley would end up away from its place on the screen,
// off it after a few presses. The arrows scroll once the trolley stands in front of the left wall.
bool FruitVeggiView::isOpening() const {
  return shopLayer->getNumberOfRunningActions() > 0 ||
         trolleyBack->getNumberOfRunningActions() > 0 ||
         trolleyFront->getNumberOfRunningActions() > 0;
}

// Towards the right wall. The trolley moves the other way, so it stays where it is on the
// screen while the walls pass behind it.
bool FruitVeggiView::scrollForward() {
  if (isOpening()) return false;
  const float end = kRightWallX * scaleX;
  if (shopLayer->getPositionX() <= end) {
    const bool snaps = shopLayer->getPositionX() != end;
    shopLayer->setPositionX(end);
    return snaps;
  }
  shopLayer->setPositionX(shopLayer->getPositionX() - kScrollStep * scaleX);
  moveTrolleyBy(kScrollStep * scaleX);
  return true;
}

// Towards the left wall.
void FruitVeggiView::scrollBack() {
  if (isOpening()) return;
  const float end = kLeftWallX * scaleX;
  if (shopLayer->getPositionX() >= end) {
    shopLayer->setPositionX(end);
    return;
  }
  shopLayer->setPositionX(shopLayer->getPositionX() + kScrollStep * scaleX);
  moveTrolleyBy(-kScrollStep * scaleX);
}

void FruitVeggiView::moveTrolleyBy(float dx) {
  trolleyBack->setPositionX(trolleyBack->getPositionX() + dx);
  trolleyFront->setPositionX(trolleyFront->getPositionX() + dx);
  for (int i = 1; i <= kListLength; ++i)
    if (trolleyItems[i]) trolleyItems[i]->setPositionX(trolleyItems[i]->getPositionX() + dx);
}

// --- One piece in the child's hand -------------------------------------------------------------

// Every piece under the finger is tried, in the order of kinds and pieces; the last one hit
// decides which kind is lifted.
void FruitVeggiView::pickPiece() {
  bool picked = false;
  for (int kind = 1; kind <= kKindCount; ++kind) {
    for (int piece = 1; piece <= kPieceCount; ++piece) {
      const acre::Sprite* left = shelf1Items[kind][piece];
      const acre::Sprite* right = shelf2Items[kind][piece];
      if (left->getBoundingBox().containsPoint(touchPoint) && left->getOpacity() == kOnShelf) {
        pickUp(kLeftWall, kind);
        picked = true;
      } else if (right->getBoundingBox().containsPoint(touchPoint) &&
                 right->getOpacity() == kOnShelf) {
        pickUp(kRightWall, kind);
        picked = true;
      }
    }
  }
  // The piece in the hand, grabbed again on its way home (let go, or a wrong one back from the
  // trolley), stops there: it follows the finger, not its flight.
  if (picked) draggedSprite()->stopAllActions();
}

// Whichever piece of the kind was touched, the same one of the four moves.
void FruitVeggiView::pickUp(int shelf, int kind) {
  acre::Engine::get().audio().playEffect(kPickUp);
  draggedShelf = shelf;
  selectedKind = kind;
  draggedPiece = shelf == kLeftWall ? kLeftWallPiece : kRightWallPiece;
  draggedSprite()->setLocalZOrder(kInHandZ);
  isDragging = true;
}

acre::Sprite* FruitVeggiView::draggedSprite() const {
  if (draggedShelf == kLeftWall) return shelf1Items[selectedKind][draggedPiece];
  return shelf2Items[selectedKind][draggedPiece];
}

acre::Vec2 FruitVeggiView::draggedHome() const {
  if (draggedShelf == kLeftWall) return shelf1ItemPositions[selectedKind][draggedPiece];
  return shelf2ItemPositions[selectedKind][draggedPiece];
}

// The piece touched the trolley: it is judged at once against the list, in list order.
void FruitVeggiView::dropInTrolley() {
  isDragging = false;
  const int item = draggedSprite()->getTag();
  for (int i = 1; i <= kListLength; ++i) {
    if (wantedItems[i] == item) {
      buyItem(i);
      return;
    }
  }
  returnWrongItem();
}

// A right item: a tick on the list, its kind done on this wall, its picture in the trolley.
void FruitVeggiView::buyItem(int entry) {
  const acre::Vec2 onList = listItems[entry]->getPosition();
  addSprite(this, kTickPicture,
            {onList.x + design::tickOffset.x * scaleX, onList.y + design::tickOffset.y * scaleY},
            0);
  acre::Sprite* const* wall =
      draggedShelf == kLeftWall ? shelf1Items[selectedKind] : shelf2Items[selectedKind];
  for (int piece = 1; piece <= kPieceCount; ++piece) wall[piece]->setOpacity(kBought);
  flyIntoTrolley();
  draggedSprite()->runAction(act::sequence(
      act::easeBackIn(act::moveTo(kIntoTrolleyTime, trolleyFront->getPosition())), act::hide()));
  trolleyItems[entry]->runAction(act::sequence(act::delay(kIntoTrolleyTime), act::show()));
  scheduleOnce(&FruitVeggiView::showToolParticle, kSparkleDelay);

  itemsBought += 1;
  if (itemsBought == kListLength) {
    // One more than the list, so that later items schedule nothing.
    itemsBought = kListLength + 1;
    scheduleOnce(&FruitVeggiView::completeParticle, kFireworksDelay);
    scheduleOnce(&FruitVeggiView::viewComplete, kCompletionDelay);
  }
}

// A wrong item flies into the trolley and back out to its home, silently.
void FruitVeggiView::returnWrongItem() {
  flyIntoTrolley();
  draggedSprite()->runAction(
      act::sequence(act::easeBackIn(act::moveTo(kIntoTrolleyTime, trolleyFront->getPosition())),
                    act::delay(kWrongItemPause), act::moveTo(kWrongItemHomeTime, draggedHome()),
                    act::call([this] { reorderFoods(); })));
}

// The piece goes in between the trolley's back and front.
void FruitVeggiView::flyIntoTrolley() {
  acre::Sprite* piece = draggedSprite();
  piece->stopAllActions();
  piece->setLocalZOrder(kIntoTrolleyZ);
  trolleyBack->setLocalZOrder(kTrolleyBackZ);
}

// The finger let go before the trolley: the piece goes home.
void FruitVeggiView::putBack() {
  acre::Engine::get().audio().playEffect(kSwoosh);
  acre::Sprite* piece = draggedSprite();
  if (draggedShelf == kLeftWall) {
    piece->runAction(act::sequence(act::moveTo(kReleaseHomeTime, draggedHome()),
                                   act::call([this] { reorderRottenFood(); })));
  } else {
    piece->setLocalZOrder(kPieceZ);
    piece->runAction(act::moveTo(kReleaseHomeTime, draggedHome()));
  }
  trolleyBack->setLocalZOrder(kTrolleyBackZ);
}

// --- The named methods -------------------------------------------------------------------------

void FruitVeggiView::reorderFoods() {
  for (int kind = 1; kind <= kKindCount; ++kind) {
    for (int piece = 1; piece <= kPieceCount; ++piece) {
      shelf1Items[kind][piece]->setLocalZOrder(kPieceZ);
      shelf2Items[kind][piece]->setLocalZOrder(kPieceZ);
    }
  }
}

// The piece named by the fields as they are now: a piece picked in the meantime is lowered in
// place of the one that went home.
void FruitVeggiView::reorderRottenFood() {
  shelf1Items[selectedKind][draggedPiece]->setLocalZOrder(kPieceZ);
}

void FruitVeggiView::showToolParticle() {
  acre::Engine::get().audio().playEffect(kRightItem);
  auto sparkle = acre::ParticleSystem::create(kSparkle);
  sparkle->setScale(scaleX, scaleY);
  sparkle->setPosition(trolleyFront->getPosition());
  shopLayer->addChild(std::move(sparkle), kCelebrationZ);
}

void FruitVeggiView::completeParticle() {
  fireworkCount += 1;
  if (fireworkCount < 1 || fireworkCount > kFireworkCount) return;
  const design::Firework& firework = design::fireworks[fireworkCount];
  acre::Engine::get().audio().playEffect(firework.sound);
  auto burst = acre::ParticleSystem::create(firework.particles);
  burst->setScale(scaleX, scaleY);
  burst->setPosition(scaled(firework.position));
  addChild(std::move(burst), kCelebrationZ);
  if (fireworkCount < kFireworkCount) {
    bgSprites[1]->runAction(
        act::sequence(act::delay(kFireworkInterval), act::call([this] { completeParticle(); })));
  }
}

void FruitVeggiView::viewComplete() {
  // Empty once the shop's panel has gone with its scene: then there is nothing to open.
  if (Stng_FruitView) Stng_FruitView->level_btn_effect();
}
