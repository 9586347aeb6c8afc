// The hint layer over an activity: a pulsing ring that marks a spot and a pointing hand that
// presses a spot or shows a drag. Both wait parked off-screen until a scene asks for them.
#pragma once

#include <memory>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/node/Layer.h"
#include "engine/node/Sprite.h"

class Hint : public acre::Layer {
 public:
  static std::unique_ptr<Hint> create();
  std::string_view className() const override { return "Hint"; }
  bool init() override;

  void ShowRoundHint(float delay, acre::Vec2 position);
  void pressHint(float delay, acre::Vec2 position);
  void OneWayHint(float delay, acre::Vec2 from, acre::Vec2 to);
  void TwoWayHint(float delay, acre::Vec2 from, acre::Vec2 to);
  void HideRoundHint();
  void HideHandHint();

  float scaleX = 1, scaleY = 1, scaleMean = 1;
  acre::Sprite* roundHint = nullptr;
  acre::Sprite* handHint = nullptr;

 private:
  // Stops what the sprite does and places it far outside the window.
  void park(acre::Sprite* sprite);
  // Delay, place at `start`, then `pair` repeated 1 000 000 times.
  void show(acre::Sprite* sprite, float delay, acre::Vec2 start, acre::ActionPtr pair);
};
