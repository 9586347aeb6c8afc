// Particle files and their emitters: reading the property list, pictures inside the file,
// bad files, and the simulation (rate, duration, stop, restart, motion, drawing).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <map>

#include "engine/files/FileLocator.h"
#include "engine/image/Image.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/PlistParser.h"
#include "engine/render/DrawContext.h"
#include "engine/render/TextureCache.h"
#include "tests/engine-services/ServiceTestSupport.h"
#include "tests/support/CaseName.h"

namespace acre {
namespace {

using acre_test::PrintTo;  // cases print by their name

using testing::ErrorLines;
using testing::TempDir;

// The simulation runs in fixed steps of a sixtieth of a second, so counts and positions come out
// the same in each run.
constexpr float kFrame = 1.0f / 60;

// A property list as a designer tool writes it; numbers become <real>, text <string>.
std::string plist(const std::map<std::string, std::string>& values) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  // A map hands out its keys in alphabetical order, so the file's order does not follow the order
  // in which a test sets them.
  for (const auto& [key, value] : values) {
    xml += "  <key>" + key + "</key>\n";
    // Reads the first character, so a value must not be empty. A value starting with '<' goes in
    // untouched, which is how a test writes an <integer> or <true/> in place of the default
    // <real>.
    if (value.front() == '<') {
      xml += "  " + value + "\n";  // already an element
    } else if (std::isdigit(static_cast<unsigned char>(value.front())) || value.front() == '-') {
      xml += "  <real>" + value + "</real>\n";
    } else {
      xml += "  <string>" + value + "</string>\n";
    }
  }
  return xml + "</dict>\n</plist>\n";
}

// A fountain straight up: no variances, so every particle follows the same path.
std::map<std::string, std::string> fountain() {
  // 100 particles over a 2 s life make 50 a second, the number most counts in these tests rest on.
  // Duration -1 emits without end, a finish size of -1 keeps the start size of 10, and equal start
  // and finish colours keep the colour constant.
  return {{"emitterType", "0"},
          {"maxParticles", "100"},
          {"duration", "-1"},
          {"particleLifespan", "2"},
          {"particleLifespanVariance", "0"},
          {"angle", "90"},
          {"angleVariance", "0"},
          {"speed", "100"},
          {"speedVariance", "0"},
          {"gravityx", "0"},
          {"gravityy", "0"},
          {"startParticleSize", "10"},
          {"finishParticleSize", "-1"},
          {"startColorRed", "1"},
          {"startColorGreen", "0.5"},
          {"startColorBlue", "0"},
          {"startColorAlpha", "1"},
          {"finishColorRed", "1"},
          {"finishColorGreen", "0.5"},
          {"finishColorBlue", "0"},
          {"finishColorAlpha", "1"},
          {"blendFuncSource", "770"},
          {"blendFuncDestination", "1"},
          {"textureFileName", "particle_dot.png"}};
}

// Three bytes become four characters of six bits each; a last group that is short is filled up
// with '='. The single byte 1 gives "AQ==".
std::string base64(const std::vector<uint8_t>& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = bytes[i] << 16;
    if (i + 1 < bytes.size()) n |= bytes[i + 1] << 8;
    if (i + 2 < bytes.size()) n |= bytes[i + 2];
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
  }
  return out;
}

