// Each bad input is reported once a run: a particle file whose picture is bad, across visits of
// its scene (and a packed picture that would unpack to far more than a picture can be is
// stopped before it is unpacked); a bad picture, across the photo's emptying of the picture
// cache; a store that cannot be written, across writes until one succeeds. And each change of
// the store is written and synced once.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <optional>

#include "app/AppDelegate.h"
#include "engine/core/Engine.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/FileLocator.h"
#include "engine/render/TextureCache.h"
#include "engine/store/KeyValueStore.h"
#include "scenes/LevelScreen.h"
#include "tests/engine-services/ServiceTestSupport.h"
#include "tests/reliability/OutsideFiles.h"
#include "tests/support/Harness.h"

namespace {

namespace fs = std::filesystem;
using acre::testing::ErrorLines;
using acre::testing::TempDir;
using reliability::base64;
using reliability::FullDisk;
using reliability::particleFile;
using reliability::zlibPacked;

std::string gzipPacked(const std::string& bytes) {
  z_stream zs{};
  deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&zs, bytes.size()), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::string smallPng() {
  const auto png = acre::encodePng(acre::Image(4, 4, {0, 255, 0, 255}));
  return std::string(png.begin(), png.end());
}

constexpr size_t kMegabyte = 1u << 20;

// --- A particle file whose picture is bad, over three visits of its scene -----------------

struct EmbeddedCase {
  const char* name;
  std::string (*data)();  // what textureImageData holds
  const char* error;      // after "corrupt particle file: backDustyParticles.plist: "
};

const EmbeddedCase kEmbeddedCases[] = {
    {"NotBase64", [] { return std::string("@@@@"); }, "textureImageData is not base64"},
    {"NotAPicture", [] { return base64("a particle file's picture"); },
     "textureImageData is not a PNG picture"},
    {"DamagedGzip",
     [] {
       std::string packed = gzipPacked(smallPng());
       for (size_t i = 12; i + 8 < packed.size(); ++i) packed[i] = static_cast<char>(~packed[i]);
       return base64(packed);
     },
     "textureImageData does not unpack"},
    // The stated size of a gzip stream tells before anything is unpacked.
    {"GzipBombOfSixtyFiveMegabytes",
     [] { return base64(gzipPacked(std::string(65 * kMegabyte, '\0'))); },
     "textureImageData says it unpacks to more than 64 MB"},
    // Zeros are no picture: the first bytes unpacked tell.
    {"ZlibBombOfZeros", [] { return base64(zlibPacked(std::string(64 * kMegabyte, '\0'))); },
     "textureImageData is not a PNG picture"},
    // A small picture followed by zeros: no more than that picture can hold is unpacked.
    {"PictureThenZeros",
     [] { return base64(zlibPacked(smallPng() + std::string(32 * kMegabyte, '\0'))); },
     "textureImageData unpacks to more than its picture can hold"},
    {"ClaimsAGigabyte", [] { return base64(zlibPacked(reliability::pngClaiming(16384, 16384))); },
     "textureImageData is too large once decoded"},
};

class BadEmbeddedPicture : public ::testing::TestWithParam<EmbeddedCase> {};

// The title screen's dust: the title is visited three times, with the map between.
TEST_P(BadEmbeddedPicture, IsReadAndReportedOnceOverThreeVisits) {
  TempDir dir;
  const fs::path folder = dir.path() / "assets";
  fs::create_directories(folder);
  constexpr const char* kDust = "backDustyParticles.plist";
  for (const auto& e : fs::directory_iterator(acre::HeadlessPlatform::defaultAssetDir())) {
    if (e.path().filename() != kDust) fs::create_symlink(e.path(), folder / e.path().filename());
  }
  std::ofstream(folder / kDust, std::ios::binary)
      << particleFile({{"textureImageData", "<string>" + GetParam().data() + "</string>"}});

  acre::HeadlessOptions options;
  options.assetPaths = {folder};
  Harness game(std::make_unique<AppDelegate>(), options);
  game.advance(6.5);
  for (int visit = 1; visit <= 3; ++visit) {
    ASSERT_EQ(game.sceneName(), "MainScreen") << "visit " << visit;
    game.tap({521, 515});  // Play
    game.advance(0.8 + 6.5 + 2.5);
    ASSERT_EQ(game.sceneName(), "LevelScreen");
    // The title and its dust have gone: the file stays known as bad, with nothing unpacked.
    EXPECT_TRUE(game.engine().particles().contains(kDust));
    game.keyBack();
    game.advance(6.5);
  }
  EXPECT_EQ(game.errors(), std::vector<std::string>{std::string("corrupt particle file: ") + kDust +
                                                    ": " + GetParam().error});
}

INSTANTIATE_TEST_SUITE_P(Data, BadEmbeddedPicture, ::testing::ValuesIn(kEmbeddedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A bad picture across the photo's emptying of the cache --------------------------------

struct EmptyingCase {
  const char* name;
  void (*empty)(acre::TextureCache&);
};

const EmptyingCase kEmptyings[] = {
    // What the photo does before it draws.
    {"ThePhoto",
     [](acre::TextureCache& c) {
       c.removeAllTextures();
       c.removeUnusedTextures();
     }},
    {"RemoveUnused", [](acre::TextureCache& c) { c.removeUnusedTextures(); }},
    {"ASceneReleased", [](acre::TextureCache& c) { c.releaseUnusedPictures(); }},
};

class BadPictureAfterEmptying : public ::testing::TestWithParam<EmptyingCase> {};

TEST_P(BadPictureAfterEmptying, IsReportedOnceAndNotReadAgain) {
  TempDir dir;
  dir.write("broken.png", "not a picture");
  dir.write("good.png", smallPng());
  acre::FileLocator files;
  files.setSearchPath({dir.path()});
  acre::TextureCache cache(files);
  ErrorLines errors;
  for (int photo = 0; photo < 3; ++photo) {
    EXPECT_TRUE(cache.addImage("absent.png")->isPlaceholder());
    EXPECT_TRUE(cache.addImage("broken.png")->isPlaceholder());
    EXPECT_EQ(cache.addImage("good.png")->width(), 4);
    GetParam().empty(cache);
    // Mended on disk during the run: a picture known bad stays the placeholder, as it was.
    dir.write("absent.png", smallPng());
  }
  EXPECT_EQ(errors.lines(),
            (std::vector<std::string>{"missing picture: absent.png",
                                      "unreadable picture: broken.png: not a PNG picture"}));
}

INSTANTIATE_TEST_SUITE_P(Emptyings, BadPictureAfterEmptying, ::testing::ValuesIn(kEmptyings),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A store that cannot be written ---------------------------------------------------------

// The writes that got to the disk (synced), counted while it lives.
class SyncedWrites {
 public:
  SyncedWrites() {
    count_ = 0;
    acre::setWriteStepObserver([](acre::WriteStep step) {
      if (step == acre::WriteStep::Synced) ++count_;
    });
  }
  ~SyncedWrites() { acre::setWriteStepObserver(nullptr); }
  int count() const { return count_; }

 private:
  static inline int count_ = 0;
};

struct UnwritableCase {
  const char* name;
  bool fullDisk;  // else the store's folder is a file
  const char* why;
};

const UnwritableCase kUnwritable[] = {
    {"FullDisk", true, "File too large"},
    {"FolderIsAFile", false, "Not a directory"},
};

class UnwritableStore : public ::testing::TestWithParam<UnwritableCase> {};

// Two unlocks, as the level screen makes them (set the flag, flush), while the store cannot be
// written: one line. A write that succeeds ends it; the next failure is said again.
TEST_P(UnwritableStore, SaysSoOncePerCauseUntilAWriteSucceeds) {
  TempDir dir;
  const fs::path folder = dir.path() / "store";
  if (!GetParam().fullDisk) dir.write("store", "a file");
  acre::Journal journal;
  acre::KeyValueStore store(journal, folder / acre::KeyValueStore::kFileName);
  ErrorLines errors;
  auto unlockTwice = [&] {
    std::optional<FullDisk> full;
    if (GetParam().fullDisk) {
      fs::create_directories(folder);
      full.emplace();
    }
    for (bool value : {false, true}) {
      store.setBool("AllowApplovin", value);
      EXPECT_FALSE(store.flush());
    }
  };
  unlockTwice();
  ASSERT_EQ(errors.lines().size(), 1u);
  EXPECT_EQ(errors.lines()[0].rfind("cannot write the store file: ", 0), 0u) << errors.lines()[0];
  EXPECT_NE(errors.lines()[0].find(GetParam().why), std::string::npos) << errors.lines()[0];
  EXPECT_TRUE(store.getBool("AllowApplovin"));

  // Mended: the value kept in memory is written, once.
  fs::remove(dir.path() / "store");
  fs::create_directories(folder);
  {
    SyncedWrites writes;
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(writes.count(), 1);
  }
  EXPECT_EQ(dir.read("store/acreland.store"), "AllowApplovin=true\n");
  if (!GetParam().fullDisk) {
    fs::remove_all(folder);
    dir.write("store", "a file");
  }
  unlockTwice();
  EXPECT_EQ(errors.lines().size(), 2u) << "after a success the fault is news again";
}

INSTANTIATE_TEST_SUITE_P(Folders, UnwritableStore, ::testing::ValuesIn(kUnwritable),
                         [](const auto& info) { return std::string(info.param.name); });

// The level screen's reset and the host's unlock each set the flag and flush the store: one
// write and one sync for each, not one for the value and another for the flush.
TEST(StoreWrites, EachChangeIsWrittenAndSyncedOnce) {
  TempDir dir;
  acre::HeadlessOptions options;
  options.writablePath = dir.path();
  Harness game(std::make_unique<AppDelegate>(), options);
  game.advance(6.5);
  game.tap({521, 515});
  game.advance(0.8 + 6.5 + 2.5);
  ASSERT_EQ(game.sceneName(), "LevelScreen");
  SyncedWrites writes;
  auto* map = game.layer<LevelScreen>();
  ASSERT_NE(map, nullptr);
  game.tap(acre::Vec2{937, 400} + acre::Vec2(map->mapLayer->getPositionX(), 0));  // level 3
  game.advance(0.5);
  game.videoWatched();
  game.advance(0.5);
  EXPECT_FALSE(map->levelShades[3]->isVisible()) << "the video opened the level";
  // The map's reset before the video, the host's true after it, the map's reset after it.
  EXPECT_EQ(game.events("store").size(), 6u) << "three changes, each set and flushed";
  EXPECT_EQ(writes.count(), 3);
  EXPECT_EQ(dir.read(acre::KeyValueStore::kFileName), "AllowApplovin=false\n");
}

}  // namespace
