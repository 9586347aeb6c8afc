// The contact sheet: thumbnails of the shots in rows of four, each with its name below.
#include "platform/runner/ContactSheet.h"

#include <algorithm>
#include <cmath>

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
  thumbs_.push_back({name, scaleDown(shot, kThumbWidth)});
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

acre::Image ContactSheet::compose() const {
  if (thumbs_.empty()) return acre::Image(kThumbWidth + 2 * kGap, kGap * 2, kSheetBackground);
  int cellHeight = 0;
  for (const Thumb& t : thumbs_) cellHeight = std::max(cellHeight, t.image.height);
  cellHeight += kLabelHeight;
  const int count = static_cast<int>(thumbs_.size());
  const int columns = std::min(kColumns, count);
  const int rows = (count + kColumns - 1) / kColumns;
  acre::Image sheet(kGap + columns * (kThumbWidth + kGap), kGap + rows * (cellHeight + kGap),
                    kSheetBackground);
  for (int i = 0; i < count; ++i) {
    const Thumb& t = thumbs_[static_cast<size_t>(i)];
    const int left = kGap + (i % kColumns) * (kThumbWidth + kGap);
    const int top = kGap + (i / kColumns) * (cellHeight + kGap);
    for (int y = 0; y < t.image.height; ++y) {
      for (int x = 0; x < t.image.width; ++x) {
        acre::Color4B c = t.image.at(x, y);
        c.a = 255;  // the frame is opaque; a shot's alpha says nothing here
        sheet.set(left + x, top + y, c);
      }
    }
    drawText(sheet, left + 2, top + cellHeight - kLabelHeight + 4, t.name, kLabel, 2);
  }
  return sheet;
}

}  // namespace runner
