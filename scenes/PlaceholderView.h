// A stand-in for an activity that is not built yet: a plain coloured layer under the
// activity's class name, left with the back key for the level screen.
#pragma once

#include <memory>
#include <string_view>

#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"

class PlaceholderView : public acre::Layer {
 public:
  explicit PlaceholderView(int sceneCode) : sceneCode_(sceneCode) {}

  static std::unique_ptr<PlaceholderView> create(int sceneCode);
  static std::unique_ptr<acre::Scene> createScene(int sceneCode);
  // The class of the activity it stands for ("HorseView"), so logs read as they will later.
  std::string_view className() const override;
  bool init() override;

  int sceneCode() const { return sceneCode_; }
  acre::Sprite* bgSprite = nullptr;

 private:
  void onKeyReleased(int keyCode);
  int sceneCode_;
};
