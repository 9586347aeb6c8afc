// The audio engine's calls: each one journaled, then handed to the backend with the located
// file. Effect ids are counted here so that every backend gives the same ids.
#include "engine/audio/Audio.h"

#include "engine/base/Log.h"
#include "engine/files/FileLocator.h"
#include "engine/journal/Journal.h"

namespace acre {

std::optional<std::string> Audio::playable(const std::string& file) {
  std::string problem;
  const auto path = files_.find(file);
  if (!path) {
    problem = "missing sound: " + file;
  } else {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(*path, ec);
    if (ec) {
      problem = "unreadable sound: " + file + ": " + ec.message();
    } else if (size == 0) {
      problem = "unreadable sound: " + file + ": empty";
    } else if (size > kMaxSoundBytes) {
      problem = "unreadable sound: " + file + ": larger than " + std::to_string(kMaxSoundBytes) +
                " bytes";
    } else {
      return path->string();
    }
  }
  if (reported_.insert(file).second) logError(problem);
  return std::nullopt;
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
  journal_.record("music", {{"op", std::string("play")}, {"file", file}, {"loop", loop}});
  if (auto path = playable(file)) backend_->playMusic(*path, loop);
}

void Audio::pauseBackgroundMusic() {
  journal_.record("music", {{"op", std::string("pause")}});
  backend_->pauseMusic();
}

void Audio::resumeBackgroundMusic() {
  journal_.record("music", {{"op", std::string("resume")}});
  backend_->resumeMusic();
}

unsigned Audio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  const unsigned id = nextId_++;
  journal_.record("sound", {{"op", std::string("play")},
                            {"file", file},
                            {"loop", loop},
                            {"pitch", static_cast<double>(pitch)},
                            {"pan", static_cast<double>(pan)},
                            {"gain", static_cast<double>(gain)},
                            {"id", static_cast<int64_t>(id)}});
  if (auto path = playable(file)) backend_->playEffect(id, *path, loop, pitch, pan, gain);
  return id;
}

void Audio::stopEffect(unsigned id) {
  journal_.record("sound", {{"op", std::string("stop")}, {"id", static_cast<int64_t>(id)}});
  backend_->stopEffect(id);
}

void Audio::pauseAllEffects() {
  journal_.record("sound", {{"op", std::string("pauseAll")}});
  backend_->pauseAllEffects();
}

void Audio::resumeAllEffects() {
  journal_.record("sound", {{"op", std::string("resumeAll")}});
  backend_->resumeAllEffects();
}

void Audio::stopAllEffects() {
  journal_.record("sound", {{"op", std::string("stopAll")}});
  backend_->stopAllEffects();
}

}  // namespace acre
