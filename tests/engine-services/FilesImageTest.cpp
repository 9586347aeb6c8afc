// Finding assets by name (never outside the search path) and PNG pictures: decoding any
// PNG to RGBA, round trips, corrupt files, and atomic saving.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/files/AtomicFile.h"
#include "engine/files/FileLocator.h"
#include "engine/image/Image.h"
#include "engine/render/Texture.h"
#include "tests/engine-services/ServiceTestSupport.h"
#include "tests/support/CaseName.h"

namespace acre {
namespace {

using acre_test::PrintTo;  // cases print by their name

using testing::TempDir;

// One name to look up and whether the locator should find it; the name is also what a failing case
// prints.
struct NameCase {
  const char* name;
  bool found;
};
// Quotes the name, so that the empty name still shows up as "" in the test output.
std::ostream& operator<<(std::ostream& os, const NameCase& c) {
  return os << '"' << c.name << '"' << (c.found ? " found" : " not found");
}

// Adds nothing to the gtest base: each case builds its own folders, so no case sees another's
// files.
class FileLocatorNames : public ::testing::TestWithParam<NameCase> {};

// Names reaching upwards, absolute names and unusual spellings are refused even when a file lies
// at the other end, so a refusal has to come from the name itself.
TEST_P(FileLocatorNames, FindsPlainNamesAndNeverLeavesTheSearchPath) {
  TempDir root;
  // The search path is a subfolder of the temporary root, which leaves room for a real file just
  // above it.
  const auto assets = root.path() / "assets";
  root.write("assets/HorseView_Bg.png", "a");
  root.write("assets/farming/plant_grow.mp3", "b");
  root.write("assets/9_The Horse is hungry. Feed him some food..mp3", "c");
  // This file has to exist: were it absent, "../secret.txt" would be not found for the wrong
  // reason and the case would prove nothing.
  root.write("secret.txt", "outside");
  // A folder inside the search path, for the case that asks for it by name: only files count as
  // found.
  std::filesystem::create_directories(assets / "folder");

  FileLocator files;
  files.setSearchPath({assets});
  const NameCase& c = GetParam();
  const auto found = files.find(c.name);
  EXPECT_EQ(found.has_value(), c.found) << c.name;
  if (found) {
    // rfind from position 0 gives 0 just when the text starts with the assets folder. The path is
    // normalised first, because "assets/../secret.txt" would pass a plain prefix check.
    EXPECT_EQ(found->parent_path().lexically_normal().string().rfind(assets.string(), 0), 0u)
        << found->string();
  }
}

// The mp3 whose name ends in "food..mp3" has to be found, so two dots inside a name are no reason
// to refuse it; only a whole ".." component is. In contrast "farming/../HorseView_Bg.png" is
// refused although it would end up inside the folder, as are "./" and a doubled slash.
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

// x.png lies in both folders and y.png only in the second, so the test sees both the order of
// precedence and the fall through to later folders.
TEST(FileLocator, FirstFolderOfTheSearchPathWins) {
  TempDir root;
  root.write("a/x.png", "first");
  root.write("b/x.png", "second");
  root.write("b/y.png", "only b");
  FileLocator files;
  files.setSearchPath({root.path() / "a"});
  // Appends to the path set above; setSearchPath here instead would drop folder a and make x.png
  // resolve to b.
  files.addSearchPath(root.path() / "b");
  EXPECT_EQ(files.find("x.png"), root.path() / "a" / "x.png");
  EXPECT_EQ(files.find("y.png"), root.path() / "b" / "y.png");
}

// The folder is not created here, so the answer is worked out from the name alone.
TEST(FileLocator, WritableFilesArePlainNamesInTheWritableFolder) {
  FileLocator files;
  files.setWritablePath("/tmp/acre-writable");
  EXPECT_EQ(files.writableFile("ImageSave.png"),
            std::filesystem::path("/tmp/acre-writable/ImageSave.png"));
  // "sub/ImageSave.png" is stricter than find(), which accepts names in subfolders: a writable
  // file has to lie directly in the folder.
  for (const char* bad : {"../ImageSave.png", "sub/ImageSave.png", "/tmp/x.png", "", ".."}) {
    EXPECT_FALSE(files.writableFile(bad).has_value()) << bad;
  }
}

// Red depends on the column and green on the row, so no two pixels are equal and a swapped row,
// column or channel shows up. Alpha runs 255, 195, 135, 75, 15, which also shows whether colours
// under low alpha survive. No value leaves the range of a byte.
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
  // Column 4, row 0 by the formula: 4 * 50, 0 * 100, 4 + 0 and 255 - 240.
  EXPECT_EQ(image.at(4, 0), (Color4B{200, 0, 4, 15}));
  EXPECT_EQ(image.at(5, 0), (Color4B{0, 0, 0, 0}));  // outside reads as transparent
  const Image flipped = image.flippedVertically();
  // With three rows, row 0 lands in row 2 and the middle row stays where it is.
  EXPECT_EQ(flipped.at(4, 2), image.at(4, 0));
  EXPECT_EQ(flipped.at(0, 0), image.at(0, 2));
  // Flipping twice gives the stored bytes back exactly.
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
  // Compares the raw bytes, so a PNG written without alpha, or with colours multiplied by it,
  // would fail here.
  EXPECT_EQ(back->rgba, image.rgba);
  // Only the picture is left in the folder, no temporary file.
  EXPECT_EQ(dir.files(), std::vector<std::string>{"ImageSave.png"});
}

TEST(Image, GreyAndPalettePicturesDecodeToRgba) {
  // A grey picture written by libpng itself: two pixels, black and white.
  png_image png;
  // libpng's simplified interface expects the structure zeroed with only the version and the
  // description filled in; leftover bytes would be taken for its own state.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = 2;
  png.height = 1;
  png.format = PNG_FORMAT_GRAY;
  const uint8_t grey[2] = {0, 255};
  std::vector<uint8_t> bytes(1024);
  // In and out: the room in the buffer before the call, the length of the PNG after it. That is
  // why decodePng below gets size and not bytes.size().
  png_alloc_size_t size = bytes.size();
  // The zeros leave 16-bit samples unconverted and let libpng work out the row stride; the null is
  // the colour map a grey picture lacks.
  ASSERT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, grey, 0, nullptr));
  auto image = decodePng(bytes.data(), size);
  ASSERT_TRUE(image.has_value());
  // The file has no alpha channel, so decoding has to fill in 255, and the one grey sample has to
  // be spread over red, green and blue.
  EXPECT_EQ(image->at(0, 0), (Color4B{0, 0, 0, 255}));
  EXPECT_EQ(image->at(1, 0), (Color4B{255, 255, 255, 255}));
}

