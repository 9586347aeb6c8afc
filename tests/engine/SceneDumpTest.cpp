// Scene dumps: every node in drawing order with its look and its running actions, numbers
// rounded so the text is the same on every machine.
#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/base/NumberText.h"
#include "engine/node/SceneDump.h"
#include "tests/engine/CoreTestSupport.h"

namespace acre::testing {
namespace {

// Pins the dump text character by character, starting with the number formatting it rests on. The
// second test builds a small tree with varied looks and actions, compares the whole dump, then
// runs frames and checks that ended actions are gone while their results remain.
TEST(NumberText, RoundsToTwoDecimalsAndDropsWhatIsNotNeeded) {
  // Negative values that round to zero lose their sign. The near-halves fit rounding after a
  // multiplication by 100: 2.675 becomes 267.5 and goes up to 2.68, while 1.005 becomes
  // 100.49999999999999 and drops to 1.
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {-0.001, "0"},
      {1, "1"},
      {0.30000001, "0.3"},
      {916.004, "916"},
      {-500, "-500"},
      {1.005e0, "1"},
      {2.675, "2.68"},
      {1.2345679e10, "12345679000"},
      {0.125, "0.13"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(numberText(value), text) << value;
}

TEST(SceneDump, ListsEveryNodeInDrawingOrderWithItsLookAndActions) {
  World world;
  Layer* layer = world.layer;
  Sprite* back = layer->addChild(Sprite::createWithTexture(picture(8, 8, "back.png")), 0);
  Sprite* front = layer->addChild(Sprite::createWithTexture(picture(8, 8, "front.png")), 5, 7);
  Sprite* child =
      back->addChild(Sprite::createWithTexture(picture(8, 8, "part.png"), {0, 0, 4, 8}));
  back->setPosition({512, 384.333f});
  // Floats of this size are 1024 apart, so the value is stored as 12345678848, and that is what
  // the dump shows.
  front->setPosition({1.2345679e10f, 1.2345679e10f});
  front->setOpacity(150);
  front->setColor({255, 0, 0});
  front->setRotation(-12.5f);
  front->setVisible(false);
  front->runAction(act::repeatForever(act::sequence(act::scaleTo(3, 0.95f, 1.05f), act::delay(1))));
  child->setFlippedY(true);
  child->runAction(act::easeBackOut(act::moveTo(0.5f, {916, 547})));
  child->runAction(act::fadeTo(0.3f, 250));

  EXPECT_EQ(dumpTree(*layer),
            "ProbeLayer z=0 pos=(0,0) anchor=(0.5,0.5) scale=(1,1)\n"
            "  Sprite \"back.png\" z=0 pos=(512,384.33) anchor=(0.5,0.5) scale=(1,1)\n"
            "    Sprite \"part.png\" rect=(0,0,4,8) flipY z=0 pos=(0,0) anchor=(0.5,0.5) "
            "scale=(1,1)\n"
            "      actions: easeBackOut[moveTo(0.5 916,547)]\n"
            "      actions: fadeTo(0.3 250)\n"
            "  Sprite \"front.png\" z=5 tag=7 pos=(12345678848,12345678848) anchor=(0.5,0.5) "
            "scale=(1,1) rot=-12.5 opacity=150 tint=(255,0,0) hidden\n"
            "    actions: repeatForever[sequence[scaleTo(3 0.95,1.05), delay(1)]]\n");

  // A stopped action leaves the dump at once; a finished one once it has run out.
  front->stopAllActions();
  // The move takes 0.5 s, 30 frames, and the fade 0.3 s, 18 frames, so both have run out by now.
  world.frames(31);
  const std::string later = dumpTree(*layer);
  EXPECT_EQ(later.find("repeatForever"), std::string::npos);
  EXPECT_EQ(later.find("fadeTo"), std::string::npos);
  EXPECT_NE(later.find("pos=(916,547)"), std::string::npos);
  EXPECT_NE(later.find("opacity=250"), std::string::npos);
}

}  // namespace
}  // namespace acre::testing
