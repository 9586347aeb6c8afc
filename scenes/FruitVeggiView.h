// Fruit and vegetable shop, level 2: two shelf walls side by side, a shopping list of five items
// at the bottom of the screen, arrow buttons that scroll between the walls, a trolley that the
// listed items are dragged into, and fireworks once the fifth one is in.
//
//   auto scene = FruitVeggiView::createScene();   // the loading screen's router, scene code 2
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "scenes/ActivityFrame.h"

class FruitVeggiView : public ActivityFrame {
 public:
  static std::unique_ptr<FruitVeggiView> create();
  static std::unique_ptr<acre::Scene> createScene();

  std::string_view className() const override { return "FruitVeggiView"; }
  bool init() override;

  // Draws the shopping list: one of the three lists, into wantedItems.
  void generateRottenFood();
  // Opens the shop 0.5 s after set-up: the arrow buttons grow, the trolley rolls in, the list
  // board comes up and the pieces on the list get their item numbers.
  void createPurchasePannel();
  // Every piece of both walls back at z-order 1.
  void reorderFoods();
  // The left-wall piece named by selectedKind and draggedPiece back at z-order 1.
  void reorderRottenFood();
  // The sparkle and its sound on the trolley after a right item.
  void showToolParticle();
  // One burst of the fireworks; the next follows 0.2 s later, five in all.
  void completeParticle();
  // The settings panel opens with its Levels button pulsing.
  void viewComplete() override;

  // The scene's own fields (the frame's come first: the scale factors and moreAppsButton; this
  // scene keeps its settings panel in Stng_FruitView). Lists are numbered from 1.
  acre::Vec2 touchPoint;  // the latest touch, in shopLayer coordinates
  acre::Sprite* bgSprites[5] = {};
  acre::Layer* shopLayer = nullptr;
  acre::Sprite* shelfSprites[5] = {};
  acre::Sprite* wrapperSprite = nullptr;
  acre::Sprite* shelf1Items[50][20] = {};  // [kind][piece], the left wall
  acre::Vec2 shelf1ItemPositions[50][20];
  acre::Sprite* shelf2Items[50][20] = {};  // [kind][piece], the right wall
  acre::Vec2 shelf2ItemPositions[50][20];
  acre::Sprite* backButton = nullptr;   // scrolls towards the left wall
  acre::Sprite* frontButton = nullptr;  // scrolls towards the right wall
  acre::Sprite* upperPartLeft = nullptr;
  acre::Sprite* upperPartRight = nullptr;
  int listVariant = 0;
  int selectedKind = 0;
  int draggedPiece = 0;  // 3 on the left wall, 2 on the right wall
  int stage = 1;         // 1 during the opening, 3 once the list is there
  int draggedShelf = 0;  // 1 left, 2 right
  bool isDragging = false;
  acre::Sprite* trolleyBack = nullptr;
  acre::Sprite* trolleyFront = nullptr;  // the drop target
  acre::Sprite* listPanel = nullptr;
  acre::Sprite* listSlots[10] = {};
  acre::Sprite* listItems[10] = {};
  acre::Sprite* trolleyItems[10] = {};
  acre::Sprite* arrowSprite = nullptr;
  int wantedItems[10] = {};  // item numbers 1..24: left-wall kinds 1..12, right-wall kinds + 12
  int fireworkCount = 0;
  int itemsBought = 0;
  acre::Sprite* shopperSprite = nullptr;

 protected:
  void onTouchBegan(const acre::Touches& touches) override;
  void onTouchMoved(const acre::Touches& touches) override;
  void onTouchEnded(const acre::Touches& touches) override;

 private:
  // The first touch of the event in shopLayer coordinates.
  acre::Vec2 touchInShop(const acre::Touches& touches) const;

  // The arrow buttons.
  bool isOpening() const;
  bool scrollForward();  // whether the walls moved
  void scrollBack();
  void moveTrolleyBy(float dx);

  // One piece in the child's hand.
  void pickPiece();
  void pickUp(int shelf, int kind);
  acre::Sprite* draggedSprite() const;
  acre::Vec2 draggedHome() const;
  void dropInTrolley();
  void buyItem(int entry);
  void returnWrongItem();
  void flyIntoTrolley();
  void putBack();
};
