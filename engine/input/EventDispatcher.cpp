// The event dispatcher: touch and key listeners in the order they were registered, delivered to
// while their owner (a node) takes input and the global switch is on.
#include "engine/input/EventDispatcher.h"

#include <algorithm>

namespace acre {

void EventDispatcher::addTouchListener(const InputOwner* owner, TouchListener listener) {
  if (owner) touch_.push_back(TouchEntry{owner, std::move(listener)});
}

void EventDispatcher::addKeyListener(const InputOwner* owner, KeyListener listener) {
  if (owner) keys_.push_back(KeyEntry{owner, std::move(listener)});
}

void EventDispatcher::removeListeners(const InputOwner* owner) {
  if (!owner) return;
  if (dispatching_ > 0) {
    // The list is being walked: the entries go once the event has been delivered.
    for (auto& e : touch_) {
      if (e.owner == owner) e.owner = nullptr;
    }
    for (auto& e : keys_) {
      if (e.owner == owner) e.owner = nullptr;
    }
    removedDuringDispatch_ = true;
    return;
  }
  std::erase_if(touch_, [owner](const TouchEntry& e) { return e.owner == owner; });
  std::erase_if(keys_, [owner](const KeyEntry& e) { return e.owner == owner; });
}

void EventDispatcher::compact() {
  if (dispatching_ > 0 || !removedDuringDispatch_) return;
  std::erase_if(touch_, [](const TouchEntry& e) { return e.owner == nullptr; });
  std::erase_if(keys_, [](const KeyEntry& e) { return e.owner == nullptr; });
  removedDuringDispatch_ = false;
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const Touches& touches) {
  if (!enabled_) return;
  ++dispatching_;
  // Listeners added by a handler wait for the next event.
  const size_t count = touch_.size();
  for (size_t i = 0; i < count && enabled_; ++i) {
    const InputOwner* owner = touch_[i].owner;
    if (!owner || !owner->takesInput()) continue;
    const TouchListener& l = touch_[i].listener;
    // A copy: the handler may add listeners, which moves the list in memory.
    std::function<void(const Touches&)> handler;
    switch (phase) {
      case TouchPhase::Began:
        handler = l.onBegan;
        break;
      case TouchPhase::Moved:
        handler = l.onMoved;
        break;
      case TouchPhase::Ended:
        handler = l.onEnded;
        break;
      case TouchPhase::Cancelled:
        handler = l.onCancelled;
        break;
    }
    if (handler) handler(touches);
  }
  --dispatching_;
  compact();
}

void EventDispatcher::dispatchKeyReleased(int keyCode) {
  if (!enabled_) return;
  ++dispatching_;
  const size_t count = keys_.size();
  for (size_t i = 0; i < count && enabled_; ++i) {
    const InputOwner* owner = keys_[i].owner;
    if (!owner || !owner->takesInput()) continue;
    std::function<void(int)> handler = keys_[i].listener.onKeyReleased;
    if (handler) handler(keyCode);
  }
  --dispatching_;
  compact();
}

}  // namespace acre
