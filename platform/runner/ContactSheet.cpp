// The contact sheet: thumbnails of the shots in rows of four, each with its name below.
#include "platform/runner/ContactSheet.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace runner {

namespace {

// Collects shots as small thumbnails and lays them out as one labelled PNG. Adding a shot scales
// it at once and puts its pixels in a temporary file, or in memory if that fails, so full-size
// shots are not kept. Cell height follows the tallest thumbnail, so the layout is settled only
// after the last shot is added. The sheet is built as one band per row; compose() joins the bands
// into one image, while save() feeds them to libpng one by one and so holds a single row of cells
// at a time.
constexpr acre::Color4B kSheetBackground{40, 40, 44, 255};
constexpr acre::Color4B kLabel{235, 235, 235, 255};

}  // namespace

// tmpfile() may return null; add() then keeps the thumbnails in memory.
ContactSheet::ContactSheet() : spill_(std::tmpfile()) {}

ContactSheet::~ContactSheet() = default;

void ContactSheet::add(const std::string& name, const acre::Image& shot) {
  acre::Image image = scaleToFit(shot, kThumbWidth, kThumbMaxHeight);
  Thumb t{name, image.width, image.height, 0, {}};
  bool spilled = false;
  // Seeks to the end each time because thumbnail() moves the position of the same file. The seek
  // is also what C requires when switching from reading to writing.
  if (spill_ && std::fseek(spill_.get(), 0, SEEK_END) == 0) {
    t.offset = std::ftell(spill_.get());
    // A short write counts as not spilled. Its stray bytes do no harm, since the next thumbnail
    // records its own offset at the new end.
    spilled = t.offset >= 0 && std::fwrite(image.rgba.data(), 1, image.rgba.size(), spill_.get()) ==
                                   image.rgba.size();
  }
  if (!spilled) t.inMemory = std::move(image);
  maxThumbHeight_ = std::max(maxThumbHeight_, t.height);
  thumbs_.push_back(std::move(t));
}

// The file holds bare pixels with no header, so the stored width and height decide how many bytes
// are read back.
acre::Image ContactSheet::thumbnail(const Thumb& t) const {
  if (!t.inMemory.empty()) return t.inMemory;
  acre::Image image(t.width, t.height);
  if (!spill_ || std::fseek(spill_.get(), t.offset, SEEK_SET) != 0 ||
      std::fread(image.rgba.data(), 1, image.rgba.size(), spill_.get()) != image.rgba.size()) {
    return acre::Image(t.width, t.height, {0, 0, 0, 255});  // lost: a black cell
  }
  return image;
}

// Fits the image in the box and keeps its proportions. For a 200x150 box, a 1024x768 image has a
// fitWidth of 200 and is scaled by width to 200x150; a 600x1200 image has a fitWidth of 75 and
// becomes 75x150. An empty image gives a placeholder one pixel high.
acre::Image ContactSheet::scaleToFit(const acre::Image& image, int width, int height) {
  if (image.empty() || width <= 0 || height <= 0) return acre::Image(std::max(width, 1), 1);
  // The width that keeps the height within the box.
  const double fitWidth = static_cast<double>(height) * image.width / image.height;
  if (fitWidth >= width) return scaleDown(image, width);
  return boxFiltered(image, std::max(1, static_cast<int>(std::lround(fitWidth))), height);
}

acre::Image ContactSheet::scaleDown(const acre::Image& image, int width) {
  if (image.empty() || width <= 0) return acre::Image(std::max(width, 1), 1);
  // A very flat image would round to zero rows: 4000x4 at width 200 gives 0.2, which is raised to
  // 1.
  const int height = std::max(
      1, static_cast<int>(std::lround(static_cast<double>(image.height) * width / image.width)));
  return boxFiltered(image, width, height);
}

// Each output pixel is the plain average of the source pixels it covers. The integer bounds leave
// no gap or overlap when shrinking: 10 columns into 4 gives 0-2, 2-5, 5-7 and 7-10, with the end
// excluded.
acre::Image ContactSheet::boxFiltered(const acre::Image& image, int width, int height) {
  acre::Image out(width, height);
  for (int y = 0; y < height; ++y) {
    const int y0 = y * image.height / height;
    const int y1 = std::max(y0 + 1, (y + 1) * image.height / height);
    for (int x = 0; x < width; ++x) {
      const int x0 = x * image.width / width;
      // When enlarging, both bounds can be equal; taking at least one column repeats the source
      // pixel and keeps n above zero.
      const int x1 = std::max(x0 + 1, (x + 1) * image.width / width);
      unsigned sum[4] = {};
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const acre::Color4B c = image.at(sx, sy);
          sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
        }
      }
      const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      out.set(x, y,
              {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
               static_cast<uint8_t>(sum[2] / n), static_cast<uint8_t>(sum[3] / n)});
    }
  }
  return out;
}

