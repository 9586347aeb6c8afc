// Numbers as short, machine-independent text for dumps and descriptions: rounded to two decimals,
// trailing zeros dropped, never "-0".
//
//   numberText(0.30000001f)  -> "0.3"
//   pointText({916, 547})     -> "916,547"
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/Geometry.h"

namespace acre {

inline std::string numberText(double value) {
  if (!std::isfinite(value)) return value != value ? "nan" : (value > 0 ? "inf" : "-inf");
  double rounded = std::round(value * 100) / 100;
  if (rounded == 0) rounded = 0;  // -0 reads as 0
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", rounded);
  std::string text(buf);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

inline std::string pointText(Vec2 p) {
  return numberText(p.x) + "," + numberText(p.y);
}

}  // namespace acre
