// Fuzz target: PNG decoding, as every picture file and the picture inside a particle file take.
#include <cstdint>

#include "engine/image/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  if (auto image = acre::decodePng(data, size, &why)) {
    // What decodes is whole: every pixel is there.
    if (image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4)
      __builtin_trap();
  }
  return 0;
}
