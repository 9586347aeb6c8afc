// The celebration particles: each kind bursts once after its delay at the last requested
// position, with its sound, and nothing bursts once the scene has been left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestActivity.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/support/CaseName.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

struct Burst {
  std::string file;
  acre::Vec2 position;
  float duration;
  bool emitting;
};

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = bootActivity();
    game->advance(0.5);
    game->mark();
  }

  Particle& particles() const { return *game->layer<TestActivity>()->particleLayer; }
  std::vector<Burst> bursts() const {
    std::vector<Burst> list;
    for (acre::Node* child : particles().getChildren()) {
      auto* system = dynamic_cast<acre::ParticleSystem*>(child);
      if (system)
        list.push_back(
            {system->fileName(), system->getPosition(), system->getDuration(), system->isActive()});
    }
    return list;
  }

  std::unique_ptr<Harness> game;
};

struct KindCase {
  const char* name;
  bool isLevelComplete;
  const char* file;
  const char* sound;
};

class ParticleKindTest : public ParticleTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ParticleKindTest, DelayZeroBurstsOnTheNextFrame) {
  const KindCase& c = GetParam();
  particles().showParticle({300, 200}, c.isLevelComplete, 0);
  EXPECT_TRUE(bursts().empty());
  game->step();
  auto list = bursts();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].file, c.file);
  EXPECT_EQ(list[0].position, acre::Vec2(300, 200));
  EXPECT_FLOAT_EQ(list[0].duration, 0.5f);
  EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{c.sound});
  auto sound = game->events("sound").back();
  EXPECT_FALSE(sound.boolean("loop", true));

  // It emits for 0.5 s from the frame it bursts in: 30 frames.
  EXPECT_TRUE(list[0].emitting);
  game->step(29);
  EXPECT_TRUE(bursts()[0].emitting);
  game->step();
  ASSERT_EQ(bursts().size(), 1u);  // its particles still fly
  EXPECT_FALSE(bursts()[0].emitting);

  // Once its last particle has died (the longest life is 1.8 s) the finished burst leaves
  // the layer, so that a long play does not pile bursts up.
  game->advance(1.9);
  EXPECT_TRUE(bursts().empty());
  EXPECT_TRUE(game->errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ParticleKindTest,
    ::testing::Values(KindCase{"LevelComplete", true, "success (7).plist", "sparkle_1.mp3"},
                      KindCase{"EventComplete", false, "fruit.plist", "sparkle_2.mp3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, SecondRequestOfAPendingKindOnlyMovesTheBurst) {
  // Asked between frames: the 0.3 s count from the next frame, 18 frames.
  particles().showParticle({100, 100}, false, 0.3f);
  game->step(6);
  particles().showParticle({700, 500}, false, 0.3f);
  game->step(11);  // 17 frames after the first request
  EXPECT_TRUE(bursts().empty());
  game->step();  // 18: the first request's time, kept
  auto list = bursts();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].position, acre::Vec2(700, 500));

  game->advance(0.5);
  EXPECT_EQ(bursts().size(), 1u);
  EXPECT_EQ(game->soundsPlayed(), std::vector<std::string>{"sparkle_2.mp3"});
}

TEST_F(ParticleTest, BothKindsPendingBurstAtTheLaterPosition) {
  particles().showParticle({100, 100}, true, 0.5f);
  game->step(6);
  particles().showParticle({800, 600}, false, 0.1f);
  game->step(6);  // the event burst, 0.1 s after its request
  ASSERT_EQ(bursts().size(), 1u);
  EXPECT_EQ(bursts()[0].file, "fruit.plist");
  game->step(17);  // 29 frames after the first request
  ASSERT_EQ(bursts().size(), 1u);
  game->step();  // 30: the level burst, 0.5 s after its request
  auto list = bursts();
  ASSERT_EQ(list.size(), 2u);
  for (const Burst& b : list) EXPECT_EQ(b.position, acre::Vec2(800, 600)) << b.file;
  EXPECT_EQ(game->soundsPlayed(), (std::vector<std::string>{"sparkle_2.mp3", "sparkle_1.mp3"}));
}

bool hasParticleSystem(const acre::Node& node) {
  if (dynamic_cast<const acre::ParticleSystem*>(&node)) return true;
  for (acre::Node* child : node.getChildren()) {
    if (hasParticleSystem(*child)) return true;
  }
  return false;
}

TEST_F(ParticleTest, LeavingTheSceneBeforeTheDelayGivesNoBurstAndNoSound) {
  particles().showParticle({300, 300}, true, 0.5f);
  particles().showParticle({300, 300}, false, 0.5f);
  game->keyBack();
  ASSERT_EQ(game->sceneName(), "LoadingScreen");
  game->advance(1.0);
  EXPECT_FALSE(game->played("sparkle_1.mp3"));
  EXPECT_FALSE(game->played("sparkle_2.mp3"));
  EXPECT_FALSE(hasParticleSystem(*game->scene()));
}

}  // namespace
