// Small geometry tests the painters share: inside an ellipse, a rounded rectangle or a polygon,
// the distance to a segment, and a repeatable pseudo-random value per grid cell.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace acre::assetgen {

inline float hash01(int a, int b) {
  unsigned h = static_cast<unsigned>(a) * 374761393u + static_cast<unsigned>(b) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

inline float sq(float v) {
  return v * v;
}

inline bool inEllipse(float x, float y, float cx, float cy, float rx, float ry) {
  return sq((x - cx) / rx) + sq((y - cy) / ry) <= 1;
}

inline bool inRoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
  if (x < x0 || x > x1 || y < y0 || y > y1) return false;
  float cx = std::clamp(x, x0 + r, x1 - r);
  float cy = std::clamp(y, y0 + r, y1 - r);
  return sq(x - cx) + sq(y - cy) <= r * r;
}

inline float segDistance(float x, float y, float ax, float ay, float bx, float by) {
  float dx = bx - ax;
  float dy = by - ay;
  float len = dx * dx + dy * dy;
  float t = len > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len, 0.0f, 1.0f) : 0;
  return std::sqrt(sq(x - (ax + t * dx)) + sq(y - (ay + t * dy)));
}

inline bool inPolygon(float x, float y, const std::vector<float>& pts) {
  bool in = false;
  size_t n = pts.size() / 2;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    float xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

}  // namespace acre::assetgen
