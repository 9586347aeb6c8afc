// The audio engine's calls: each one journaled, then handed to the backend with where the
// sound's bytes lie (a file of its own, or a stored entry of the app's archive). Effect ids are
// counted here so that every backend gives the same ids.
#include "engine/audio/Audio.h"

#include "engine/base/Log.h"
#include "engine/files/FileLocator.h"
#include "engine/journal/Journal.h"

namespace acre {

std::optional<AssetLocation> Audio::playable(const std::string& file) {
  AssetPlace sound = files_.locate(file);
  if (sound.ok()) {
    // Refused by its size before any backend decodes it.
    if (sound.where.length == 0) {
      sound.status = AssetStatus::Unreadable;
      sound.why = "empty";
    } else if (sound.where.length > kMaxSoundBytes) {
      sound.status = AssetStatus::Unreadable;
      sound.why = "larger than " + std::to_string(kMaxSoundBytes >> 20) + " MB";
    } else {
      return sound.where;
    }
  }
  if (reported_.insert(file).second) logAssetProblem("sound", file, sound.status, sound.why);
  return std::nullopt;
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
  journal_.record("music", {{"op", std::string("play")}, {"file", file}, {"loop", loop}});
  if (auto where = playable(file)) backend_->playMusic(*where, loop);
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
  if (auto where = playable(file)) backend_->playEffect(id, *where, loop, pitch, pan, gain);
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
