// Actions made of actions: a sequence, running together, repeating n times and forever. Time
// left over when one part ends goes on into the next part within the same frame, so long
// chains keep their timing.
#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/NumberText.h"

namespace acre {

namespace {

// Nested composites describe themselves through the same call, so the text shows the whole tree of
// actions.
std::string describeAll(const std::vector<ActionPtr>& list) {
  std::string text;
  for (const auto& a : list) {
    if (!text.empty()) text += ", ";
    text += a->describe();
  }
  return text;
}

// Calls each part without a null check; both callers removed nulls in their constructors. Only the
// set-up is copied, since clone() builds new parts that have yet to be started.
std::vector<ActionPtr> cloneAll(const std::vector<ActionPtr>& list) {
  std::vector<ActionPtr> copies;
  copies.reserve(list.size());
  for (const auto& a : list) copies.push_back(a->clone());
  return copies;
}

// For an eased composite: runs on to the time that the eased progress stands for. Time does
// not run backwards, so an overshoot below the start is ignored.
void advanceTo(Action& action, double elapsed, float t) {
  // An endless action has no length to take a share of, so progress means nothing for it.
  const double d = action.duration();
  if (d < 0) return;
  // At full progress the goal lies slightly past the end, so that small rounding errors in the
  // summed steps can't leave the last part unfinished. Otherwise, with d = 2, elapsed = 0.5 and t
  // = 0.5, the goal is 1.0 and the action steps by 0.5.
  const double goal = t >= 1.0f ? d + kTimeEpsilon : static_cast<double>(t) * d;
  if (goal > elapsed) action.step(static_cast<float>(goal - elapsed));
}

// Runs its parts one at a time: index_ is the current part and currentStarted_ tells whether it
// has been bound to the node. A part is started only when its turn comes, so it takes its start
// values from where the parts before it left the node.
class Sequence : public Action {
 public:
  explicit Sequence(std::vector<ActionPtr> list) : list_(std::move(list)) {
    // Nulls go before anything else, because the loops below and in step() use the parts
    // unchecked.
    std::erase(list_, nullptr);
    for (const auto& a : list_) {
      const float d = a->duration();
      if (d < 0) forever_ = true;
      // A negative length marks an endless part and must not shorten the sum; forever_ carries
      // that fact instead.
      duration_ += d > 0 ? d : 0;
    }
  }
  float duration() const override { return forever_ ? -1.0f : duration_; }
  void start(Node* target) override {
    Action::start(target);
    index_ = 0;
    currentStarted_ = false;
    leftover_ = 0;
  }
  void step(float dt) override {
    firstStep_ = false;
    elapsed_ += dt;
    double left = dt;
    // With parts of 0.3 s and 0.5 s, a step of 0.4 ends the first, leaves 0.1, and starts the
    // second and advances it by 0.1 in the same call. Instant parts pass the time on whole, so
    // several can run in one frame.
    while (index_ < list_.size()) {
      Action* a = list_[index_].get();
      if (!currentStarted_) {
        a->start(target_);
        currentStarted_ = true;
      }
      a->step(static_cast<float>(left));
      // An unfinished part has used up all the time; index_ stays, and the next step goes on with
      // this part.
      if (!a->isDone()) return;
      left = a->leftover();
      ++index_;
      currentStarted_ = false;
    }
    // Reached only when no part remains. An empty sequence gets here at once and hands on the
    // whole step.
    leftover_ = left;
  }
  void update(float t) override { advanceTo(*this, elapsed_, t); }
  // Goes by the parts, not by summed time. firstStep_ keeps an empty sequence from counting as
  // done before it has been stepped.
  bool isDone() const override { return !firstStep_ && index_ >= list_.size(); }
  double leftover() const override { return leftover_; }
  std::unique_ptr<Action> clone() const override {
    return std::make_unique<Sequence>(cloneAll(list_));
  }
  std::string describe() const override { return "sequence[" + describeAll(list_) + "]"; }

 private:
  std::vector<ActionPtr> list_;
  float duration_ = 0;
  bool forever_ = false;
  size_t index_ = 0;
  bool currentStarted_ = false;
  double leftover_ = 0;
};

// Starts all parts at once and gives each unfinished one the same delta, unlike Sequence, which
// divides a step among its parts.
class Spawn : public Action {
 public:
  explicit Spawn(std::vector<ActionPtr> list) : list_(std::move(list)) {
    std::erase(list_, nullptr);
    for (const auto& a : list_) {
      const float d = a->duration();
      if (d < 0) forever_ = true;
      // duration_ starts at 0, so the negative length of an endless part never wins here.
      duration_ = std::max(duration_, d);
    }
  }
  float duration() const override { return forever_ ? -1.0f : duration_; }
  void start(Node* target) override {
    Action::start(target);
    for (auto& a : list_) a->start(target);
  }
  void step(float dt) override {
    firstStep_ = false;
    elapsed_ += dt;
    for (auto& a : list_) {
      if (!a->isDone()) a->step(dt);
    }
  }
  void update(float t) override {
    for (auto& a : list_) {
      const float d = a->duration();
      if (d < 0) continue;
      // Turns the shared progress into the part's own. With parts of 2 s and 1 s, t = 0.25 stands
      // for 0.5 s and gives them 0.25 and 0.5; at t = 0.75 the shorter one is held at 1.
      const float local = (t == 1.0f || d <= 0) ? 1.0f : std::min(1.0f, t * duration_ / d);
      a->update(local);
    }
  }
  bool isDone() const override {
    if (firstStep_) return false;
    // True for an empty list, so an empty spawn ends on its first step. One endless part keeps the
    // whole spawn running.
    return std::all_of(list_.begin(), list_.end(), [](const ActionPtr& a) { return a->isDone(); });
  }
  double leftover() const override {
    double least = elapsed_;
    for (const auto& a : list_) least = std::min(least, a->leftover());
    return least;
  }
  std::unique_ptr<Action> clone() const override {
    return std::make_unique<Spawn>(cloneAll(list_));
  }
  std::string describe() const override { return "spawn[" + describeAll(list_) + "]"; }

