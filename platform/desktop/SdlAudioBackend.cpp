// SDL2_mixer under the game's audio engine. Each effect id remembers its channel and chunk, and a
// channel remembers the id that last started on it, so stopping an old id never halts a newer
// sound that reuses the channel.
#include "platform/desktop/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace acre::desktop {

namespace {

// The mixer's buffer, about 20 ms of sound: 512 samples at 22,050 Hz; a web page mixes at the
// browser's own rate (48 kHz, say), on its main thread between frames: 1,024 samples there.
#if defined(__EMSCRIPTEN__)
constexpr int kChunkSamples = 1024;
#else
constexpr int kChunkSamples = 512;
#endif

std::string mixerError() {
  const char* e = Mix_GetError();
  return e && *e ? e : "unknown error";
}

// The sound's own file; false, with one error line, for a part of a larger file.
bool isOwnFile(const AssetLocation& where) {
  if (where.offset == 0) return true;
  logError("cannot play " + where.file.string() + " at byte " + std::to_string(where.offset) +
           ": the desktop plays sounds from files of their own");
  return false;
}

// The lines a decoder prints of its own while it decodes on this thread (SDL_mixer's MP3 decoder
// writes its complaints about a damaged file to stderr), caught so that the game says one line
// of its own instead.
class DecoderLines {
 public:
  DecoderLines() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = file_ ? ::dup(STDERR_FILENO) : -1;
    if (saved_ >= 0) ::dup2(::fileno(file_), STDERR_FILENO);
  }
  ~DecoderLines() {
    restore();
    if (file_) std::fclose(file_);
  }
  DecoderLines(const DecoderLines&) = delete;
  DecoderLines& operator=(const DecoderLines&) = delete;

  // The first line caught; empty when the decoder said nothing.
  std::string first() {
    restore();
    if (!file_) return {};
    std::rewind(file_);
    char line[256] = {};
    if (!std::fgets(line, sizeof line, file_)) return {};
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

// Named as the game names the sound, so the line is the same wherever the assets lie.
std::string undecodable(const AssetLocation& where, const std::string& why) {
  return "unreadable sound: " + where.file.filename().string() + ": " + why;
}

// A decoded sound's samples move to pages of their own, given back whole when the sound is let
// go: decoding a visit's sounds again, hour after hour, then leaves no holes in the heap. The
// chunk no longer owns its samples (SDL_mixer frees only the chunk); where pages cannot be had,
// it keeps the decoder's buffer.
void moveToOwnPages(Mix_Chunk* sound) {
#if defined(__linux__)
  if (!sound->allocated || sound->alen == 0) return;
  void* pages =
      ::mmap(nullptr, sound->alen, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) return;
  std::memcpy(pages, sound->abuf, sound->alen);
  SDL_free(sound->abuf);
  sound->abuf = static_cast<Uint8*>(pages);
  sound->allocated = 0;
#else
  (void)sound;
#endif
}

void freeSound(Mix_Chunk* sound) {
#if defined(__linux__)
  if (!sound->allocated && sound->abuf) ::munmap(sound->abuf, sound->alen);
#endif
  Mix_FreeChunk(sound);
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(const char* driver) {
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logError(std::string("sound is off: ") + SDL_GetError());
    return;
  }
  initedAudio_ = true;
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
    logError("sound is off: MP3 decoding is not available: " + mixerError());
    return;
  }
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
    logError("sound is off: the audio device cannot be opened: " + mixerError());
    return;
  }
  channels_ = Mix_AllocateChannels(kChannels);
  open_ = true;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : chunks_) {
      if (chunk) freeSound(chunk);
    }
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
  }
  if (initedAudio_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

double SdlAudioBackend::musicPosition() const {
  if (!open_ || !music_) return 0;
  const double position = Mix_GetMusicPosition(music_);
  return position < 0 ? 0 : position;
}

void SdlAudioBackend::haltAll() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  effects_.clear();
  owners_.clear();
}

void SdlAudioBackend::playMusic(const AssetLocation& where, bool loop) {
  if (!open_ || !isOwnFile(where)) return;
  const std::string path = where.file.string();
  if (path != musicPath_ || !music_) {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    musicPath_ = path;
    // Decoded once through to the end first: music that is damaged would make the decoder
    // complain in its own words at every loop. It is one line of ours and no music instead.
    std::string why;
    if (!decodesCleanly(path, why)) {
      logError(undecodable(where, why));
      return;
    }
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
      logError(undecodable(where, mixerError()));
      return;
    }
  }
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
    logError("cannot play the music " + path + ": " + mixerError());
  }
}

