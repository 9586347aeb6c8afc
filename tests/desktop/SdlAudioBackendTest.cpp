// The desktop's sound without a sound card: SDL's disk audio driver writes what SDL2_mixer
// mixes into a file, so the tests hear the generated MP3 files really decoded and mixed, and
// hear music and effects stop, pause and resume.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "platform/desktop/SdlAudioBackend.h"
#include "tests/support/CaseName.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

namespace fs = std::filesystem;
using acre::desktop::SdlAudioBackend;

const fs::path kAssets = ACRE_ASSET_DIR;
constexpr int kAudible = 1000;  // a peak that only a real sound reaches (of 32767)
constexpr int kSilent = 8;

class SdlAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("acre-audio-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    std::string name = info->name();
    std::replace(name.begin(), name.end(), '/', '_');  // a case of a table
    file_ = dir_ / (name + ".raw");
    fs::remove(file_);
    acre::setLogSink([this](const std::string&, const std::string& msg, bool isError) {
      if (isError) errors_.push_back(msg);
    });
  }
  void TearDown() override {
    audio_.reset();
    acre::setLogSink(nullptr);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Opens the mixer on the disk driver; it writes a little faster than real time.
  void open(const char* driver = "disk") {
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "4", 1);
    audio_ = std::make_unique<SdlAudioBackend>();
    if (!audio_->isOpen()) return;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    ASSERT_EQ(format, AUDIO_S16SYS) << "the checks read 16-bit samples";
    bytesPerSecond_ = static_cast<size_t>(frequency) * static_cast<size_t>(channels) * 2;
  }

  size_t written() const {
    std::error_code ec;
    const auto size = fs::file_size(file_, ec);
    return ec ? 0 : static_cast<size_t>(size);
  }

  // Waits for the writer to reach `bytes` (polled, with a bound that only stops a broken driver
  // from hanging the test).
  void waitFor(size_t bytes) {
    for (int i = 0; i < 20000 && written() < bytes; ++i) SDL_Delay(1);
    ASSERT_GE(written(), bytes) << "the disk writer stopped";
  }
  // The output position now, plus the little that may already be mixed but not yet written.
  size_t mark() const { return written() + kMargin; }
  size_t seconds(double s) const { return static_cast<size_t>(s * bytesPerSecond_) & ~size_t{3}; }

  // The loudest sample in [from, to) of the output, waiting for it to be written.
  int peak(size_t from, size_t to) {
    waitFor(to);
    std::ifstream in(file_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<int16_t> samples((to - from) / 2);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * 2));
    int loudest = 0;
    for (int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    return loudest;
  }
  // The loudest sample over the next `s` seconds of output, from now on.
  int peakOver(double s) {
    const size_t from = mark();
    return peak(from, from + seconds(s));
  }

  static acre::AssetLocation asset(const char* name) {
    const auto file = kAssets / name;
    return {file, 0, std::filesystem::file_size(file)};
  }

  // Several mixer buffers (1024 frames of 4 bytes each).
  static constexpr size_t kMargin = 4 * 4096;

  fs::path dir_;
  fs::path file_;
  size_t bytesPerSecond_ = 0;
  std::unique_ptr<SdlAudioBackend> audio_;
  std::vector<std::string> errors_;
};

TEST_F(SdlAudioBackendTest, TheMusicIsDecodedMixedPausedAndResumedWhereItStopped) {
  open();
  ASSERT_TRUE(audio_->isOpen());
  EXPECT_LE(peakOver(0.2), kSilent) << "nothing plays before the music starts";
  audio_->playMusic(asset("bg_music.mp3"), true);
  EXPECT_GE(peakOver(1.0), kAudible);
  audio_->pauseMusic();
  EXPECT_LE(peakOver(0.5), kSilent);
  audio_->resumeMusic();
  EXPECT_GE(peakOver(1.0), kAudible);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SdlAudioBackendTest, AnEffectPlaysOnceUnlessItLoops) {
  open();
  ASSERT_TRUE(audio_->isOpen());
  struct Case {
    bool loop;
    bool stillSounding;
  };
  unsigned id = 1;
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.loop ? "looping" : "once");
    audio_->playEffect(id, asset("general_click.mp3"), c.loop, 1, 0, 1);
    const size_t start = mark();
    EXPECT_GE(peak(start - kMargin, start + seconds(0.3)), kAudible);
    // The click is far shorter than a second: a second later only a loop still sounds.
    const int later = peak(start + seconds(1.0), start + seconds(1.5));
    if (c.stillSounding) {
      EXPECT_GE(later, kAudible);
    } else {
      EXPECT_LE(later, kSilent);
    }
    EXPECT_EQ(audio_->isPlaying(id), c.stillSounding);
    audio_->stopAllEffects();
    ++id;
  }
  EXPECT_LE(peakOver(0.3), kSilent);
}

