// The contact sheet: thumbnails of the shots in rows of four, each with its name below.
#include "platform/runner/ContactSheet.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace runner {

namespace {

constexpr acre::Color4B kSheetBackground{40, 40, 44, 255};
constexpr acre::Color4B kLabel{235, 235, 235, 255};

}  // namespace

void ContactSheet::add(const std::string& name, const acre::Image& shot) {
  const acre::Image thumb = scaleDown(shot, kThumbWidth);
  thumbs_.push_back({name, thumb.height, acre::encodePng(thumb)});
}

acre::Image ContactSheet::scaleDown(const acre::Image& image, int width) {
  if (image.empty() || width <= 0) return acre::Image(std::max(width, 1), 1);
  const int height = std::max(
      1, static_cast<int>(std::lround(static_cast<double>(image.height) * width / image.width)));
  acre::Image out(width, height);
  for (int y = 0; y < height; ++y) {
    const int y0 = y * image.height / height;
    const int y1 = std::max(y0 + 1, (y + 1) * image.height / height);
    for (int x = 0; x < width; ++x) {
      const int x0 = x * image.width / width;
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
    float x, y, z;
    unsigned char color[4];
  };
  std::vector<FontVertex> buffer(std::max<size_t>(64, text.size() * 80));
  std::string copy = text;
  const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(),
                                        static_cast<int>(buffer.size() * sizeof(FontVertex)));
  for (int q = 0; q < quads; ++q) {
    const FontVertex* v = &buffer[static_cast<size_t>(q) * 4];
    const int left = x + static_cast<int>(std::lround(v[0].x * pixelSize));
    const int top = y + static_cast<int>(std::lround(v[0].y * pixelSize));
    const int right = x + static_cast<int>(std::lround(v[2].x * pixelSize));
    const int bottom = y + static_cast<int>(std::lround(v[2].y * pixelSize));
    for (int py = std::max(top, 0); py < std::min(bottom, image.height); ++py) {
      for (int px = std::max(left, 0); px < std::min(right, image.width); ++px) {
        image.set(px, py, color);
      }
    }
  }
}

int ContactSheet::cellHeight() const {
  int height = 0;
  for (const Thumb& t : thumbs_) height = std::max(height, t.height);
  return height + kLabelHeight;
}

void ContactSheet::drawCell(acre::Image& target, int index, int top) const {
  const Thumb& t = thumbs_[static_cast<size_t>(index)];
  const int left = kGap + (index % kColumns) * (kThumbWidth + kGap);
  const acre::Image image =
      acre::decodePng(t.png.data(), t.png.size()).value_or(acre::Image(kThumbWidth, t.height));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      acre::Color4B c = image.at(x, y);
      c.a = 255;  // the frame is opaque; a shot's alpha says nothing here
      target.set(left + x, top + y, c);
    }
  }
  drawText(target, left + 2, top + cellHeight() - kLabelHeight + 4, t.name, kLabel, 2);
}

acre::Image ContactSheet::compose() const {
  if (thumbs_.empty()) return acre::Image(kThumbWidth + 2 * kGap, kGap * 2, kSheetBackground);
  const int cell = cellHeight();
  const int count = static_cast<int>(thumbs_.size());
  const int columns = std::min(kColumns, count);
  const int rows = (count + kColumns - 1) / kColumns;
  acre::Image sheet(kGap + columns * (kThumbWidth + kGap), kGap + rows * (cell + kGap),
                    kSheetBackground);
  for (int i = 0; i < count; ++i) drawCell(sheet, i, kGap + (i / kColumns) * (cell + kGap));
  return sheet;
}

bool ContactSheet::save(const std::filesystem::path& file) const {
  if (thumbs_.empty()) return acre::savePng(file, compose());
  const int cell = cellHeight();
  const int count = static_cast<int>(thumbs_.size());
  const int columns = std::min(kColumns, count);
  const int rows = (count + kColumns - 1) / kColumns;
  const int width = kGap + columns * (kThumbWidth + kGap);
  const int height = kGap + rows * (cell + kGap);

  // Each band is one row of shots with the gap above and the gap below it, where the letters
  // of a name may reach; the gap below is written with the next band (it is that band's gap
  // above), and after the last band.
  acre::Image band(width, kGap + cell + kGap, kSheetBackground);
  const acre::Image blank = band;
  const size_t writtenRows = static_cast<size_t>(kGap + cell);
  const size_t stride = static_cast<size_t>(width) * 4;
  std::filesystem::path temporary = file;
  temporary += ".part";
  FILE* out = std::fopen(temporary.c_str(), "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Set after setjmp, read after a possible longjmp: kept in memory.
  volatile bool written = false;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < rows; ++row) {
      // The gap below the last band becomes this band's gap above; the rest is background.
      std::copy(band.rgba.end() - static_cast<ptrdiff_t>(kGap * stride), band.rgba.end(),
                band.rgba.begin());
      std::copy(blank.rgba.begin() + static_cast<ptrdiff_t>(kGap * stride), blank.rgba.end(),
                band.rgba.begin() + static_cast<ptrdiff_t>(kGap * stride));
      for (int i = row * kColumns; i < std::min(count, (row + 1) * kColumns); ++i) {
        drawCell(band, i, kGap);
      }
      for (size_t y = 0; y < writtenRows; ++y) png_write_row(png, band.rgba.data() + y * stride);
    }
    for (size_t y = writtenRows; y < writtenRows + kGap; ++y) {
      png_write_row(png, band.rgba.data() + y * stride);
    }
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  const bool ok = std::fclose(out) == 0 && written;
  std::error_code ec;
  if (ok) std::filesystem::rename(temporary, file, ec);
  if (!ok || ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace runner