// Packs with zlib's deflate; windowBits 31 writes a gzip stream, 15 a zlib stream.
std::vector<uint8_t> pack(const std::vector<uint8_t>& bytes, int windowBits) {
  // Zeroing leaves the allocator fields null, which makes zlib use its own allocation functions.
  z_stream zs{};
  EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound covers the worst case, so one call with Z_FINISH takes all the input and reaches
  // the end of the stream.
  std::vector<uint8_t> out(deflateBound(&zs, bytes.size()) + 32);
  zs.next_in = const_cast<Bytef*>(bytes.data());
  zs.avail_in = static_cast<uInt>(bytes.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  // Cuts the buffer to what was written. It comes before deflateEnd, while the stream's counters
  // are still in use.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

// Reads positions off the drawn quads. The identity transform leaves them relative to the emitter.
std::vector<Vec2> centres(ParticleSystem& system) {
  DrawList list;
  DrawContext ctx{list};
  system.draw(ctx, AffineTransform::identity());
  std::vector<Vec2> out;
  for (const Quad& q : list.quads()) {
    // Corners 0 and 3 lie across from each other, so their midpoint is the centre, for a turned
    // quad as well.
    out.push_back({(q.v[0].x + q.v[3].x) / 2, (q.v[0].y + q.v[3].y) / 2});
  }
  return out;
}

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the temporary folder is searched, so the tests do not depend on the game's own assets.
    // The white dot written next is the picture that fountain() names.
    files.setSearchPath({dir.path()});
    ASSERT_TRUE(savePng(dir.path() / "particle_dot.png", Image(8, 8, {255, 255, 255, 255})));
  }
  std::shared_ptr<const ParticleConfig> load(const std::string& name,
                                             const std::map<std::string, std::string>& values) {
    // Writes the file first and then loads it by name, taking the same way through locator and
    // cache as any other particle file.
    dir.write(name, plist(values));
    return loadParticleConfig(name, files, textures);
  }
  void run(ParticleSystem& system, float seconds) {
    // Rounded, since seconds / kFrame may fall just below a whole number and a plain cast would
    // then lose a frame. One second is 60 updates.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) system.update(kFrame);
  }
  TempDir dir;
  FileLocator files;
  // Built from files, so it has to stay declared after it: members are constructed in the order of
  // declaration and destroyed in reverse.
  TextureCache textures{files};
};

// Numbers may be <integer> or <real>, with spaces around them, and booleans read as 1 and 0. The
// array is skipped together with its contents, and the key after it is still read.
TEST(PlistParser, ReadsEveryPlainKindAndSkipsTheRest) {
  const std::string xml =
      "<plist version=\"1.0\"><dict>"
      "<key>maxParticles</key><integer>250</integer>"
      "<key>speed</key><real> 12.5 </real>"
      "<key>textureFileName</key><string>particle_star.png</string>"
      "<key>on</key><true/>"
      "<key>off</key><false/>"
      "<key>nested</key><array><real>1</real></array>"
      "<key>angle</key><real>-90</real>"
      "</dict></plist>";
  PlistDict dict;
  std::string why;
  ASSERT_TRUE(parsePlist(xml, dict, why)) << why;
  EXPECT_EQ(dict.number("maxParticles", 0), 250);
  EXPECT_EQ(dict.number("speed", 0), 12.5);
  EXPECT_EQ(dict.number("angle", 0), -90);
  EXPECT_EQ(dict.string("textureFileName"), "particle_star.png");
  EXPECT_EQ(dict.number("on", 0), 1);
  // The fallback is 1, so a 0 can only come from the <false/> in the file.
  EXPECT_EQ(dict.number("off", 1), 0);
  EXPECT_FALSE(dict.has("nested"));
  EXPECT_EQ(dict.number("absent", 7), 7);
  EXPECT_EQ(dict.number("textureFileName", 3), 3);  // a string is not a number
}

