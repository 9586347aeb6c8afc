// The common timing of actions: time runs on by each frame's delta; an interval action maps it
// to a progress in [0, 1] and its last step sets the exact end value; an instant action (and a
// zero-length interval action) completes on its first step.
#include "engine/node/Action.h"

#include <algorithm>

namespace acre {

void Action::start(Node* target) {
  target_ = target;
  elapsed_ = 0;
  firstStep_ = true;
}

void Action::step(float dt) {
  firstStep_ = false;
  elapsed_ += dt;
  const double d = duration();
  if (d < 0) return;  // never ends; such actions step themselves
  if (d <= kTimeEpsilon || elapsed_ >= d - kTimeEpsilon) {
    update(1.0f);
  } else {
    update(static_cast<float>(elapsed_ / d));
  }
}

bool Action::isDone() const {
  const double d = duration();
  return !firstStep_ && d >= 0 && elapsed_ >= d - kTimeEpsilon;
}

double Action::leftover() const {
  const double d = duration();
  if (d < 0) return 0;
  return std::max(0.0, elapsed_ - d);
}

}  // namespace acre
