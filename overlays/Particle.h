// The celebration layer over an activity: a big sparkle burst when the level is complete and a
// small one when a step is done, each with its sparkle sound.
#pragma once

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/node/Layer.h"

class Particle : public acre::Layer {
 public:
  static std::unique_ptr<Particle> create();
  std::string_view className() const override { return "Particle"; }
  bool init() override;

  // Bursts at `position` after `delay` seconds. One burst of each kind can be pending; a
  // second request of that kind only moves the burst.
  void showParticle(acre::Vec2 position, bool isLevelComplete, float delay);
  void levelCompleteParticle();
  void eventCompleteParticle();

  float scaleX = 1, scaleY = 1, scaleMean = 1;
  acre::Vec2 burstPosition;

 private:
  // A particle system from `file` at burstPosition, emitting for 0.5 s, and its sound.
  void burst(const char* file, const char* sound);
};
