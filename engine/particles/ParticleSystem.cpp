// Particle emitters: particles are born at the emitter's origin (within the position
// variance), live their lifespan and are drawn as one textured quad each. Positions stay in
// the system's own space, so moving the emitter moves its particles with it. Every random
// draw comes from the system's own generator, seeded from the shared twister when the system
// is made, so a run is the same for the same seed and frame steps.
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleCache.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/render/DrawContext.h"

namespace acre {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// The delta fields are changes per second, fixed at birth by emit, so advance needs no division by
// the lifespan. timeToLive counts down in seconds, and update drops the particle when it reaches
// zero.
struct Particle {
  Vec2 pos;
  float timeToLive = 0;
  Color4F color, deltaColor;
  float size = 0, deltaSize = 0;
  float rotation = 0, deltaRotation = 0;
  // Gravity emitters.
  Vec2 velocity;
  float radialAccel = 0, tangentialAccel = 0;
  // Radius emitters: the circle's centre (within the position variance) and place on it.
  Vec2 centre;
  float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
};

float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Clamps before scaling, because a colour stepped frame by frame can drift slightly outside 0 to 1
// and would wrap round in a byte. 0.5 gives 127.5, which rounds to 128.
uint8_t toByte(float v) {
  return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f));
}

}  // namespace

struct ParticleSystem::State {
  std::shared_ptr<const ParticleConfig> config;
  std::vector<Particle> particles;
  std::mt19937 rng;
  // A copy of the config's value, so that setDuration changes this system and not the others
  // sharing the config.
  float duration = -1;
  float elapsed = 0;
  // Seconds gathered towards the next births; what is left after a frame's births carries over to
  // the next frame.
  float emitCounter = 0;
  bool active = false;
  bool autoRemove = false;

  // A uniform number in [-1, 1], computed here so every standard library gives the same one.
  float spread() { return static_cast<float>(rng()) / 4294967295.0f * 2.0f - 1.0f; }

  // The calls to spread run in a fixed order (braced lists evaluate left to right). Adding,
  // removing or reordering one changes all later particles for the same seed.
  void emit() {
    const ParticleConfig& c = *config;
    Particle p;
    p.pos = {c.sourcePositionVariance.x * spread(), c.sourcePositionVariance.y * spread()};
    // A variance larger than the lifespan can give a negative life: 1 + 2 * -1 = -1 becomes 0.
    // Such a particle keeps zero deltas and goes in the same update.
    p.timeToLive = std::max(0.0f, c.lifespan + c.lifespanVariance * spread());

    auto vary = [this](const Color4F& base, const Color4F& var) {
      return Color4F{clamp01(base.r + var.r * spread()), clamp01(base.g + var.g * spread()),
                     clamp01(base.b + var.b * spread()), clamp01(base.a + var.a * spread())};
    };
    p.color = vary(c.startColor, c.startColorVariance);
    const Color4F end = vary(c.finishColor, c.finishColorVariance);

    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * spread());
    // Without a finish size of its own, the particle ends at the size it actually drew, variance
    // included, so deltaSize comes out as 0.
    float endSize = p.size;
    if (c.finishSize != -1)
      endSize = std::max(0.0f, c.finishSize + c.finishSizeVariance * spread());

    p.rotation = c.rotationStart + c.rotationStartVariance * spread();
    const float endRotation = c.rotationEnd + c.rotationEndVariance * spread();

    const float angle = (c.angle + c.angleVariance * spread()) * kRadiansPerDegree;
    if (c.emitter == ParticleConfig::Emitter::Gravity) {
      const float speed = c.speed + c.speedVariance * spread();
      p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
      p.radialAccel = c.radialAcceleration + c.radialAccelerationVariance * spread();
      p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelerationVariance * spread();
    } else {
      p.radius = c.maxRadius + c.maxRadiusVariance * spread();
      const float endRadius = c.minRadius + c.minRadiusVariance * spread();
      p.angle = angle;
      p.degreesPerSecond = c.rotatePerSecond + c.rotatePerSecondVariance * spread();
      // A radius going from 100 to 20 over 2 seconds changes by -40 a second.
      if (p.timeToLive > 0) p.deltaRadius = (endRadius - p.radius) / p.timeToLive;
      // The centre must be kept before pos moves out to the circle, since advance rebuilds pos
      // from it.
      p.centre = p.pos;
      p.pos = p.centre + Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }

