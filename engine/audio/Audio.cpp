// The audio engine's calls: each one journaled, then handed to the backend with where the
// sound's bytes lie (a file of its own, or a stored entry of the app's archive). Effect ids are
// counted here so that every backend gives the same ids.
#include "engine/audio/Audio.h"

#include "engine/base/Log.h"
#include "engine/files/FileLocator.h"
#include "engine/journal/Journal.h"

namespace acre {

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
  journal_.record("music", {{"op", std::string("play")}, {"file", file}, {"loop", loop}});
  const AssetPlace sound = files_.locate(file);
  if (sound.ok()) {
    backend_->playMusic(sound.where, loop);
  } else {
    logAssetProblem("sound", file, sound.status, sound.why);
  }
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
  const AssetPlace sound = files_.locate(file);
  if (sound.ok()) {
    backend_->playEffect(id, sound.where, loop, pitch, pan, gain);
  } else {
    logAssetProblem("sound", file, sound.status, sound.why);
  }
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
