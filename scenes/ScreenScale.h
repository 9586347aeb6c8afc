// The design's positions and pictures at the screen's scale, for every screen: the loading
// screen, the menus and the activity frame each compute scaleX and scaleY at set-up
// (computeScaleFactors) and place what they draw through these.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/node/Sprite.h"

// A design position at the screen's scale.
inline acre::Vec2 scaledBy(acre::Vec2 design, float scaleX, float scaleY) {
  return {design.x * scaleX, design.y * scaleY};
}

// A sprite of the picture at `position`, scaled as the screen is.
inline std::unique_ptr<acre::Sprite> scaledSprite(const std::string& picture, acre::Vec2 position,
                                                  float scaleX, float scaleY) {
  auto sprite = acre::Sprite::create(picture);
  sprite->setPosition(position);
  sprite->setScale(scaleX, scaleY);
  return sprite;
}
