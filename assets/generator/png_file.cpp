// PNG output through stb_image_write with a fixed compression level (same bytes every run),
// and a header reader for checks.
#include "png_file.h"

#include <stb/stb_image_write.h>

#include <fstream>

namespace acre::assetgen {

bool writePng(const std::string& path, int width, int height, int channels,
              const unsigned char* data) {
  return stbi_write_png(path.c_str(), width, height, channels, data, width * channels) != 0;
}

PngHeader readPngHeader(const std::string& path) {
  PngHeader h;
  std::ifstream f(path, std::ios::binary);
  unsigned char b[29] = {};
  if (!f.read(reinterpret_cast<char*>(b), sizeof b)) return h;
  const unsigned char sig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  for (int i = 0; i < 8; ++i) {
    if (b[i] != sig[i]) return h;
  }
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return h;
  auto be32 = [&](int at) {
    return static_cast<int>((b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]);
  };
  h.width = be32(16);
  h.height = be32(20);
  h.bitDepth = b[24];
  h.colourType = b[25];
  h.ok = true;
  return h;
}

}  // namespace acre::assetgen