TEST_F(SdlAudioBackendTest, EffectsAndMusicAreMixedTogether) {
  open();
  ASSERT_TRUE(audio_->isOpen());
  audio_->playMusic(asset("bg_music.mp3"), true);
  const int musicAlone = peakOver(1.0);
  audio_->pauseMusic();
  audio_->playEffect(1, asset("general_click.mp3"), true, 1, 0, 1);
  const int effectAlone = peakOver(1.0);
  audio_->resumeMusic();
  const int both = peakOver(1.0);
  EXPECT_GE(musicAlone, kAudible);
  EXPECT_GE(effectAlone, kAudible);
  EXPECT_GE(both, kAudible);
  audio_->stopAllEffects();
  audio_->pauseMusic();
  EXPECT_LE(peakOver(0.3), kSilent);
}

TEST_F(SdlAudioBackendTest, StopByIdPauseAndResumeAllReachTheEffects) {
  open();
  ASSERT_TRUE(audio_->isOpen());
  audio_->playEffect(1, asset("general_click.mp3"), true, 1, 0, 1);
  audio_->playEffect(2, asset("buttons.mp3"), true, 1, 0, 1);
  EXPECT_GE(peakOver(0.5), kAudible);

  audio_->pauseAllEffects();
  EXPECT_LE(peakOver(0.5), kSilent);
  audio_->resumeAllEffects();
  EXPECT_GE(peakOver(0.5), kAudible);

  audio_->stopEffect(1);
  EXPECT_FALSE(audio_->isPlaying(1));
  EXPECT_TRUE(audio_->isPlaying(2));
  EXPECT_GE(peakOver(0.5), kAudible);
  audio_->stopEffect(2);
  EXPECT_LE(peakOver(0.5), kSilent);
}

TEST_F(SdlAudioBackendTest, StoppingAnEndedIdLeavesTheSoundThatTookItsChannel) {
  open();
  ASSERT_TRUE(audio_->isOpen());
  audio_->playEffect(1, asset("general_click.mp3"), false, 1, 0, 1);
  const size_t start = mark();
  peak(start, start + seconds(0.6));  // the click has ended by now
  ASSERT_FALSE(audio_->isPlaying(1));
  // The new sound is given the first free channel, the one the click played on.
  audio_->playEffect(2, asset("buttons.mp3"), true, 1, 0, 1);
  audio_->stopEffect(1);
  EXPECT_TRUE(audio_->isPlaying(2));
  EXPECT_GE(peakOver(0.5), kAudible);
}

TEST_F(SdlAudioBackendTest, PanAndGainShapeTheChannels) {
  open();
  ASSERT_TRUE(audio_->isOpen());
  auto sides = [&]() {
    const size_t from = mark();
    const size_t to = from + seconds(0.5);
    waitFor(to);
    std::ifstream in(file_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<int16_t> s((to - from) / 2);
    in.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
    std::pair<int, int> lr{0, 0};
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      lr.first = std::max(lr.first, std::abs(static_cast<int>(s[i])));
      lr.second = std::max(lr.second, std::abs(static_cast<int>(s[i + 1])));
    }
    return lr;
  };
  audio_->playEffect(1, asset("general_click.mp3"), true, 1, -1, 1);
  const auto left = sides();
  audio_->stopAllEffects();
  audio_->playEffect(2, asset("general_click.mp3"), true, 1, 0, 0.25f);
  const auto quiet = sides();
  audio_->stopAllEffects();
  audio_->playEffect(3, asset("general_click.mp3"), true, 1, 0, 1);
  const auto full = sides();

  EXPECT_GE(left.first, kAudible);
  EXPECT_LE(left.second, kSilent) << "panned hard left, the right channel is silent";
  EXPECT_GE(full.first, kAudible);
  EXPECT_LT(quiet.first, full.first / 2);
  EXPECT_GT(quiet.first, kSilent);
}

TEST_F(SdlAudioBackendTest, AFileThatDoesNotDecodeIsReportedOnceAndTheRestPlays) {
  open();
  ASSERT_TRUE(audio_->isOpen());
  const fs::path bad = dir_ / "broken.mp3";
  std::ofstream(bad) << "not a sound";
  audio_->playEffect(1, {bad, 0, std::filesystem::file_size(bad)}, false, 1, 0, 1);
  audio_->playEffect(2, {bad, 0, std::filesystem::file_size(bad)}, false, 1, 0, 1);
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_FALSE(audio_->isPlaying(1));
  audio_->playEffect(3, asset("general_click.mp3"), true, 1, 0, 1);
  EXPECT_GE(peakOver(0.3), kAudible);
}

