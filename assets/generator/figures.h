// The generator's own figure paintings, for what the drawing sets do not show the way the game
// needs it: drawn to line up with the places the scenes use (the pig under its bubble places,
// the torn hat under its patches, the scarecrow split into its jigsaw pieces, the farmer under
// his clothes, the scanner's ring around the x-ray window, the tractor's rims over its tyre).
#pragma once

#include <string>

#include "canvas.h"

namespace acre::assetgen {

// True when the shape names a figure ("pig", "hat-torn", "scarecrow-part:3", "bar:0,0,9,9,2").
bool isFigure(const std::string& shape);
// Paints the figure over the canvas in the colour family's colour; false when not a figure.
bool paintFigure(Canvas& c, const std::string& shape, Rgb fill);

}  // namespace acre::assetgen
