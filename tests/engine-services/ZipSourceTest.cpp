// Assets read from a folder inside a zip archive, as a phone reads them from its APK: stored and
// compressed entries, where a stored sound lies for streaming, a damaged entry, and archives
// that cannot be read at all (one error line, then quiet lookups); the texture cache, the audio
// engine and the particle files reading through it.
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <iterator>

#include "engine/audio/Audio.h"
#include "engine/files/FileLocator.h"
#include "engine/files/ZipSource.h"
#include "engine/image/Image.h"
#include "engine/journal/Journal.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/render/TextureCache.h"
#include "tests/engine-services/ServiceTestSupport.h"
#include "tests/support/CaseName.h"

namespace acre {
namespace {

using acre_test::PrintTo;  // cases print by their name

using testing::ErrorLines;
using testing::TempDir;

namespace fs = std::filesystem;

enum class Packing { Stored, Deflated };

struct Entry {
  std::string name;
  std::string bytes;
  Packing packing = Packing::Stored;
};

// Writes a zip archive with minizip's writer, entries in the order given.
void writeZip(const fs::path& file, const std::vector<Entry>& entries) {
  zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  for (const Entry& e : entries) {
    zip_fileinfo info{};
    const bool deflated = e.packing == Packing::Deflated;
    ASSERT_EQ(zipOpenNewFileInZip64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    deflated ? Z_DEFLATED : 0, deflated ? 9 : 0, 0),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, e.bytes.data(), static_cast<unsigned>(e.bytes.size())),
              ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
  }
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

std::string readRange(const fs::path& file, uint64_t offset, uint64_t length) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  std::string out(length, '\0');
  in.read(out.data(), static_cast<std::streamsize>(length));
  return out;
}

std::string fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string pngBytes(const Image& image) {
  const std::vector<uint8_t> png = encodePng(image);
  return {png.begin(), png.end()};
}

// A small particle file: a fountain of the picture "particle_dot.png".
const char* kParticleFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\">\n<dict>\n"
    "  <key>emitterType</key><real>0</real>\n"
    "  <key>maxParticles</key><real>50</real>\n"
    "  <key>duration</key><real>-1</real>\n"
    "  <key>particleLifespan</key><real>1</real>\n"
    "  <key>angle</key><real>90</real>\n"
    "  <key>speed</key><real>100</real>\n"
    "  <key>startParticleSize</key><real>10</real>\n"
    "  <key>textureFileName</key><string>particle_dot.png</string>\n"
    "</dict>\n</plist>\n";

// An APK's layout: the game's assets under "assets/", other entries beside them.
class ZipSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picture = pngBytes(Image(6, 4, {200, 100, 50, 255}));
    sound = std::string(3000, 'S') + "end of the sound";
    apk = dir.path() / "base.apk";
    writeZip(apk, {{"AndroidManifest.xml", "<manifest/>", Packing::Deflated},
                   {"assets/HorseView_Bg.png", picture},
                   {"assets/farming/plant_grow.mp3", sound},
                   {"assets/fW_Red.plist", kParticleFile, Packing::Deflated},
                   {"assets/particle_dot.png", pngBytes(Image(8, 8, {255, 255, 255, 255}))},
                   {"assets/", ""},
                   {"other/HorseView_Bg.png", "not this one"}});
  }

  TempDir dir;
  fs::path apk;
  std::string picture;
  std::string sound;
};

TEST_F(ZipSourceTest, ReadsStoredAndCompressedEntriesOfItsFolderOnly) {
  ErrorLines errors;
  auto source = ZipSource::open(apk, "assets");
  ASSERT_TRUE(source->usable());
  EXPECT_EQ(source->entryCount(), 4u);

  const AssetBytes png = source->read("HorseView_Bg.png");
  ASSERT_TRUE(png.ok()) << png.why;
  EXPECT_EQ(png.bytes, picture);
  const AssetBytes mp3 = source->read("farming/plant_grow.mp3");
  ASSERT_TRUE(mp3.ok()) << mp3.why;
  EXPECT_EQ(mp3.bytes, sound);
  const AssetBytes plist = source->read("fW_Red.plist");  // deflated
  ASSERT_TRUE(plist.ok()) << plist.why;
  EXPECT_EQ(plist.bytes, kParticleFile);

  // Entries outside the folder, and the folder entry itself, are not assets.
  for (const char* name : {"AndroidManifest.xml", "../AndroidManifest.xml", "assets", ""}) {
    EXPECT_FALSE(source->contains(name)) << name;
    EXPECT_EQ(source->read(name).status, AssetStatus::Missing) << name;
  }
  // A folder given with slashes, or the archive's root, work the same way.
  EXPECT_TRUE(ZipSource::open(apk, "/assets/")->contains("HorseView_Bg.png"));
  auto root = ZipSource::open(apk, "");
  EXPECT_EQ(root->read("other/HorseView_Bg.png").bytes, "not this one");
  EXPECT_TRUE(root->contains("assets/HorseView_Bg.png"));
  EXPECT_TRUE(errors.lines().empty());
}

