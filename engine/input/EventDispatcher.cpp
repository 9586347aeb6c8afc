// The event dispatcher: touch and key listeners in the order they were registered, delivered to
// while their node is running and the global switch is on.
#include "engine/input/EventDispatcher.h"

#include <algorithm>

#include "engine/node/Node.h"

namespace acre {

void EventDispatcher::addTouchListener(Node* node, TouchListener listener) {
  if (node) touch_.push_back(TouchEntry{node, std::move(listener)});
}

void EventDispatcher::addKeyListener(Node* node, KeyListener listener) {
  if (node) keys_.push_back(KeyEntry{node, std::move(listener)});
}

void EventDispatcher::removeListeners(const Node* node) {
  if (!node) return;
  if (dispatching_ > 0) {
    // The list is being walked: the entries go once the event has been delivered.
    for (auto& e : touch_) {
      if (e.node == node) e.node = nullptr;
    }
    for (auto& e : keys_) {
      if (e.node == node) e.node = nullptr;
    }
    removedDuringDispatch_ = true;
    return;
  }
  std::erase_if(touch_, [node](const TouchEntry& e) { return e.node == node; });
  std::erase_if(keys_, [node](const KeyEntry& e) { return e.node == node; });
}

void EventDispatcher::compact() {
  if (dispatching_ > 0 || !removedDuringDispatch_) return;
  std::erase_if(touch_, [](const TouchEntry& e) { return e.node == nullptr; });
  std::erase_if(keys_, [](const KeyEntry& e) { return e.node == nullptr; });
  removedDuringDispatch_ = false;
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const Touches& touches) {
  if (!enabled_) return;
  ++dispatching_;
  // Listeners added by a handler wait for the next event.
  const size_t count = touch_.size();
  for (size_t i = 0; i < count && enabled_; ++i) {
    Node* node = touch_[i].node;
    if (!node || !node->isRunning()) continue;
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
    Node* node = keys_[i].node;
    if (!node || !node->isRunning()) continue;
    std::function<void(int)> handler = keys_[i].listener.onKeyReleased;
    if (handler) handler(keyCode);
  }
  --dispatching_;
  compact();
}

}  // namespace acre
