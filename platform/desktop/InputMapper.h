// Turns the window's mouse, touch and key events into the game's input: the left mouse button is
// one finger, every finger on a touch screen another (several at once), and Escape, Backspace
// and the Android back key are the back key (code 6). Positions become design coordinates,
// origin at the bottom-left, over the whole window (exact fit).
//
//   acre::desktop::InputMapper input;
//   for (const auto& e : input.map(event, windowSize, designSize)) ... e.touch / e.keyCode
#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"

namespace acre::desktop {

struct InputEvent {
  bool isKey = false;
  TouchPhase phase = TouchPhase::Began;
  Touch touch;
  int keyCode = 0;
};

class InputMapper {
 public:
  // `window` is the window's size in the units of its mouse events (SDL_GetWindowSize).
  std::optional<InputEvent> map(const SDL_Event& event, Size window, Size design);

  // Every touch that is still down, ended as cancelled (the game loses the window's input while
  // a card is up); the mapper forgets them.
  std::vector<InputEvent> cancelAll();
  bool anyDown() const { return mouseId_.has_value() || !fingers_.empty(); }

 private:
  std::optional<int> mouseId_;                          // the mouse finger while pressed
  std::map<std::pair<int64_t, int64_t>, int> fingers_;  // (device, finger) -> touch id
  std::map<int, Vec2> last_;                            // last position of each touch id
  int nextId_ = 1;
};

}  // namespace acre::desktop
