// Dress-up, level 5: the farmer in the middle, five clothing categories on the left and the sub
// panel on the right with the open category's items, four to a page. A touched item is worn at
// once; the activity has no end, and the camera button beside the more-apps button takes a photo.
//
//   auto scene = DressupView::createScene();   // the loading screen's router, scene code 5
#pragma once

#include <memory>
#include <string>

#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "scenes/ActivityFrame.h"

class DressupView : public ActivityFrame {
 public:
  static std::unique_ptr<DressupView> create();
  static std::unique_ptr<acre::Scene> createScene();

  std::string_view className() const override { return "DressupView"; }
  bool init() override;

  // Shows page 1 of selectedCategory: the sub panel slides in (the first time; later it is
  // already there), its first four items grow and the page buttons reset.
  void openSubPanel();
  // The activity has no end: nothing completes it.
  void viewComplete() override {}

  // The scene's own fields (the frame's come first: scale factors, settingsPanel,
  // particleLayer, hintLayer (never shown here), bgSprite, moreAppsButton). Lists are numbered
  // from 1.
  acre::Sprite* characterSprite = nullptr;
  acre::Sprite* wornItems[6] = {};
  acre::Vec2 wearPositions[6];
  acre::Sprite* mainPanelSprite = nullptr;
  acre::Sprite* categoryButtons[6] = {};
  acre::Vec2 categoryPositions[6];
  acre::Layer* subPanelLayer = nullptr;
  acre::Sprite* subPanelSprite = nullptr;
  acre::Sprite* pageUpButton = nullptr;
  acre::Sprite* pageDownButton = nullptr;
  acre::Sprite* panelItems[6][20] = {};  // room for items 1..19
  acre::Vec2 itemSlotPositions[14];
  int selectedCategory = 0;
  int itemCounts[6] = {};
  int subPanelPage = 1;

 protected:
  void onTouchBegan(const acre::Touches& touches) override;
  void onTouchMoved(const acre::Touches& touches) override;
  void onTouchEnded(const acre::Touches& touches) override;

 private:
  // What a touch does in the open sub panel (point in the sub panel's coordinates).
  bool chooseItem(acre::Vec2 point);
  bool turnPageUp(acre::Vec2 point);
  bool turnPageDown(acre::Vec2 point);
  // A touch on another category's button opens that category.
  bool openCategory(acre::Vec2 point);

  // Shared by both page buttons.
  bool pageButtonTakes(const acre::Sprite* button, acre::Vec2 point) const;
  void showPage();
  bool isShowing(const acre::Sprite* item) const;
  void wear(int category, int item);
};
