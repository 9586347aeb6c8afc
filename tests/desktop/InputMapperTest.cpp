// The window's input as the game receives it: the left mouse button as one finger in design
// coordinates (origin bottom-left) over windows of any size, touch-screen fingers side by side,
// and the keys that are the back key.
#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/InputMapper.h"

namespace {

using acre::Size;
using acre::TouchPhase;
using acre::Vec2;
using acre::desktop::InputEvent;
using acre::desktop::InputMapper;

// Several tests use a window of this same size, so there a pixel keeps its x and only y is turned
// over: pixel (100, 668) is design point (100, 768 - 668) = (100, 100).
constexpr Size kDesign{1024, 768};

// Position is in window pixels from the top-left, as SDL reports it. The default which of 0 stands
// for an ordinary mouse, as opposed to SDL_TOUCH_MOUSEID.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// In a motion event, state is the mask of buttons held during the move, so the default is a drag
// with the left button and 0 is hovering.
SDL_Event mouseMotion(int x, int y, Uint32 state = SDL_BUTTON_LMASK, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.state = state;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window from the top-left, not pixels. In design
// coordinates (0.25, 0.25) becomes x = 0.25 * 1024 = 256 and y = 768 - 0.25 * 768 = 576.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}

void expectTouch(const std::optional<InputEvent>& e, TouchPhase phase, Vec2 at, int id) {
  // Leaves this helper before an empty optional is dereferenced; the calling test still goes on to
  // its next line.
  ASSERT_TRUE(e.has_value());
  EXPECT_FALSE(e->isKey);
  EXPECT_EQ(e->phase, phase);
  EXPECT_NEAR(e->touch.location.x, at.x, 1e-3);
  EXPECT_NEAR(e->touch.location.y, at.y, 1e-3);
  EXPECT_EQ(e->touch.id, id);
}

TEST(InputMapperTest, WindowPixelsBecomeDesignCoordinatesFromTheBottomLeft) {
  struct Case {
    Size window;
    int x, y;
    Vec2 design;
  };
  // Each axis is scaled by its own factor before y is turned over. For 640x960, x = 160 * 1024 /
  // 640 = 256, and y = 768 - 720 * 768 / 960 = 192.
  const Case cases[] = {
      {{1024, 768}, 521, 253, {521, 515}},  // the title screen's Play
      {{1024, 768}, 0, 0, {0, 768}},        // the window's top-left is the design's top-left
      {{1024, 768}, 1024, 768, {1024, 0}},
      {{2048, 1536}, 1042, 506, {521, 515}},  // twice the size: the same point
      {{800, 450}, 400, 225, {512, 384}},     // stretched, not letterboxed
      {{640, 960}, 160, 720, {256, 192}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.window.width << "x" << c.window.height << " at " << c.x << "," << c.y);
    // A new mapper for each case, because ids count up with every press and the check below
    // expects id 1.
    InputMapper input;
    expectTouch(input.map(mouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y), c.window, kDesign),
                TouchPhase::Began, c.design, 1);
  }
}

TEST(InputMapperTest, TheLeftButtonIsOneFingerFromPressToRelease) {
  InputMapper input;
  const Size w{1024, 768};
  EXPECT_FALSE(input.map(mouseMotion(10, 10, 0), w, kDesign)) << "hovering is no touch";
  // The ignored right button must not use up an id either: the left press that follows is still
  // touch 1.
  EXPECT_FALSE(input.map(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), w, kDesign));
  expectTouch(input.map(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 668), w, kDesign), TouchPhase::Began,
              {100, 100}, 1);
  EXPECT_TRUE(input.anyDown());
  expectTouch(input.map(mouseMotion(200, 568), w, kDesign), TouchPhase::Moved, {200, 200}, 1);
  expectTouch(input.map(mouseButton(SDL_MOUSEBUTTONUP, 300, 468), w, kDesign), TouchPhase::Ended,
              {300, 300}, 1);
  EXPECT_FALSE(input.anyDown());
  // The event's mask still claims the left button is held, so the mapper has to go by the press it
  // has taken, not by the mask.
  EXPECT_FALSE(input.map(mouseMotion(1, 1), w, kDesign)) << "after the release nothing moves";
  EXPECT_FALSE(input.map(mouseButton(SDL_MOUSEBUTTONUP, 1, 1), w, kDesign));
  // The next press is a new finger.
  expectTouch(input.map(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 768), w, kDesign), TouchPhase::Began,
              {0, 0}, 2);
}

