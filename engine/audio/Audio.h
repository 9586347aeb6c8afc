// The simple audio engine the game speaks to: one background music track and sound effects
// with ids. It journals every call and hands it to a backend (SDL2_mixer on the desktop,
// nothing headless). Ids are given here, from 1 up, so logs are the same on every backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/files/AssetSource.h"

namespace acre {

class FileLocator;
class Journal;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // `where`: the sound's own file, or a stored entry inside the app's archive (a phone's player
  // opens the archive at the entry's offset).
  virtual void playMusic(const AssetLocation& where, bool loop) = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void playEffect(unsigned id, const AssetLocation& where, bool loop, float pitch,
                          float pan, float gain) = 0;
  virtual void stopEffect(unsigned id) = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  virtual void stopAllEffects() = 0;
  // Lets go of what the backend keeps of the sounds not playing now (decoded samples): a scene
  // has gone. A sound is made again when it is played next.
  virtual void releaseIdleSounds() {}
  // The bytes of decoded sound the backend holds in the process (0 where the platform's player
  // keeps them, as a phone's does).
  virtual size_t soundBytesHeld() const { return 0; }
};

class NullAudioBackend final : public AudioBackend {
 public:
  void playMusic(const AssetLocation&, bool) override {}
  void pauseMusic() override {}
  void resumeMusic() override {}
  void playEffect(unsigned, const AssetLocation&, bool, float, float, float) override {}
  void stopEffect(unsigned) override {}
  void pauseAllEffects() override {}
  void resumeAllEffects() override {}
  void stopAllEffects() override {}
};

class Audio {
 public:
  Audio(Journal& journal, const FileLocator& files, AudioBackend& backend)
      : journal_(journal), files_(files), backend_(&backend) {}

  void setBackend(AudioBackend& backend) { backend_ = &backend; }

  // The largest sound file handed to the backend: minutes of music, far beyond any effect.
  static constexpr uint64_t kMaxSoundBytes = uint64_t{16} << 20;

  // A missing, empty or oversized sound file gives one error line the first time it is asked
  // for ("missing sound: X.mp3") and still an id; so does one stored compressed in the app's
  // archive, which cannot be streamed.
  void playBackgroundMusic(const std::string& file, bool loop = true);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();

  unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                      float gain = 1);
  void stopEffect(unsigned id);
  void pauseAllEffects();
  void resumeAllEffects();
  void stopAllEffects();
  // A scene has gone: the backend lets go of the sounds not playing now (not journalled: what
  // the game hears stays the same).
  void releaseIdleSounds() { backend_->releaseIdleSounds(); }
  size_t soundBytesHeld() const { return backend_->soundBytesHeld(); }

 private:
  Journal& journal_;
  const FileLocator& files_;
  AudioBackend* backend_;
  unsigned nextId_ = 1;
  std::set<std::string> reported_;  // sound files whose error line has been written

  // Where the sound lies, or nothing (with its error line, once).
  std::optional<AssetLocation> playable(const std::string& file);
};

}  // namespace acre
