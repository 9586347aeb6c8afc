// Particle files: property-list keys mapped onto the emitter settings, and the texture, either
// a picture file or a picture stored inside the file (base64 of a PNG, usually gzip'd).
#include "engine/particles/ParticleConfig.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileLocator.h"
#include "engine/files/ReadFile.h"
#include "engine/image/Image.h"
#include "engine/particles/PlistParser.h"
#include "engine/render/TextureCache.h"

namespace acre {

namespace {

// Particle files are small; anything far larger is not one. The PNG inside one may unpack to
// no more than a picture file may hold.
constexpr size_t kMaxFileBytes = 8u << 20;
constexpr size_t kMaxPngBytes = kMaxPictureBytes;

// More particles a second than this is not a burst a phone can draw: a full set of the most
// particles over a lifespan of half a second.
constexpr double kMaxEmissionRate = 20000;

// The values a particle file may give, key by key; a value outside its range is refused with
// the key's name, so that a typo (1e-30, 1e300) never runs as an endless flood or infinity.
struct KeyRange {
  // The exact property name in the file, repeated in the error message.
  const char* key;
  // Both ends are allowed. They are doubles because the check is made on the file's value before
  // it is narrowed to float.
  double min, max;
  bool minusOneToo = false;  // -1 also allowed: "forever" or "the start size throughout"
};
constexpr double kMaxLength = 100000;  // design pixels, and pixels a second (squared too)
constexpr double kMaxDegrees = 36000;  // degrees, and degrees a second
constexpr double kMaxSeconds = 3600;
constexpr double kMaxSize = 4096;  // a particle's edge in pixels
// Where numberOf accepts two spellings of a key, both need a row here, or the second one would go
// unchecked. maxParticles, emitterType and the blend factors are checked in
// particleConfigFromPlist instead.
constexpr KeyRange kKeyRanges[] = {
    {"duration", 0, kMaxSeconds, true},
    {"particleLifespan", 0, kMaxSeconds},
    {"particleLifespanVariance", 0, kMaxSeconds},
    {"angle", -kMaxDegrees, kMaxDegrees},
    {"angleVariance", -kMaxDegrees, kMaxDegrees},
    {"sourcePositionVariancex", -kMaxLength, kMaxLength},
    {"sourcePositionVariancey", -kMaxLength, kMaxLength},
    {"speed", -kMaxLength, kMaxLength},
    {"speedVariance", -kMaxLength, kMaxLength},
    {"gravityx", -kMaxLength, kMaxLength},
    {"gravityy", -kMaxLength, kMaxLength},
    {"radialAcceleration", -kMaxLength, kMaxLength},
    {"radialAccelVariance", -kMaxLength, kMaxLength},
    {"radialAccelerationVariance", -kMaxLength, kMaxLength},
    {"tangentialAcceleration", -kMaxLength, kMaxLength},
    {"tangentialAccelVariance", -kMaxLength, kMaxLength},
    {"tangentialAccelerationVariance", -kMaxLength, kMaxLength},
    {"maxRadius", -kMaxLength, kMaxLength},
    {"maxRadiusVariance", -kMaxLength, kMaxLength},
    {"minRadius", -kMaxLength, kMaxLength},
    {"minRadiusVariance", -kMaxLength, kMaxLength},
    {"rotatePerSecond", -kMaxDegrees, kMaxDegrees},
    {"rotatePerSecondVariance", -kMaxDegrees, kMaxDegrees},
    {"startParticleSize", 0, kMaxSize},
    {"startParticleSizeVariance", -kMaxSize, kMaxSize},
    {"finishParticleSize", 0, kMaxSize, true},
    {"finishParticleSizeVariance", -kMaxSize, kMaxSize},
    {"FinishParticleSizeVariance", -kMaxSize, kMaxSize},
    {"rotationStart", -kMaxDegrees, kMaxDegrees},
    {"rotationStartVariance", -kMaxDegrees, kMaxDegrees},
    {"rotationEnd", -kMaxDegrees, kMaxDegrees},
    {"rotationEndVariance", -kMaxDegrees, kMaxDegrees},
};
// Colours and their variances are fractions of full intensity.
constexpr const char* kColourKeys[] = {"startColor", "startColorVariance", "finishColor",
                                       "finishColorVariance"};
// Joined to each colour key, these give names such as startColorRed, 16 in all.
constexpr const char* kChannels[] = {"Red", "Green", "Blue", "Alpha"};

std::string numberText(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// An absent key passes, since its default is filled in later. The error text is written only on
// failure.
bool inRange(const PlistDict& d, const std::string& key, double min, double max, bool minusOne,
             std::string& error) {
  if (!d.has(key)) return true;
  const double v = d.number(key, 0);
  // Written as a test for being inside the range, so a NaN, which fails every comparison, would be
  // refused as well.
  if ((v >= min && v <= max) || (minusOne && v == -1)) return true;
  // A startParticleSize of 5000 gives "startParticleSize 5000 is out of range (0 to 4096)".
  error = key + " " + numberText(v) + " is out of range (" + numberText(min) + " to " +
          numberText(max) + (minusOne ? ", or -1)" : ")");
  return false;
}

bool valuesInRange(const PlistDict& d, std::string& error) {
  for (const KeyRange& r : kKeyRanges) {
    // Stops at the first bad value, so the message names a single key.
    if (!inRange(d, r.key, r.min, r.max, r.minusOneToo, error)) return false;
  }
  for (const char* colour : kColourKeys) {
    for (const char* channel : kChannels) {
      if (!inRange(d, std::string(colour) + channel, 0, 1, false, error)) return false;
    }
  }
  return true;
}

// Collects six bits a character and writes three bytes for every four characters. "TWFu" has the
// values 19, 22, 5 and 46, which together make 0x4D616E, the bytes of "Man".
std::optional<std::vector<uint8_t>> decodeBase64(const std::string& text) {
  std::array<int, 256> table;
  // -1 marks the bytes outside the alphabet, which are refused below.
  table.fill(-1);
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;

  std::vector<uint8_t> out;
  out.reserve(text.size() * 3 / 4);
  uint32_t bits = 0;
  int count = 0;
  bool padding = false;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Long data is often wrapped and indented inside a property list, so white space may stand
    // anywhere.
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    // Padding only marks the end and its length is not checked: "TQ", "TQ=" and "TQ==" all decode
    // to "M".
    if (c == '=') {
      padding = true;
      continue;
    }
    if (padding || table[c] < 0) return std::nullopt;  // data after padding, or not base64
    bits = (bits << 6) | static_cast<uint32_t>(table[c]);
    if (++count == 4) {
      out.push_back(static_cast<uint8_t>(bits >> 16));
      out.push_back(static_cast<uint8_t>(bits >> 8));
      out.push_back(static_cast<uint8_t>(bits));
      bits = 0;
      count = 0;
    }
  }
  // A single character left over carries six bits, too few for a byte, so the text must have been
  // cut short.
  if (count == 1) return std::nullopt;
  // Two characters hold 12 bits, of which the low 4 are filler: "TQ" gives 19 * 64 + 16 = 1232,
  // and 1232 >> 4 is 77, "M".
  if (count == 2) out.push_back(static_cast<uint8_t>(bits >> 4));
  // Three characters hold 18 bits; dropping the low 2 leaves two bytes, so "TWE=" gives "Ma".
  if (count == 3) {
    out.push_back(static_cast<uint8_t>(bits >> 10));
    out.push_back(static_cast<uint8_t>(bits >> 2));
  }
  return out;
}

// The most bytes a PNG of `width` x `height` can hold: its rows unpacked (16-bit RGBA, a filter
// byte each) as stored deflate blocks, with room for its other chunks.
uint64_t largestPng(uint64_t width, uint64_t height) {
  const uint64_t rows = height * (1 + width * 8);
  return rows + rows / 1024 + (1u << 20);
}

uint32_t bigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// How much a packed picture may unpack to, told by what it starts with: nothing but a PNG, and
// no more than the PNG its header describes can hold. Empty while too little has been
// unpacked to tell; `error` says why it must stop.
std::optional<size_t> unpackBound(const std::vector<uint8_t>& start, std::string& error) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  constexpr size_t kHeaderEnd = 24;  // signature, chunk length and type, width and height
  const size_t known = std::min(start.size(), sizeof kSignature);
  if (!std::equal(start.begin(), start.begin() + static_cast<long>(known), kSignature)) {
    error = "textureImageData is not a PNG picture";
    return 0;
  }
  if (start.size() < kHeaderEnd) return std::nullopt;
  const uint64_t width = bigEndian32(start.data() + 16), height = bigEndian32(start.data() + 20);
  if (width == 0 || height == 0 || width * height * 4 > kMaxPictureBytes) {
    error = "textureImageData is too large once decoded";
    return 0;
  }
  return static_cast<size_t>(std::min<uint64_t>(largestPng(width, height), kMaxPngBytes));
}

// Unpacks gzip or zlib data (the header tells which); nothing when it is damaged or larger than
// the picture it holds can be, with the reason in `error`. A gzip stream's stated size is
// checked before anything is unpacked, and the picture's own header bounds the rest: a small
// file that unpacks to gigabytes costs a few kilobytes of work.
std::optional<std::vector<uint8_t>> inflateData(const std::vector<uint8_t>& packed,
                                                std::string& error) {
  const bool gzip = packed[0] == 0x1f;
  if (gzip && packed.size() >= 18) {
    const uint8_t* end = packed.data() + packed.size();
    const uint32_t stated = uint32_t{end[-4]} | (uint32_t{end[-3]} << 8) |
                            (uint32_t{end[-2]} << 16) | (uint32_t{end[-1]} << 24);
    if (stated > kMaxPngBytes) {
      error = "textureImageData says it unpacks to more than " +
              std::to_string(kMaxPngBytes >> 20) + " MB";
      return std::nullopt;
    }
  }
  z_stream zs{};
  if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
  zs.next_in = const_cast<Bytef*>(packed.data());
  zs.avail_in = static_cast<uInt>(packed.size());
  std::vector<uint8_t> out;
  std::optional<size_t> bound;
  std::array<uint8_t, 4096> chunk;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    zs.next_out = chunk.data();
    zs.avail_out = static_cast<uInt>(chunk.size());
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - zs.avail_out));
    if (!bound) bound = unpackBound(out, error);
    if (!error.empty()) break;
    if (out.size() > (bound ? *bound : kMaxPngBytes)) {
      error = "textureImageData unpacks to more than its picture can hold";
      break;
    }
    if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) break;  // truncated
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END || !error.empty()) {
    if (error.empty()) error = "textureImageData does not unpack";
    return std::nullopt;
  }
  return out;
}