// The description libpng's simplified writer takes of a picture of that size and format.
png_image simplified(const Image& image, png_uint_32 format) {
  png_image png;
  // Zeroing also clears the flags and the count of colour map entries; a caller writing a
  // colour-mapped picture sets that count itself.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = format;
  return png;
}

// A picture written by libpng's simplified writer in `format` from RGBA pixels (channels it
// does not keep are dropped, a colour map is built for the colour-mapped formats).
std::string writtenAs(const Image& rgba, png_uint_32 format) {
  png_image png = simplified(rgba, format);
  // The size is in bytes and already allows for two-byte samples in linear formats and one index
  // byte per pixel in colour-mapped ones.
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
  std::vector<uint8_t> colourMap;
  // 1 for grey, 2 for grey with alpha, 3 for RGB, 4 for RGBA. For a colour-mapped format it
  // describes a map entry, not a pixel, and the branch below leaves it aside.
  const int channels = static_cast<int>(PNG_IMAGE_SAMPLE_CHANNELS(format));
  const bool linear = (format & PNG_FORMAT_FLAG_LINEAR) != 0;
  if (format & PNG_FORMAT_FLAG_COLORMAP) {
    // Each pixel its own entry of an RGBA map: up to 256 distinct pixels.
    png.colormap_entries = static_cast<png_uint_32>(rgba.width * rgba.height);
    colourMap = rgba.rgba;
    // Pixel i uses entry i, so the map is simply the picture's own RGBA bytes. The index is one
    // byte: a 16 x 16 picture uses exactly 0 to 255, and a larger one would wrap round and repeat
    // entries.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i);
  } else {
    for (size_t p = 0; p < static_cast<size_t>(rgba.width) * rgba.height; ++p) {
      const uint8_t* from = rgba.rgba.data() + p * 4;
      // Used for one and two channels: grey is taken from red alone, not mixed from the three
      // colours, and the second sample is the alpha. A pixel {10, 20, 30, 40} becomes 10, 40 with
      // two channels and 10 with one.
      const uint8_t sample[4] = {from[0], channels >= 3 ? from[1] : from[3], from[2], from[3]};
      for (int c = 0; c < channels; ++c) {
        const uint8_t v = channels >= 3 ? from[c] : sample[c];
        if (linear) {
          // Linear formats hold 16-bit samples, so the index counts samples and not bytes.
          // Multiplying by 257 stretches a byte over the whole range: 0 stays 0 and 255 becomes
          // 65535.
          reinterpret_cast<uint16_t*>(pixels.data())[p * channels + c] =
              static_cast<uint16_t>(v * 257);
        } else {
          pixels[p * channels + c] = v;
        }
      }
    }
  }
  png_alloc_size_t size = 0;
  // With no buffer libpng only reports the length it needs; the second call then writes into a
  // string of that length. Both calls need the same pixels and map, or the length would not fit.
  png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0,
                            colourMap.empty() ? nullptr : colourMap.data());
  std::string bytes(size, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels.data(), 0,
                                        colourMap.empty() ? nullptr : colourMap.data()));
  // The second call puts the bytes really written into size, so the string ends where the PNG
  // does.
  bytes.resize(size);
  return bytes;
}

