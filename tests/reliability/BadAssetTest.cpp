// Bad assets played by the real game: a picture, a particle file and a sound that are missing,
// empty, truncated, corrupt or oversized each give one error line, are drawn or played as a
// placeholder (or not at all), and the game goes on from the loading screen to the map. An
// asset folder that cannot be read leaves every asset missing, each reported once.
#include <gtest/gtest.h>

#include <fstream>

#include "app/AppDelegate.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "tests/engine-services/ServiceTestSupport.h"
#include "tests/reliability/OutsideFiles.h"
#include "tests/support/CaseName.h"
#include "tests/support/Harness.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

namespace fs = std::filesystem;
using acre::testing::TempDir;

enum class Defect { Missing, Empty, Truncated, Corrupt, Oversized, DecodesTooLarge };

struct AssetCase {
  const char* name;
  const char* asset;  // shown or played between launch and the map
  Defect defect;
  const char* error;  // the one error line; "" when the headless build cannot tell
};

// An asset folder of links to the generated assets, one of them made bad.
fs::path assetFolder(const fs::path& base, const AssetCase& c) {
  const fs::path real = acre::HeadlessPlatform::defaultAssetDir();
  const fs::path folder = base / "assets";
  fs::create_directories(folder);
  for (const auto& e : fs::directory_iterator(real)) {
    if (e.path().filename() == c.asset) continue;
    fs::create_symlink(e.path(), folder / e.path().filename());
  }
  const fs::path bad = folder / c.asset;
  std::ifstream in(real / c.asset, std::ios::binary);
  const std::string good{std::istreambuf_iterator<char>(in), {}};
  switch (c.defect) {
    case Defect::Missing:
      break;
    case Defect::Empty:
      std::ofstream(bad, std::ios::binary).flush();
      break;
    case Defect::Truncated:
      std::ofstream(bad, std::ios::binary) << good.substr(0, good.size() / 2);
      break;
    case Defect::Corrupt: {
      std::string noise = good;
      for (size_t i = 0; i < noise.size(); i += 3) noise[i] = static_cast<char>(noise[i] ^ 0x5a);
      std::ofstream(bad, std::ios::binary) << noise;
      break;
    }
    case Defect::Oversized:
      reliability::makeSparse(bad, 2ull << 30);
      break;
    case Defect::DecodesTooLarge:
      std::ofstream(bad, std::ios::binary) << reliability::pngClaiming(16384, 16384);
      break;
  }
  return folder;
}

class BadAsset : public ::testing::TestWithParam<AssetCase> {};

TEST_P(BadAsset, IsOneErrorLineAndTheGameGoesOn) {
  TempDir dir;
  const AssetCase& c = GetParam();
  acre::HeadlessOptions options;
  options.assetPaths = {assetFolder(dir.path(), c)};
  options.sound = true;  // decoded as the desktop and the headless runner decode them
  Harness game(std::make_unique<AppDelegate>(), options);
  game.advance(6.5);
  EXPECT_EQ(game.sceneName(), "MainScreen");
  game.tap({521, 515});  // Play
  game.advance(0.8 + 6.5 + 2.5);
  EXPECT_EQ(game.sceneName(), "LevelScreen");
  // And back to the title: the way out works too.
  game.keyBack();
  game.advance(6.5);
  EXPECT_EQ(game.sceneName(), "MainScreen");
  if (*c.error == '\0') {
    EXPECT_TRUE(game.errors().empty());
  } else {
    EXPECT_EQ(game.errors(), std::vector<std::string>{c.error});
  }
}

constexpr const char* kCaption = "Loading_loading.png";
constexpr const char* kDust = "backDustyParticles.plist";
constexpr const char* kJingle = "wrenfield_loading.mp3";
constexpr const char* kMusic = "bg_music.mp3";
constexpr const char* kTruncatedLine =
    "unreadable sound: wrenfield_loading.mp3: damaged: the decoder says \"Warning: Xing stream "
    "size off by more than 1%, fuzzy seeking may be even more fuzzy than by design!\"";

