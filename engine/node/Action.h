// The action a node runs: it changes the node over time. Every running action advances each
// frame by the frame's delta; the last step of an interval action sets its exact end value.
// The actions themselves (move, fade, sequence, ...) are built by the act:: factories of
// engine/actions/Action.h.
#pragma once

#include <memory>
#include <string>

namespace acre {

class Node;

// Time sums within this margin of a duration count as having reached it, so that frame deltas
// that do not add up exactly in binary do not cost a frame.
inline constexpr double kTimeEpsilon = 1e-6;

class Action {
 public:
  virtual ~Action() = default;

  // Seconds; 0 for instant actions, a negative value for actions that never end.
  virtual float duration() const = 0;
  // Binds the action to its node and takes the start values from it.
  virtual void start(Node* target);
  // Advances by dt seconds; time beyond the end carries over in sequences and repeats.
  virtual void step(float dt);
  // Sets the state at progress t in [0, 1] (interval actions).
  virtual void update(float t) { (void)t; }
  virtual bool isDone() const;
  virtual std::unique_ptr<Action> clone() const = 0;
  // What the action does, in a line of text for scene dumps: "moveTo(0.5 916,547)".
  virtual std::string describe() const { return "action"; }

  Node* target() const { return target_; }
  float elapsed() const { return static_cast<float>(elapsed_); }
  // Once done: the part of the last step beyond the end, which the next action of a sequence
  // or the next round of a repeat goes on with.
  virtual double leftover() const;

 protected:
  Node* target_ = nullptr;
  double elapsed_ = 0;  // summed in double so that frame deltas add up to whole durations
  bool firstStep_ = true;
};

using ActionPtr = std::unique_ptr<Action>;

}  // namespace acre