// Whatever reads `png` row by row gives the whole reading's pixels: every row, any part, and the
// texture made from it, which keeps the same part of the same pixels as one cut from the
// whole picture. Counts the pictures cut down in `cut`.
void expectRowsMatchTheWholeReading(const std::string& png, const std::string& name,
                                    int* cut = nullptr) {
  // Adds the picture's name to every failure below. The ASSERT lines leave just this function, so
  // a caller looping over pictures goes on to the next one.
  SCOPED_TRACE(name);
  const auto* data = reinterpret_cast<const uint8_t*>(png.data());
  // The whole reading is the reference for all that follows: rows, part and texture are each
  // compared with it.
  std::optional<Image> whole = decodePng(data, png.size());
  ASSERT_TRUE(whole.has_value());
  PngRows rows(data, png.size());
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows.width(), whole->width);
  ASSERT_EQ(rows.height(), whole->height);
  const size_t rowBytes = static_cast<size_t>(whole->width) * 4;
  for (int y = 0; y < whole->height; ++y) {
    const uint8_t* row = rows.next();
    ASSERT_NE(row, nullptr) << "row " << y;
    ASSERT_EQ(std::memcmp(row, whole->rgba.data() + y * rowBytes, rowBytes), 0) << "row " << y;
  }
  // Asking once more also shows that the reader stops by itself, without the caller counting rows.
  EXPECT_EQ(rows.next(), nullptr);  // no row after the last

  // A part that touches neither the left nor the top edge once the picture is big enough. A third
  // plus a half of the width, and a quarter plus a half of the height, stay inside: 96 x 64 gives
  // left 32, top 16 and 48 x 32 pixels. The minimum of 1 keeps a one-pixel picture from asking for
  // an empty part.
  const int left = whole->width / 3, top = whole->height / 4;
  const int w = std::max(1, whole->width / 2), h = std::max(1, whole->height / 2);
  std::optional<Image> part = decodePngPart(data, png.size(), left, top, w, h);
  ASSERT_TRUE(part.has_value());
  ASSERT_EQ(part->width, w);
  ASSERT_EQ(part->height, h);
  for (int y = 0; y < h; ++y) {
    // The part's rows are packed at its own width, while the whole picture's rows keep theirs, so
    // each side has its own step and the whole one also skips left * 4 bytes.
    ASSERT_EQ(std::memcmp(part->rgba.data() + y * static_cast<size_t>(w) * 4,
                          whole->rgba.data() + (top + y) * rowBytes + left * 4,
                          static_cast<size_t>(w) * 4),
              0)
        << "row " << y;
  }

  const TexturePtr fromFile = Texture::fromPng(name, png);
  // Built from pixels already decoded, so a difference from the texture above can only come from
  // reading the file row by row.
  const TexturePtr fromPixels = Texture::fromPicture(name, *whole);
  ASSERT_TRUE(fromFile && fromFile->image());
  EXPECT_EQ(fromFile->width(), fromPixels->width());
  EXPECT_EQ(fromFile->height(), fromPixels->height());
  EXPECT_EQ(fromFile->keptPart(), fromPixels->keptPart());
  EXPECT_TRUE(fromFile->image()->rgba == fromPixels->image()->rgba);
  // Counted so that a caller can tell whether cutting happened at all; otherwise a set of pictures
  // kept whole would pass without testing it.
  if (cut && fromFile->keptPart() != Rect(0, 0, whole->width, whole->height)) ++*cut;
}

