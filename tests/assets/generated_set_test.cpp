// Tests of the generated asset set the game and its tests load: every file is there with the
// manifest's size, and the pictures whose content is game design line up with the game.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "manifest.h"
#include "pictures.h"
#include "png_file.h"
#include "tests/support/CaseName.h"

namespace acre::assetgen {
namespace {

using acre_test::PrintTo;  // cases print by their name
namespace fs = std::filesystem;

const fs::path kDir = ACRE_ASSET_DIR;

Manifest realManifest() {
  std::ifstream f(ACRE_ASSET_MANIFEST, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return parseManifest(s.str());
}

struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* at(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * width + x) * 4];
  }
};

Image load(const std::string& name) {
  Image img;
  int n = 0;
  unsigned char* data = stbi_load((kDir / name).c_str(), &img.width, &img.height, &n, 4);
  if (data) {
    img.rgba.assign(data, data + static_cast<size_t>(img.width) * img.height * 4);
    stbi_image_free(data);
  }
  return img;
}

// The size of a picture as the manifest gives it.
std::map<std::string, std::pair<int, int>> sizes() {
  std::map<std::string, std::pair<int, int>> out;
  for (const auto& p : realManifest().pictures) out[p.name] = {p.width, p.height};
  return out;
}

TEST(GeneratedSet, EveryPictureIsAnRgbaPngOfItsManifestSize) {
  for (const PictureSpec& p : realManifest().pictures) {
    PngHeader h = readPngHeader((kDir / p.name).string());
    ASSERT_TRUE(h.ok) << p.name << " is missing or not a PNG";
    EXPECT_EQ(h.width, p.width) << p.name;
    EXPECT_EQ(h.height, p.height) << p.name;
    EXPECT_EQ(h.colourType, 6) << p.name;
    EXPECT_EQ(h.bitDepth, 8) << p.name;
  }
}

TEST(GeneratedSet, EveryParticleFileAndSoundIsThere) {
  Manifest m = realManifest();
  for (const ParticleSpec& p : m.particles) {
    std::ifstream f(kDir / p.name);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_NE(s.str().find("<plist version=\"1.0\">"), std::string::npos) << p.name;
    EXPECT_NE(s.str().find("<key>textureFileName</key>"), std::string::npos) << p.name;
  }
  for (const SoundSpec& s : m.sounds) {
    std::ifstream f(kDir / s.name, std::ios::binary);
    unsigned char head[3] = {};
    ASSERT_TRUE(f.read(reinterpret_cast<char*>(head), 3)) << s.name << " is missing";
    bool id3 = head[0] == 'I' && head[1] == 'D' && head[2] == '3';
    bool frame = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
    EXPECT_TRUE(id3 || frame) << s.name << " is not an MP3";
  }
}