void SdlAudioBackend::pauseMusic() {
  if (open_) Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
  if (open_) Mix_ResumeMusic();
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& path) {
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  // The file is opened and closed here: SDL_mixer left to close it itself keeps the handle of a
  // file it cannot decode.
  std::string why;
  Mix_Chunk* decoded = decode(path, why);
  if (decoded) moveToOwnPages(decoded);
  // A file that does not decode is reported once; one that decodes with complaints plays what
  // of it decodes, with one line.
  if (!why.empty() && reported_.insert(path).second) {
    logError(undecodable(AssetLocation{path, 0, 0}, why));
  }
  chunks_[path] = decoded;
  return decoded;
}

Mix_Chunk* SdlAudioBackend::decode(const std::string& path, std::string& why) {
  DecoderLines lines;
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  Mix_Chunk* decoded = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
  if (file) SDL_RWclose(file);
  if (!decoded) {
    lines.first();
    why = mixerError();
  } else if (std::string said = lines.first(); !said.empty()) {
    why = "damaged: the decoder says \"" + said + "\"";
  }
  return decoded;
}

bool SdlAudioBackend::decodesCleanly(const std::string& path, std::string& why) {
  Mix_Chunk* decoded = decode(path, why);
  if (decoded) Mix_FreeChunk(decoded);
  return why.empty();
}

int SdlAudioBackend::freeChannel() {
  for (;;) {
    for (int ch = 0; ch < channels_; ++ch) {
      if (Mix_Playing(ch) == 0) return ch;
    }
    if (channels_ >= kMaxChannels) return -1;
    channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxChannels));
  }
}

void SdlAudioBackend::playEffect(unsigned id, const AssetLocation& where, bool loop,
                                 float /*pitch*/, float pan, float gain) {
  if (!open_ || !isOwnFile(where)) return;
  const std::string path = where.file.string();
  Mix_Chunk* sound = chunk(path);
  if (!sound) return;
  // With every channel busy the effect is left out, as a phone's mixer would do.
  const int ch = freeChannel();
  if (ch < 0) return;

  // Volume and pan are set before the channel starts, so no buffer is mixed without them.
  const float g = std::clamp(gain, 0.0f, 1.0f);
  Mix_Volume(ch, static_cast<int>(std::lround(g * MIX_MAX_VOLUME)));
  const float p = std::clamp(pan, -1.0f, 1.0f);
  const auto left = static_cast<Uint8>(std::lround(255 * (p > 0 ? 1 - p : 1)));
  const auto right = static_cast<Uint8>(std::lround(255 * (p < 0 ? 1 + p : 1)));
  Mix_SetPanning(ch, left, right);

  if (Mix_PlayChannel(ch, sound, loop ? -1 : 0) < 0) {
    logError("cannot play the sound " + path + ": " + mixerError());
    return;
  }
  if (auto old = owners_.find(ch); old != owners_.end()) effects_.erase(old->second);
  owners_[ch] = id;
  effects_[id] = Playing{ch, sound};
}

bool SdlAudioBackend::isPlaying(unsigned id) const {
  if (!open_) return false;
  auto it = effects_.find(id);
  if (it == effects_.end()) return false;
  const auto owner = owners_.find(it->second.channel);
  return owner != owners_.end() && owner->second == id && Mix_Playing(it->second.channel) != 0 &&
         Mix_GetChunk(it->second.channel) == it->second.chunk;
}

void SdlAudioBackend::stopEffect(unsigned id) {
  if (!open_) return;
  if (isPlaying(id)) Mix_HaltChannel(effects_[id].channel);
  if (auto it = effects_.find(id); it != effects_.end()) {
    owners_.erase(it->second.channel);
    effects_.erase(it);
  }
}

void SdlAudioBackend::releaseIdleSounds() {
  if (!open_) return;
  std::set<Mix_Chunk*> playing;
  for (int ch = 0; ch < channels_; ++ch) {
    if (Mix_Playing(ch) != 0) playing.insert(Mix_GetChunk(ch));
  }
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    Mix_Chunk* sound = it->second;
    if (!sound || playing.count(sound)) {
      ++it;
      continue;
    }
    for (auto e = effects_.begin(); e != effects_.end();) {
      if (e->second.chunk != sound) {
        ++e;
        continue;
      }
      if (auto owner = owners_.find(e->second.channel);
          owner != owners_.end() && owner->second == e->first) {
        owners_.erase(owner);
      }
      e = effects_.erase(e);
    }
    freeSound(sound);
    it = chunks_.erase(it);
  }
}

size_t SdlAudioBackend::soundBytesHeld() const {
  size_t bytes = 0;
  for (const auto& [path, sound] : chunks_) {
    if (sound) bytes += sound->alen;
  }
  return bytes;
}

void SdlAudioBackend::pauseAllEffects() {
  if (open_) Mix_Pause(-1);
}

void SdlAudioBackend::resumeAllEffects() {
  if (open_) Mix_Resume(-1);
}

void SdlAudioBackend::stopAllEffects() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  effects_.clear();
  owners_.clear();
}

}  // namespace acre::desktop
