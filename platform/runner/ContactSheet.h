// The contact sheet of a run: every shot scaled down into a grid, its name written under it,
// so a whole tour can be looked over in one picture.
//
//   runner::ContactSheet sheet;
//   sheet.add("title", frame);
//   acre::savePng(dir / "contact-sheet.png", sheet.compose());
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace runner {

class ContactSheet {
 public:
  static constexpr int kColumns = 4;
  static constexpr int kThumbWidth = 256;
  static constexpr int kLabelHeight = 20;
  static constexpr int kGap = 8;

  // Keeps a scaled-down copy of the shot (PNG-compressed: a tour takes a hundred shots).
  void add(const std::string& name, const acre::Image& shot);
  bool empty() const { return thumbs_.empty(); }
  size_t size() const { return thumbs_.size(); }

  acre::Image compose() const;
  // Writes the composed sheet as a PNG file, one row of shots at a time (the whole sheet of a
  // long tour would be tens of megabytes at once). False when the file cannot be written.
  bool save(const std::filesystem::path& file) const;

  // A box-filtered copy of `image`, `width` pixels wide, keeping the aspect ratio.
  static acre::Image scaleDown(const acre::Image& image, int width);
  // Writes `text` with its top-left corner at (x, y), in pixels of `image`.
  static void drawText(acre::Image& image, int x, int y, const std::string& text,
                       acre::Color4B color, int pixelSize);

 private:
  // The height of a cell: the tallest thumbnail and its label.
  int cellHeight() const;
  // Draws shot `index` and its name into `target`, its top at `top`.
  void drawCell(acre::Image& target, int index, int top) const;

  struct Thumb {
    std::string name;
    int height = 0;
    std::vector<uint8_t> png;
  };
  std::vector<Thumb> thumbs_;
};

}  // namespace runner
