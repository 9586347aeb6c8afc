// Fuzz target: a particle file's text, as the property-list reader, the emitter settings and the
// picture inside the file (base64, gzip or zlib, PNG) take it; then a system made from it runs a
// few frames.
#include <cstdint>
#include <string_view>

#include "engine/files/FileLocator.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  static acre::FileLocator files;  // no folder: a textureFileName finds nothing
  acre::TextureCache textures(files);
  auto config = acre::particleConfigFromText(
      "fuzz.plist", std::string_view(reinterpret_cast<const char*>(data), size), files, textures);
  acre::ParticleSystem system(config);
  for (int frame = 0; frame < 3; ++frame) system.update(1.0f / 60);
  return 0;
}
