// A child's strokes: seeded random scribbles at 300 to 600 design units a second over a drawn
// shape (the opaque cells of an object as drawn, see Coverage), one point a frame. Each stroke
// sweeps from where the hand is to a random point of the shape, at its own random speed: in a
// straight line, or round a corner of the shape where a straight line would leave it; then the
// next stroke sets off. A hand that looks first strokes to where the frame shows work left.
//
//   RandomStrokes hand(frame.opaqueCells(pig), seed);
//   double s = hand.strokeUntil([&](Vec2 p) { moveFinger(p); }, [&] { return done(); }, 120);
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "engine/base/Geometry.h"

class RandomStrokes {
 public:
  static constexpr float kSlowest = 300;  // design units a second
  static constexpr float kFastest = 600;

  // How a stroke goes to its end: keeping to the shape (one object scrubbed all over), or
  // straight across whatever lies between (a hand going from one of several small things it
  // rubs, as the cracks to weld, to the next).
  enum class Way { OnShape, Straight };

  RandomStrokes(const std::vector<acre::Vec2>& cells, uint32_t seed, Way way = Way::OnShape);

  // What the hand aims at changes (a crack welded away, a part of the body lathered): the hand
  // stays where it is and its strokes end at points of `targets` from now on (all of the shape
  // again when it is empty), still keeping to the shape on their way.
  void aimAt(const std::vector<acre::Vec2>& targets);
  // A hand that looks before each stroke: `look` says, from the frame, the points of the shape
  // still to be rubbed (the body where no lather shows yet), and the stroke ends at one of them,
  // three strokes out of four one about the place the hand is at (anywhere on the shape when it
  // says none).
  void lookBeforeEachStroke(std::function<std::vector<acre::Vec2>()> look);

  bool empty() const { return cells_.empty(); }
  // Where the hand is: at first where the finger goes down, a cell of the shape.
  acre::Vec2 start() const { return at_; }
  // The next point, one frame (1/60 s) after the last: always on the shape.
  acre::Vec2 next();
  bool onShape(acre::Vec2 p) const;

  // Moves along the strokes a point a frame (`move` advances one frame) until `done` holds or
  // `limitSeconds` have gone by; the seconds it took.
  double strokeUntil(const std::function<void(acre::Vec2)>& move, const std::function<bool()>& done,
                     double limitSeconds);

 private:
  void newStroke();
  bool strokeTo(const std::vector<acre::Vec2>& ends);  // false: no way found to any of them
  bool reaches(acre::Vec2 from, acre::Vec2 to) const;  // the straight way stays on the shape

  std::vector<acre::Vec2> cells_;
  std::vector<acre::Vec2> targets_;  // where strokes end: a part of the shape, or all of it
  std::function<std::vector<acre::Vec2>()> look_;
  int strokesHere_ = 0;  // strokes about the place the hand is at
  int sinceLook_ = 0;    // frames since the hand last looked
  Way way_ = Way::OnShape;
  int minX_ = 0, minY_ = 0, width_ = 0, height_ = 0;
  std::vector<bool> on_;
  std::mt19937 random_;
  acre::Vec2 at_;
  std::vector<acre::Vec2> ways_;  // the points this stroke goes to, the next one last
  float speed_ = 0;               // units a frame
};

// A hand carried straight from one point to another at `speed` units a second: a point a
// frame, the last at `to` (a finger bringing a tool to the object).
std::vector<acre::Vec2> straightStroke(
    acre::Vec2 from, acre::Vec2 to,
    float speed = (RandomStrokes::kSlowest + RandomStrokes::kFastest) / 2);

// An ordinary scrubbing path: strokes to and fro across a body, row by row from `top` down to
// `bottom` (rows `rowGap` apart) and back up, between `left` and `right`, `perMove` units a move,
// each point shifted by `shift` (a tool that works beside the finger).
std::vector<acre::Vec2> rowStrokes(float left, float right, float top, float bottom, float rowGap,
                                   float perMove, acre::Vec2 shift = {});

// The median of a set of seconds (the mean of the middle two for an even count).
double median(std::vector<double> values);
