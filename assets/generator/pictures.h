// Paints the generator's own part of a picture from its manifest record: a shape in its colour
// family with a darker outline, or one of the full-size scene paintings ("none": nothing).
// Labels are never painted: no picture a child sees carries a word.
#pragma once

#include "canvas.h"
#include "manifest.h"

namespace acre::assetgen {

Canvas paintPicture(const PictureSpec& spec);

// The colour of a family of the palette (black when unknown).
Rgb familyColour(const std::string& family);

// Where the x-ray pictures sit against the screen: the picture point (px, py), measured from
// its top-left corner, is the skeleton under the screen point (px + kXrayScreenLeft,
// kXrayScreenTop - py) in design units (origin bottom-left). The scanner cuts its window at the
// finger's view position less (370, 240), 180 x 160, and shows it centred on the finger, so the
// bones in the window are the ones under the finger.
constexpr int kXrayScreenLeft = 370 - 90;
constexpr int kXrayScreenTop = 768 - 240 + 80;

}  // namespace acre::assetgen
