// Actions change a node over time. Every running action advances each frame by the frame's
// delta; the last step of an interval action sets its exact end value. The act:: factories
// build them:
//
//   button->runAction(act::sequence(act::scaleTo(0.3f, 0.8f), act::scaleTo(0.3f, 1.0f)));
//   title->runAction(act::repeatForever(act::sequence(
//       act::jumpTo(2, title->getPosition(), 20, 3), act::delay(1))));
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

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

namespace act {

// Interval actions.
ActionPtr moveTo(float duration, Vec2 to);
ActionPtr moveBy(float duration, Vec2 delta);
ActionPtr scaleTo(float duration, float scale);
ActionPtr scaleTo(float duration, float scaleX, float scaleY);
ActionPtr rotateTo(float duration, float degrees);
ActionPtr jumpTo(float duration, Vec2 to, float height, int jumps);
ActionPtr fadeTo(float duration, int opacity);
ActionPtr fadeIn(float duration);
ActionPtr fadeOut(float duration);
ActionPtr tintTo(float duration, Color3B color);
ActionPtr delay(float duration);
// Shows the pictures one after the other, `delayPerFrame` seconds each; stays on the last one.
ActionPtr animate(std::vector<std::string> pictureNames, float delayPerFrame);

// Instant actions.
ActionPtr show();
ActionPtr hide();
ActionPtr place(Vec2 position);
ActionPtr call(std::function<void()> fn);

// Composition.
ActionPtr sequence(std::vector<ActionPtr> actions);
ActionPtr spawn(std::vector<ActionPtr> actions);  // run together; lasts as long as the longest
ActionPtr repeat(ActionPtr action, int times);
ActionPtr repeatForever(ActionPtr action);

template <class... A>
ActionPtr sequence(ActionPtr first, A&&... rest) {
  std::vector<ActionPtr> list;
  list.push_back(std::move(first));
  (list.push_back(std::forward<A>(rest)), ...);
  return sequence(std::move(list));
}
template <class... A>
ActionPtr spawn(ActionPtr first, A&&... rest) {
  std::vector<ActionPtr> list;
  list.push_back(std::move(first));
  (list.push_back(std::forward<A>(rest)), ...);
  return spawn(std::move(list));
}

// Easing of an interval action.
ActionPtr easeBackIn(ActionPtr action);           // overshoot 1.70158
ActionPtr easeBackOut(ActionPtr action);          // overshoot 1.70158
ActionPtr easeOut(ActionPtr action, float rate);  // t^(1/rate); rate 1 is uniform

}  // namespace act

// The easing curves by themselves, t in [0, 1].
namespace ease {
float backIn(float t);
float backOut(float t);
float out(float t, float rate);
}  // namespace ease

}  // namespace acre