std::optional<Image> pictureFromData(const std::string& base64, std::string& error) {
  auto bytes = decodeBase64(base64);
  if (!bytes || bytes->empty()) {
    error = "textureImageData is not base64";
    return std::nullopt;
  }
  const bool gzip = bytes->size() > 2 && (*bytes)[0] == 0x1f && (*bytes)[1] == 0x8b;
  const bool zlib = bytes->size() > 2 && ((*bytes)[0] & 0x0f) == 8 &&
                    (((*bytes)[0] << 8) | (*bytes)[1]) % 31 == 0;
  if (gzip || zlib) {
    auto unpacked = inflateData(*bytes, error);
    if (!unpacked) return std::nullopt;
    bytes = std::move(unpacked);
  }
  std::string why;
  auto image = decodePng(bytes->data(), bytes->size(), &why);
  if (!image) error = "textureImageData is " + why;
  return image;
}

// Compares as doubles, before the cast to uint32_t, so a fraction or a negative number is refused
// rather than turned into some other factor.
bool isBlendFactor(double v) {
  static constexpr uint32_t kFactors[] = {blend::kZero,     blend::kOne,
                                          blend::kSrcColor, blend::kOneMinusSrcColor,
                                          blend::kSrcAlpha, blend::kOneMinusSrcAlpha,
                                          blend::kDstAlpha, blend::kOneMinusDstAlpha,
                                          blend::kDstColor, blend::kOneMinusDstColor};
  for (uint32_t f : kFactors) {
    if (v == static_cast<double>(f)) return true;
  }
  return false;
}