TEST_F(ParticleTest, ReadsTheEmitterSettingsOfAFile) {
  auto values = fountain();
  // The fountain writes this as <real>; here it is an <integer>, which has to be read the same
  // way.
  values["emitterType"] = "<integer>0</integer>";
  values["FinishParticleSizeVariance"] = "3";
  values["radialAccelVariance"] = "4";
  values["tangentialAcceleration"] = "-6";
  values["sourcePositionVariancex"] = "20";
  values["startColorVarianceAlpha"] = "0.25";
  values["rotationEnd"] = "180";
  // A key the reader does not know is passed over without an error line.
  values["someDesignerKey"] = "<true/>";
  values["finishParticleSize"] = "4";
  ErrorLines errors;
  auto config = load("fW_Red.plist", values);
  EXPECT_TRUE(errors.lines().empty());
  ASSERT_TRUE(config->valid);
  EXPECT_EQ(config->fileName, "fW_Red.plist");
  EXPECT_EQ(config->emitter, ParticleConfig::Emitter::Gravity);
  EXPECT_EQ(config->maxParticles, 100);
  EXPECT_EQ(config->duration, -1);
  EXPECT_EQ(config->lifespan, 2);
  EXPECT_EQ(config->angle, 90);
  EXPECT_EQ(config->speed, 100);
  EXPECT_EQ(config->finishSize, 4);
  EXPECT_EQ(config->finishSizeVariance, 3);
  EXPECT_EQ(config->radialAccelerationVariance, 4);
  EXPECT_EQ(config->tangentialAcceleration, -6);
  EXPECT_EQ(config->sourcePositionVariance, (Vec2{20, 0}));
  // 0.5 and 0.25 are exact in binary, so the floats can be compared without a tolerance.
  EXPECT_EQ(config->startColor.g, 0.5f);
  EXPECT_EQ(config->startColorVariance.a, 0.25f);
  EXPECT_EQ(config->rotationEnd, 180);
  EXPECT_EQ(config->blend, kBlendAdditive);
  // The maximum of 100 particles divided by the 2 s life.
  EXPECT_FLOAT_EQ(config->emissionRate(), 50);
  ASSERT_NE(config->texture, nullptr);
  EXPECT_EQ(config->texture, textures.addImage("particle_dot.png"));  // shared through the cache
}

struct BadFile {
  const char* what;
  const char* contents;  // null: no file
  const char* error;
};

// Joins the fixture's folder, locator and cache with a parameter; ParticleTest itself has none, so
// the interface is added here.
class ParticleBadFiles : public ParticleTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(ParticleBadFiles, GiveOneErrorLineAndASystemThatDrawsNothing) {
  const BadFile& c = GetParam();
  if (c.contents) dir.write("bad.plist", c.contents);
  ErrorLines errors;
  // The loader still hands over a config for a missing or corrupt file, and a system made from it
  // has to be harmless: inactive, empty and drawing nothing.
  ParticleSystem system(loadParticleConfig("bad.plist", files, textures));
  run(system, 1);
  EXPECT_FALSE(system.isActive());
  EXPECT_EQ(system.getParticleCount(), 0);
  EXPECT_TRUE(centres(system).empty());
  // Checked after a second of updates and a draw, so the error is reported once on loading and not
  // again every frame.
  ASSERT_EQ(errors.lines().size(), 1u);
  // Compares only the beginning of the line, which leaves the loader free to add details after it.
  EXPECT_EQ(errors.lines()[0].rfind(c.error, 0), 0u) << errors.lines()[0];
  system.resetSystem();  // a restart does not bring a broken file to life
  run(system, 1);
  EXPECT_EQ(system.getParticleCount(), 0);
}

// The cases go from no file, through broken XML and a wrong structure, to single bad values. The
// last three give a lifespan and, apart from the too large one itself, a sound maximum, so the
// value under test is the one that gets reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleBadFiles,
    ::testing::Values(
        BadFile{"missing", nullptr, "missing particle file: bad.plist"},
        BadFile{"not_xml", "<plist><dict><key>speed", "corrupt particle file: bad.plist: not XML"},
        BadFile{"not_a_plist", "<html></html>", "corrupt particle file: bad.plist: no <plist>"},
        BadFile{"no_dict", "<plist><array/></plist>",
                "corrupt particle file: bad.plist: no <dict>"},
        BadFile{"bad_number",
                "<plist><dict><key>maxParticles</key><real>many</real></dict></plist>",
                "corrupt particle file: bad.plist: key \"maxParticles\" has a bad number"},
        BadFile{"key_without_value", "<plist><dict><key>speed</key></dict></plist>",
                "corrupt particle file: bad.plist: key \"speed\" has no value"},
        BadFile{"emitter_type",
                "<plist><dict><key>emitterType</key><real>5</real>"
                "<key>maxParticles</key><real>10</real>"
                "<key>particleLifespan</key><real>1</real></dict></plist>",
                "corrupt particle file: bad.plist: emitterType"},
        BadFile{"too_many",
                "<plist><dict><key>maxParticles</key><real>1e9</real>"
                "<key>particleLifespan</key><real>1</real></dict></plist>",
                "corrupt particle file: bad.plist: maxParticles"},
        BadFile{"blend",
                "<plist><dict><key>maxParticles</key><real>10</real>"
                "<key>particleLifespan</key><real>1</real>"
                "<key>blendFuncSource</key><real>12345</real></dict></plist>",
                "corrupt particle file: bad.plist: blendFunc"}),
    [](const auto& info) { return std::string(info.param.what); });