TEST_F(SdlAudioBackendTest, IdleSoundsAreLetGoAndDecodedAgainWhenPlayedNext) {
  open();
  ASSERT_TRUE(audio_->isOpen());
  audio_->playEffect(1, asset("buttons.mp3"), true, 1, 0, 1);
  audio_->playEffect(2, asset("general_click.mp3"), false, 1, 0, 1);
  const size_t start = mark();
  peak(start, start + seconds(0.6));  // the click has ended by now
  ASSERT_FALSE(audio_->isPlaying(2));
  const size_t both = audio_->soundBytesHeld();

  // A scene has gone: the click goes, the loop that still sounds stays and goes on.
  audio_->releaseIdleSounds();
  const size_t loopAlone = audio_->soundBytesHeld();
  EXPECT_GT(loopAlone, 0u);
  EXPECT_LT(loopAlone, both);
  EXPECT_TRUE(audio_->isPlaying(1));
  EXPECT_GE(peakOver(0.3), kAudible);

  // Once stopped it goes too, and either plays again when asked for.
  audio_->stopAllEffects();
  audio_->releaseIdleSounds();
  EXPECT_EQ(audio_->soundBytesHeld(), 0u);
  audio_->playEffect(3, asset("general_click.mp3"), true, 1, 0, 1);
  EXPECT_TRUE(audio_->isPlaying(3));
  EXPECT_GE(peakOver(0.3), kAudible);
  EXPECT_TRUE(errors_.empty());
}

// Files open in this process.
size_t openFiles() {
  return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

TEST_F(SdlAudioBackendTest, DecodingASoundAgainAndAgainLeavesNoFileOpen) {
  open();
  ASSERT_TRUE(audio_->isOpen());
  audio_->playEffect(1, asset("general_click.mp3"), false, 1, 0, 1);
  audio_->stopAllEffects();
  audio_->releaseIdleSounds();
  const size_t before = openFiles();
  // Scene after scene over hours: each visit decodes its sounds again.
  for (unsigned id = 2; id < 42; ++id) {
    audio_->playEffect(id, asset("general_click.mp3"), false, 1, 0, 1);
    audio_->stopAllEffects();
    audio_->releaseIdleSounds();
  }
  EXPECT_EQ(openFiles(), before);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SdlAudioBackendTest, WithoutAnAudioDeviceOneErrorLineAndSilence) {
  open("no-such-driver");
  EXPECT_FALSE(audio_->isOpen());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("sound is off"), std::string::npos) << errors_[0];
  audio_->playMusic(asset("bg_music.mp3"), true);
  audio_->playEffect(1, asset("general_click.mp3"), true, 1, 0, 1);
  audio_->pauseAllEffects();
  audio_->stopEffect(1);
  EXPECT_FALSE(audio_->isPlaying(1));
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_FALSE(fs::exists(file_));
}

}  // namespace

// Bad sound files, really decoded: each is at most one error line, plays nothing or what of it
// decodes, and the next good sound still plays. (Missing, empty and oversized files never reach
// the backend: the engine's audio refuses them by their size.)
struct BadSound {
  const char* name;
  std::string (*bytes)();
};

std::string firstBytesOfAnMp3() {
  std::ifstream in(kAssets / "general_click.mp3", std::ios::binary);
  std::string all{std::istreambuf_iterator<char>(in), {}};
  return all.substr(0, all.size() / 3);
}

class BadSoundFile : public SdlAudioBackendTest, public ::testing::WithParamInterface<BadSound> {};

TEST_P(BadSoundFile, IsAtMostOneErrorLineAndTheRestPlays) {
  open();
  ASSERT_TRUE(audio_->isOpen());
  const fs::path bad = dir_ / "bad.mp3";
  std::ofstream(bad, std::ios::binary) << GetParam().bytes();
  const acre::AssetLocation where{bad, 0, fs::file_size(bad)};
  // Let go of between plays (a scene gone), a damaged sound is still told once.
  for (unsigned id = 1; id <= 3; ++id) {
    audio_->playEffect(id, where, false, 1, 0, 1);
    audio_->stopAllEffects();
    audio_->releaseIdleSounds();
  }
  audio_->playMusic(where, true);
  EXPECT_LE(errors_.size(), 2u);  // the effect's once, the music's once
  audio_->playEffect(9, asset("general_click.mp3"), true, 1, 0, 1);
  EXPECT_GE(peakOver(0.3), kAudible);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadSoundFile,
    ::testing::Values(BadSound{"Corrupt", [] { return std::string(5000, '\x5a'); }},
                      BadSound{"Truncated", firstBytesOfAnMp3},
                      BadSound{"NotASoundAtAll", [] { return std::string("<plist></plist>"); }},
                      BadSound{"AnMp3HeaderAndNoise",
                               [] {
                                 return std::string("ID3\x04\x00\x00\x00\x00\x00\x00", 10) +
                                        std::string(3000, '\xff');
                               }}),
    [](const auto& info) { return std::string(info.param.name); });
