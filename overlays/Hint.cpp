// The hint layer over an activity: the pulsing ring and the pointing hand. Each waits parked far
// outside the window until a scene shows it, and repeats until the scene hides it.
#include "overlays/Hint.h"

#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "game/DesignSpace.h"

namespace {

constexpr float kParked = 100000;
constexpr int kRepeats = 1000000;  // in effect forever
constexpr float kRingSmall = 0.4f;
constexpr float kRingLarge = 0.5f;
constexpr float kRingPulse = 0.3f;  // each half
constexpr float kPressScale = 0.9f;
constexpr float kPressPulse = 0.5f;  // each half
constexpr float kDragTime = 2.0f;

}  // namespace

std::unique_ptr<Hint> Hint::create() {
  return acre::createLayer<Hint>();
}

bool Hint::init() {
  if (!acre::Layer::init()) return false;
  auto& engine = acre::Engine::get();
  acre::Size win = engine.director().getWinSize();
  computeScaleFactors(win, scaleX, scaleY, scaleMean);
  // The hints are given in the scene's design coordinates and sized for them.
  scaleX = scaleY = scaleMean = 1;
  engine.events().setEnabled(true);

  auto ring = acre::Sprite::create("RoundHint.png");
  ring->setScale(kRingSmall * scaleMean);
  roundHint = addChild(std::move(ring));
  park(roundHint);

  auto hand = acre::Sprite::create("HandHint.png");
  hand->setScale(scaleX, scaleY);
  handHint = addChild(std::move(hand));
  park(handHint);
  return true;
}

void Hint::park(acre::Sprite* sprite) {
  sprite->stopAllActions();
  sprite->setPosition(kParked * scaleX, kParked * scaleY);
}

void Hint::show(acre::Sprite* sprite, float delay, acre::Vec2 start, acre::ActionPtr pair) {
  sprite->runAction(acre::act::sequence(acre::act::delay(delay), acre::act::place(start),
                                        acre::act::repeat(std::move(pair), kRepeats)));
}

void Hint::ShowRoundHint(float delay, acre::Vec2 position) {
  show(roundHint, delay, position,
       acre::act::sequence(acre::act::scaleTo(kRingPulse, kRingLarge * scaleMean),
                           acre::act::scaleTo(kRingPulse, kRingSmall * scaleMean)));
}

void Hint::pressHint(float delay, acre::Vec2 position) {
  show(handHint, delay, position,
       acre::act::sequence(
           acre::act::scaleTo(kPressPulse, kPressScale * scaleX, kPressScale * scaleY),
           acre::act::scaleTo(kPressPulse, scaleX, scaleY)));
}

void Hint::OneWayHint(float delay, acre::Vec2 from, acre::Vec2 to) {
  show(handHint, delay, from,
       acre::act::sequence(acre::act::moveTo(kDragTime, to), acre::act::moveTo(0, from)));
}

void Hint::TwoWayHint(float delay, acre::Vec2 from, acre::Vec2 to) {
  show(handHint, delay, from,
       acre::act::sequence(acre::act::moveTo(kDragTime, to), acre::act::moveTo(kDragTime, from)));
}

void Hint::HideRoundHint() {
  park(roundHint);
}

void Hint::HideHandHint() {
  park(handHint);
}