TEST_F(ZipSourceTest, AStoredEntryLiesInTheArchiveForStreaming) {
  auto source = ZipSource::open(apk, "assets");
  const AssetPlace place = source->locate("farming/plant_grow.mp3");
  ASSERT_TRUE(place.ok()) << place.why;
  EXPECT_EQ(place.where.file, apk);
  EXPECT_EQ(place.where.length, sound.size());
  EXPECT_EQ(readRange(apk, place.where.offset, place.where.length), sound);

  // A compressed entry has no bytes to stream as they lie.
  const AssetPlace packed = source->locate("fW_Red.plist");
  EXPECT_EQ(packed.status, AssetStatus::Unreadable);
  EXPECT_NE(packed.why.find("compressed"), std::string::npos) << packed.why;
  EXPECT_EQ(source->locate("absent.mp3").status, AssetStatus::Missing);
}

TEST_F(ZipSourceTest, ADamagedEntryIsUnreadableAndTheOthersStillRead) {
  // One byte in the middle of the stored picture changes: its CRC no longer matches.
  auto before = ZipSource::open(apk, "assets");
  const AssetPlace place = before->locate("HorseView_Bg.png");
  ASSERT_TRUE(place.ok());
  before.reset();
  std::string bytes = fileBytes(apk);
  bytes[place.where.offset + place.where.length / 2] ^= 0x5a;
  writeBytes(apk, bytes);

  ErrorLines errors;
  auto source = ZipSource::open(apk, "assets");
  ASSERT_TRUE(source->usable());
  const AssetBytes png = source->read("HorseView_Bg.png");
  EXPECT_EQ(png.status, AssetStatus::Unreadable);
  EXPECT_NE(png.why.find("CRC"), std::string::npos) << png.why;
  EXPECT_TRUE(png.bytes.empty());
  EXPECT_TRUE(source->read("farming/plant_grow.mp3").ok());
  EXPECT_TRUE(errors.lines().empty());  // the consumer writes the line, naming its asset
}

TEST_F(ZipSourceTest, ADamagedCompressedEntryIsUnreadable) {
  // The deflated particle file's data is overwritten with bytes that do not inflate.
  writeZip(apk, {{"assets/fW_Red.plist", std::string(4000, 'x'), Packing::Deflated}});
  std::string bytes = fileBytes(apk);
  const size_t data = bytes.find("fW_Red.plist") + std::string("fW_Red.plist").size();
  for (size_t i = data; i < data + 12; ++i) bytes[i] = '\xff';
  writeBytes(apk, bytes);
  auto source = ZipSource::open(apk, "assets");
  ASSERT_TRUE(source->usable());
  const AssetBytes plist = source->read("fW_Red.plist");
  EXPECT_EQ(plist.status, AssetStatus::Unreadable);
  EXPECT_FALSE(plist.why.empty());
}

struct BadArchive {
  const char* name;
  // Makes the archive from a good one's bytes; null: no file at all.
  std::string (*damage)(const std::string& good);
  const char* reason;
};
std::ostream& operator<<(std::ostream& os, const BadArchive& c) {
  return os << c.name;
}

class UnreadableArchive : public ZipSourceTest, public ::testing::WithParamInterface<BadArchive> {};

