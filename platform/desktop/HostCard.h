// The card the desktop host lays over the game while an "advertisement" or a rewarded video
// plays: a text-free picture of solid quads, timed in frames, with a close box in its corner.
//
//   acre::desktop::HostCard card(acre::desktop::HostCard::Kind::RewardedVideo);
//   card.advance(1.0f / 60);              // every frame
//   if (card.finished()) ...              // the video ran to its end
//   card.draw(list);                      // over the game's frame, design coordinates
#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"

namespace acre::desktop {

class HostCard {
 public:
  enum class Kind { Advertisement, RewardedVideo };

  static constexpr double kAdvertisementSeconds = 2;
  static constexpr double kVideoSeconds = 5;

  explicit HostCard(Kind kind, Size design = {1024, 768});

  Kind kind() const { return kind_; }
  void advance(double dt) { elapsed_ += dt; }
  bool finished() const;
  double elapsed() const { return elapsed_; }
  // Whole seconds still to run, counted down on the video card (5, 4, ... 1, then 0).
  int secondsLeft() const;

  // The close box in the card's top-right corner, in design coordinates.
  Rect closeBox() const;
  bool hitsCloseBox(Vec2 design) const { return closeBox().containsPoint(design); }

  // Appends the card's quads to a frame (in the design space it was made for).
  void draw(DrawList& list) const;

 private:
  double duration() const;

  Kind kind_;
  Size design_;
  double elapsed_ = 0;
};

}  // namespace acre::desktop