    if (p.timeToLive > 0) {
      const float inv = 1.0f / p.timeToLive;
      p.deltaColor = {(end.r - p.color.r) * inv, (end.g - p.color.g) * inv,
                      (end.b - p.color.b) * inv, (end.a - p.color.a) * inv};
      p.deltaSize = (endSize - p.size) * inv;
      p.deltaRotation = (endRotation - p.rotation) * inv;
    }
    particles.push_back(p);
  }

  // Moves one particle by dt seconds. For gravity emitters the velocity changes first and the new
  // velocity moves the particle; swapping the two steps would alter the paths.
  void advance(Particle& p, float dt) const {
    const ParticleConfig& c = *config;
    if (c.emitter == ParticleConfig::Emitter::Gravity) {
      // Radial acceleration pushes away from the emitter's origin, tangential turns around it.
      Vec2 radial;
      const float len = p.pos.length();
      // At the origin there is no outward direction, and dividing by a zero length would spoil the
      // position for good.
      if (len > 0) radial = p.pos * (1.0f / len);
      // The outward direction turned a quarter counter-clockwise: (1, 0) gives (0, 1).
      const Vec2 tangential{-radial.y, radial.x};
      const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
      p.velocity += accel * dt;
      p.pos += p.velocity * dt;
    } else {
      p.angle += p.degreesPerSecond * kRadiansPerDegree * dt;
      p.radius = std::max(0.0f, p.radius + p.deltaRadius * dt);
      p.pos = p.centre + Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
  }
};

namespace {

// Not owned, and shared by all systems. setSources has to run before create can load a file.
ParticleCache* sourceCache = nullptr;
Random* sourceRandom = nullptr;

}  // namespace

void ParticleSystem::setSources(ParticleCache* cache, Random* random) {
  sourceCache = cache;
  sourceRandom = random;
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistName) {
  if (!sourceCache) {
    logError("no engine to load the particle file " + plistName);
    return std::make_unique<ParticleSystem>(nullptr);
  }
  return std::make_unique<ParticleSystem>(sourceCache->config(plistName));
}

// A null config is replaced by an empty, not valid one, so the other methods use config without
// checking it and the system emits nothing.
ParticleSystem::ParticleSystem(std::shared_ptr<const ParticleConfig> config)
    : state_(std::make_unique<State>()) {
  if (!config) {
    auto empty = std::make_shared<ParticleConfig>();
    config = empty;
  }
  state_->config = std::move(config);
  // Takes one number from the shared generator, so the order in which systems are made decides
  // their seeds. Without a source the seed is fixed.
  const uint32_t seed = sourceRandom ? static_cast<uint32_t>(sourceRandom->twister()()) : 5489u;
  state_->rng.seed(seed);
  state_->duration = state_->config->duration;
  state_->active = state_->config->valid;
  // update stops births at maxParticles, so the vector does not reallocate while running.
  state_->particles.reserve(static_cast<size_t>(state_->config->maxParticles));
}

ParticleSystem::~ParticleSystem() = default;

// Ends births only; particles already alive finish their lives in update.
void ParticleSystem::stopSystem() {
  state_->active = false;
  state_->elapsed = state_->duration;
  state_->emitCounter = 0;
}

// Drops live particles and starts again, keeping a duration given by setDuration. The generator is
// not reseeded, so the new run draws different numbers.
void ParticleSystem::resetSystem() {
  state_->active = state_->config->valid;
  state_->elapsed = 0;
  state_->emitCounter = 0;
  state_->particles.clear();
}

// Counts the new duration from now, but does not restart a stopped system.
void ParticleSystem::setDuration(float seconds) {
  state_->duration = seconds;
  state_->elapsed = 0;
}