// One way of packing the PNG before it goes into the property list as base64.
struct EmbeddedPicture {
  const char* what;
  int windowBits;  // 0: the PNG as it is
};

class ParticleEmbeddedPicture : public ParticleTest,
                                public ::testing::WithParamInterface<EmbeddedPicture> {};

TEST_P(ParticleEmbeddedPicture, DecodesThePictureInsideTheFile) {
  Image picture(6, 4, {0, 200, 100, 255});
  std::vector<uint8_t> png = encodePng(picture);
  const int bits = GetParam().windowBits;
  auto values = fountain();
  // With no picture file named, the texture can only come from the data inside the file.
  values.erase("textureFileName");
  // Base64 of these three forms begins with a letter, so plist() writes it as a <string>.
  values["textureImageData"] = base64(bits ? pack(png, bits) : png);
  ErrorLines errors;
  auto config = load("embedded.plist", values);
  EXPECT_TRUE(errors.lines().empty());
  ASSERT_NE(config->texture, nullptr);
  EXPECT_EQ(config->texture->width(), 6);
  EXPECT_EQ(config->texture->height(), 4);
  // The last pixel of the 6 x 4 picture, so the picture was read to its end.
  EXPECT_EQ(config->texture->image()->at(5, 3), (Color4B{0, 200, 100, 255}));
}

// The loader gets no hint which packing was used: the key is the same for all three, so it has to
// tell them apart by the data.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleEmbeddedPicture,
                         ::testing::Values(EmbeddedPicture{"gzip", 31}, EmbeddedPicture{"zlib", 15},
                                           EmbeddedPicture{"raw", 0}),
                         [](const auto& info) { return std::string(info.param.what); });

// Two failures in a row, each with its own line: the embedded data unpacks but is no picture, and
// the file named as a second choice is absent. The config stays valid and gets a placeholder
// texture, so the effect still runs.
TEST_F(ParticleTest, ADamagedPictureInsideTheFileFallsBackToThePictureFile) {
  auto values = fountain();
  values["textureImageData"] = base64(pack({1, 2, 3, 4, 5}, 31));  // unpacks, but is no PNG
  values["textureFileName"] = "absent_dot.png";
  ErrorLines errors;
  auto config = load("damaged.plist", values);
  EXPECT_TRUE(config->valid);  // the emitter itself is fine
  ASSERT_NE(config->texture, nullptr);
  EXPECT_TRUE(config->texture->isPlaceholder());
  EXPECT_EQ(errors.lines(),
            (std::vector<std::string>{
                "corrupt particle file: damaged.plist: textureImageData is not a PNG picture",
                "missing picture: absent_dot.png"}));
}

TEST_F(ParticleTest, EmitsAtTheRateOfAFullSetPerLifespanUpToTheMaximum) {
  ParticleSystem system(load("fountain.plist", fountain()));
  EXPECT_TRUE(system.isActive());
  EXPECT_EQ(system.getDuration(), -1);
  run(system, 1);
  EXPECT_NEAR(system.getParticleCount(), 50, 1);  // 100 per 2 s
  int most = 0;
  // 600 frames are 10 s, five lifespans. The maximum is checked after each frame, as a single
  // frame above it would be missed by a check at the end.
  for (int frame = 0; frame < 600; ++frame) {
    system.update(kFrame);
    ASSERT_LE(system.getParticleCount(), 100);
    most = std::max(most, system.getParticleCount());
  }
  // The bound alone would also hold for a system that emits too little, so the full set has to be
  // reached as well.
  EXPECT_EQ(most, 100);
  EXPECT_TRUE(system.isActive());
}

