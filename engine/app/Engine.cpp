// The engine context: builds the services of one game from its configuration and makes itself
// the current engine while it lives.
#include "engine/app/Engine.h"

#include <cstdio>
#include <cstdlib>

namespace acre {

namespace {

Engine* current = nullptr;

// The host of a platform without one: no method is ever found.
class AbsentHost final : public HostBackend {
 public:
  bool callStaticVoidMethod(const std::string&, const std::string&, const std::string&,
                            std::optional<bool>) override {
    return false;
  }
  void openURL(const std::string&) override {}
  void messageBox(const std::string&, const std::string&) override {}
};

AudioBackend& audioOf(const EngineConfig& config, std::unique_ptr<AudioBackend>& own) {
  if (config.audio) return *config.audio;
  own = std::make_unique<NullAudioBackend>();
  return *own;
}

HostBackend& hostOf(const EngineConfig& config, std::unique_ptr<HostBackend>& own) {
  if (config.host) return *config.host;
  own = std::make_unique<AbsentHost>();
  return *own;
}

}  // namespace

Engine::Engine(EngineConfig config)
    : audio_(journal_, files_, audioOf(config, ownAudio_)),
      store_(journal_, config.writablePath / KeyValueStore::kFileName),
      host_(journal_, hostOf(config, ownHost_)),
      random_(config.seed),
      textures_(files_, &worker_),
      particles_(files_, textures_) {
  files_.setSearchPath(config.assetPaths);
  files_.setWritablePath(config.writablePath);
  previous_ = current;
  current = this;
  // Read now that the engine is current, so that a bad store's error line is in the journal.
  store_.refresh();
}

Engine::~Engine() {
  // The scenes go first, while their nodes can still take their timers and listeners along.
  director_.releaseAll();
  if (current == this) current = previous_;
}

Engine& Engine::get() {
  if (!current) {
    std::fputs("acreland: the engine was used before it was created\n", stderr);
    std::abort();
  }
  return *current;
}

bool Engine::exists() {
  return current != nullptr;
}

}  // namespace acre
