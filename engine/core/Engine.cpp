// The engine context: builds the services of one game from its configuration and makes itself
// the current engine while it lives.
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Memory.h"
#include "engine/files/AtomicFile.h"
#include "engine/node/NodeContext.h"
#include "engine/particles/ParticleSystem.h"

namespace acre {

namespace {

Engine* current = nullptr;
// Every engine alive, in the order they were made: when the current one goes, the newest of the
// others is current again. (A test may make a new engine before it lets the old one go.)
std::vector<Engine*> alive;

// The host of a platform without one: no method is ever found.
class AbsentHost final : public HostBackend {
 public:
  bool call(const HostMethod&, std::optional<bool>) override { return false; }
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

class Engine::Nodes final : public NodeContext {
 public:
  explicit Nodes(Engine& engine) : e_(engine) {}

  uint64_t steppingFrame() const override { return e_.director_.steppingFrame(); }
  void deferRelease(std::unique_ptr<Node> node) override {
    e_.director_.deferRelease(std::move(node));
  }
  Size winSize() const override { return e_.director_.getWinSize(); }
  TextureCache& textures() override { return e_.textures_; }
  EventDispatcher& events() override { return e_.events_; }
  Renderer* renderer() override { return e_.director_.renderer(); }
  void queueSave(std::shared_ptr<RenderTarget> target, std::string fileName) override {
    e_.director_.queueSave(std::move(target), std::move(fileName));
  }

  void scheduleOnce(Node* node, const TimerKey& key, std::function<void()> fn,
                    float delay) override {
    e_.scheduler_.scheduleOnce(node, key, std::move(fn), delay);
  }
  bool isScheduled(const Node* node, const TimerKey& key) const override {
    return e_.scheduler_.isScheduled(node, key);
  }
  void unschedule(const Node* node, const TimerKey& key) override {
    e_.scheduler_.unschedule(node, key);
  }
  void unscheduleAll(const Node* node) override { e_.scheduler_.unscheduleAll(node); }
  void scheduleUpdate(Node* node) override { e_.scheduler_.scheduleUpdate(node); }
  void unscheduleUpdate(const Node* node) override { e_.scheduler_.unscheduleUpdate(node); }
  bool isUpdateScheduled(const Node* node) const override {
    return e_.scheduler_.isUpdateScheduled(node);
  }
  void forget(const Node* node) override { e_.scheduler_.forget(node); }

 private:
  Engine& e_;
};

void Engine::makeCurrent(Engine* engine) {
  current = engine;
  if (!engine) {
    setLogRecorder(nullptr);
    NodeContext::setCurrent(nullptr);
    ParticleSystem::setSources(nullptr, nullptr);
    return;
  }
  Journal& journal = engine->journal_;
  setLogRecorder([&journal](const std::string& tag, const std::string& msg, bool isError) {
    if (isError) {
      journal.record("error", {{"msg", msg}});
    } else {
      journal.record("log", {{"tag", tag}, {"msg", msg}});
    }
  });
  NodeContext::setCurrent(engine->nodes_.get());
  ParticleSystem::setSources(&engine->particles_, &engine->random_);
}

Engine::Engine(EngineConfig config)
    : audio_(journal_, files_, audioOf(config, ownAudio_)),
      store_(journal_, config.writablePath / KeyValueStore::kFileName),
      host_(journal_, hostOf(config, ownHost_)),
      random_(config.seed),
      textures_(files_, &worker_),
      particles_(files_, textures_),
      director_(DirectorServices{.journal = &journal_,
                                 .events = &events_,
                                 .scheduler = &scheduler_,
                                 .files = &files_,
                                 .worker = &worker_,
                                 .textures = &textures_,
                                 .sceneReleased =
                                     [this] {
                                       // Particle files first: their pictures are then unused
                                       // too, and go with the others.
                                       particles_.removeUnused();
                                       // The director then has the renderer delete their
                                       // GL side and gives the freed memory back.
                                       textures_.releaseUnusedPictures();
                                       // The sounds no longer playing are decoded again
                                       // when played next.
                                       audio_.releaseIdleSounds();
                                     }}),
      nodes_(std::make_unique<Nodes>(*this)) {
  keepLargeBlocksApart();
  // A write that a crash or a kill cut short left its temporary file: it goes now.
  if (!config.writablePath.empty()) removeLeftoverTemporaries(config.writablePath);
  files_.setSearchPath(config.assetPaths);
  files_.setWritablePath(config.writablePath);
  alive.push_back(this);
  makeCurrent(this);
  // Read now that the engine is current, so that a bad store's error line is in the journal.
  store_.refresh();
}

Engine::~Engine() {
  // The scenes go first, while their nodes can still take their timers and listeners along.
  director_.releaseAll();
  alive.erase(std::find(alive.begin(), alive.end(), this));
  if (current == this) makeCurrent(alive.empty() ? nullptr : alive.back());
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