TEST_F(ParticleTest, SameSeedSameParticles) {
  auto values = fountain();
  values["angleVariance"] = "180";
  values["speedVariance"] = "50";
  values["particleLifespanVariance"] = "0.5";
  values["sourcePositionVariancex"] = "30";
  values["gravityy"] = "-200";
  auto config = load("spray.plist", values);
  // Both systems share one config but must each have their own random sequence.
  ParticleSystem a(config), b(config);
  // a runs to the end before b starts. With a random source shared between them, b would go on
  // where a left off and its particles would differ.
  run(a, 1.5);
  run(b, 1.5);
  EXPECT_EQ(a.getParticleCount(), b.getParticleCount());
  const auto pa = centres(a), pb = centres(b);
  ASSERT_EQ(pa.size(), pb.size());
  ASSERT_FALSE(pa.empty());
  EXPECT_EQ(pa, pb);
  // The variances do spread them out.
  float minX = pa[0].x, maxX = pa[0].x;
  for (Vec2 p : pa) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
  // Without this, a system that ignored the variances would pass the comparison above.
  EXPECT_GT(maxX - minX, 50);
}

TEST_F(ParticleTest, AStoppedSystemEmitsNoMoreAndItsParticlesDieOut) {
  ParticleSystem system(load("fountain.plist", fountain()));
  run(system, 1.5f);
  const int living = system.getParticleCount();
  ASSERT_GT(living, 0);
  // After 1.5 s some 75 particles are alive, aged up to 1.5 s. Stopping ends only the emission;
  // each particle lives out its 2 s.
  system.stopSystem();
  EXPECT_FALSE(system.isActive());
  run(system, 1);
  EXPECT_GT(system.getParticleCount(), 0);  // the oldest third is gone, the rest still flies
  EXPECT_LT(system.getParticleCount(), living);
  // Now 2.1 s after the stop, longer than one life, so even the youngest has gone.
  run(system, 1.1f);
  EXPECT_EQ(system.getParticleCount(), 0);

  // A restart makes the system emit again from an empty set: half a second at 50 a second gives
  // 25.
  system.resetSystem();
  EXPECT_TRUE(system.isActive());
  run(system, 0.5);
  EXPECT_NEAR(system.getParticleCount(), 25, 1);
}

TEST_F(ParticleTest, TheEmissionTimeCountsFromWhenItIsSet) {
  ParticleSystem system(load("fountain.plist", fountain()));
  run(system, 2);
  // The system is already 2 s old here. Counted from its start, 0.5 s would be over at once, but
  // it is still active after another 0.45 s and ends before 0.55 s.
  system.setDuration(0.5f);
  EXPECT_EQ(system.getDuration(), 0.5f);
  run(system, 0.45f);
  EXPECT_TRUE(system.isActive());
  run(system, 0.1f);
  EXPECT_FALSE(system.isActive());
  run(system, 2.1f);
  EXPECT_EQ(system.getParticleCount(), 0);

  // A burst file with its own emission time ends by itself.
  auto values = fountain();
  values["duration"] = "0.3";
  ParticleSystem burst(load("burst.plist", values));
  // 0.3 s at 50 a second makes 15 particles, and at 0.5 s none has reached the end of its 2 s
  // life.
  run(burst, 0.5f);
  EXPECT_FALSE(burst.isActive());
  EXPECT_NEAR(burst.getParticleCount(), 15, 1);
}

