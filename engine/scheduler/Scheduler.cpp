// The scheduler: one-shot timers kept in the order they were scheduled and indexed by node, and
// the list of nodes with a per-frame update. A frame's new work waits for the next frame.
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace acre {

namespace {
// A timer whose remaining time is within this margin of zero is due, so that frame deltas that
// do not add up exactly in binary do not cost a frame.
constexpr double kDueEpsilon = 1e-6;
}  // namespace

Scheduler::Timer* Scheduler::find(const Node* node, const TimerKey& key) const {
  auto it = byNode_.find(node);
  if (it == byNode_.end()) return nullptr;
  for (Timer* t : it->second) {
    if (t->key == key) return t;
  }
  return nullptr;
}

void Scheduler::scheduleOnce(Node* node, const TimerKey& key, std::function<void()> fn,
                             float delay) {
  if (!node || !fn) return;
  std::vector<Timer*>& ofNode = byNode_[node];
  for (const Timer* t : ofNode) {
    if (t->key == key) return;  // already pending: keeps its time
  }
  std::unique_ptr<Timer> timer;
  if (spare_.empty()) {
    timer = std::make_unique<Timer>();
  } else {
    timer = std::move(spare_.back());
    spare_.pop_back();
  }
  timer->node = node;
  timer->key = key;
  timer->fn = std::move(fn);
  timer->remaining = delay > 0 ? static_cast<double>(delay) : 0.0;
  timer->generation = frame_;
  timer->cancelled = false;
  ofNode.push_back(timer.get());
  timers_.push_back(std::move(timer));
  ++pending_;
}

bool Scheduler::isScheduled(const Node* node, const TimerKey& key) const {
  return find(node, key) != nullptr;
}

// Takes a pending timer out of the index; it leaves the list at the next tick.
void Scheduler::drop(Timer* timer) {
  if (timer->cancelled) return;
  timer->cancelled = true;
  --pending_;
  timer->fn = nullptr;
  auto it = byNode_.find(timer->node);
  if (it != byNode_.end()) std::erase(it->second, timer);
}

void Scheduler::unschedule(const Node* node, const TimerKey& key) {
  if (Timer* t = find(node, key)) drop(t);
}

void Scheduler::unscheduleAll(const Node* node) {
  auto it = byNode_.find(node);
  if (it == byNode_.end()) return;
  for (Timer* t : it->second) {
    t->cancelled = true;
    t->fn = nullptr;
    --pending_;
  }
  it->second.clear();
}

void Scheduler::scheduleUpdate(Node* node) {
  if (!node || isUpdateScheduled(node)) return;
  updates_.push_back(Update{node, frame_});
}

void Scheduler::unscheduleUpdate(const Node* node) {
  for (auto& u : updates_) {
    if (u.node == node) u.node = nullptr;
  }
}

bool Scheduler::isUpdateScheduled(const Node* node) const {
  return std::any_of(updates_.begin(), updates_.end(),
                     [node](const Update& u) { return u.node == node; });
}

void Scheduler::forget(const Node* node) {
  unscheduleAll(node);
  byNode_.erase(node);
  unscheduleUpdate(node);
}

void Scheduler::beginFrame() {
  ++frame_;
  frameBegun_ = true;
}

void Scheduler::tick(float dt) {
  if (!frameBegun_) ++frame_;
  frameBegun_ = false;

  // Only timers that existed before this frame; callbacks may schedule, cancel and remove.
  const size_t count = timers_.size();
  for (size_t i = 0; i < count; ++i) {
    Timer* t = timers_[i].get();
    if (t->cancelled || t->generation >= frame_) continue;
    if (!t->node->isRunning()) continue;
    t->remaining -= dt;
    if (t->remaining > kDueEpsilon) continue;
    std::function<void()> fn = std::move(t->fn);
    drop(t);  // no longer pending: the callback may schedule the same method again
    fn();
  }
  auto kept = timers_.begin();
  for (auto& t : timers_) {
    if (t->cancelled) {
      spare_.push_back(std::move(t));
    } else {
      *kept++ = std::move(t);
    }
  }
  timers_.erase(kept, timers_.end());

  const size_t updates = updates_.size();
  for (size_t i = 0; i < updates; ++i) {
    Node* node = updates_[i].node;
    if (!node || updates_[i].generation >= frame_ || !node->isRunning()) continue;
    node->update(dt);
  }
  std::erase_if(updates_, [](const Update& u) { return u.node == nullptr; });
}

size_t Scheduler::pendingTimers() const {
  return pending_;
}

}  // namespace acre
