// Maps SDL's input events to touches and the back key. Mouse events that SDL makes up from a
// touch screen are left out: the fingers arrive as touch events of their own.
#include "platform/desktop/InputMapper.h"

#include <SDL_keycode.h>
#include <SDL_mouse.h>
#include <SDL_touch.h>

#include "engine/input/ScreenPoint.h"

namespace acre::desktop {

// Returns at most one event for each SDL event; whatever breaks out of the switch yields nothing.
// `window` is used for mouse positions only, while `design` scales both mouse and finger
// positions.
std::optional<InputEvent> InputMapper::map(const SDL_Event& e, Size window, Size design) {
  // Every touch event is built here so that `last_` holds a position for each id still down, which
  // `cancelAll` reads back.
  auto touch = [this](TouchPhase phase, int id, Vec2 at) {
    last_[id] = at;
    InputEvent out;
    out.phase = phase;
    out.touch = {.id = id, .location = at};
    return out;
  };

  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (mouseId_) break;
      // Mouse and fingers draw from one counter that is never reset, so a later touch cannot be
      // mistaken for an earlier one, for instance in the router's set of card touches.
      mouseId_ = nextId_++;
      return touch(TouchPhase::Began, *mouseId_,
                   screenToDesign({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                                  window, design));
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseId_) break;
      if ((e.motion.state & SDL_BUTTON_LMASK) == 0) break;
      return touch(TouchPhase::Moved, *mouseId_,
                   screenToDesign({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                                  window, design));
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (!mouseId_) break;
      const int id = *mouseId_;
      mouseId_.reset();
      auto out =
          touch(TouchPhase::Ended, id,
                screenToDesign({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                               window, design));
      // Erased only after `touch` has run, since that call stores the position again.
      last_.erase(id);
      return out;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The device is part of the key, so equal finger ids on two touch screens stay apart.
      const std::pair<int64_t, int64_t> key{e.tfinger.touchId, e.tfinger.fingerId};
      // Touch positions are normalised to the window: 0..1 from the top-left.
      const Vec2 at = screenToDesign({e.tfinger.x, e.tfinger.y}, {1, 1}, design);
      auto known = fingers_.find(key);
      if (e.type == SDL_FINGERDOWN) {
        if (known != fingers_.end()) break;
        const int id = nextId_++;
        fingers_[key] = id;
        return touch(TouchPhase::Began, id, at);
      }
      // After `cancelAll` a finger still on the glass is unknown here: its later moves and release
      // are dropped, and the game gets no second ending.
      if (known == fingers_.end()) break;
      const int id = known->second;
      if (e.type == SDL_FINGERMOTION) return touch(TouchPhase::Moved, id, at);
      fingers_.erase(known);
      auto out = touch(TouchPhase::Ended, id, at);
      last_.erase(id);
      return out;
    }
    // Acting on the release gives one back press however long the key is held, as key repeat sends
    // only further key-down events.
    case SDL_KEYUP: {
      const SDL_Keycode key = e.key.keysym.sym;
      if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
        InputEvent key;
        key.isKey = true;
        key.keyCode = kKeyBack;
        return key;
      }
      break;
    }
    default:
      break;
  }
  return std::nullopt;
}

std::vector<InputEvent> InputMapper::cancelAll() {
  std::vector<InputEvent> out;
  auto cancel = [&](int id) {
    out.push_back(
        InputEvent{.phase = TouchPhase::Cancelled, .touch = {.id = id, .location = last_[id]}});
  };
  if (mouseId_) cancel(*mouseId_);
  for (const auto& [key, id] : fingers_) cancel(id);
  // Cleared only now, because `cancel` reads `last_` and the loop walks `fingers_`.
  mouseId_.reset();
  fingers_.clear();
  last_.clear();
  return out;
}

}  // namespace acre::desktop
