// Affine transform helpers that are too long to live in the header: the inverse and the
// bounding box of a transformed rectangle.
#include "engine/base/Geometry.h"

#include <algorithm>

namespace acre {

AffineTransform AffineTransform::inverse() const {
  const float det = a * d - b * c;
  // A transform that squashes everything onto a line or a point (scale 0) has no inverse;
  // mapping every point to the origin keeps callers away from infinities.
  if (det == 0 || !std::isfinite(det)) return {0, 0, 0, 0, 0, 0};
  const float inv = 1.0f / det;
  return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::apply(const Rect& r) const {
  const Vec2 corners[4] = {apply(Vec2{r.minX(), r.minY()}), apply(Vec2{r.maxX(), r.minY()}),
                           apply(Vec2{r.minX(), r.maxY()}), apply(Vec2{r.maxX(), r.maxY()})};
  float minX = corners[0].x, maxX = corners[0].x;
  float minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace acre
