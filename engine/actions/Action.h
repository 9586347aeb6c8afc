// The act:: factories: the actions a node runs (engine/node/Action.h), built and composed. Every
// running action advances each frame by the frame's delta; the last step of an interval action
// sets its exact end value:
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
#include "engine/node/Action.h"

namespace acre {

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
