// The celebration layer over an activity: the level-complete and event-complete sparkle bursts,
// each placed at the last requested position after its delay, with its sound.
#include "overlays/Particle.h"

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "game/DesignSpace.h"

namespace {

struct BurstKind {
  const char* file;
  const char* sound;
};
constexpr BurstKind kLevelComplete{"success (7).plist", "sparkle_1.mp3"};
constexpr BurstKind kEventComplete{"fruit.plist", "sparkle_2.mp3"};
constexpr float kEmissionTime = 0.5f;

}  // namespace

std::unique_ptr<Particle> Particle::create() {
  return acre::createLayer<Particle>();
}

bool Particle::init() {
  if (!acre::Layer::init()) return false;
  auto& engine = acre::Engine::get();
  acre::Size win = engine.director().getWinSize();
  computeScaleFactors(win, scaleX, scaleY, scaleMean);
  engine.events().setEnabled(true);
  return true;
}

void Particle::showParticle(acre::Vec2 position, bool isLevelComplete, float delay) {
  burstPosition = position;
  // A burst of the same kind that is still pending keeps its time and fires here.
  if (isLevelComplete) {
    scheduleOnce(&Particle::levelCompleteParticle, delay);
  } else {
    scheduleOnce(&Particle::eventCompleteParticle, delay);
  }
}

void Particle::levelCompleteParticle() {
  burst(kLevelComplete.file, kLevelComplete.sound);
}

void Particle::eventCompleteParticle() {
  burst(kEventComplete.file, kEventComplete.sound);
}

void Particle::burst(const char* file, const char* sound) {
  auto system = acre::ParticleSystem::create(file);
  system->setPosition(burstPosition);
  system->setDuration(kEmissionTime);
  // A finished burst goes at once, so that a long play does not pile them up.
  system->setAutoRemoveOnFinish(true);
  addChild(std::move(system));
  acre::Engine::get().audio().playEffect(sound);
}
