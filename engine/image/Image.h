// A picture in memory: 8-bit RGBA pixels, rows from the top. PNG reading and writing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace acre {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, first row is the top row

  Image() = default;
  Image(int w, int h, Color4B fill = {0, 0, 0, 0});

  bool empty() const { return width == 0 || height == 0; }
  Color4B at(int x, int y) const;  // x from the left, y from the top
  void set(int x, int y, Color4B c);
  // The same picture upside down (render targets read back bottom row first).
  Image flippedVertically() const;
};

// The most bytes one decoded picture may take (width x height x 4), and the largest PNG file
// that is read at all: 64 MB, a 4096 x 4096 picture.
inline constexpr uint64_t kMaxPictureBytes = 64u << 20;

// Decodes a PNG file or buffer into RGBA (palette, grey and 16-bit inputs are converted).
// Nothing for a missing, corrupt or too large file, with the reason in `error` when given.
std::optional<Image> loadPng(const std::filesystem::path& file, std::string* error = nullptr);
std::optional<Image> decodePng(const uint8_t* data, size_t size, std::string* error = nullptr);
// Encodes RGBA as PNG (with alpha); empty on failure. `bottomRowFirst`: the image's rows are
// stored bottom row first (a render target's), and the file shows it upright, without a
// flipped copy of the pixels.
std::vector<uint8_t> encodePng(const Image& image, bool bottomRowFirst = false);
// Writes atomically (a temporary file renamed over the target); false on any failure.
bool savePng(const std::filesystem::path& file, const Image& image);

}  // namespace acre
