// The runner's limits: screens beyond a large tablet are refused, a tall screen's thumbnail
// stays small, and the contact sheet of thousands of shots holds no thumbnail in memory.
#include <gtest/gtest.h>
#include <malloc.h>

#include <fstream>

#include "engine/image/Image.h"
#include "platform/runner/Arguments.h"
#include "platform/runner/ContactSheet.h"
#include "tests/engine-services/ServiceTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

using runner::ContactSheet;

struct ScreenCase {
  const char* screen;
  bool taken;
};

class ScreenSize : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenSize, IsBoundedByALargeTablet) {
  runner::Arguments args;
  const auto problem = runner::parseArguments({"--screen", GetParam().screen}, args);
  if (GetParam().taken) {
    EXPECT_FALSE(problem) << *problem;
  } else {
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, std::string("--screen: expected WxH in pixels, got ") + GetParam().screen);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenSize,
                         ::testing::Values(ScreenCase{"1x16384", false},
                                           ScreenCase{"16384x16384", false},
                                           ScreenCase{"4097x768", false},
                                           ScreenCase{"4096x4096", true},
                                           ScreenCase{"1920x320", true}, ScreenCase{"1x1", true}),
                         [](const auto& info) {
                           std::string n = info.param.screen;
                           for (char& c : n) c = c == 'x' ? '_' : c;
                           return "s" + n;
                         });

TEST(ContactSheetLimits, AThumbnailFitsItsCellWhateverTheScreen) {
  ContactSheet sheet;
  sheet.add("tall", acre::Image(1, 4096, {255, 0, 0, 255}));
  sheet.add("wide", acre::Image(4096, 1, {0, 255, 0, 255}));
  sheet.add("usual", acre::Image(1024, 768, {0, 0, 255, 255}));
  const acre::Image out = sheet.compose();
  // Every cell is at most 256 x 256 with its label under it: one row of three.
  EXPECT_EQ(out.width, ContactSheet::kGap + 3 * (ContactSheet::kThumbWidth + ContactSheet::kGap));
  EXPECT_EQ(out.height, ContactSheet::kGap + 256 + ContactSheet::kLabelHeight + ContactSheet::kGap);
  const acre::Image tall = ContactSheet::scaleToFit(acre::Image(1, 4096), 256, 256);
  EXPECT_EQ(tall.width, 1);
  EXPECT_EQ(tall.height, 256);
  const acre::Image usual = ContactSheet::scaleToFit(acre::Image(1024, 768), 256, 256);
  EXPECT_EQ(usual.width, 256);
  EXPECT_EQ(usual.height, 192);
}

TEST(ContactSheetLimits, AThousandShotsHoldNoThumbnailInMemory) {
  ContactSheet sheet;
  const acre::Image shot(1024, 768, {10, 20, 30, 255});
  const size_t before = mallinfo2().uordblks;
  constexpr int kShots = 1000;
  for (int i = 0; i < kShots; ++i) sheet.add("shot" + std::to_string(i), shot);
  const size_t grown = mallinfo2().uordblks - before;
  // Held in memory, the thumbnails alone would take 1000 x 256 x 192 x 4 bytes (197 MB); what
  // is left is the names and the places of the pixels in the temporary file.
  EXPECT_LT(grown, 4u << 20);

  // The sheet is written a row of thumbnails at a time (it is far too tall to hold whole):
  // its header gives the full size, and no part file is left.
  acre::testing::TempDir dir;
  ASSERT_TRUE(sheet.save(dir.path() / "sheet.png"));
  std::ifstream in(dir.path() / "sheet.png", std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  auto big32 = [&header](int at) {
    return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) |
           (uint32_t{header[at + 2]} << 8) | header[at + 3];
  };
  EXPECT_EQ(big32(16),
            uint32_t{ContactSheet::kGap + 4 * (ContactSheet::kThumbWidth + ContactSheet::kGap)});
  EXPECT_EQ(big32(20),
            uint32_t{ContactSheet::kGap +
                     kShots / 4 * (192 + ContactSheet::kLabelHeight + ContactSheet::kGap)});
  EXPECT_EQ(dir.files(), std::vector<std::string>{"sheet.png"});
}

}  // namespace
