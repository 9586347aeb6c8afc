// The 1024 x 768 design space every screen is laid out in, the scale factors each screen derives
// from the window at set-up, and the two button motions the menus share.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

inline constexpr float kDesignWidth = 1024;
inline constexpr float kDesignHeight = 768;

// The scale factors a screen computes at set-up: scaleX = width / 1024, scaleY = height / 768,
// scaleMean = their mean. With the fixed design size every screen sees a 1024 x 768 window, so
// all three are 1.
inline void computeScaleFactors(acre::Size window, float& scaleX, float& scaleY, float& scaleMean) {
  scaleX = window.width / kDesignWidth;
  scaleY = window.height / kDesignHeight;
  scaleMean = (scaleX + scaleY) / 2;
}

// The idle pulse of a menu button: scale to (0.95, 1.05) over 3 s, then to (1.05, 0.95) over
// 3 s, 1 000 000 times.
inline acre::ActionPtr menuPulse() {
  using namespace acre;
  return act::repeat(act::sequence(act::scaleTo(3, 0.95f, 1.05f), act::scaleTo(3, 1.05f, 0.95f)),
                     1000000);
}

// A pressed button: scale to 0.8 over 0.3 s, then back to 1 over 0.3 s.
inline acre::ActionPtr buttonPress() {
  using namespace acre;
  return act::sequence(act::scaleTo(0.3f, 0.8f), act::scaleTo(0.3f, 1.0f));
}
