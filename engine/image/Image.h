// A picture in memory: 8-bit RGBA pixels, rows from the top. PNG reading and writing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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

// A PNG buffer read one row at a time as 8-bit RGBA, with the same conversions, and so the
// same pixels, as decodePng: a picture can be looked at, or part of it kept, without holding
// all its pixels. Files whose rows cannot be read in order so (interlaced, 16-bit) are not
// taken: ok() is false, and decodePng reads them whole. The buffer must outlive the reader.
class PngRows {
 public:
  PngRows(const uint8_t* data, size_t size);
  ~PngRows();
  PngRows(const PngRows&) = delete;
  PngRows& operator=(const PngRows&) = delete;

  bool ok() const { return ok_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The next row's width * 4 bytes (valid until the next call), or null after the last row or
  // when the file is truncated or corrupt.
  const uint8_t* next();

 private:
  struct Png;
  std::unique_ptr<Png> png_;
  bool ok_ = false;
  int width_ = 0, height_ = 0, rowsRead_ = 0;
  std::vector<uint8_t> row_;
};

// The w x h pixels from (left, top) of a PNG read by PngRows, holding one row besides them;
// nothing when the file is not taken by PngRows, is corrupt, or the box does not lie inside it.
std::optional<Image> decodePngPart(const uint8_t* data, size_t size, int left, int top, int w,
                                   int h);
// A PNG of RGBA (with alpha) written a band of rows at a time, the picture's top band first,
// into bytes that grow to the file's size: a large picture is encoded while only a band of
// it is held. The bytes are encodePng's.
//
//   PngEncoder png(w, h);
//   png.addRows(topBand); png.addRows(nextBand); ...
//   std::vector<uint8_t> file = png.finish();   // empty on any failure
class PngEncoder {
 public:
  PngEncoder(int width, int height);
  ~PngEncoder();
  PngEncoder(const PngEncoder&) = delete;
  PngEncoder& operator=(const PngEncoder&) = delete;

  // The band's rows, as wide as the picture; `bottomRowFirst`: stored bottom row first (a
  // render target's), written upright without a flipped copy. False once anything failed, or
  // when the band is of another width or goes beyond the picture's height.
  bool addRows(const Image& band, bool bottomRowFirst = false);
  // The rows still to come.
  int rowsLeft() const { return height_ - rowsWritten_; }
  // The file, once every row is in; empty otherwise or on any failure.
  std::vector<uint8_t> finish();

 private:
  struct Png;
  std::unique_ptr<Png> png_;
  int width_ = 0, height_ = 0, rowsWritten_ = 0;
  bool failed_ = false;
};

// Encodes RGBA as PNG (with alpha); empty on failure. `bottomRowFirst`: the image's rows are
// stored bottom row first (a render target's), and the file shows it upright, without a
// flipped copy of the pixels.
std::vector<uint8_t> encodePng(const Image& image, bool bottomRowFirst = false);
// Writes atomically (a temporary file renamed over the target); false on any failure.
bool savePng(const std::filesystem::path& file, const Image& image);

}  // namespace acre