// Each channel falls back on its own: a file with only startColorRed keeps the fallback's green,
// blue and alpha.
Color4F colorOf(const PlistDict& d, const std::string& prefix, Color4F fallback) {
  return {static_cast<float>(d.number(prefix + "Red", fallback.r)),
          static_cast<float>(d.number(prefix + "Green", fallback.g)),
          static_cast<float>(d.number(prefix + "Blue", fallback.b)),
          static_cast<float>(d.number(prefix + "Alpha", fallback.a))};
}

// The first of several spellings that the file uses (designers differ in a few key names).
float numberOf(const PlistDict& d, std::initializer_list<const char*> keys, float fallback) {
  // When a file holds several of the spellings, the first in the caller's list wins.
  for (const char* k : keys) {
    if (d.has(k)) return static_cast<float>(d.number(k, fallback));
  }
  return fallback;
}

}  // namespace

bool particleConfigFromPlist(const PlistDict& d, ParticleConfig& c, std::string& error) {
  // A property list without one emitter value (a picture alone, another program's file) is not
  // a particle file, even though every value has a default.
  const bool anyValue = d.has("maxParticles") || d.has("emitterType") ||
                        std::any_of(std::begin(kKeyRanges), std::end(kKeyRanges),
                                    [&d](const KeyRange& r) { return d.has(r.key); });
  if (!anyValue) {
    error = "it holds no particle values";
    return false;
  }
  const double maxParticles = d.number("maxParticles", 0);
  if (maxParticles < 0 || maxParticles > ParticleConfig::kMaxParticles) {
    error = "maxParticles " + std::to_string(maxParticles) + " is out of range";
    return false;
  }
  c.maxParticles = static_cast<int>(maxParticles);
  if (!valuesInRange(d, error)) return false;

  const double type = d.number("emitterType", 0);
  if (type != 0 && type != 1) {
    error = "emitterType must be 0 (gravity) or 1 (radius)";
    return false;
  }
  c.emitter = type == 1 ? ParticleConfig::Emitter::Radius : ParticleConfig::Emitter::Gravity;

  const double src = d.number("blendFuncSource", blend::kSrcAlpha);
  const double dst = d.number("blendFuncDestination", blend::kOneMinusSrcAlpha);
  if (!isBlendFactor(src) || !isBlendFactor(dst)) {
    error = "blendFuncSource/blendFuncDestination is not a blend factor";
    return false;
  }
  c.blend = {static_cast<uint32_t>(src), static_cast<uint32_t>(dst)};

  c.duration = numberOf(d, {"duration"}, -1);
  c.lifespan = numberOf(d, {"particleLifespan"}, 0);
  c.lifespanVariance = numberOf(d, {"particleLifespanVariance"}, 0);
  if (c.lifespan < 0) {
    error = "particleLifespan is negative";
    return false;
  }
  if (c.lifespan > 0 && c.maxParticles / static_cast<double>(c.lifespan) > kMaxEmissionRate) {
    error = "particleLifespan " + numberText(c.lifespan) + " with maxParticles " +
            std::to_string(c.maxParticles) + " emits more than " + numberText(kMaxEmissionRate) +
            " particles a second";
    return false;
  }
  c.angle = numberOf(d, {"angle"}, 0);
  c.angleVariance = numberOf(d, {"angleVariance"}, 0);
  c.sourcePositionVariance = {numberOf(d, {"sourcePositionVariancex"}, 0),
                              numberOf(d, {"sourcePositionVariancey"}, 0)};

  c.speed = numberOf(d, {"speed"}, 0);
  c.speedVariance = numberOf(d, {"speedVariance"}, 0);
  c.gravity = {numberOf(d, {"gravityx"}, 0), numberOf(d, {"gravityy"}, 0)};
  c.radialAcceleration = numberOf(d, {"radialAcceleration"}, 0);
  c.radialAccelerationVariance =
      numberOf(d, {"radialAccelVariance", "radialAccelerationVariance"}, 0);
  c.tangentialAcceleration = numberOf(d, {"tangentialAcceleration"}, 0);
  c.tangentialAccelerationVariance =
      numberOf(d, {"tangentialAccelVariance", "tangentialAccelerationVariance"}, 0);

  c.maxRadius = numberOf(d, {"maxRadius"}, 0);
  c.maxRadiusVariance = numberOf(d, {"maxRadiusVariance"}, 0);
  c.minRadius = numberOf(d, {"minRadius"}, 0);
  c.minRadiusVariance = numberOf(d, {"minRadiusVariance"}, 0);
  c.rotatePerSecond = numberOf(d, {"rotatePerSecond"}, 0);
  c.rotatePerSecondVariance = numberOf(d, {"rotatePerSecondVariance"}, 0);

  c.startSize = numberOf(d, {"startParticleSize"}, 0);
  c.startSizeVariance = numberOf(d, {"startParticleSizeVariance"}, 0);
  c.finishSize = numberOf(d, {"finishParticleSize"}, -1);
  c.finishSizeVariance =
      numberOf(d, {"finishParticleSizeVariance", "FinishParticleSizeVariance"}, 0);

  c.startColor = colorOf(d, "startColor", {1, 1, 1, 1});
  c.startColorVariance = colorOf(d, "startColorVariance", {0, 0, 0, 0});
  c.finishColor = colorOf(d, "finishColor", {1, 1, 1, 1});
  c.finishColorVariance = colorOf(d, "finishColorVariance", {0, 0, 0, 0});

  c.rotationStart = numberOf(d, {"rotationStart"}, 0);
  c.rotationStartVariance = numberOf(d, {"rotationStartVariance"}, 0);
  c.rotationEnd = numberOf(d, {"rotationEnd"}, 0);
  c.rotationEndVariance = numberOf(d, {"rotationEndVariance"}, 0);
  return true;
}

