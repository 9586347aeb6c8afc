// Touches and keys as the scenes receive them, and the listeners that nodes register.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"

namespace acre {

inline constexpr int kKeyBack = 6;

struct Touch {
  int id = 0;
  Vec2 location;  // design coordinates, origin bottom-left
};
using Touches = std::vector<Touch>;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One listener for all touches at once; each handler gets the whole list of the event.
struct TouchListener {
  std::function<void(const Touches&)> onBegan;
  std::function<void(const Touches&)> onMoved;
  std::function<void(const Touches&)> onEnded;
  std::function<void(const Touches&)> onCancelled;
};

// Key releases only.
struct KeyListener {
  std::function<void(int keyCode)> onKeyReleased;
};

}  // namespace acre