 private:
  std::vector<ActionPtr> list_;
  float duration_ = 0;
  bool forever_ = false;
};

// Runs one inner action over and over, starting it anew for each round, so a relative move goes on
// from where the last round ended.
class Repeat : public Action {
 public:
  // A negative count becomes 0; such a repeat is done after its first step and never steps the
  // inner action.
  Repeat(ActionPtr inner, int times) : inner_(std::move(inner)), times_(std::max(times, 0)) {}
  float duration() const override {
    const float d = inner_->duration();
    return d < 0 ? -1.0f : d * static_cast<float>(times_);
  }
  void start(Node* target) override {
    Action::start(target);
    count_ = 0;
    leftover_ = 0;
    inner_->start(target);
  }
  void step(float dt) override {
    firstStep_ = false;
    elapsed_ += dt;
    double left = dt;
    // Rounds that take no time all run at once; the count bounds them.
    while (count_ < times_) {
      // With a 0.5 s inner action, three rounds and a step of 1.2, two rounds end with 0.7 and
      // then 0.2 left, and the third advances by 0.2.
      inner_->step(static_cast<float>(left));
      if (!inner_->isDone()) return;
      // Must be read before the restart below, because start() sets the inner action's time back
      // to zero.
      left = inner_->leftover();
      ++count_;
      // No restart after the last round: starting can already change the node, as a frame
      // animation does when it shows its first picture.
      if (count_ < times_) inner_->start(target_);
    }
    leftover_ = left;
  }
  void update(float t) override { advanceTo(*this, elapsed_, t); }
  bool isDone() const override { return !firstStep_ && count_ >= times_; }
  double leftover() const override { return leftover_; }
  std::unique_ptr<Action> clone() const override {
    return std::make_unique<Repeat>(inner_->clone(), times_);
  }
  std::string describe() const override {
    return "repeat(" + std::to_string(times_) + ")[" + inner_->describe() + "]";
  }

 private:
  ActionPtr inner_;
  int times_;
  int count_ = 0;
  double leftover_ = 0;
};

class RepeatForever : public Action {
 public:
  explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
  float duration() const override { return -1.0f; }
  void start(Node* target) override {
    Action::start(target);
    inner_->start(target);
  }
  void step(float dt) override {
    firstStep_ = false;
    elapsed_ += dt;
    double left = dt;
    for (;;) {
      inner_->step(static_cast<float>(left));
      if (!inner_->isDone()) return;
      // Each full round takes its own length off the remaining time. With a 0.25 s round, a step
      // of 0.6 completes two and puts 0.1 into the third.
      left = inner_->leftover();
      inner_->start(target_);
      // A round that takes no time runs once a frame, never in an endless loop.
      if (inner_->duration() <= kTimeEpsilon) return;
    }
  }
  bool isDone() const override { return false; }
  std::unique_ptr<Action> clone() const override {
    return std::make_unique<RepeatForever>(inner_->clone());
  }
  std::string describe() const override { return "repeatForever[" + inner_->describe() + "]"; }

 private:
  ActionPtr inner_;
};

}  // namespace

namespace act {

ActionPtr sequence(std::vector<ActionPtr> actions) {
  return std::make_unique<Sequence>(std::move(actions));
}
ActionPtr spawn(std::vector<ActionPtr> actions) {
  return std::make_unique<Spawn>(std::move(actions));
}
ActionPtr repeat(ActionPtr action, int times) {
  // A null action becomes an empty sequence, which finishes on its first step, so Repeat can rely
  // on having an inner action.
  if (!action) return std::make_unique<Sequence>(std::vector<ActionPtr>{});
  return std::make_unique<Repeat>(std::move(action), times);
}
ActionPtr repeatForever(ActionPtr action) {
  // With nothing to repeat the result does end, on its first step, instead of running forever.
  if (!action) return std::make_unique<Sequence>(std::vector<ActionPtr>{});
  return std::make_unique<RepeatForever>(std::move(action));
}

}  // namespace act

}  // namespace acre
