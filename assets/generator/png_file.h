// PNG files of the asset set: writing a canvas, and reading back a file's size and colour type.
#pragma once

#include <string>

#include "canvas.h"

namespace acre::assetgen {

// Writes RGBA (channels 4) or RGB (channels 3) rows; false when the file cannot be written.
bool writePng(const std::string& path, int width, int height, int channels,
              const unsigned char* data);

struct PngHeader {
  bool ok = false;
  int width = 0;
  int height = 0;
  int bitDepth = 0;
  int colourType = 0;  // 6 is RGBA
};

// Reads the IHDR chunk only.
PngHeader readPngHeader(const std::string& path);

}  // namespace acre::assetgen
