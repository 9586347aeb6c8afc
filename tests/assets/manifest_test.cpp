// Tests of the manifest: every line of the real one parses, it names every asset the game
// loads, and a bad line is reported once, by its number, without losing the others.
#include "manifest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "particles.h"
#include "tests/support/CaseName.h"

namespace acre::assetgen {
namespace {

using acre_test::PrintTo;  // cases print by their name

// Checks the manifest parser from two sides: the manifest and name list on disk, loaded through
// readFile, and short texts built inside the tests. parseManifest sorts lines into pictures,
// particles and sounds and gathers problems in errors instead of stopping, so a test can look at
// both results of one parse. The last tests follow an entry onward, to the spoken text of a voice
// line and the XML of a particle file. A file that cannot be opened reads as an empty string,
// which the size checks turn into a failure. The tests share no state and run in any order.
std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

Manifest realManifest() {
  return parseManifest(readFile(ACRE_ASSET_MANIFEST));
}

bool endsWith(const std::string& s, const std::string& tail) {
  // The length test must come first: for a shorter s the unsigned subtraction would wrap and
  // compare would throw. "a" against ".png" stops here instead of computing 1 - 4.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Manifest, EveryLineOfTheRealManifestParses) {
  Manifest m = realManifest();
  for (const std::string& e : m.errors) ADD_FAILURE() << e;
  // Pictures have a lower bound because the manifest may hold more than the game asks for;
  // particles and sounds must match exactly. 437 + 17 + 46 gives the 500 names counted in the next
  // test.
  EXPECT_GE(m.pictures.size(), 437u);
  EXPECT_EQ(m.particles.size(), 17u);
  EXPECT_EQ(m.sounds.size(), 46u);
}

TEST(Manifest, NamesEveryAssetTheGameLoads) {
  Manifest m = realManifest();
  std::set<std::string> pictures, particles, sounds;
  for (const auto& p : m.pictures) pictures.insert(p.name);
  for (const auto& p : m.particles) particles.insert(p.name);
  for (const auto& s : m.sounds) sounds.insert(s.name);
  std::istringstream names(readFile(ACRE_ASSET_NAMES));
  std::string name;
  int count = 0;
  while (std::getline(names, name)) {
    if (name.empty()) continue;
    ++count;
    // The suffix picks the one set to search, so a name listed under the wrong kind fails as well.
    // The file is read in binary, so a line ending in "\r\n" keeps its "\r", matches no suffix and
    // lands in the last branch.
    if (endsWith(name, ".png"))
      EXPECT_TRUE(pictures.count(name)) << name;
    else if (endsWith(name, ".plist"))
      EXPECT_TRUE(particles.count(name)) << name;
    else if (endsWith(name, ".mp3"))
      EXPECT_TRUE(sounds.count(name)) << name;
    else
      ADD_FAILURE() << "not an asset name: " << name;
  }
  EXPECT_EQ(count, 500);
}

TEST(Manifest, EveryParticleTextureIsAPictureOfTheSet) {
  Manifest m = realManifest();
  std::set<std::string> pictures;
  for (const auto& p : m.pictures) pictures.insert(p.name);
  for (const auto& p : m.particles) {
    // An effect that names no texture is checked against this picture, so it has to be in the set
    // too.
    std::string texture = "particle_dot.png";
    for (const auto& [key, value] : p.params) {
      if (key == "textureFileName") texture = value;
    }
    EXPECT_TRUE(pictures.count(texture)) << p.name << " uses " << texture;
  }
}

// One row of the table below: a faulty manifest line and a fragment its error text must contain.
// The pointers refer to string literals, so copies of a row stay valid.
struct BadLine {
  const char* line;
  const char* reason;
};

class ManifestBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(ManifestBadLine, IsReportedOnceByNumberAndTheOthersAreKept) {
  std::string text = std::string("# comment\ngood.png | 10x10 | disc | red | a\n") +
                     GetParam().line + "\ngood.plist | maxParticles=5\nsay hello.mp3 | voice\n";
  Manifest m = parseManifest(text, "fixture");
  ASSERT_EQ(m.errors.size(), 1u);
  EXPECT_EQ(m.errors[0].rfind("fixture:3: ", 0), 0u) << m.errors[0];
  EXPECT_NE(m.errors[0].find(GetParam().reason), std::string::npos) << m.errors[0];
  EXPECT_NE(m.errors[0].find(GetParam().line), std::string::npos) << m.errors[0];
  // In the "asset listed twice" row the first good.png stays and the 20x20 one is dropped, so the
  // count is still 1.
  ASSERT_EQ(m.pictures.size(), 1u);
  EXPECT_EQ(m.pictures[0].name, "good.png");
  EXPECT_EQ(m.particles.size(), 1u);
  EXPECT_EQ(m.sounds.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ManifestBadLine,
    ::testing::Values(BadLine{"a.png | 10by10 | disc | red | a", "bad size"},
                      BadLine{"a.png | 0x10 | disc | red | a", "bad size"},
                      BadLine{"a.png | 10x10 | blob | red | a", "unknown shape"},
                      BadLine{"a.png | 10x10 | shade:1 | red | a", "unknown shape"},
                      BadLine{"a.png | 10x10 | disc | mauve | a", "unknown colour"},
                      BadLine{"a.png | 10x10 | disc", "a picture needs"},
                      BadLine{"../a.png | 10x10 | disc | red | a", "bad asset name"},
                      BadLine{"/tmp/a.png | 10x10 | disc | red | a", "bad asset name"},
                      BadLine{"good.png | 20x20 | disc | red | b", "asset listed twice"},
                      BadLine{"a.plist | speed=fast", "not a number"},
                      BadLine{"a.plist | sped=4", "unknown particle key"},
                      BadLine{"a.plist | startColor=1,1,1", "needs r,g,b,a"},
                      BadLine{"a.plist | textureFileName=../x.png", "unsafe texture name"},
                      BadLine{"a.mp3 | effect | sine 440", "starts with \"synth\""},
                      BadLine{"a.mp3 | song", "a sound needs"},
                      BadLine{"7_.mp3 | voice", "needs words"},
                      BadLine{"a.wav | voice", "unknown asset kind"}));

// Only a leading number with its underscore and the final extension are cut. "food..mp3" therefore
// keeps one full stop, and a name without a number is left whole up to ".mp3".
TEST(Manifest, VoiceTextIsTheFileNameWithoutNumberAndExtension) {
  EXPECT_EQ(voiceText("1_Let us treat he horse teeth first!.mp3"),
            "Let us treat he horse teeth first!");
  EXPECT_EQ(voiceText("9_The Horse is hungry. Feed him some food..mp3"),
            "The Horse is hungry. Feed him some food.");
  EXPECT_EQ(voiceText("Wow! Well done!.mp3"), "Wow! Well done!");
  EXPECT_EQ(voiceText("oops! the hat is torn! Help him stitch the hat.mp3"),
            "oops! the hat is torn! Help him stitch the hat");
}

TEST(Manifest, ParticleFileHoldsEveryKeyWithTheManifestValues) {
  Manifest m = parseManifest(
      "burst.plist | maxParticles=400 duration=0.5 startColor=1,0.9,0.3,1 blendFuncDestination=1.0 "
      "textureFileName=particle_star.png\n");
  ASSERT_TRUE(m.errors.empty());
  // startColor is split into one key per channel, so 1,0.9,0.3,1 gives 0.9 for green and 0.3 for
  // blue. The key decides the XML type: blendFuncDestination is given as 1.0 yet written as the
  // integer 1. blendFuncSource and emitterType are not in the line, so their values come from
  // defaults.
  std::string xml = particlePlist(m.particles[0]);
  EXPECT_NE(xml.find("<key>maxParticles</key>\n  <integer>400</integer>"), std::string::npos);
  EXPECT_NE(xml.find("<key>duration</key>\n  <real>0.5</real>"), std::string::npos);
  EXPECT_NE(xml.find("<key>startColorGreen</key>\n  <real>0.9</real>"), std::string::npos);
  EXPECT_NE(xml.find("<key>startColorBlue</key>\n  <real>0.3</real>"), std::string::npos);
  EXPECT_NE(xml.find("<key>blendFuncDestination</key>\n  <integer>1</integer>"), std::string::npos);
  EXPECT_NE(xml.find("<key>blendFuncSource</key>\n  <integer>770</integer>"), std::string::npos);
  EXPECT_NE(xml.find("<key>textureFileName</key>\n  <string>particle_star.png</string>"),
            std::string::npos);
  EXPECT_NE(xml.find("<key>emitterType</key>\n  <integer>0</integer>"), std::string::npos);
}

}  // namespace
}  // namespace acre::assetgen