// A 96 x 64 picture of every kind of pixel: opaque and see-through colours, greys, and empty
// margins around them.
Image variedPicture() {
  // Columns 20 to 69 and rows 8 to 49 are painted below; the rest stays as the constructor leaves
  // it and forms the margins a texture can cut away.
  Image image(96, 64);
  for (int y = 8; y < 50; ++y) {
    for (int x = 20; x < 70; ++x) {
      // Every third diagonal gets its column number as alpha, 20 to 69, and the others 255. The
      // products may pass 255 and wrap in the byte (69 * 5 = 345 becomes 89), which just adds
      // variety.
      image.set(x, y,
                {static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 7),
                 static_cast<uint8_t>((x ^ y) * 3), static_cast<uint8_t>((x + y) % 3 ? 255 : x)});
    }
  }
  return image;
}

TEST(PngRows, GiveTheSamePixelsAsTheWholeReadingInEveryKindOfFile) {
  const Image varied = variedPicture();
  // The four layouts without a colour map. RGB and grey drop the alpha, so their margins come back
  // opaque, while the two with alpha keep them see-through.
  for (const auto& [format, name] :
       std::vector<std::pair<png_uint_32, const char*>>{{PNG_FORMAT_RGBA, "rgba"},
                                                        {PNG_FORMAT_RGB, "rgb"},
                                                        {PNG_FORMAT_GA, "grey and alpha"},
                                                        {PNG_FORMAT_GRAY, "grey"}}) {
    expectRowsMatchTheWholeReading(writtenAs(varied, format), name);
  }
  // A palette with transparency (fewer pixels: one entry each).
  const Image small(16, 16);
  // 16 x 16 is the largest square writtenAs can give one map entry per pixel: exactly 256.
  Image palette = small;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The first three columns and four rows stay unpainted as a margin. Inside, alpha is x * y,
      // from 12 to 225, so partly transparent palette entries are covered.
      if (x > 2 && y > 3) {
        palette.set(x, y,
                    {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 7,
                     static_cast<uint8_t>(x * y)});
      }
    }
  }
  expectRowsMatchTheWholeReading(writtenAs(palette, PNG_FORMAT_RGBA_COLORMAP), "palette");
}

TEST(PngRows, GiveTheSamePixelsAsTheWholeReadingForEveryGamePicture) {
  int pictures = 0, cut = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ACRE_ASSET_DIR)) {
    if (entry.path().extension() != ".png") continue;
    std::ifstream f(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << f.rdbuf();
    // Passes the raw file bytes on; binary mode above keeps them unchanged on systems that
    // translate line ends.
    expectRowsMatchTheWholeReading(bytes.str(), entry.path().filename().string(), &cut);
    ++pictures;
  }
  // Without a lower bound a wrong or empty asset folder would run the loop zero times and pass.
  EXPECT_GT(pictures, 100);
  EXPECT_GT(cut, 0);  // the map-sized shades around one spot
}