void ContactSheet::drawText(acre::Image& image, int x, int y, const std::string& text,
                            acre::Color4B color, int pixelSize) {
  // The bitmap font hands back its letters as axis-aligned rectangles, four vertices each.
  struct FontVertex {
    // The field order and the 16-byte size must match the vertices stb_easy_font writes.
    float x, y, z;
    unsigned char color[4];
  };
  // Room for 20 rectangles a character; the font code stops when the buffer is full, so too small
  // a buffer would cut the text short.
  std::vector<FontVertex> buffer(std::max<size_t>(64, text.size() * 80));
  std::string copy = text;
  const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(),
                                        static_cast<int>(buffer.size() * sizeof(FontVertex)));
  for (int q = 0; q < quads; ++q) {
    // Vertices 0 and 2 are opposite corners, which is enough to describe the rectangle.
    const FontVertex* v = &buffer[static_cast<size_t>(q) * 4];
    const int left = x + static_cast<int>(std::lround(v[0].x * pixelSize));
    const int top = y + static_cast<int>(std::lround(v[0].y * pixelSize));
    const int right = x + static_cast<int>(std::lround(v[2].x * pixelSize));
    const int bottom = y + static_cast<int>(std::lround(v[2].y * pixelSize));
    // Clipping to the image lets a long name run off the edge without writing outside the pixels.
    for (int py = std::max(top, 0); py < std::min(bottom, image.height); ++py) {
      for (int px = std::max(left, 0); px < std::min(right, image.width); ++px) {
        image.set(px, py, color);
      }
    }
  }
}

int ContactSheet::cellHeight() const {
  return maxThumbHeight_ + kLabelHeight;
}

// Fewer shots than columns make a narrower sheet. An empty sheet is still one thumbnail wide, so
// the image has a valid size.
int ContactSheet::sheetWidth() const {
  if (thumbs_.empty()) return kThumbWidth + 2 * kGap;
  const int columns = std::min(kColumns, static_cast<int>(thumbs_.size()));
  return kGap + columns * (kThumbWidth + kGap);
}

int ContactSheet::sheetHeight() const {
  if (thumbs_.empty()) return kGap * 2;
  // Rounds up to whole rows: with four columns, 5 shots give (5 + 3) / 4 = 2.
  const int rows = (static_cast<int>(thumbs_.size()) + kColumns - 1) / kColumns;
  return kGap + rows * (cellHeight() + kGap);
}

// The heights of all bands add up to sheetHeight(), and each is sheetWidth() wide. compose() and
// save() rely on both, so a change to the gaps must be made here and there together.
acre::Image ContactSheet::band(int row) const {
  // The band is the row's cells and the gap under them; the first band has the top gap too.
  const int top = row == 0 ? kGap : 0;
  acre::Image out(sheetWidth(), top + cellHeight() + kGap, kSheetBackground);
  const int count = static_cast<int>(thumbs_.size());
  for (int i = row * kColumns; i < std::min(count, (row + 1) * kColumns); ++i) {
    const Thumb& t = thumbs_[static_cast<size_t>(i)];
    const acre::Image image = thumbnail(t);
    const int left = kGap + (i % kColumns) * (kThumbWidth + kGap);
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        acre::Color4B c = image.at(x, y);
        c.a = 255;  // the frame is opaque; a shot's alpha says nothing here
        out.set(left + x, top + y, c);
      }
    }
    // The label sits at the foot of the cell, so names in a row line up even under thumbnails of
    // different heights.
    drawText(out, left + 2, top + cellHeight() - kLabelHeight + 4, t.name, kLabel, 2);
  }
  return out;
}

acre::Image ContactSheet::compose() const {
  acre::Image sheet(sheetWidth(), sheetHeight(), kSheetBackground);
  const int rows = (static_cast<int>(thumbs_.size()) + kColumns - 1) / kColumns;
  int y0 = 0;
  const size_t rowBytes = static_cast<size_t>(sheet.width) * 4;
  for (int row = 0; row < rows; ++row) {
    const acre::Image b = band(row);
    // Sheet and band have the same width, so the rows are contiguous and the band can be copied as
    // one block.
    std::copy(b.rgba.begin(), b.rgba.end(), sheet.rgba.begin() + y0 * rowBytes);
    y0 += b.height;
  }
  return sheet;
}

namespace {

// libpng reports an error by jumping back to the last setjmp; each call below holds its own,
// with nothing on its stack that needs a destructor.
void pngError(png_structp png, png_const_charp) {
  // libpng does not allow an error handler to return, so control must leave by this jump.
  std::longjmp(png_jmpbuf(png), 1);
}

bool pngBegin(png_structp png, png_infop info, std::FILE* out, int width, int height) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  return true;
}

bool pngRows(png_structp png, const uint8_t* rgba, int width, int height) {
  // Set anew in each helper, because a jump target is dead once the function that set it has
  // returned.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  for (int y = 0; y < height; ++y) {
    png_write_row(png, const_cast<uint8_t*>(rgba) + static_cast<size_t>(y) * width * 4);
  }
  return true;
}

bool pngEnd(png_structp png) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool ContactSheet::save(const std::filesystem::path& file) const {
  // With no shots there are no bands to stream, so a small blank sheet is written.
  if (thumbs_.empty()) return acre::savePng(file, compose());
  // A temporary file renamed over the target, so a sheet is never seen half-written.
  const std::filesystem::path temp = file.string() + ".part";
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const int rows = (static_cast<int>(thumbs_.size()) + kColumns - 1) / kColumns;
  bool ok = png && info && pngBegin(png, info, out, sheetWidth(), sheetHeight());
  // The band belongs to this frame and not to pngRows(), so a libpng error lands below it and the
  // image is still freed normally.
  for (int row = 0; ok && row < rows; ++row) {
    const acre::Image b = band(row);
    ok = pngRows(png, b.rgba.data(), b.width, b.height);
  }
  ok = ok && pngEnd(png);
  // Accepts null pointers, so it also cleans up after a failed creation.
  png_destroy_write_struct(&png, &info);
  // fclose comes first in the condition so that the file is closed even after an error. Its result
  // matters too, as buffered data may fail to reach the disk only now.
  ok = std::fclose(out) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, file, ec);
  if (!ok || ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace runner
