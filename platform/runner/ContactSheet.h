// The contact sheet of a run: every shot scaled down into a grid, its name written under it,
// so a whole tour can be looked over in one picture.
//
//   runner::ContactSheet sheet;
//   sheet.add("title", frame);
//   acre::savePng(dir / "contact-sheet.png", sheet.compose());
#pragma once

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

  // Keeps a scaled-down copy of the shot.
  void add(const std::string& name, const acre::Image& shot);
  bool empty() const { return thumbs_.empty(); }
  size_t size() const { return thumbs_.size(); }

  acre::Image compose() const;

  // A box-filtered copy of `image`, `width` pixels wide, keeping the aspect ratio.
  static acre::Image scaleDown(const acre::Image& image, int width);
  // Writes `text` with its top-left corner at (x, y), in pixels of `image`.
  static void drawText(acre::Image& image, int x, int y, const std::string& text,
                       acre::Color4B color, int pixelSize);

 private:
  struct Thumb {
    std::string name;
    acre::Image image;
  };
  std::vector<Thumb> thumbs_;
};

}  // namespace runner