// The row reader and the part reader both decline 16-bit files, yet such a file still makes a
// texture, equal to the one from the whole reading. Code that uses PngRows therefore has to check
// ok() and keep another way of reading.
TEST(PngRows, FilesOfSixteenBitsAreLeftToTheWholeReading) {
  const std::string png = writtenAs(variedPicture(), PNG_FORMAT_LINEAR_RGB_ALPHA);
  const auto* data = reinterpret_cast<const uint8_t*>(png.data());
  EXPECT_FALSE(PngRows(data, png.size()).ok());
  EXPECT_FALSE(decodePngPart(data, png.size(), 0, 0, 4, 4).has_value());
  const std::optional<Image> whole = decodePng(data, png.size());
  ASSERT_TRUE(whole.has_value());
  const TexturePtr texture = Texture::fromPng("deep.png", png);
  ASSERT_TRUE(texture && texture->image());
  EXPECT_TRUE(texture->image()->rgba == Texture::fromPicture("deep.png", *whole)->image()->rgba);
}

// Half a PNG may still have a readable header and some rows, so the reader may start well; it has
// to stop early, and no part or texture may come out of it. Text and an empty string cover files
// that never were pictures.
TEST(PngRows, CorruptFilesEndTheRowsAndGiveNoPart) {
  const std::vector<uint8_t> good = encodePng(variedPicture());
  const std::string goodBytes(good.begin(), good.end());
  for (const std::string& bad :
       {goodBytes.substr(0, goodBytes.size() / 2), std::string("not a picture"), std::string()}) {
    const auto* data = reinterpret_cast<const uint8_t*>(bad.data());
    PngRows rows(data, bad.size());
    int read = 0;
    while (rows.next()) ++read;
    // next() gives null after damage just as it does after the last row, so only the count of rows
    // tells the two apart.
    EXPECT_LT(read, 64);
    // Asks for the full 96 x 64, which needs rows from the lost half.
    EXPECT_FALSE(decodePngPart(data, bad.size(), 0, 0, 96, 64).has_value());
    std::string why;
    EXPECT_EQ(Texture::fromPng("bad.png", bad, &why), nullptr);
    EXPECT_FALSE(why.empty());
  }
}

// Byte for byte, not just the same pixels, so a change of compression level, filter or chunks in
// encodePng fails here.
TEST(Image, EncodingGivesTheBytesOfLibpngsSimplifiedWriter) {
  Image photo(300, 200);
  for (int y = 0; y < photo.height; ++y) {
    for (int x = 0; x < photo.width; ++x) {
      // Columns from 256 on wrap in red. The left half is opaque and the right half takes its
      // alpha from the row.
      photo.set(x, y,
                {static_cast<uint8_t>(x), static_cast<uint8_t>(y * 3),
                 static_cast<uint8_t>((x * y) >> 4), static_cast<uint8_t>(x < 150 ? 255 : y)});
    }
  }
  // A larger picture, a tiny one and a single pixel, each in both row orders.
  for (const Image& image : {photo, testPicture(), Image(1, 1, {255, 0, 0, 255})}) {
    for (const bool bottomRowFirst : {false, true}) {
      png_image png = simplified(image, PNG_FORMAT_RGBA);
      // An upper bound for the finished PNG, so a single call is enough; size holds the real
      // length afterwards.
      png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
      std::vector<uint8_t> reference(size);
      // A negative stride makes libpng start with the last stored row, though the pointer still
      // names the start of the buffer. For the 300 pixel wide picture it is 1200 or -1200 bytes.
      const png_int_32 stride = (bottomRowFirst ? -1 : 1) * image.width * 4;
      ASSERT_TRUE(png_image_write_to_memory(&png, reference.data(), &size, 0, image.rgba.data(),
                                            stride, nullptr));
      reference.resize(size);
      EXPECT_TRUE(encodePng(image, bottomRowFirst) == reference)
          << image.width << " x " << image.height << (bottomRowFirst ? " bottom row first" : "");
    }
  }
}

// The rows `first` to `first + count` of an image, as stored.
Image rowsOf(const Image& image, int first, int count) {
  // The caller has to keep first + count within the image: the copy below has no check of its own.
  Image band(image.width, count);
  const size_t rowBytes = static_cast<size_t>(image.width) * 4;
  std::memcpy(band.rgba.data(), image.rgba.data() + first * rowBytes, count * rowBytes);
  return band;
}