TEST(InputMapperTest, MouseEventsMadeUpFromATouchScreenAreLeftToTheFingers) {
  InputMapper input;
  const Size w{1024, 768};
  // SDL can send a finger both as a finger event and as a mouse event marked SDL_TOUCH_MOUSEID.
  // Taking both would turn one finger into two touches.
  EXPECT_FALSE(input.map(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                         w, kDesign));
  EXPECT_FALSE(input.map(mouseMotion(6, 6, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID), w, kDesign));
  EXPECT_FALSE(input.anyDown());
}

// SDL's finger ids (10 and 11) are not passed on: the game sees touch ids 1 and 2, given in the
// order the fingers came down.
TEST(InputMapperTest, SeveralFingersAtOnceEachKeepTheirOwnTouch) {
  InputMapper input;
  const Size w{1024, 768};
  expectTouch(input.map(finger(SDL_FINGERDOWN, 10, 0.25f, 0.25f), w, kDesign), TouchPhase::Began,
              {256, 576}, 1);
  expectTouch(input.map(finger(SDL_FINGERDOWN, 11, 0.75f, 0.75f), w, kDesign), TouchPhase::Began,
              {768, 192}, 2);
  expectTouch(input.map(finger(SDL_FINGERMOTION, 11, 0.5f, 0.5f), w, kDesign), TouchPhase::Moved,
              {512, 384}, 2);
  // The end is reported at the place of the release itself, not of the last known position: (0, 1)
  // is the window's bottom-left, hence design (0, 0).
  expectTouch(input.map(finger(SDL_FINGERUP, 10, 0, 1), w, kDesign), TouchPhase::Ended, {0, 0}, 1);
  EXPECT_TRUE(input.anyDown()) << "the second finger is still down";
  EXPECT_FALSE(input.map(finger(SDL_FINGERUP, 10, 0, 1), w, kDesign)) << "already lifted";
  EXPECT_FALSE(input.map(finger(SDL_FINGERMOTION, 99, 0, 1), w, kDesign)) << "never put down";
  expectTouch(input.map(finger(SDL_FINGERUP, 11, 1, 0), w, kDesign), TouchPhase::Ended, {1024, 768},
              2);
  EXPECT_FALSE(input.anyDown());
}

TEST(InputMapperTest, EscapeBackspaceAndTheAndroidBackKeyAreTheBackKeyWhenReleased) {
  struct Case {
    Uint32 type;
    SDL_Keycode sym;
    bool back;
  };
  // The key-down row matters because a press and its release would otherwise give the game two
  // back keys.
  const Case cases[] = {
      {SDL_KEYUP, SDLK_ESCAPE, true},  {SDL_KEYUP, SDLK_BACKSPACE, true},
      {SDL_KEYUP, SDLK_AC_BACK, true}, {SDL_KEYDOWN, SDLK_ESCAPE, false},
      {SDL_KEYUP, SDLK_RETURN, false}, {SDL_KEYUP, SDLK_b, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << SDL_GetKeyName(c.sym) << (c.type == SDL_KEYUP ? " up" : " down"));
    InputMapper input;
    const auto e = input.map(key(c.type, c.sym), {1024, 768}, kDesign);
    ASSERT_EQ(e.has_value(), c.back);
    // The rows that expect no event end here, with nothing to look into.
    if (e) {
      EXPECT_TRUE(e->isKey);
      EXPECT_EQ(e->keyCode, acre::kKeyBack);
    }
  }
}

TEST(InputMapperTest, CancellingEndsEveryTouchThatIsDownWhereItLastWas) {
  InputMapper input;
  const Size w{1024, 768};
  // Results of these three calls are dropped; they only set up one mouse touch that has moved and
  // one finger that has not.
  input.map(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 668), w, kDesign);
  input.map(mouseMotion(150, 618), w, kDesign);
  input.map(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), w, kDesign);
  const std::vector<InputEvent> cancelled = input.cancelAll();
  ASSERT_EQ(cancelled.size(), 2u);
  // The mouse touch is cancelled at its last move, 768 - 618 = 150, not at its press at (100,
  // 100).
  expectTouch(cancelled[0], TouchPhase::Cancelled, {150, 150}, 1);
  expectTouch(cancelled[1], TouchPhase::Cancelled, {512, 384}, 2);
  EXPECT_FALSE(input.anyDown());
  // Their releases come later and belong to nobody.
  EXPECT_FALSE(input.map(mouseButton(SDL_MOUSEBUTTONUP, 1, 1), w, kDesign));
  EXPECT_FALSE(input.map(finger(SDL_FINGERUP, 7, 0, 0), w, kDesign));
  // Cancelling forgets the touches, so a second call has nothing left to report.
  EXPECT_TRUE(input.cancelAll().empty());
}

}  // namespace
