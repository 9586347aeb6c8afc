// Real sound on the desktop through SDL2_mixer: the looping background music and the sound
// effects with their loop flags, ids, pan and gain, decoded from the generated MP3 files.
// Pitch is not supported by SDL_mixer: effects always play at their own pitch. The headless
// runner decodes with it too (on SDL's dummy driver), so a damaged sound is the same line there.
//
//   acre::desktop::SdlAudioBackend audio;      // one error line and silence without a device
//   acre::Engine engine({.audio = &audio, ...});
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/audio/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace acre::desktop {

class SdlAudioBackend final : public AudioBackend {
 public:
  // The game's sounds are made at 22,050 Hz: mixed at that rate, every sample of them is kept,
  // and a decoded sound takes half the memory it would at 44.1 kHz.
  static constexpr int kFrequency = 22050;
  static constexpr int kChannels = 16;      // effects playing at once, to start with
  static constexpr int kMaxChannels = 256;  // the most the mixer grows to

  // `driver`: SDL's audio driver to use ("dummy" decodes and mixes into nothing, as the headless
  // runner does); null for SDL's own choice.
  explicit SdlAudioBackend(const char* driver = nullptr);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  // False when the audio device could not be opened; every call is then silent.
  bool isOpen() const { return open_; }

  // Sounds are files of their own on the desktop; one inside an archive (a phone's APK) is
  // refused with one error line.
  void playMusic(const AssetLocation& where, bool loop) override;
  void pauseMusic() override;
  void resumeMusic() override;
  void playEffect(unsigned id, const AssetLocation& where, bool loop, float pitch, float pan,
                  float gain) override;
  void stopEffect(unsigned id) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void stopAllEffects() override;
  // Frees the decoded effects that no channel plays (they are decoded again when played next);
  // a sound that could not be decoded stays known as such.
  void releaseIdleSounds() override;
  size_t soundBytesHeld() const override;

  // Whether the effect with this id is still sounding.
  bool isPlaying(unsigned id) const;
  // Where the music is, in seconds from its start (0 without music).
  double musicPosition() const;
  // Silences the music and every effect at once (the game has ended).
  void haltAll();

 private:
  struct Playing {
    int channel;
    Mix_Chunk* chunk;
  };
  // The decoded effect, cached by path; null (reported once) when it cannot be decoded.
  Mix_Chunk* chunk(const std::string& path);
  // Decodes a whole file; `why` says what was wrong (nothing decoded, or the decoder's own
  // complaint about damage, kept off the terminal).
  Mix_Chunk* decode(const std::string& path, std::string& why);
  bool decodesCleanly(const std::string& path, std::string& why);
  int freeChannel();

  bool open_ = false;
  bool initedAudio_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::set<std::string> reported_;       // sounds whose decoding complained (told once)
  std::map<unsigned, Playing> effects_;  // id -> where it plays
  std::map<int, unsigned> owners_;       // channel -> the id that last started on it
  Mix_Music* music_ = nullptr;
  std::string musicPath_;
  int channels_ = 0;
};

}  // namespace acre::desktop
