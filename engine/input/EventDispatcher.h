// Delivers touches and key releases to the listeners of the running scene, in the order they
// were registered. A global switch turns all delivery off (TouchOff) and on (TouchOn).
#pragma once

#include <vector>

#include "engine/input/Touch.h"

namespace acre {

class Node;

class EventDispatcher {
 public:
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  void addTouchListener(Node* node, TouchListener listener);
  void addKeyListener(Node* node, KeyListener listener);
  void removeListeners(const Node* node);

  // To every listener whose node is running; nothing while the switch is off.
  void dispatchTouches(TouchPhase phase, const Touches& touches);
  void dispatchKeyReleased(int keyCode);

  size_t listenerCount() const { return touch_.size() + keys_.size(); }

 private:
  struct TouchEntry {
    Node* node;
    TouchListener listener;
  };
  struct KeyEntry {
    Node* node;
    KeyListener listener;
  };
  void compact();

  bool enabled_ = true;
  std::vector<TouchEntry> touch_;  // a null node: removed during a dispatch, erased after it
  std::vector<KeyEntry> keys_;
  int dispatching_ = 0;
  bool removedDuringDispatch_ = false;
};

}  // namespace acre
