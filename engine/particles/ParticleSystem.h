// A particle emitter read from a property-list file (the common designer format: maxParticles,
// duration, particleLifespan, angle, speed, gravity, colours, sizes, emitterType gravity or
// radius, textureFileName or textureImageData, with their variances). It runs from creation;
// the simulation is deterministic, driven by the frame step and the shared random source.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/node/Node.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture.h"

namespace acre {

struct ParticleConfig;  // the parsed file, see ParticleConfig.h
class ParticleCache;
class Random;

class ParticleSystem : public Node {
 public:
  // A missing or corrupt file gives one error line and a system that emits nothing.
  static std::unique_ptr<ParticleSystem> create(const std::string& plistName);
  explicit ParticleSystem(std::shared_ptr<const ParticleConfig> config);
  ~ParticleSystem() override;

  // Where create() reads its files and where each new system takes its seed: the running
  // engine's cache and random source, handed in while it runs (null: none; a system then
  // seeds with 5489).
  static void setSources(ParticleCache* cache, Random* random);

  std::string_view className() const override { return "ParticleSystem"; }
  std::string dumpLabel() const override { return "ParticleSystem \"" + fileName() + "\""; }

  // Emission ends; living particles die out.
  void stopSystem();
  // Starts emitting again from the beginning, with no living particles.
  void resetSystem();
  // The emission time in seconds (-1: forever), counted from now.
  void setDuration(float seconds);
  float getDuration() const;
  // A system that has stopped emitting and whose particles have all died leaves its parent.
  void setAutoRemoveOnFinish(bool on);
  bool isActive() const;         // still emitting
  int getParticleCount() const;  // living particles
  const std::string& fileName() const;

  BlendFunc getBlendFunc() const;
  const TexturePtr& getTexture() const;

  void update(float dt) override;
  void onEnter() override;
  void draw(DrawContext& ctx, const AffineTransform& nodeToWorld) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace acre
