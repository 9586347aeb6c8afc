// Two fingers as the desktop (and the web page, built from the same code) delivers them: the
// mouse and a touch-screen finger, or two fingers, each an SDL event of its own mapped to a touch
// with its own id, reach a level through the director one by one. The first finger down plays:
// the horse's lifter follows the mouse while a finger on the screen comes down, moves and lifts.
#include <gtest/gtest.h>

#include "platform/desktop/InputMapper.h"
#include "scenes/HorseView.h"
#include "tests/support/ActivityBoot.h"

namespace {

using acre::Size;
using acre::Vec2;
using acre::desktop::InputMapper;

constexpr Size kWindow{1024, 768};
constexpr Size kDesign{1024, 768};
constexpr Vec2 kLifter{916, 547};  // the first tool on the panel

SDL_Event mouse(Uint32 type, Vec2 design) {
  SDL_Event e{};
  e.type = type;
  const int x = static_cast<int>(design.x), y = static_cast<int>(kWindow.height - design.y);
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, Vec2 design) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = design.x / kDesign.width;
  e.tfinger.y = 1 - design.y / kDesign.height;
  return e;
}

class TwoFingersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = startActivity<HorseView>();
    game->advance(8);
  }
  // One SDL event, mapped and queued as the desktop platform does, then one frame.
  void send(const SDL_Event& e) {
    if (auto in = input.map(e, kWindow, kDesign)) {
      game->engine().director().queueTouches(in->phase, {in->touch});
    }
    game->step();
  }
  Vec2 lifter() const { return game->layer<HorseView>()->useTools[1]->getPosition(); }
  bool dragging() const { return game->layer<HorseView>()->isDragging; }

  std::unique_ptr<Harness> game;
  InputMapper input;
};

TEST_F(TwoFingersTest, TheMouseKeepsTheLifterWhileAFingerOnTheScreenComesAndGoes) {
  send(mouse(SDL_MOUSEBUTTONDOWN, kLifter));
  send(mouse(SDL_MOUSEMOTION, {800, 500}));
  send(mouse(SDL_MOUSEMOTION, {760, 480}));
  ASSERT_TRUE(dragging());
  const Vec2 held = lifter();
  send(finger(SDL_FINGERDOWN, 7, {915, 368}));  // on the next tool
  for (int i = 1; i <= 5; ++i) send(finger(SDL_FINGERMOTION, 7, {915.0f - 60 * i, 368}));
  EXPECT_EQ(lifter(), held) << "the lifter went to the finger";
  send(finger(SDL_FINGERUP, 7, {615, 368}));
  EXPECT_TRUE(dragging()) << "the finger's lift dropped the mouse's lifter";
  send(mouse(SDL_MOUSEMOTION, {700, 450}));
  EXPECT_EQ(lifter() - held, Vec2(-60, -30)) << "the lifter follows the mouse";
  send(mouse(SDL_MOUSEBUTTONUP, {700, 450}));
  game->advance(2);
  EXPECT_FALSE(dragging());
}

TEST_F(TwoFingersTest, TwoFingersOnTheScreenTheFirstDownPlays) {
  send(finger(SDL_FINGERDOWN, 3, kLifter));
  send(finger(SDL_FINGERMOTION, 3, {800, 500}));
  send(finger(SDL_FINGERMOTION, 3, {760, 480}));
  ASSERT_TRUE(dragging());
  const Vec2 held = lifter();
  send(finger(SDL_FINGERDOWN, 4, {300, 300}));
  send(finger(SDL_FINGERMOTION, 4, {350, 320}));
  send(finger(SDL_FINGERMOTION, 3, {740, 470}));
  EXPECT_EQ(lifter() - held, Vec2(-20, -10));
  send(finger(SDL_FINGERUP, 4, {350, 320}));
  EXPECT_TRUE(dragging());
  send(finger(SDL_FINGERUP, 3, {740, 470}));
  game->advance(2);
  EXPECT_FALSE(dragging());
}

}  // namespace
