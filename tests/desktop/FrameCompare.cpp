// frame_compare: the picture checks of the window tests, on PNG files.
//   frame_compare same A.png B.png        the pictures match within a small tolerance
//   frame_compare differ A.png B.png      the pictures clearly differ
//   frame_compare pixel A.png X Y R G B   the pixel at (X, Y), from the top-left, has that colour
// Exits 0 when the check holds, 1 when it does not, 2 on bad input; prints what it measured.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/image/Image.h"

namespace {

// A matching pair may differ by rounding in a few pixels (the window's pixel format against
// the offscreen framebuffer's), never in what is drawn.
constexpr double kMaxMeanDifference = 1.0;    // per channel, 0..255
constexpr int kPixelThreshold = 24;           // a pixel differs when a channel differs by more
constexpr double kMaxDifferingShare = 0.002;  // of all pixels
constexpr double kMinMeanForDiffer = 8.0;
constexpr int kPixelTolerance = 3;

struct Difference {
  double mean = 0;
  double differingShare = 0;
};

Difference measure(const acre::Image& a, const acre::Image& b) {
  double sum = 0;
  size_t differing = 0;
  const size_t pixels = static_cast<size_t>(a.width) * static_cast<size_t>(a.height);
  for (size_t i = 0; i < pixels; ++i) {
    int worst = 0;
    for (size_t c = 0; c < 3; ++c) {  // the screen is opaque: alpha is not compared
      const int d = std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
      sum += d;
      worst = std::max(worst, d);
    }
    if (worst > kPixelThreshold) ++differing;
  }
  return {sum / (pixels * 3.0), static_cast<double>(differing) / static_cast<double>(pixels)};
}

int usage() {
  std::cerr << "usage: frame_compare same|differ A.png B.png | pixel A.png X Y R G B\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  const std::string mode = argv[1];
  const auto a = acre::loadPng(argv[2]);
  if (!a) {
    std::cerr << "frame_compare: cannot read " << argv[2] << "\n";
    return 2;
  }
  if (mode == "pixel") {
    if (argc != 8) return usage();
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
    const int want[3] = {std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7])};
    if (x < 0 || y < 0 || x >= a->width || y >= a->height) {
      std::cerr << "frame_compare: (" << x << ", " << y << ") is outside the picture\n";
      return 2;
    }
    const acre::Color4B got = a->at(x, y);
    const int have[3] = {got.r, got.g, got.b};
    std::cout << argv[2] << " (" << x << ", " << y << "): " << have[0] << " " << have[1] << " "
              << have[2] << ", wanted " << want[0] << " " << want[1] << " " << want[2] << "\n";
    for (int c = 0; c < 3; ++c) {
      if (std::abs(have[c] - want[c]) > kPixelTolerance) return 1;
    }
    return 0;
  }
  if ((mode != "same" && mode != "differ") || argc != 4) return usage();
  const auto b = acre::loadPng(argv[3]);
  if (!b) {
    std::cerr << "frame_compare: cannot read " << argv[3] << "\n";
    return 2;
  }
  if (a->width != b->width || a->height != b->height) {
    std::cout << "sizes differ: " << a->width << "x" << a->height << " and " << b->width << "x"
              << b->height << "\n";
    return mode == "differ" ? 0 : 1;
  }
  const Difference d = measure(*a, *b);
  std::cout << argv[2] << " vs " << argv[3] << ": mean difference " << d.mean
            << ", differing pixels " << d.differingShare * 100 << "%\n";
  if (mode == "same") {
    return d.mean <= kMaxMeanDifference && d.differingShare <= kMaxDifferingShare ? 0 : 1;
  }
  return d.mean >= kMinMeanForDiffer ? 0 : 1;
}
