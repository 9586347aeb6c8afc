// The contact sheet of a run: every shot scaled down into a grid, its name written under it,
// so a whole tour can be looked over in one picture. The thumbnails wait in a temporary file,
// not in memory, and the sheet is written a row of thumbnails at a time, so a run of thousands
// of shots needs no more memory than one row.
//
//   runner::ContactSheet sheet;
//   sheet.add("title", frame);
//   sheet.save(dir / "contact-sheet.png");
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace runner {

class ContactSheet {
 public:
  static constexpr int kColumns = 4;
  static constexpr int kThumbWidth = 256;
  static constexpr int kThumbMaxHeight = 256;  // a tall screen's shot is narrower instead
  static constexpr int kLabelHeight = 20;
  static constexpr int kGap = 8;

  ContactSheet();
  ~ContactSheet();
  ContactSheet(const ContactSheet&) = delete;
  ContactSheet& operator=(const ContactSheet&) = delete;

  // Keeps a scaled-down copy of the shot (in the temporary file).
  void add(const std::string& name, const acre::Image& shot);
  bool empty() const { return thumbs_.empty(); }
  size_t size() const { return thumbs_.size(); }

  // The whole sheet in memory (for a few shots).
  acre::Image compose() const;
  // The sheet as a PNG file, written row by row; false when it cannot be written.
  bool save(const std::filesystem::path& file) const;

  // A box-filtered copy of `image`, `width` pixels wide, keeping the aspect ratio.
  static acre::Image scaleDown(const acre::Image& image, int width);
  // A box-filtered copy that fits in width x height, keeping the aspect ratio.
  static acre::Image scaleToFit(const acre::Image& image, int width, int height);
  // Writes `text` with its top-left corner at (x, y), in pixels of `image`.
  static void drawText(acre::Image& image, int x, int y, const std::string& text,
                       acre::Color4B color, int pixelSize);

 private:
  struct Thumb {
    std::string name;
    int width = 0, height = 0;
    long offset = 0;       // where its pixels start in the temporary file
    acre::Image inMemory;  // only when no temporary file could be made
  };
  struct FileCloser {
    void operator()(std::FILE* f) const {
      if (f) std::fclose(f);
    }
  };
  // A box-filtered copy of exactly width x height.
  static acre::Image boxFiltered(const acre::Image& image, int width, int height);
  int cellHeight() const;
  int sheetWidth() const;
  int sheetHeight() const;
  // The band of one row of cells: `row` counts from the top.
  acre::Image band(int row) const;
  acre::Image thumbnail(const Thumb& t) const;

  std::vector<Thumb> thumbs_;
  std::unique_ptr<std::FILE, FileCloser> spill_;  // deleted by the system when closed
  int maxThumbHeight_ = 0;
};

}  // namespace runner
