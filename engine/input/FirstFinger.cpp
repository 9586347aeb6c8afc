// The first finger down owns the handlers; its lift is never lost.
#include "engine/input/FirstFinger.h"

#include <algorithm>

namespace acre {

Touches FirstFinger::admit(TouchPhase phase, const Touches& touches, bool heard, uint64_t scene) {
  if (touches.empty()) return {};
  if (phase == TouchPhase::Began && !owner_)
    owner_ = Owner{.latest = touches.front(), .seenAt = {}, .seenBy = 0};
  if (!owner_) return {};
  const int id = owner_->latest.id;
  const auto it =
      std::find_if(touches.begin(), touches.end(), [id](const Touch& t) { return t.id == id; });
  if (it == touches.end()) return {};
  const Touch touch = *it;

  if (phase == TouchPhase::Began || phase == TouchPhase::Moved) {
    // (A began of the owner's own id again is a platform that lost its lift: it presses anew.)
    owner_->latest = touch;
    if (heard) {
      owner_->seenAt = touch.location;
      owner_->seenBy = scene;
    }
    return {touch};
  }

  // Ended or cancelled: the finger no longer owns anything.
  const Owner lifted = *owner_;
  owner_.reset();
  if (!heard && lifted.seenBy != 0) {
    lost_ = LostLift{.touch = {.id = touch.id, .location = lifted.seenAt}, .scene = lifted.seenBy};
  }
  return {touch};
}

std::optional<Touch> FirstFinger::takeLostLift(bool heard, uint64_t scene) {
  if (!lost_ || !heard) return std::nullopt;
  const LostLift lost = *lost_;
  lost_.reset();
  if (lost.scene != scene) return std::nullopt;
  return lost.touch;
}

std::optional<Touch> FirstFinger::owner() const {
  if (!owner_) return std::nullopt;
  return owner_->latest;
}

}  // namespace acre