float ParticleSystem::getDuration() const {
  return state_->duration;
}
bool ParticleSystem::isActive() const {
  return state_->active;
}
int ParticleSystem::getParticleCount() const {
  return static_cast<int>(state_->particles.size());
}
const std::string& ParticleSystem::fileName() const {
  return state_->config->fileName;
}
BlendFunc ParticleSystem::getBlendFunc() const {
  return state_->config->blend;
}
const TexturePtr& ParticleSystem::getTexture() const {
  return state_->config->texture;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

// Births come before ageing, so a new particle also ages by dt in the frame it is born.
void ParticleSystem::update(float dt) {
  State& s = *state_;
  const ParticleConfig& c = *s.config;
  const size_t capacity = static_cast<size_t>(c.maxParticles);

  if (s.active) {
    const float rate = c.emissionRate();
    if (rate > 0) {
      // 100 particles with a lifespan of 2 give 50 a second, an interval of 0.02. A frame of 0.05
      // then emits two and carries about 0.01 over.
      const float interval = 1.0f / rate;
      // No time gathers while the system is full, so a freed place is not followed by a flood of
      // overdue births.
      if (s.particles.size() < capacity) s.emitCounter += dt;
      while (s.particles.size() < capacity && s.emitCounter > interval) {
        s.emit();
        s.emitCounter -= interval;
      }
    }
    s.elapsed += dt;
    if (s.duration != -1 && s.elapsed > s.duration) stopSystem();
  }

  for (size_t i = 0; i < s.particles.size();) {
    Particle& p = s.particles[i];
    // After a removal, i stays put, because the particle moved into this place has not been aged
    // yet.
    p.timeToLive -= dt;
    if (p.timeToLive > 0) {
      s.advance(p, dt);
      ++i;
    } else {
      // Order among particles does not matter for a burst; the last one takes the free place.
      p = s.particles.back();
      s.particles.pop_back();
    }
  }
  // Done: it goes at the end of the frame, with its room for particles.
  if (s.autoRemove && !s.active && s.particles.empty()) removeFromParent();
}

void ParticleSystem::setAutoRemoveOnFinish(bool on) {
  state_->autoRemove = on;
}

void ParticleSystem::draw(DrawContext& ctx, const AffineTransform& nodeToWorld) {
  const State& s = *state_;
  const Texture* texture = s.config->texture.get();
  const float opacity = static_cast<float>(getOpacity()) / 255.0f;
  // The whole picture, wherever its kept pixels lie.
  const float uLeft = texture ? texture->u(0) : 0.0f;
  // The edges are asked for in picture pixels; without a texture the plain range 0 to 1 serves.
  const float uRight = texture ? texture->u(static_cast<float>(texture->width())) : 1.0f;
  const float vTop = texture ? texture->v(0) : 0.0f;
  const float vBottom = texture ? texture->v(static_cast<float>(texture->height())) : 1.0f;
  for (const Particle& p : s.particles) {
    const float half = p.size / 2;
    // Positive rotation turns clockwise on screen (y points up).
    const float rad = -p.rotation * kRadiansPerDegree;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // Turns the corner about the particle's centre, then applies the node's transform. At rotation
    // 90, cs is 0 and sn is -1, so (1, 0) goes to (0, -1): right turns to bottom, clockwise.
    auto corner = [&](float x, float y) {
      return nodeToWorld.apply(Vec2{p.pos.x + x * cs - y * sn, p.pos.y + x * sn + y * cs});
    };
    // The node's opacity scales alpha alone: alpha 0.5 at opacity 128 gives 64.
    const Color4B color{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b),
                        toByte(p.color.a * opacity)};
    Vertex* v = ctx.list.appendQuad(texture, s.config->blend);
    const Vec2 bl = corner(-half, -half), br = corner(half, -half);
    const Vec2 tl = corner(-half, half), tr = corner(half, half);
    // Vertex order is bottom-left, bottom-right, top-left, top-right. vTop is the picture's row 0,
    // as picture rows count downwards while y points up.
    v[0] = {bl.x, bl.y, uLeft, vBottom, color};
    v[1] = {br.x, br.y, uRight, vBottom, color};
    v[2] = {tl.x, tl.y, uLeft, vTop, color};
    v[3] = {tr.x, tr.y, uRight, vTop, color};
  }
}

}  // namespace acre
