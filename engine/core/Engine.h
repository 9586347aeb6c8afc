// The engine context: the director, scheduler, input dispatcher, texture and particle file
// caches, audio, store, host, files, random sources and journal of one running game, composed.
// A platform (desktop, headless, android, a test) creates one with its backends; the game
// reaches it through Engine::get(). The engine's own modules never do: while it is current it
// hands each what it needs (the log's recorder, the nodes' context, the particle sources).
//
//   acre::NullAudioBackend audio;
//   acre::Engine engine({.audio = &audio, .host = &host, .assetPaths = {dir}, .writablePath =
//   tmp}); acre::Engine::get().director().runWithScene(...);
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/base/Random.h"
#include "engine/base/Worker.h"
#include "engine/director/Director.h"
#include "engine/files/FileLocator.h"
#include "engine/host/Host.h"
#include "engine/input/EventDispatcher.h"
#include "engine/journal/Journal.h"
#include "engine/particles/ParticleCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/store/KeyValueStore.h"

namespace acre {

struct EngineConfig {
  AudioBackend* audio = nullptr;  // null: no sound
  HostBackend* host = nullptr;    // null: a host where no method is found
  std::vector<std::filesystem::path> assetPaths;
  std::filesystem::path writablePath;
  uint32_t seed = 5489u;
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine; exactly one exists while a game runs.
  static Engine& get();
  static bool exists();

  Director& director() { return director_; }
  Scheduler& scheduler() { return scheduler_; }
  EventDispatcher& events() { return events_; }
  TextureCache& textures() { return textures_; }
  ParticleCache& particles() { return particles_; }
  Audio& audio() { return audio_; }
  KeyValueStore& store() { return store_; }
  Host& host() { return host_; }
  FileLocator& files() { return files_; }
  Random& random() { return random_; }
  Journal& journal() { return journal_; }
  // The background thread for pictures decoded ahead and photos written.
  Worker& worker() { return worker_; }

 private:
  // First, so that it goes last: the jobs still queued finish before the engine is gone.
  Worker worker_;
  Journal journal_;
  FileLocator files_;
  std::unique_ptr<AudioBackend> ownAudio_;
  std::unique_ptr<HostBackend> ownHost_;
  Audio audio_;
  KeyValueStore store_;
  Host host_;
  Random random_;
  TextureCache textures_;
  ParticleCache particles_;
  EventDispatcher events_;
  Scheduler scheduler_;
  Director director_;
  class Nodes;
  std::unique_ptr<Nodes> nodes_;  // what nodes reach: this engine's members

  // Hands this engine's members to the modules that reach them (or, for null, nothing).
  static void makeCurrent(Engine* engine);
};

}  // namespace acre
