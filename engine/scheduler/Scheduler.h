// One-shot timers and per-frame updates of nodes. A timer runs only while its node is running;
// timers of a node that leaves its scene are dropped, so a replaced scene's pending timers never
// fire. Work scheduled during a frame starts counting on the next frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/node/Node.h"

namespace acre {

class Scheduler {
 public:
  // One pending call per (node, key): scheduling a pending key again changes nothing.
  void scheduleOnce(Node* node, const TimerKey& key, std::function<void()> fn, float delay);
  bool isScheduled(const Node* node, const TimerKey& key) const;
  void unschedule(const Node* node, const TimerKey& key);
  void unscheduleAll(const Node* node);  // timers only

  void scheduleUpdate(Node* node);
  void unscheduleUpdate(const Node* node);
  bool isUpdateScheduled(const Node* node) const;

  // Forgets everything about a node (it is being released).
  void forget(const Node* node);

  // Marks the start of a frame: work scheduled from now on counts from the next frame. The
  // director calls it before delivering input; tick() alone starts a frame of its own.
  void beginFrame();

  // Advances every timer of a running node by dt, fires the due ones in the order they were
  // scheduled, then runs the per-frame updates.
  void tick(float dt);

  size_t pendingTimers() const;

 private:
  struct Timer {
    Node* node;
    TimerKey key;
    std::function<void()> fn;
    double remaining;
    uint64_t generation;  // the frame it was scheduled in
    bool cancelled = false;
  };
  struct Update {
    Node* node;
    uint64_t generation;
  };
  void drop(Timer* timer);
  Timer* find(const Node* node, const TimerKey& key) const;

  // Every timer in the order it was scheduled; fired and cancelled ones leave at the next tick
  // and are kept for reuse, so steady scheduling does not allocate.
  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<std::unique_ptr<Timer>> spare_;
  // The pending timers of each node, so that look-ups and cancelling do not scan all timers.
  // A node keeps its (possibly empty) entry until it is forgotten.
  std::unordered_map<const Node*, std::vector<Timer*>> byNode_;
  size_t pending_ = 0;
  std::vector<Update> updates_;  // null nodes leave at the next tick
  uint64_t frame_ = 0;
  bool frameBegun_ = false;
};

}  // namespace acre
