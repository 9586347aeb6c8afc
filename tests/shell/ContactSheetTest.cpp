// The contact sheet: shots scaled down into rows of four with their names under them.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runner/ContactSheet.h"

namespace {

using acre::Color4B;
using acre::Image;
using runner::ContactSheet;

TEST(ContactSheet, ScalingDownAveragesThePixels) {
  Image image(4, 2);
  image.set(0, 0, {200, 0, 0, 255});
  image.set(1, 0, {0, 0, 0, 255});
  image.set(0, 1, {100, 0, 0, 255});
  image.set(1, 1, {100, 0, 0, 255});
  const Image half = ContactSheet::scaleDown(image, 2);
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 1);
  EXPECT_EQ(half.at(0, 0), (Color4B{100, 0, 0, 255}));
  EXPECT_EQ(half.at(1, 0), (Color4B{0, 0, 0, 0}));
}

TEST(ContactSheet, LaysOutRowsOfFourWithEachShotAndItsName) {
  ContactSheet sheet;
  const Color4B colors[] = {
      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}};
  for (int i = 0; i < 5; ++i) sheet.add("shot" + std::to_string(i), Image(1024, 768, colors[i]));
  const Image out = sheet.compose();

  constexpr int cell = ContactSheet::kThumbWidth + ContactSheet::kGap;
  constexpr int thumbHeight = 192;  // 1024 x 768 at 256 wide
  constexpr int rowHeight = thumbHeight + ContactSheet::kLabelHeight + ContactSheet::kGap;
  EXPECT_EQ(out.width, ContactSheet::kGap + 4 * cell);
  EXPECT_EQ(out.height, ContactSheet::kGap + 2 * rowHeight);
  for (int i = 0; i < 5; ++i) {
    const int left = ContactSheet::kGap + (i % 4) * cell;
    const int top = ContactSheet::kGap + (i / 4) * rowHeight;
    EXPECT_EQ(out.at(left + 128, top + 96), colors[i]) << "shot " << i;
    // The label band under the thumbnail carries light text pixels.
    int lit = 0;
    for (int y = top + thumbHeight; y < top + thumbHeight + ContactSheet::kLabelHeight; ++y) {
      for (int x = left; x < left + ContactSheet::kThumbWidth; ++x) lit += out.at(x, y).r > 200;
    }
    EXPECT_GT(lit, 20) << "label of shot " << i;
  }
}

// Written a row of shots at a time, the file holds the very picture compose() gives, names whose
// letters reach into the gap below included.
TEST(ContactSheet, TheFileIsTheComposedSheet) {
  ContactSheet sheet;
  for (int i = 0; i < 6; ++i) {
    sheet.add("gypsy-jig-" + std::to_string(i),
              Image(1024, 768, Color4B{uint8_t(40 * i), 90, 200, 255}));
  }
  const auto file = std::filesystem::temp_directory_path() / "acre-contact-sheet-test.png";
  ASSERT_TRUE(sheet.save(file));
  const auto saved = acre::loadPng(file);
  std::filesystem::remove(file);
  ASSERT_TRUE(saved.has_value());
  const Image composed = sheet.compose();
  EXPECT_EQ(saved->width, composed.width);
  EXPECT_EQ(saved->height, composed.height);
  EXPECT_TRUE(saved->rgba == composed.rgba);
}

}  // namespace
