// The settings of a particle emitter as a property-list particle file gives them, with the
// texture already loaded. Shared by every system made from the same file.
//
//   auto config = loadParticleConfig("fW_Red.plist", engine.files(), engine.textures());
//   auto burst = std::make_unique<ParticleSystem>(config);
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture.h"

namespace acre {

class FileLocator;
class TextureCache;
struct PlistDict;

struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleConfig {
  enum class Emitter { Gravity = 0, Radius = 1 };
  static constexpr int kMaxParticles = 10000;

  std::string fileName;
  bool valid = false;  // false: the file could not be read, and the system emits nothing
  // Something in the file was wrong (its picture, say) and has been reported: the cache keeps
  // it, so that it is neither read nor unpacked again and its error line is written once.
  bool reported = false;

  Emitter emitter = Emitter::Gravity;
  int maxParticles = 0;
  float duration = -1;  // seconds of emission; -1: forever
  float lifespan = 0, lifespanVariance = 0;
  float angle = 0, angleVariance = 0;  // degrees, 90 = up
  Vec2 sourcePositionVariance;

  // Gravity emitters.
  float speed = 0, speedVariance = 0;
  Vec2 gravity;
  float radialAcceleration = 0, radialAccelerationVariance = 0;
  float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;

  // Radius emitters: particles circle the centre, from the start radius to the end radius.
  float maxRadius = 0, maxRadiusVariance = 0;
  float minRadius = 0, minRadiusVariance = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees

  float startSize = 0, startSizeVariance = 0;
  float finishSize = -1, finishSizeVariance = 0;  // -1: the start size throughout
  Color4F startColor, startColorVariance{0, 0, 0, 0};
  Color4F finishColor, finishColorVariance{0, 0, 0, 0};
  float rotationStart = 0, rotationStartVariance = 0;  // degrees, clockwise
  float rotationEnd = 0, rotationEndVariance = 0;

  BlendFunc blend = kBlendDefault;
  TexturePtr texture;  // null: solid squares

  // Particles per second: a full set over one lifespan.
  float emissionRate() const {
    return lifespan > 0 ? static_cast<float>(maxParticles) / lifespan : 0.0f;
  }
};

// The emitter settings of a parsed file (without the texture); false with the reason when a
// value is out of range.
bool particleConfigFromPlist(const PlistDict& dict, ParticleConfig& out, std::string& error);

// Reads a particle file found along the asset search path, with its texture (a picture file
// through the cache, or the picture inside the file). A missing or corrupt file gives one error
// line and a config marked not valid; never null.
std::shared_ptr<const ParticleConfig> loadParticleConfig(const std::string& name,
                                                         const FileLocator& files,
                                                         TextureCache& textures);
// The same for a file's text already read (`name` names it in the error lines).
std::shared_ptr<const ParticleConfig> particleConfigFromText(const std::string& name,
                                                             std::string_view text,
                                                             const FileLocator& files,
                                                             TextureCache& textures);

}  // namespace acre