TEST(Image, EncodingInBandsGivesTheWholePicturesBytes) {
  const Image photo = variedPicture();
  for (const bool bottomRowFirst : {false, true}) {
    const std::vector<uint8_t> whole = encodePng(photo, bottomRowFirst);
    ASSERT_FALSE(whole.empty());
    // One row at a time, two sizes that do not divide 64, and the whole picture at once. Bands of
    // 25 come as 25, 25 and 14 rows; bands of 7 end with a single row.
    for (const int bandRows : {1, 7, 25, 64}) {
      PngEncoder png(photo.width, photo.height);
      // The picture's top band first: stored bottom row first, that is the last stored rows.
      for (int done = 0; done < photo.height; done += bandRows) {
        const int rows = std::min(bandRows, photo.height - done);
        // With 64 rows stored bottom first and bands of 25, first is 39, then 14, then 0: the
        // bands move up through the storage, and addRows turns round the rows within each.
        const int first = bottomRowFirst ? photo.height - done - rows : done;
        EXPECT_EQ(png.rowsLeft(), photo.height - done);
        ASSERT_TRUE(png.addRows(rowsOf(photo, first, rows), bottomRowFirst));
      }
      // The split into bands must leave no trace in the file, so the compressed bytes have to
      // match as well as the pixels.
      EXPECT_TRUE(png.finish() == whole)
          << bandRows << " rows a band" << (bottomRowFirst ? ", bottom row first" : "");
    }
  }
  // A band of another width, rows beyond the picture, or a file asked for before its last
  // row: nothing, and nothing more goes in.
  PngEncoder narrow(photo.width, photo.height);
  EXPECT_FALSE(narrow.addRows(Image(32, 10)));
  // This band would fit a fresh encoder. It is refused because the wrong one before it has already
  // spoilt this encoder, and finish() then gives nothing.
  EXPECT_FALSE(narrow.addRows(rowsOf(photo, 0, 10)));
  EXPECT_TRUE(narrow.finish().empty());
  PngEncoder tall(photo.width, photo.height);
  // The width fits but there is one row too many, and the band is refused as a whole.
  EXPECT_FALSE(tall.addRows(Image(photo.width, photo.height + 1)));
  PngEncoder early(photo.width, photo.height);
  // One row is missing, so finish() has to give nothing instead of a short picture.
  ASSERT_TRUE(early.addRows(rowsOf(photo, 0, photo.height - 1)));
  EXPECT_TRUE(early.finish().empty());
}

// Each kind of bad file gives an empty result, as does a missing one; none.png is never written.
TEST(Image, CorruptOrMissingFilesGiveNothing) {
  TempDir dir;
  const std::vector<uint8_t> good = encodePng(testPicture());
  ASSERT_FALSE(good.empty());
  const std::string goodBytes(good.begin(), good.end());
  dir.write("text.png", "this is not a picture");
  dir.write("truncated.png", goodBytes.substr(0, goodBytes.size() / 2));
  std::string damaged = goodBytes;
  // XOR with a nonzero value is sure to change the byte, whatever it was, while the length stays
  // the same.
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
  // Neither the target nor a temporary file may be left after a save that failed.
  EXPECT_TRUE(dir.files().empty());

  // A save over an existing picture replaces it whole.
  const auto file = dir.path() / "ImageSave.png";
  // The first picture is 2 x 2 and the second 5 x 3, so the width read back tells which of them is
  // in the file.
  ASSERT_TRUE(savePng(file, Image(2, 2, {1, 2, 3, 4})));
  ASSERT_TRUE(savePng(file, testPicture()));
  EXPECT_EQ(loadPng(file)->width, 5);
  EXPECT_EQ(dir.files(), std::vector<std::string>{"ImageSave.png"});
}

TEST(AtomicFile, ReportsWhyItCannotWrite) {
  TempDir dir;
  std::string why;
  EXPECT_FALSE(writeFileAtomically(dir.path() / "no" / "file.txt", "x", &why));
  // Looks for part of the message only; the rest of it is free to change.
  EXPECT_NE(why.find("cannot create"), std::string::npos) << why;
  // The target is a folder: the temporary file is written, the rename fails and it goes.
  std::filesystem::create_directories(dir.path() / "taken");
  EXPECT_FALSE(writeFileAtomically(dir.path() / "taken", "x", &why));
  // The folder in the way is still there, and the temporary file next to it is gone.
  EXPECT_EQ(dir.files(), std::vector<std::string>{"taken"});
}

}  // namespace
}  // namespace acre
