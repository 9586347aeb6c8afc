// Delivers touches and key releases to the listeners of the running scene, in the order they
// were registered. A global switch turns all delivery off (TouchOff) and on (TouchOn).
#pragma once

#include <vector>

#include "engine/input/Touch.h"

namespace acre {

// What a listener belongs to (in the game, a node): it hears only while it takes input.
class InputOwner {
 public:
  virtual bool takesInput() const = 0;

 protected:
  ~InputOwner() = default;
};

class EventDispatcher {
 public:
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  void addTouchListener(const InputOwner* owner, TouchListener listener);
  void addKeyListener(const InputOwner* owner, KeyListener listener);
  void removeListeners(const InputOwner* owner);

  // To every listener whose owner takes input; nothing while the switch is off.
  void dispatchTouches(TouchPhase phase, const Touches& touches);
  void dispatchKeyReleased(int keyCode);

  size_t listenerCount() const { return touch_.size() + keys_.size(); }

 private:
  struct TouchEntry {
    const InputOwner* owner;
    TouchListener listener;
  };
  struct KeyEntry {
    const InputOwner* owner;
    KeyListener listener;
  };
  void compact();

  bool enabled_ = true;
  std::vector<TouchEntry> touch_;  // a null owner: removed during a dispatch, erased after it
  std::vector<KeyEntry> keys_;
  int dispatching_ = 0;
  bool removedDuringDispatch_ = false;
};

}  // namespace acre