INSTANTIATE_TEST_SUITE_P(
    Assets, BadAsset,
    ::testing::Values(
        AssetCase{"PictureMissing", kCaption, Defect::Missing,
                  "missing picture: Loading_loading.png"},
        AssetCase{"PictureEmpty", kCaption, Defect::Empty,
                  "unreadable picture: Loading_loading.png: empty"},
        AssetCase{"PictureTruncated", kCaption, Defect::Truncated,
                  "unreadable picture: Loading_loading.png: truncated or corrupt"},
        AssetCase{"PictureCorrupt", kCaption, Defect::Corrupt,
                  "unreadable picture: Loading_loading.png: not a PNG picture"},
        AssetCase{"PictureOversized", kCaption, Defect::Oversized,
                  "unreadable picture: Loading_loading.png: larger than 64 MB"},
        AssetCase{"PictureDecodesTooLarge", kCaption, Defect::DecodesTooLarge,
                  "unreadable picture: Loading_loading.png: too large once decoded"},
        AssetCase{"ParticleFileMissing", kDust, Defect::Missing,
                  "missing particle file: backDustyParticles.plist"},
        AssetCase{"ParticleFileEmpty", kDust, Defect::Empty,
                  "corrupt particle file: backDustyParticles.plist: not XML (No document element "
                  "found at byte 0)"},
        AssetCase{"ParticleFileTruncated", kDust, Defect::Truncated,
                  "corrupt particle file: backDustyParticles.plist: not XML (Start-end tags "
                  "mismatch at byte 1366)"},
        AssetCase{"ParticleFileCorrupt", kDust, Defect::Corrupt,
                  "corrupt particle file: backDustyParticles.plist: not XML (Error parsing "
                  "element attribute at byte 151)"},
        AssetCase{"ParticleFileOversized", kDust, Defect::Oversized,
                  "corrupt particle file: backDustyParticles.plist: larger than 64 MB"},
        AssetCase{"SoundMissing", kJingle, Defect::Missing, "missing sound: wrenfield_loading.mp3"},
        AssetCase{"SoundEmpty", kJingle, Defect::Empty,
                  "unreadable sound: wrenfield_loading.mp3: empty"},
        AssetCase{"SoundOversized", kJingle, Defect::Oversized,
                  "unreadable sound: wrenfield_loading.mp3: larger than 16 MB"},
        // Decoded as on the desktop: what of a truncated effect decodes plays, with one line of
        // ours for the decoder's own complaint (kept off the terminal); noise is one line.
        AssetCase{"SoundTruncated", kJingle, Defect::Truncated, kTruncatedLine},
        AssetCase{"SoundCorrupt", kJingle, Defect::Corrupt,
                  "unreadable sound: wrenfield_loading.mp3: Unrecognized audio format"},
        AssetCase{"MusicCorrupt", kMusic, Defect::Corrupt,
                  "unreadable sound: bg_music.mp3: Unrecognized audio format"},
        // Damaged music is left out: played, the decoder would complain at every loop.
        AssetCase{"MusicTruncated", kMusic, Defect::Truncated,
                  "unreadable sound: bg_music.mp3: damaged: the decoder says \"Warning: Xing "
                  "stream size off by more than 1%, fuzzy seeking may be even more fuzzy than by "
                  "design!\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The asset folder cannot be read (here: it is not a folder at all). Nothing can be shown or
// played, yet the game runs from the loading screen to the map and back, and each asset's
// error line comes once, however often it is asked for.
TEST(AssetFolder, ThatCannotBeReadLeavesEveryAssetMissingOnceAndTheGameGoesOn) {
  TempDir dir;
  std::ofstream(dir.path() / "assets") << "not a folder";
  acre::HeadlessOptions options;
  options.assetPaths = {dir.path() / "assets"};
  Harness game(std::make_unique<AppDelegate>(), options);
  for (int round = 0; round < 2; ++round) {
    game.advance(6.5);
    ASSERT_EQ(game.sceneName(), "MainScreen");
    game.tap({521, 515});
    game.advance(0.8 + 6.5 + 2.5);
    ASSERT_EQ(game.sceneName(), "LevelScreen");
    game.keyBack();
  }
  const auto errors = game.errors();
  EXPECT_FALSE(errors.empty());
  std::set<std::string> unique(errors.begin(), errors.end());
  EXPECT_EQ(unique.size(), errors.size()) << "an asset reported twice";
  for (const auto& e : errors) {
    EXPECT_TRUE(e.rfind("missing picture: ", 0) == 0 || e.rfind("missing sound: ", 0) == 0 ||
                e.rfind("missing particle file: ", 0) == 0)
        << e;
  }
}

}  // namespace
