// Memory across scene changes: going round every scene through the router, again and again,
// leaves the heap, the texture count and the particle files cached where the first round left
// them: nothing of a scene outlives it. Every scene code is visited, so a level added to the
// scene table is measured too.
#include <gtest/gtest.h>
#include <malloc.h>

#include "app/AppDelegate.h"
#include "engine/core/Engine.h"
#include "game/GameState.h"
#include "game/SceneRouter.h"
#include "tests/support/Harness.h"

namespace {

struct Footprint {
  size_t heap;  // bytes in use
  size_t textures;
  size_t particleFiles;
  size_t listeners;
};

// Measured on the title screen, with the caches emptied of what no sprite or system uses:
// what is left is what the running scene holds, and whatever a scene that is gone still keeps.
Footprint footprint(Harness& game) {
  whichLevelSelected = kSceneMain;
  SceneRouter::showLoadingScreen();
  game.advance(7);
  game.engine().particles().removeUnused();
  game.engine().textures().removeUnusedTextures();
  return {mallinfo2().uordblks, game.engine().textures().size(), game.engine().particles().size(),
          game.engine().events().listenerCount()};
}

// One round: every scene code of the router's table in turn, each reached through a loading screen
// and left to run for a second, with a burst of taps on it.
void round(Harness& game) {
  for (int code : SceneRouter::sceneCodes()) {
    whichLevelSelected = code;
    SceneRouter::showLoadingScreen();
    game.advance(6.5);
    for (int i = 0; i < 8; ++i) game.tap({128.0f * i + 64, 96.0f * i + 48});
    game.advance(1);
  }
}

TEST(Memory, SceneChangesThroughTheRouterLeaveMemoryAndTexturesFlat) {
  Harness game(std::make_unique<AppDelegate>());
  game.journal().setKeepEvents(false);  // a long run keeps no log in memory
  game.advance(6.5);
  // The first rounds load every picture and particle file once and fill the allocator's pools.
  round(game);
  round(game);
  const Footprint warm = footprint(game);
  for (int r = 0; r < 4; ++r) round(game);
  const Footprint after = footprint(game);
  EXPECT_EQ(after.textures, warm.textures);
  EXPECT_EQ(after.particleFiles, warm.particleFiles);
  EXPECT_EQ(after.listeners, warm.listeners);
  // Four more rounds (36 scene changes) may move the heap by a little, never by a scene's worth.
  const long grown = static_cast<long>(after.heap) - static_cast<long>(warm.heap);
  EXPECT_LT(grown, 1l << 20) << "the heap grew by " << grown << " bytes over 36 scene changes";
  EXPECT_FALSE(game.engine().director().hasEnded());
}

}  // namespace