TEST_P(UnreadableArchive, GivesOneErrorLineAndHoldsNothing) {
  const BadArchive& c = GetParam();
  const std::string good = fileBytes(apk);
  if (c.damage) {
    writeBytes(apk, c.damage(good));
  } else {
    fs::remove(apk);
  }

  ErrorLines errors;
  FileLocator files;
  files.addSource(ZipSource::open(apk, "assets"));
  ASSERT_EQ(errors.lines().size(), 1u);
  EXPECT_NE(errors.lines()[0].find("cannot read the assets of archive " + apk.string()),
            std::string::npos)
      << errors.lines()[0];
  EXPECT_NE(errors.lines()[0].find(c.reason), std::string::npos) << errors.lines()[0];
  EXPECT_FALSE(files.sources()[0]->usable());

  // Every lookup finds nothing, and says nothing more: the archive's line told why.
  EXPECT_EQ(files.read("HorseView_Bg.png").status, AssetStatus::Unavailable);
  EXPECT_EQ(files.locate("farming/plant_grow.mp3").status, AssetStatus::Unavailable);
  TextureCache textures(files);
  EXPECT_TRUE(textures.addImage("HorseView_Bg.png")->isPlaceholder());
  Journal journal;
  NullAudioBackend silence;
  Audio audio(journal, files, silence);
  audio.playEffect("farming/plant_grow.mp3");
  EXPECT_FALSE(loadParticleConfig("fW_Red.plist", files, textures)->valid);
  EXPECT_EQ(errors.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableArchive,
    ::testing::Values(
        BadArchive{"missing", nullptr, "no such file"},
        BadArchive{"empty", [](const std::string&) { return std::string(); }, "not a zip"},
        BadArchive{"not_a_zip",
                   [](const std::string& good) { return std::string(good.size(), 'x'); },
                   "not a zip"},
        BadArchive{"truncated_to_half",
                   [](const std::string& good) { return good.substr(0, good.size() / 2); },
                   "cut short"},
        BadArchive{"last_bytes_cut",
                   [](const std::string& good) { return good.substr(0, good.size() - 10); },
                   "cut short"},
        BadArchive{"directory_damaged",
                   [](const std::string& good) {
                     // The central directory's first entry loses its signature.
                     std::string bad = good;
                     const size_t at = bad.find(std::string("PK\x01\x02", 4));
                     bad[at + 2] = 'x';
                     return bad;
                   },
                   "directory is damaged"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZipSourceTest, TheGameReadsThroughTheLocatorAsFromAFolder) {
  ErrorLines errors;
  FileLocator files;
  files.addSource(ZipSource::open(apk, "assets"));
  TextureCache textures(files);

  TexturePtr bg = textures.addImage("HorseView_Bg.png");
  EXPECT_FALSE(bg->isPlaceholder());
  EXPECT_EQ(bg->width(), 6);
  EXPECT_EQ(bg->image()->at(2, 2), (Color4B{200, 100, 50, 255}));

  // The compressed particle file, and its picture from the same archive.
  auto particles = loadParticleConfig("fW_Red.plist", files, textures);
  EXPECT_TRUE(particles->valid);
  ASSERT_NE(particles->texture, nullptr);
  EXPECT_EQ(particles->texture->name(), "particle_dot.png");
  EXPECT_FALSE(particles->texture->isPlaceholder());

  // A sound reaches the player as the stored entry inside the archive.
  struct Recording final : AudioBackend {
    void playMusic(const AssetLocation&, bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void playEffect(unsigned, const AssetLocation& where, bool, float, float, float) override {
      played.push_back(where);
    }
    void stopEffect(unsigned) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    std::vector<AssetLocation> played;
  } player;
  Journal journal;
  Audio audio(journal, files, player);
  audio.playEffect("farming/plant_grow.mp3");
  ASSERT_EQ(player.played.size(), 1u);
  EXPECT_EQ(player.played[0], files.locate("farming/plant_grow.mp3").where);
  EXPECT_TRUE(errors.lines().empty());

  // A name the archive lacks: one error line each, and the placeholder.
  EXPECT_TRUE(textures.addImage("Loading_loading.png")->isPlaceholder());
  audio.playEffect("general_click.mp3");
  EXPECT_EQ(errors.lines(), (std::vector<std::string>{"missing picture: Loading_loading.png",
                                                      "missing sound: general_click.mp3"}));
}

TEST_F(ZipSourceTest, AFolderBeforeTheArchiveWinsAndABrokenArchiveKeepsMissingNamesQuiet) {
  dir.write("folder/HorseView_Bg.png", "from the folder");
  FileLocator files;
  files.setSearchPath({dir.path() / "folder"});
  files.addSource(ZipSource::open(apk, "assets"));
  EXPECT_EQ(files.read("HorseView_Bg.png").bytes, "from the folder");
  EXPECT_EQ(files.read("farming/plant_grow.mp3").bytes, sound);
  EXPECT_EQ(files.find("farming/plant_grow.mp3"), std::nullopt);  // no file of its own
  EXPECT_EQ(files.read("absent.png").status, AssetStatus::Missing);

  writeBytes(apk, "garbage");
  ErrorLines errors;
  FileLocator broken;
  broken.setSearchPath({dir.path() / "folder"});
  broken.addSource(ZipSource::open(apk, "assets"));
  EXPECT_EQ(broken.read("HorseView_Bg.png").bytes, "from the folder");
  EXPECT_EQ(broken.read("absent.png").status, AssetStatus::Unavailable);
  EXPECT_EQ(errors.lines().size(), 1u);
}

}  // namespace
}  // namespace acre
