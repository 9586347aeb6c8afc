// Files that come from outside the game (pictures, particle files, the store): each is checked
// for its kind and size before it is read, so a FIFO, a device, a folder or a huge file is one
// error line and the game goes on, never a hang or gigabytes of memory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/Engine.h"
#include "engine/files/ReadFile.h"
#include "engine/image/Image.h"
#include "engine/journal/Journal.h"
#include "engine/particles/ParticleCache.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/render/TextureCache.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine-services/ServiceTestSupport.h"
#include "tests/reliability/OutsideFiles.h"
#include "tests/support/CaseName.h"
#include "tests/support/Harness.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

namespace fs = std::filesystem;
using acre::testing::ErrorLines;
using acre::testing::TempDir;
using namespace reliability;

// --- Reading --------------------------------------------------------------------------------

struct ReadCase {
  const char* name;
  void (*make)(const fs::path&);
  acre::ReadResult result;
  const char* error;
};

class BoundedRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(BoundedRead, ChecksKindAndSizeBeforeReading) {
  TempDir dir;
  const fs::path file = dir.path() / "input";
  GetParam().make(file);
  std::string bytes = "left over", why;
  EXPECT_EQ(acre::readRegularFile(file, 1000, bytes, &why), GetParam().result);
  EXPECT_EQ(why, GetParam().error);
  if (GetParam().result != acre::ReadResult::Ok) {
    EXPECT_TRUE(bytes.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BoundedRead,
    ::testing::Values(
        ReadCase{"Missing", [](const fs::path&) {}, acre::ReadResult::Missing, "no such file"},
        ReadCase{"Fifo", [](const fs::path& f) { makeFifo(f); }, acre::ReadResult::NotRegular,
                 "not a regular file"},
        ReadCase{"Folder", [](const fs::path& f) { fs::create_directory(f); },
                 acre::ReadResult::NotRegular, "not a regular file"},
        ReadCase{"LinkToDevZero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
                 acre::ReadResult::NotRegular, "not a regular file"},
        ReadCase{"OneByteTooLarge", [](const fs::path& f) { makeSparse(f, 1001); },
                 acre::ReadResult::TooLarge, "larger than 1000 bytes"},
        ReadCase{"TwoGigabytes", [](const fs::path& f) { makeSparse(f, 2ull << 30); },
                 acre::ReadResult::TooLarge, "larger than 1000 bytes"},
        ReadCase{"AtTheLimit", [](const fs::path& f) { makeSparse(f, 1000); }, acre::ReadResult::Ok,
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Pictures -------------------------------------------------------------------------------

struct PictureCase {
  const char* name;
  void (*make)(const fs::path&);
  const char* error;
};

class BadPictureFile : public ::testing::TestWithParam<PictureCase> {};

TEST_P(BadPictureFile, IsOneErrorLineAndThePlaceholder) {
  TempDir dir;
  acre::FileLocator files;
  files.setSearchPath({dir.path()});
  acre::TextureCache cache(files);
  GetParam().make(dir.path() / "bad.png");
  ErrorLines errors;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(cache.addImage("bad.png")->isPlaceholder());
  EXPECT_EQ(errors.lines(), std::vector<std::string>{GetParam().error});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadPictureFile,
    ::testing::Values(
        // Two gigabytes on disk: refused before a byte is read.
        PictureCase{"TwoGigabytes", [](const fs::path& f) { makeSparse(f, 2ull << 30); },
                    "unreadable picture: bad.png: larger than 64 MB"},
        // A header claiming 16384 x 16384 would decode to 1 GiB: refused by its decoded size.
        PictureCase{"DecodesToAGigabyte",
                    [](const fs::path& f) {
                      std::ofstream(f, std::ios::binary) << pngClaiming(16384, 16384);
                    },
                    "unreadable picture: bad.png: too large once decoded"},
        // 4097 x 4096 x 4 is just over 64 MB.
        PictureCase{"JustOverTheBound",
                    [](const fs::path& f) {
                      std::ofstream(f, std::ios::binary) << pngClaiming(4097, 4096);
                    },
                    "unreadable picture: bad.png: too large once decoded"},
        PictureCase{"Fifo", [](const fs::path& f) { makeFifo(f); },
                    "missing picture: bad.png"}),  // the locator finds only regular files
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureBound, APictureOfExactlySixtyFourMegabytesDecodes) {
  // 4096 x 4096 x 4 is the bound itself: a large but real picture still loads. The header
  // check passes and only the (tiny, wrong) pixel data fails, with its own reason.
  std::string why;
  const std::string png = pngClaiming(4096, 4096);
  EXPECT_FALSE(acre::decodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &why));
  EXPECT_EQ(why, "truncated or corrupt");
}

// --- Particle files -------------------------------------------------------------------------

class ParticleFiles : public ::testing::Test {
 protected:
  ParticleFiles() { files.setSearchPath({dir.path()}); }
  TempDir dir;
  acre::FileLocator files;
  acre::TextureCache textures{files};
  acre::ParticleCache cache{files, textures};
};

TEST_F(ParticleFiles, AFileOfTwoGigabytesIsRefusedBeforeItIsRead) {
  makeSparse(dir.path() / "big.plist", 2ull << 30);
  ErrorLines errors;
  EXPECT_FALSE(cache.config("big.plist")->valid);
  EXPECT_EQ(errors.lines(),
            std::vector<std::string>{"corrupt particle file: big.plist: larger than 64 MB"});
}

TEST_F(ParticleFiles, APackedPictureInsideThatDecodesToAGigabyteIsRefused) {
  // A few hundred bytes of file whose picture claims 16384 x 16384.
  const std::string data = "<string>" + base64(zlibPacked(pngClaiming(16384, 16384))) + "</string>";
  dir.write("bomb.plist", particleFile({{"textureImageData", data}}));
  ErrorLines errors;
  auto config = cache.config("bomb.plist");
  EXPECT_TRUE(config->valid);  // the emitter is fine; it draws solid squares
  EXPECT_EQ(config->texture, nullptr);
  EXPECT_EQ(errors.lines(),
            std::vector<std::string>{
                "corrupt particle file: bomb.plist: textureImageData is too large once decoded"});
}

TEST_F(ParticleFiles, AFileIsReadOnceWithItsPictureAndSharedByEveryBurst) {
  const std::string picture = base64([] {
    const auto png = acre::encodePng(acre::Image(4, 4, {0, 255, 0, 255}));
    return std::string(png.begin(), png.end());
  }());
  dir.write("spark.plist",
            particleFile({{"textureImageData", "<string>" + picture + "</string>"}}));
  auto first = cache.config("spark.plist");
  ASSERT_NE(first->texture, nullptr);
  // The file changes on disk: the cached form stands, as a cached picture does.
  dir.write("spark.plist", "not a particle file");
  for (int burst = 0; burst < 4; ++burst) {
    auto again = cache.config("spark.plist");
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->texture, first->texture);
  }
  EXPECT_EQ(cache.size(), 1u);
  // Nothing uses it any more: it can go, like an unused picture.
  first.reset();
  cache.removeUnused();
  EXPECT_EQ(cache.size(), 0u);
}

TEST_F(ParticleFiles, AMissingOrCorruptFileGivesItsErrorOnce) {
  dir.write("broken.plist", "<plist><dict><key>speed</key></dict></plist>");
  ErrorLines errors;
  for (int burst = 0; burst < 5; ++burst) {
    EXPECT_FALSE(cache.config("absent.plist")->valid);
    EXPECT_FALSE(cache.config("broken.plist")->valid);
    cache.removeUnused();  // as when a scene goes: the bad files stay known
  }
  EXPECT_EQ(errors.lines(),
            (std::vector<std::string>{"missing particle file: absent.plist",
                                      "corrupt particle file: broken.plist: key \"speed\" has no "
                                      "value"}));
}

// A property list that holds no emitter value at all would otherwise load, silently, as an
// emitter of nothing made of every default.
TEST_F(ParticleFiles, AFileWithoutParticleValuesIsOneErrorLine) {
  dir.write("empty.plist", "<plist version=\"1.0\"><dict></dict></plist>");
  dir.write("picture-only.plist",
            "<plist><dict><key>textureFileName</key><string>spark.png</string></dict></plist>");
  ErrorLines errors;
  for (int burst = 0; burst < 3; ++burst) {
    EXPECT_FALSE(cache.config("empty.plist")->valid);
    EXPECT_FALSE(cache.config("picture-only.plist")->valid);
    cache.removeUnused();
  }
  EXPECT_EQ(errors.lines(),
            (std::vector<std::string>{
                "corrupt particle file: empty.plist: it holds no particle values",
                "corrupt particle file: picture-only.plist: it holds no particle values"}));
}

// --- The store ------------------------------------------------------------------------------

class StoreFiles : public ::testing::Test {
 protected:
  fs::path file() const { return dir.path() / acre::KeyValueStore::kFileName; }
  // The file as if written an hour ago, long settled.
  void age() const {
    const timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, file().c_str(), times, AT_SYMLINK_NOFOLLOW);
  }
  TempDir dir;
  acre::Journal journal;
};

struct StoreCase {
  const char* name;
  void (*make)(const fs::path&);
  const char* error;  // after the path
};

class BadStoreFile : public StoreFiles, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(BadStoreFile, ReadsAsEmptyWithOneErrorLine) {
  GetParam().make(file());
  ErrorLines errors;
  acre::KeyValueStore store(journal, file());
  for (int frame = 0; frame < 60; ++frame) EXPECT_FALSE(store.getBool("AllowApplovin"));
  std::string expected = GetParam().error;
  expected.replace(expected.find("FILE"), 4, file().string());
  EXPECT_EQ(errors.lines(), std::vector<std::string>{expected});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadStoreFile,
    ::testing::Values(
        StoreCase{"Fifo", [](const fs::path& f) { makeFifo(f); },
                  "unreadable store file: FILE: not a regular file"},
        StoreCase{"LinkToDevZero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
                  "unreadable store file: FILE: not a regular file"},
        StoreCase{"Folder", [](const fs::path& f) { fs::create_directory(f); },
                  "unreadable store file: FILE: not a regular file"},
        // A valid store of 16 MB: a store is a few keys, so this is not one.
        StoreCase{"SixteenMegabytesOfKeys",
                  [](const fs::path& f) {
                    std::ofstream out(f, std::ios::binary);
                    for (int i = 0; i < 700000; ++i) out << "key" << i << "=true\n";
                  },
                  "corrupt store file: FILE: larger than 65536 bytes; it reads as empty and is "
                  "kept aside before the next write"},
        // A key with a NUL byte or a byte-order mark is no key the game or the host writes.
        StoreCase{"KeyWithANulByte",
                  [](const fs::path& f) {
                    std::ofstream(f, std::ios::binary)
                        << std::string("gameKey=true\nAllow\0Applovin=true\n", 33);
                  },
                  "corrupt store file: FILE: line 2 is not key=true|false; it reads as empty and "
                  "is kept aside before the next write"},
        StoreCase{"KeyAfterAByteOrderMark",
                  [](const fs::path& f) {
                    std::ofstream(f, std::ios::binary) << "\xEF\xBB\xBF"
                                                          "AllowApplovin=true\n";
                  },
                  "corrupt store file: FILE: line 1 is not key=true|false; it reads as empty and "
                  "is kept aside before the next write"},
        StoreCase{"AMegabyteOfBlankLines",
                  [](const fs::path& f) {
                    std::ofstream(f, std::ios::binary) << std::string(1 << 20, '\n');
                  },
                  "corrupt store file: FILE: larger than 65536 bytes; it reads as empty and is "
                  "kept aside before the next write"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFiles, AnOversizedStoreIsKeptAsideBeforeTheNextWrite) {
  dir.write(acre::KeyValueStore::kFileName, std::string(70000, '\n'));
  ErrorLines errors;
  acre::KeyValueStore store(journal, file());
  store.setBool("AllowApplovin", false);
  EXPECT_EQ(dir.read(acre::KeyValueStore::kFileName), "AllowApplovin=false\n");
  EXPECT_EQ(fs::file_size(dir.path() / "acreland.store.corrupt"), 70000u);
}

TEST_F(StoreFiles, AnUnchangedFileIsNotParsedAgain) {
  dir.write(acre::KeyValueStore::kFileName, "AllowApplovin=false\n");
  age();
  acre::KeyValueStore store(journal, file());
  for (int frame = 0; frame < 600; ++frame) EXPECT_FALSE(store.getBool("AllowApplovin"));
  EXPECT_EQ(store.parses(), 1u);
  // The host writes it (a new file renamed over the old, as every writer here does): seen on
  // the next look, even with the old time.
  const fs::path temp = dir.path() / "host.tmp";
  std::ofstream(temp, std::ios::binary) << "AllowApplovin=true\n";
  fs::rename(temp, file());
  age();
  EXPECT_TRUE(store.getBool("AllowApplovin"));
  EXPECT_EQ(store.parses(), 2u);
  // Rewritten in place with the same size and the same time: its change time still tells.
  std::ofstream(file(), std::ios::binary) << "AllowApplovin=fals\n";
  age();
  store.getBool("AllowApplovin");
  EXPECT_EQ(store.parses(), 3u);
}

TEST_F(StoreFiles, AFreshlyWrittenFileIsLookedAtUntilItHasSettled) {
  // Written just now: the file system's clock may not have ticked since, so a second write
  // could keep the same time and size. It is read on every look until it is older.
  dir.write(acre::KeyValueStore::kFileName, "AllowApplovin=false\n");
  acre::KeyValueStore store(journal, file());
  store.getBool("AllowApplovin");
  store.getBool("AllowApplovin");
  EXPECT_EQ(store.parses(), 2u);
  age();
  store.getBool("AllowApplovin");
  store.getBool("AllowApplovin");
  EXPECT_EQ(store.parses(), 3u);
}

TEST(StoreAtLaunch, ACorruptStoreIsInTheEventLog) {
  TempDir dir;
  dir.write(acre::KeyValueStore::kFileName, "AllowApplovin=perhaps\n");
  ErrorLines errors;
  acre::HeadlessOptions options;
  options.writablePath = dir.path();
  acre::HeadlessPlatform platform(options);
  const auto& events = platform.engine().journal().events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(
      events.front().toJson(),
      R"({"t":0.000,"ev":"error","msg":"corrupt store file: )" +
          (dir.path() / acre::KeyValueStore::kFileName).string() +
          R"(: line 1 is not key=true|false; it reads as empty and is kept aside before the next write"})");
  EXPECT_EQ(errors.lines().size(), 1u);
}

}  // namespace