TEST_F(ParticleTest, GravityParticlesFlyAlongTheirAngleAndFall) {
  // A straight-up fountain: after t seconds a particle is 100 * t above the emitter.
  ParticleSystem up(load("fountain.plist", fountain()));
  run(up, 1);
  float highest = 0;
  for (Vec2 p : centres(up)) {
    EXPECT_NEAR(p.x, 0, 1e-3);
    highest = std::max(highest, p.y);
  }
  // The highest particle is the first one, born about 1/50 s after the start, so it is a little
  // below 100; the tolerance covers that delay.
  EXPECT_NEAR(highest, 100, 3);

  auto falling = fountain();
  falling["speed"] = "0";
  falling["gravityy"] = "-100";
  ParticleSystem down(load("falling.plist", falling));
  run(down, 1);
  float lowest = 0;
  for (Vec2 p : centres(down)) lowest = std::min(lowest, p.y);
  // 100 * 1 * 1 / 2 gives 50 for a full second; the first particle is slightly younger and has
  // fallen a little less.
  EXPECT_NEAR(lowest, -50, 3);  // half of g t^2
}

TEST_F(ParticleTest, RadiusParticlesCircleFromTheOuterToTheInnerRadius) {
  auto values = fountain();
  values["emitterType"] = "1";
  values["maxRadius"] = "100";
  values["minRadius"] = "20";
  values["rotatePerSecond"] = "90";
  // Spreads the births over the full circle. The distance from the centre is what gets measured,
  // so neither the angle nor the turning changes the result.
  values["angleVariance"] = "180";
  ParticleSystem system(load("swirl.plist", values));
  // One frame is 1/60 s and too short for the first particle; two frames are enough, and its
  // radius has shrunk by less than 1 by then.
  run(system, 2 * kFrame);  // the first particle is due after 1/50 s
  ASSERT_GT(system.getParticleCount(), 0);
  for (Vec2 p : centres(system)) EXPECT_NEAR(p.length(), 100, 1);
  run(system, 1);
  // Starts above any radius in use, so the first particle replaces it.
  float innermost = 1000;
  for (Vec2 p : centres(system)) innermost = std::min(innermost, p.length());
  EXPECT_NEAR(innermost, 60, 2);  // halfway through a 2 s life: 100 -> 20
}

TEST_F(ParticleTest, DrawsOneQuadPerParticleWithItsTextureBlendSizeAndColour) {
  auto values = fountain();
  // Start and end rotation are equal, so each particle is turned by 90 degrees whatever its age,
  // and one set of expected corners fits them all.
  values["rotationStart"] = "90";
  values["rotationEnd"] = "90";
  ParticleSystem system(load("fountain.plist", values));
  run(system, 0.5);
  DrawList list;
  DrawContext ctx{list};
  // The corners below have this offset taken off again, which shows that draw() applies the
  // transform it is given.
  const AffineTransform moved = AffineTransform::translation(300, 200);
  system.draw(ctx, moved);
  ASSERT_EQ(static_cast<int>(list.quadCount()), system.getParticleCount());
  ASSERT_FALSE(list.empty());
  for (const Quad& q : list.quads()) {
    EXPECT_EQ(q.texture, system.getTexture().get());
    EXPECT_EQ(q.blend, kBlendAdditive);
    // Green is 0.5 in the file: 127.5 of 255, rounded up to 128.
    EXPECT_EQ(q.v[0].color, (Color4B{255, 128, 0, 255}));
    // Size 10 turned a quarter clockwise: the bottom-left corner is now at the top-left.
    EXPECT_NEAR(q.v[0].x - 300, -5, 1e-3);
    // Corners 0 and 1 form the bottom edge of an unturned quad. After the quarter turn that edge
    // is upright on the left, so x agrees and y differs by the size of 10.
    EXPECT_NEAR(q.v[0].x - q.v[1].x, 0, 1e-3);
    EXPECT_NEAR(q.v[0].y - q.v[1].y, 10, 1e-3);
    EXPECT_NEAR(q.v[3].x - q.v[0].x, 10, 1e-3);
  }
}

}  // namespace
}  // namespace acre