// The drawing sets' licences travel with the pictures, in the folder every platform ships.
TEST(GeneratedSet, TheDrawingSetsLicencesGoWithThePictures) {
  auto text = [](const std::string& name) {
    std::ifstream f(std::string(ACRE_ASSET_DIR) + "/licences/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  };
  EXPECT_NE(text("LICENSE-fluent-emoji.txt").find("MIT License"), std::string::npos);
  EXPECT_NE(text("LICENSE-fluent-emoji.txt").find("Copyright (c) Microsoft Corporation"),
            std::string::npos);
  EXPECT_NE(text("LICENSE-noto-emoji.txt").find("Apache License"), std::string::npos);
  std::string credits = text("CREDITS.txt");
  EXPECT_NE(credits.find("Fluent Emoji"), std::string::npos);
  EXPECT_NE(credits.find("Noto Emoji"), std::string::npos);
}

TEST(GeneratedSet, ShadeIsTranslucentBlackOverTheWholeScreen) {
  Image img = load("CommonTransparentBg.png");
  ASSERT_EQ(img.width, 1024);
  ASSERT_EQ(img.height, 768);
  for (auto [x, y] : {std::pair{0, 0}, {512, 384}, {1023, 767}, {10, 700}}) {
    const unsigned char* p = img.at(x, y);
    EXPECT_LT(p[0] + p[1] + p[2], 120);
    EXPECT_GT(p[3], 100);
    EXPECT_LT(p[3], 200);
  }
}

TEST(GeneratedSet, EachLevelShadeCoversOnlyItsOwnLevel) {
  const int spots[7][2] = {{188, 245}, {393, 552},  {937, 400}, {946, 193},
                           {806, 630}, {1771, 250}, {1537, 590}};
  for (int n = 1; n <= 7; ++n) {
    Image img = load("Level_" + std::to_string(n) + ".png");
    ASSERT_EQ(img.width, 2048);
    for (int k = 1; k <= 7; ++k) {
      // The map picture is centred at x 1024 of the map, so picture x = map x, row = 768 - y.
      int alpha = img.at(spots[k - 1][0], 768 - spots[k - 1][1])[3];
      if (k == n)
        EXPECT_EQ(alpha, 255) << "Level_" << n << " at its own level";
      else
        EXPECT_EQ(alpha, 0) << "Level_" << n << " over level " << k;
    }
  }
}

TEST(GeneratedSet, XrayMaskMatchesTheCut) {
  Image mask = load("HV_MoveXray.png");
  ASSERT_EQ(mask.width, 180);
  ASSERT_EQ(mask.height, 160);
  EXPECT_EQ(mask.at(90, 80)[3], 255);
  EXPECT_EQ(mask.at(90, 2)[3], 255);
  EXPECT_EQ(mask.at(0, 0)[3], 0);
  EXPECT_EQ(mask.at(179, 159)[3], 0);
}

// The scanner's window at finger (x, y) shows the skeleton picture's 180 x 160 cut at the view
// position less (370, 240), centred on the finger: the middle of the cut is under the finger.
TEST(GeneratedSet, SkeletonsShowTheBoneUnderTheFractureMark) {
  const int fx = 373;
  const int fy = 255;
  int cutX = fx - 370;
  int cutY = (768 - fy) - 240;
  EXPECT_EQ(cutX + 90, fx - kXrayScreenLeft);
  EXPECT_EQ(cutY + 80, kXrayScreenTop - fy);
  Image broken = load("PigView_Character_skeleton.png");
  Image mended = load("PigView_Character_skeleton_1.png");
  ASSERT_EQ(broken.width, mended.width);
  ASSERT_GE(broken.width, 1024 - 190);  // every cut while moving stays inside on the right
  ASSERT_GE(broken.height, 768 - 80);   // and at the bottom
  auto isCrack = [](const unsigned char* p) { return p[0] > 200 && p[1] < 110 && p[2] < 110; };
  auto isBone = [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 180; };
  int crackPixels = 0;
  int bonePixels = 0;
  for (int dy = -6; dy <= 6; ++dy) {
    for (int dx = -12; dx <= 12; ++dx) {
      crackPixels += isCrack(broken.at(cutX + 90 + dx, cutY + 80 + dy));
      EXPECT_FALSE(isCrack(mended.at(cutX + 90 + dx, cutY + 80 + dy)));
      bonePixels += isBone(mended.at(cutX + 90 + dx, cutY + 80 + dy));
    }
  }
  EXPECT_GT(crackPixels, 10) << "the broken bone lies under the fracture mark";
  EXPECT_GT(bonePixels, 60) << "the mended bone lies under the fracture mark";
  // Every pixel of the skeleton pictures is opaque, so the window takes the mask's shape.
  for (const Image* img : {&broken, &mended}) {
    for (size_t i = 3; i < img->rgba.size(); i += 4) ASSERT_EQ(img->rgba[i], 255);
  }
}

struct Layout {
  const char* what;
  const char* picture;  // %d is replaced by the member number
  std::vector<std::pair<float, float>> positions;
  std::vector<int> members;
  float scale = 1;
};

void PrintTo(const Layout& l, std::ostream* os) {
  *os << l.what;
}

// Hit boxes of neighbours that are on show together must not overlap: a touch on one never
// takes the other.
class Neighbours : public ::testing::TestWithParam<Layout> {};

TEST_P(Neighbours, DoNotOverlap) {
  const Layout& l = GetParam();
  std::map<std::string, std::pair<int, int>> size = sizes();
  struct Box {
    float x0, y0, x1, y1;
  };
  std::vector<Box> boxes;
  for (size_t i = 0; i < l.members.size(); ++i) {
    char name[128];
    std::snprintf(name, sizeof name, l.picture, l.members[i]);
    ASSERT_TRUE(size.count(name)) << name;
    float w = size[name].first * l.scale / 2;
    float h = size[name].second * l.scale / 2;
    auto [x, y] = l.positions[i];
    boxes.push_back({x - w, y - h, x + w, y + h});
  }
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      bool overlap = boxes[i].x0 < boxes[j].x1 && boxes[j].x0 < boxes[i].x1 &&
                     boxes[i].y0 < boxes[j].y1 && boxes[j].y0 < boxes[i].y1;
      EXPECT_FALSE(overlap) << l.what << ": " << l.members[i] << " and " << l.members[j];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, Neighbours,
    ::testing::Values(
        Layout{"horse teeth tools",
               "HorseView_Panel_Tool_%d.png",
               {{916, 547}, {915, 368}, {933, 220}},
               {1, 2, 3}},
        Layout{"horse body tools",
               "HorseView_Panel_Tool_%d.png",
               {{921, 597}, {924, 492}, {923, 395}, {919, 299}, {932, 175}},
               {4, 5, 6, 7, 9}},
        Layout{"horse thorns",
               "HorseView_thorns.png",
               {{391, 463}, {363, 321}, {455, 381}, {535, 440}, {579, 336}},
               {1, 2, 3, 4, 5}},
        Layout{
            "level areas",
            "MainScreen_Hay.png",
            {{188, 245}, {393, 552}, {937, 400}, {946, 193}, {806, 630}, {1771, 250}, {1537, 590}},
            {1, 2, 3, 4, 5, 6, 7},
            2.3f},
        Layout{"settings buttons",
               "Setting_%d.png",
               {{60, 708}, {150, 708}, {240, 708}, {330, 708}},
               {1, 2, 3, 4}},
        Layout{"shop, neighbouring kinds on the top board",
               "FV_Shelf1Food%d.png",
               {{232, 588}, {369, 585}, {634, 587}, {761, 585}},
               {1, 2, 3, 4}},
        Layout{"scarecrow tools",
               "ScareCrowView_Tool_%d.png",
               {{930, 505}, {930, 400}, {930, 310}, {930, 195}},
               {1, 2, 3, 4}},
        Layout{"scarecrow plots",
               "ScareCrowView_Farm_1.png",
               {{658, 228}, {614, 125}, {757, 122}, {790, 221}, {883, 137}, {915, 229}},
               {1, 2, 3, 4, 5, 6}},
        Layout{"hat patches (hidden, at 0.4)",
               "ScareCrowView_Patch_%d.png",
               {{624, 556}, {363, 361}, {663, 439}, {419, 516}, {529, 469}},
               {1, 2, 3, 4, 5},
               0.4f},
        Layout{"field pits",
               "FarmView_FarmPit.png",
               {{263, 265},
                {358, 265},
                {451, 265},
                {553, 265},
                {650, 265},
                {743, 265},
                {263, 165},
                {358, 165},
                {451, 165},
                {553, 165},
                {650, 165},
                {743, 165}},
               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        Layout{"rain clouds",
               "FarmView_Cloud_1.png",
               {{237, 617}, {446, 693}, {610, 608}, {811, 689}},
               {1, 2, 3, 4}},
        Layout{"vegetable choice",
               "FarmView_Vegetable_%d.png",
               {{362, 384}, {512, 384}, {662, 384}},
               {1, 2, 3}},
        Layout{"wardrobe categories",
               "DressupView_MainPannelObject_%d.png",
               {{117, 575}, {118, 526}, {118, 454}, {120, 343}, {105, 221}},
               {1, 2, 3, 4, 5}},
        Layout{"wardrobe page",
               "DressupView_PannelObject_1_%d.png",
               {{934, 561}, {937, 441}, {939, 336}, {939, 222}},
               {1, 2, 3, 4}},
        Layout{"pig tools, first page",
               "PigView_Panel_Tool_%d.png",
               {{105, 520}, {109, 421}, {108, 325}, {110, 234}},
               {1, 2, 3, 4}},
        Layout{"pig tools, second page",
               "PigView_Panel_Tool_%d.png",
               {{103, 510}, {106, 414}, {106, 311}, {103, 229}},
               {5, 6, 7, 8}},
        Layout{"band-aid designs",
               "PigView_Pannel_BandAid_%d.png",
               {{279, 518},
                {420, 518},
                {555, 518},
                {696, 518},
                {427, 365},
                {568, 365},
                {285, 220},
                {430, 220},
                {572, 220},
                {706, 220}},
               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        Layout{"tractor tools, first steps",
               "TractorView_Tool_%d.png",
               {{914, 508}, {925, 349}, {930, 194}},
               {1, 2, 3}},
        Layout{"tractor tools, last steps",
               "TractorView_Tool_%d.png",
               {{929, 442}, {934, 308}},
               {4, 5}},
        Layout{"wheel choices",
               "TractorView_Panel_Wheel_%d.png",
               {{76, 569}, {76, 477}, {76, 383}, {76, 291}, {76, 196}},
               {2, 3, 4, 5, 6}}));

// The probe picture sets the reach of every tool; these are the reaches the scenes are tuned for.
TEST(GeneratedSet, ToolProbeReachesWhatEachToolMustMeet) {
  std::map<std::string, std::pair<int, int>> size = sizes();
  auto [pw, ph] = size["HorseView_Teeth_Dirt_4.png"];
  // The plucker's probe (0.2) is smaller than a thorn, so it takes one thorn at a time...
  EXPECT_LT(pw * 0.2f, size["HorseView_thorns.png"].first);
  // ...the lifter's probe (0.4) is smaller than the gap between two dirt pieces plus a piece...
  EXPECT_LT(pw * 0.4f, 40.0f + size["HorseView_Teeth_Dirt_1.png"].first);
  // ...and the x-ray probe (0.5) finds the 20 x 20 fracture square within a finger's width.
  EXPECT_GE(pw * 0.5f, 20.0f);
  EXPECT_LE(pw * 0.5f, 40.0f);
  EXPECT_GE(ph * 0.5f, 20.0f);
  // The welder's probe (0.7) fits between two neighbouring cracks.
  EXPECT_LT(pw * 0.7f, 77.0f);
}

}  // namespace
}  // namespace acre::assetgen