// Reads the file and checks its size, then leaves the parsing to particleConfigFromText. On
// failure it still returns a config that carries the name but is not marked valid, so callers test
// the flag and not the pointer.
std::shared_ptr<const ParticleConfig> loadParticleConfig(const std::string& name,
                                                         const FileLocator& files,
                                                         TextureCache& textures) {
  auto config = std::make_shared<ParticleConfig>();
  config->fileName = name;

  AssetBytes file = files.read(name);
  if (!file.ok()) {
    // Unreadable is reported with the same wording as a parse failure; the other statuses go
    // through the common asset message.
    if (file.status == AssetStatus::Unreadable) {
      logError("corrupt particle file: " + name + ": " + file.why);
    } else {
      logAssetProblem("particle file", name, file.status, file.why);
    }
    return config;
  }
  // A file of exactly 8388608 bytes still passes. The message spells the limit out, so it must
  // change together with kMaxFileBytes.
  if (file.size() > kMaxFileBytes) {
    logError("corrupt particle file: " + name + ": larger than 8 MB");
    return config;
  }
  return particleConfigFromText(name, file.bytes, files, textures);
}

std::shared_ptr<const ParticleConfig> particleConfigFromText(const std::string& name,
                                                             std::string_view text,
                                                             const FileLocator& files,
                                                             TextureCache& textures) {
  auto config = std::make_shared<ParticleConfig>();
  config->fileName = name;
  std::string why;
  PlistDict dict;
  if (!parsePlist(text, dict, why) || !particleConfigFromPlist(dict, *config, why)) {
    logError("corrupt particle file: " + name + ": " + why);
    *config = ParticleConfig{};
    config->fileName = name;
    return config;
  }

  // The picture file when there is one, else the picture inside the file.
  const std::string textureName = dict.string("textureFileName");
  const std::string data = dict.string("textureImageData");
  if (!textureName.empty() && files.exists(textureName)) {
    config->texture = textures.addImage(textureName);
  } else if (!data.empty()) {
    if (auto image = pictureFromData(data, why)) {
      config->texture = std::make_shared<Texture>(name + "#textureImageData", std::move(*image));
    } else {
      logError("corrupt particle file: " + name + ": " + why);
      config->reported = true;
      if (!textureName.empty()) config->texture = textures.addImage(textureName);
    }
  } else if (!textureName.empty()) {
    config->texture = textures.addImage(textureName);  // the placeholder and its error line
  }
  config->valid = true;
  return config;
}

}  // namespace acre
