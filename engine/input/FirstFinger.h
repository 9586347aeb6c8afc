// One finger plays at a time: the first finger down owns the scene's touch handlers until it
// lifts or is cancelled, and the other fingers' touches do not reach them. The platforms hand
// over every finger with a stable id; the director passes each event through here, and the
// handlers get only the owner's touch.
//
// A lift the handlers never see (input was off, the app went away with input off) would leave
// whatever the finger carried hanging: it is kept as a lost lift and handed to the same scene as
// a cancel where the handlers last saw the finger, as soon as input is on again.
//
//   acre::FirstFinger rule;
//   Touches forHandlers = rule.admit(phase, touches, dispatcher.isEnabled(), sceneSerial);
//   if (auto lift = rule.takeLostLift(dispatcher.isEnabled(), sceneSerial)) ...  // Cancelled
#pragma once

#include <cstdint>
#include <optional>

#include "engine/input/Touch.h"

namespace acre {

class FirstFinger {
 public:
  // The part of one event that the handlers get: the owner's touch, or nothing. `heard`: the
  // handlers will hear it (input is on); `scene`: which scene runs (a number per scene).
  Touches admit(TouchPhase phase, const Touches& touches, bool heard, uint64_t scene);

  // The owner's lift that the handlers of `scene` never saw, once they can hear it; a lost lift
  // of a scene that has gone is dropped.
  std::optional<Touch> takeLostLift(bool heard, uint64_t scene);

  // The owner while it is down, at its latest place (the app leaving cancels it).
  std::optional<Touch> owner() const;
  // Forgets every finger: the handlers hear of none of them again (the engine shuts down).
  void reset() { *this = FirstFinger{}; }

 private:
  struct Owner {
    Touch latest;         // where the platform last had it
    Vec2 seenAt;          // where the handlers last saw it
    uint64_t seenBy = 0;  // the scene whose handlers saw it (0: none)
  };
  struct LostLift {
    Touch touch;
    uint64_t scene = 0;
  };
  std::optional<Owner> owner_;
  std::optional<LostLift> lost_;
};

}  // namespace acre
