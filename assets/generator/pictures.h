// Paints one placeholder picture from its manifest record: a shape in its colour family,
// a darker outline and its label, or one of the full-size scene drawings.
#pragma once

#include "canvas.h"
#include "manifest.h"

namespace acre::assetgen {

Canvas paintPicture(const PictureSpec& spec, const Font& font);

// Where the x-ray pictures sit against the screen: the picture point (px, py), measured from
// its top-left corner, is the skeleton under the screen point (px + kXrayScreenLeft,
// kXrayScreenTop - py) in design units (origin bottom-left). The scanner cuts its window at the
// finger's view position less (370, 240), 180 x 160, and shows it centred on the finger, so the
// bones in the window are the ones under the finger.
constexpr int kXrayScreenLeft = 370 - 90;
constexpr int kXrayScreenTop = 768 - 240 + 80;

}  // namespace acre::assetgen
