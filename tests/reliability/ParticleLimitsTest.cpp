// Particle values out of any sane range are refused, each with one error line naming the file
// and the key, so that a typo never runs as a flood of particles or as infinity.
#include <gtest/gtest.h>

#include "engine/files/FileLocator.h"
#include "engine/particles/ParticleCache.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "tests/engine-services/ServiceTestSupport.h"
#include "tests/reliability/OutsideFiles.h"
#include "tests/support/CaseName.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

using acre::testing::ErrorLines;
using acre::testing::TempDir;

struct ValueCase {
  const char* key;
  const char* value;
  const char* error;  // "" when the value is taken
};

class ParticleValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ParticleValue, OutOfRangeIsRefusedNamingFileAndKey) {
  TempDir dir;
  acre::FileLocator files;
  files.setSearchPath({dir.path()});
  acre::TextureCache textures(files);
  acre::ParticleCache cache(files, textures);
  const ValueCase& c = GetParam();
  std::map<std::string, std::string> change{{c.key, c.value}};
  // The flood case: the most particles a file may ask for.
  if (std::string(c.key) == "particleLifespan") change["maxParticles"] = "10000";
  dir.write("x.plist", reliability::particleFile(change));
  ErrorLines errors;
  auto config = cache.config("x.plist");
  if (*c.error == '\0') {
    EXPECT_TRUE(config->valid);
    EXPECT_TRUE(errors.lines().empty());
    return;
  }
  EXPECT_FALSE(config->valid);
  EXPECT_EQ(errors.lines(),
            std::vector<std::string>{std::string("corrupt particle file: x.plist: ") + c.error});
  // Such a file emits nothing, frame after frame.
  acre::ParticleSystem system(config);
  for (int frame = 0; frame < 10; ++frame) system.update(1.0f / 60);
  EXPECT_EQ(system.getParticleCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ParticleValue,
    ::testing::Values(
        // 10 000 particles over 1e-30 s: 10 000 new particles every frame.
        ValueCase{"particleLifespan", "1e-30",
                  "particleLifespan 1e-30 with maxParticles 10000 emits more than 20000 "
                  "particles a second"},
        // A full set of 10 000 over half a second is the most taken.
        ValueCase{"particleLifespan", "0.5", ""},
        ValueCase{"particleLifespan", "0.49",
                  "particleLifespan 0.49 with maxParticles 10000 emits more than 20000 "
                  "particles a second"},
        ValueCase{"particleLifespan", "1e300",
                  "particleLifespan 1e+300 is out of range (0 to 3600)"},
        ValueCase{"speed", "1e300", "speed 1e+300 is out of range (-100000 to 100000)"},
        ValueCase{"speed", "-100000", ""},
        ValueCase{"gravityy", "-1e39", "gravityy -1e+39 is out of range (-100000 to 100000)"},
        ValueCase{"duration", "-1", ""},
        ValueCase{"duration", "-2", "duration -2 is out of range (0 to 3600, or -1)"},
        ValueCase{"duration", "1e9", "duration 1e+09 is out of range (0 to 3600, or -1)"},
        ValueCase{"startParticleSize", "5000",
                  "startParticleSize 5000 is out of range (0 to 4096)"},
        ValueCase{"finishParticleSize", "-1", ""},
        ValueCase{"finishParticleSize", "-3",
                  "finishParticleSize -3 is out of range (0 to 4096, or -1)"},
        ValueCase{"angle", "1e20", "angle 1e+20 is out of range (-36000 to 36000)"},
        ValueCase{"rotatePerSecond", "-1e7",
                  "rotatePerSecond -1e+07 is out of range (-36000 to 36000)"},
        ValueCase{"startColorRed", "255", "startColorRed 255 is out of range (0 to 1)"},
        ValueCase{"finishColorVarianceAlpha", "-0.5",
                  "finishColorVarianceAlpha -0.5 is out of range (0 to 1)"},
        ValueCase{"sourcePositionVariancex", "512", ""},
        ValueCase{"maxRadius", "1e12", "maxRadius 1e+12 is out of range (-100000 to 100000)"}),
    [](const auto& info) {
      std::string name = std::string(info.param.key) + "_" + info.param.value;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

}  // namespace
