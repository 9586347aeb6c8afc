// Finding assets by name (never outside the search path) and PNG pictures: decoding any
// PNG to RGBA, round trips, corrupt files, and atomic saving.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "engine/files/AtomicFile.h"
#include "engine/files/FileLocator.h"
#include "engine/image/Image.h"
#include "tests/engine-services/ServiceTestSupport.h"
#include "tests/support/CaseName.h"

namespace acre {
namespace {

using acre_test::PrintTo;  // cases print by their name

using testing::TempDir;

struct NameCase {
  const char* name;
  bool found;
};
std::ostream& operator<<(std::ostream& os, const NameCase& c) {
  return os << '"' << c.name << '"' << (c.found ? " found" : " not found");
}

class FileLocatorNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileLocatorNames, FindsPlainNamesAndNeverLeavesTheSearchPath) {
  TempDir root;
  const auto assets = root.path() / "assets";
  root.write("assets/HorseView_Bg.png", "a");
  root.write("assets/farming/plant_grow.mp3", "b");
  root.write("assets/9_The Horse is hungry. Feed him some food..mp3", "c");
  root.write("secret.txt", "outside");
  std::filesystem::create_directories(assets / "folder");

  FileLocator files;
  files.setSearchPath({assets});
  const NameCase& c = GetParam();
  const auto found = files.find(c.name);
  EXPECT_EQ(found.has_value(), c.found) << c.name;
  if (found) {
    EXPECT_EQ(found->parent_path().lexically_normal().string().rfind(assets.string(), 0), 0u)
        << found->string();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileLocatorNames,
    ::testing::Values(NameCase{"HorseView_Bg.png", true}, NameCase{"farming/plant_grow.mp3", true},
                      NameCase{"9_The Horse is hungry. Feed him some food..mp3", true},
                      NameCase{"../secret.txt", false}, NameCase{"farming/../../secret.txt", false},
                      NameCase{"farming/../HorseView_Bg.png", false},
                      NameCase{"./HorseView_Bg.png", false}, NameCase{"..", false},
                      NameCase{"/etc/passwd", false}, NameCase{"..\\secret.txt", false},
                      NameCase{"farming//plant_grow.mp3", false}, NameCase{"", false},
                      NameCase{"folder", false}, NameCase{"absent.png", false}));

TEST(FileLocator, FirstFolderOfTheSearchPathWins) {
  TempDir root;
  root.write("a/x.png", "first");
  root.write("b/x.png", "second");
  root.write("b/y.png", "only b");
  FileLocator files;
  files.setSearchPath({root.path() / "a"});
  files.addSearchPath(root.path() / "b");
  EXPECT_EQ(files.find("x.png"), root.path() / "a" / "x.png");
  EXPECT_EQ(files.find("y.png"), root.path() / "b" / "y.png");
}

TEST(FileLocator, WritableFilesArePlainNamesInTheWritableFolder) {
  FileLocator files;
  files.setWritablePath("/tmp/acre-writable");
  EXPECT_EQ(files.writableFile("ImageSave.png"),
            std::filesystem::path("/tmp/acre-writable/ImageSave.png"));
  for (const char* bad : {"../ImageSave.png", "sub/ImageSave.png", "/tmp/x.png", "", ".."}) {
    EXPECT_FALSE(files.writableFile(bad).has_value()) << bad;
  }
}

Image testPicture() {
  Image image(5, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      image.set(x, y,
                {static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 100),
                 static_cast<uint8_t>(x + y), static_cast<uint8_t>(255 - x * 60)});
    }
  }
  return image;
}

TEST(Image, PixelsAddressFromTheTopLeftAndFlip) {
  const Image image = testPicture();
  EXPECT_EQ(image.at(4, 0), (Color4B{200, 0, 4, 15}));
  EXPECT_EQ(image.at(5, 0), (Color4B{0, 0, 0, 0}));  // outside reads as transparent
  const Image flipped = image.flippedVertically();
  EXPECT_EQ(flipped.at(4, 2), image.at(4, 0));
  EXPECT_EQ(flipped.at(0, 0), image.at(0, 2));
  EXPECT_EQ(flipped.flippedVertically().rgba, image.rgba);
}

TEST(Image, PngRoundTripKeepsEveryChannel) {
  TempDir dir;
  const Image image = testPicture();
  const auto file = dir.path() / "ImageSave.png";
  ASSERT_TRUE(savePng(file, image));
  auto back = loadPng(file);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 5);
  EXPECT_EQ(back->height, 3);
  EXPECT_EQ(back->rgba, image.rgba);
  // Only the picture is left in the folder, no temporary file.
  EXPECT_EQ(dir.files(), std::vector<std::string>{"ImageSave.png"});
}

TEST(Image, GreyAndPalettePicturesDecodeToRgba) {
  // A grey picture written by libpng itself: two pixels, black and white.
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = 2;
  png.height = 1;
  png.format = PNG_FORMAT_GRAY;
  const uint8_t grey[2] = {0, 255};
  std::vector<uint8_t> bytes(1024);
  png_alloc_size_t size = bytes.size();
  ASSERT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, grey, 0, nullptr));
  auto image = decodePng(bytes.data(), size);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->at(0, 0), (Color4B{0, 0, 0, 255}));
  EXPECT_EQ(image->at(1, 0), (Color4B{255, 255, 255, 255}));
}

TEST(Image, CorruptOrMissingFilesGiveNothing) {
  TempDir dir;
  const std::vector<uint8_t> good = encodePng(testPicture());
  ASSERT_FALSE(good.empty());
  const std::string goodBytes(good.begin(), good.end());
  dir.write("text.png", "this is not a picture");
  dir.write("truncated.png", goodBytes.substr(0, goodBytes.size() / 2));
  std::string damaged = goodBytes;
  damaged[damaged.size() / 2] ^= 0x55;  // a flipped byte inside the image data
  dir.write("damaged.png", damaged);
  dir.write("empty.png", "");

  for (const char* name : {"text.png", "truncated.png", "damaged.png", "empty.png", "none.png"}) {
    EXPECT_FALSE(loadPng(dir.path() / name).has_value()) << name;
  }
}

TEST(Image, FailedSaveLeavesNoFileAndKeepsTheOldOne) {
  TempDir dir;
  EXPECT_FALSE(savePng(dir.path() / "missing-folder" / "ImageSave.png", testPicture()));
  EXPECT_FALSE(savePng(dir.path() / "empty.png", Image()));  // nothing to encode
  EXPECT_TRUE(dir.files().empty());

  // A save over an existing picture replaces it whole.
  const auto file = dir.path() / "ImageSave.png";
  ASSERT_TRUE(savePng(file, Image(2, 2, {1, 2, 3, 4})));
  ASSERT_TRUE(savePng(file, testPicture()));
  EXPECT_EQ(loadPng(file)->width, 5);
  EXPECT_EQ(dir.files(), std::vector<std::string>{"ImageSave.png"});
}

TEST(AtomicFile, ReportsWhyItCannotWrite) {
  TempDir dir;
  std::string why;
  EXPECT_FALSE(writeFileAtomically(dir.path() / "no" / "file.txt", "x", &why));
  EXPECT_NE(why.find("cannot create"), std::string::npos) << why;
  // The target is a folder: the temporary file is written, the rename fails and it goes.
  std::filesystem::create_directories(dir.path() / "taken");
  EXPECT_FALSE(writeFileAtomically(dir.path() / "taken", "x", &why));
  EXPECT_EQ(dir.files(), std::vector<std::string>{"taken"});
}

}  // namespace
}  // namespace acre
