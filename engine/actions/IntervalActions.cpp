// Actions that change one property of a node from its value at the start to a given end value
// over a duration: move, scale, rotate, jump, fade, tint, delay and frame animation.
#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/base/NumberText.h"
#include "engine/node/Node.h"
#include "engine/node/Sprite.h"

namespace acre {

namespace {

// A negative duration would mean "never ends" to Action::step, so it becomes 0 and the action
// completes on its first step. NaN fails the comparison too and also gives 0.
float nonNegative(float d) {
  return d > 0 ? d : 0;
}

// The change is cut toward the start value, so an opacity or colour reaches its end value only
// on the last step (opacities such as 250 are game state).
int lerpInt(int from, int to, float t) {
  // From 0 to 255 at t = 0.5 the change of 127.5 is cut to 127; from 255 to 0 it is cut to -127,
  // giving 128. A t outside [0, 1], as the back easing curves produce, gives values beyond the two
  // ends.
  return from + static_cast<int>(static_cast<float>(to - from) * t);
}

// Each update works out the position from from_ and t instead of adding to the current one, so
// rounding errors don't build up. It also means that a position set by other code while this runs
// is overwritten by the next update.
class MoveTo : public Action {
 public:
  MoveTo(float d, Vec2 to) : d_(nonNegative(d)), to_(to) {}
  float duration() const override { return d_; }
  void start(Node* target) override {
    Action::start(target);
    // Read here and not in the constructor, because the node may move between building the action
    // and starting it, for example through earlier parts of a sequence.
    from_ = target->getPosition();
  }
  void update(float t) override {
    // The end value is set directly, since from_ + (to_ - from_) can miss to_ by a rounding error
    // in float.
    target_->setPosition(t == 1.0f ? to_ : from_ + (to_ - from_) * t);
  }
  // Only the duration and the goal are copied. The clone has no node or start value until its own
  // start().
  std::unique_ptr<Action> clone() const override { return std::make_unique<MoveTo>(d_, to_); }
  std::string describe() const override {
    return "moveTo(" + numberText(d_) + " " + pointText(to_) + ")";
  }

 private:
  float d_;
  Vec2 to_;
  Vec2 from_;
};

// The goal depends on where the node stands at each start. A delta of 10 repeated from x = 100
// therefore ends its rounds at 110, 120 and so on, where MoveTo would stay at its goal.
class MoveBy : public Action {
 public:
  MoveBy(float d, Vec2 delta) : d_(nonNegative(d)), delta_(delta) {}
  float duration() const override { return d_; }
  void start(Node* target) override {
    Action::start(target);
    from_ = target->getPosition();
    // Fixed once per start, so the last step can set the exact sum whatever the updates before it
    // computed.
    to_ = from_ + delta_;
  }
  void update(float t) override { target_->setPosition(t == 1.0f ? to_ : from_ + delta_ * t); }
  // Passes on the delta, not to_, so the clone moves relative to its own starting position.
  std::unique_ptr<Action> clone() const override { return std::make_unique<MoveBy>(d_, delta_); }
  std::string describe() const override {
    return "moveBy(" + numberText(d_) + " " + pointText(delta_) + ")";
  }

 private:
  float d_;
  Vec2 delta_;
  Vec2 from_;
  Vec2 to_;
};

// Changes both axes independently from the scales found at the start; uniform scaling is the case
// where both goals are equal.
class ScaleTo : public Action {
 public:
  ScaleTo(float d, float sx, float sy) : d_(nonNegative(d)), toX_(sx), toY_(sy) {}
  float duration() const override { return d_; }
  void start(Node* target) override {
    Action::start(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
  }
  void update(float t) override {
    if (t == 1.0f) {
      target_->setScale(toX_, toY_);
    } else {
      target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
    }
  }
  std::unique_ptr<Action> clone() const override {
    return std::make_unique<ScaleTo>(d_, toX_, toY_);
  }
  std::string describe() const override {
    return "scaleTo(" + numberText(d_) + " " + numberText(toX_) + "," + numberText(toY_) + ")";
  }

 private:
  float d_;
  float toX_, toY_;
  float fromX_ = 1, fromY_ = 1;
};

// Turns from the current angle to the given one the long way if need be: rotating to 720
// makes two whole turns.
class RotateTo : public Action {
 public:
  RotateTo(float d, float degrees) : d_(nonNegative(d)), to_(degrees) {}
  float duration() const override { return d_; }
  void start(Node* target) override {
    Action::start(target);
    // The angle is used as it stands, without reducing it to one turn: from 350 to 10 the node
    // turns back by 340 degrees, not forward by 20.
    from_ = target->getRotation();
  }
  void update(float t) override {
    target_->setRotation(t == 1.0f ? to_ : from_ + (to_ - from_) * t);
  }
  std::unique_ptr<Action> clone() const override { return std::make_unique<RotateTo>(d_, to_); }
  std::string describe() const override {
    return "rotateTo(" + numberText(d_) + " " + numberText(to_) + ")";
  }

 private:
  float d_;
  float to_;
  float from_ = 0;
};

// A straight path to the end point with `jumps` arcs of `height` on top of it.
class JumpTo : public Action {
 public:
  // A negative number of jumps becomes 0, which leaves the plain straight path.
  JumpTo(float d, Vec2 to, float height, int jumps)
      : d_(nonNegative(d)), to_(to), height_(height), jumps_(std::max(jumps, 0)) {}
  float duration() const override { return d_; }
  void start(Node* target) override {
    Action::start(target);
    from_ = target->getPosition();
  }
  void update(float t) override {
    // Sets the exact end point with no lift, free of rounding in either the path or the arcs.
    if (t == 1.0f) {
      target_->setPosition(to_);
      return;
    }
    // The fraction within the current arc. With 2 jumps, t = 0.25 gives 0.5, the top of the first
    // arc, and t = 0.5 gives 0, the landing between the two.
    const float f = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // The parabola 4f(1 - f) is 0 at both ends of an arc and 1 in its middle, so the lift peaks at
    // exactly height_.
    const float lift = height_ * 4.0f * f * (1.0f - f);
    const Vec2 p = from_ + (to_ - from_) * t;
    target_->setPosition(p.x, p.y + lift);
  }
  std::unique_ptr<Action> clone() const override {
    return std::make_unique<JumpTo>(d_, to_, height_, jumps_);
  }
  std::string describe() const override {
    return "jumpTo(" + numberText(d_) + " " + pointText(to_) + " height " + numberText(height_) +
           " jumps " + std::to_string(jumps_) + ")";
  }

 private:
  float d_;
  Vec2 to_;
  float height_;
  int jumps_;
  Vec2 from_;
};

class FadeTo : public Action {
 public:
  // The goal is limited to the range of an opacity here, so the exact value set on the last step
  // lies within 0 to 255.
  FadeTo(float d, int opacity) : d_(nonNegative(d)), to_(std::clamp(opacity, 0, 255)) {}
  float duration() const override { return d_; }
  void start(Node* target) override {
    Action::start(target);
    from_ = target->getOpacity();
  }
  void update(float t) override { target_->setOpacity(t == 1.0f ? to_ : lerpInt(from_, to_, t)); }
  std::unique_ptr<Action> clone() const override { return std::make_unique<FadeTo>(d_, to_); }
  std::string describe() const override {
    return "fadeTo(" + numberText(d_) + " " + std::to_string(to_) + ")";
  }

 private:
  float d_;
  int to_;
  int from_ = 255;
};

// Blends the three colour channels separately, each from its value at the start.
class TintTo : public Action {
 public:
  TintTo(float d, Color3B to) : d_(nonNegative(d)), to_(to) {}
  float duration() const override { return d_; }
  void start(Node* target) override {
    Action::start(target);
    from_ = target->getColor();
  }
  void update(float t) override {
    if (t == 1.0f) {
      target_->setColor(to_);
      return;
    }
    auto channel = [t](uint8_t a, uint8_t b) {
      // An eased progress can leave [0, 1], and the bare cast would then wrap around: from 0 to
      // 250 at t = 1.1 gives 275, which would become 19 instead of 255.
      return static_cast<uint8_t>(std::clamp(lerpInt(a, b, t), 0, 255));
    };
    target_->setColor({channel(from_.r, to_.r), channel(from_.g, to_.g), channel(from_.b, to_.b)});
  }
  std::unique_ptr<Action> clone() const override { return std::make_unique<TintTo>(d_, to_); }
  std::string describe() const override {
    return "tintTo(" + numberText(d_) + " " + std::to_string(to_.r) + "," + std::to_string(to_.g) +
           "," + std::to_string(to_.b) + ")";
  }

 private:
  float d_;
  Color3B to_;
  Color3B from_;
};

// Keeps the empty base update(), so it only lets time pass; the timing in Action does the rest.
class Delay : public Action {
 public:
  explicit Delay(float d) : d_(nonNegative(d)) {}
  float duration() const override { return d_; }
  std::unique_ptr<Action> clone() const override { return std::make_unique<Delay>(d_); }
  std::string describe() const override { return "delay(" + numberText(d_) + ")"; }

 private:
  float d_;
};

// Frame i shows from i * delay on; the last frame stays when the animation ends.
class Animate : public Action {
 public:
  Animate(std::vector<std::string> names, float delay)
      : names_(std::move(names)), delay_(nonNegative(delay)) {}
  // Every picture, the last one included, gets its full time: 4 pictures at 0.25 s last 1 s. With
  // no pictures or no delay this is 0 and the action ends on its first step.
  float duration() const override { return delay_ * static_cast<float>(names_.size()); }
  // The first picture shows as the animation starts, in the frame that starts it, not one
  // frame later with the first step.
  void start(Node* target) override {
    Action::start(target);
    // Forgets the picture of an earlier run, so that a repeated animation begins again from the
    // first one.
    shown_ = -1;
    if (!names_.empty()) show(0);
  }
  void update(float t) override {
    // Without this, last would be -1 and show() would index outside the list.
    if (names_.empty()) return;
    const int last = static_cast<int>(names_.size()) - 1;
    int frame = last;
    // With no delay there is nothing to divide by, and the last picture is chosen straight away.
    if (t != 1.0f && delay_ > 0) {
      const double time = static_cast<double>(t) * duration();
      // The small margin keeps a time that rounding left just short of a boundary from showing the
      // old picture for another frame. With 4 pictures at 0.25 s, t = 0.5 is 0.5 s and picks index
      // 2. The clamp covers eased progress below 0 or above 1.
      frame = std::clamp(static_cast<int>(std::floor((time + kTimeEpsilon) / delay_)), 0, last);
    }
    // Several updates usually fall within one picture; the texture is set only when the picture
    // changes.
    if (frame != shown_) show(frame);
  }
  std::unique_ptr<Action> clone() const override {
    return std::make_unique<Animate>(names_, delay_);
  }
  std::string describe() const override {
    return "animate(" + std::to_string(names_.size()) + " frames " + numberText(delay_) + ")";
  }

 private:
  void show(int frame) {
    shown_ = frame;
    // On a node that isn't a Sprite the cast gives null: no picture is shown, but the action still
    // takes its full time.
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setTexture(names_[frame]);
  }

  std::vector<std::string> names_;
  float delay_;
  int shown_ = -1;
};

}  // namespace

namespace act {

ActionPtr moveTo(float duration, Vec2 to) {
  return std::make_unique<MoveTo>(duration, to);
}
ActionPtr moveBy(float duration, Vec2 delta) {
  return std::make_unique<MoveBy>(duration, delta);
}
ActionPtr scaleTo(float duration, float scale) {
  return std::make_unique<ScaleTo>(duration, scale, scale);
}
ActionPtr scaleTo(float duration, float scaleX, float scaleY) {
  return std::make_unique<ScaleTo>(duration, scaleX, scaleY);
}
ActionPtr rotateTo(float duration, float degrees) {
  return std::make_unique<RotateTo>(duration, degrees);
}
ActionPtr jumpTo(float duration, Vec2 to, float height, int jumps) {
  return std::make_unique<JumpTo>(duration, to, height, jumps);
}
ActionPtr fadeTo(float duration, int opacity) {
  return std::make_unique<FadeTo>(duration, opacity);
}
// Starts from the node's current opacity, not from 0. A node already at 255 shows no change, so
// hide it by opacity first for a full fade.
ActionPtr fadeIn(float duration) {
  return std::make_unique<FadeTo>(duration, 255);
}
// Changes opacity only; the node's visible flag is left as it is.
ActionPtr fadeOut(float duration) {
  return std::make_unique<FadeTo>(duration, 0);
}
ActionPtr tintTo(float duration, Color3B color) {
  return std::make_unique<TintTo>(duration, color);
}
ActionPtr delay(float duration) {
  return std::make_unique<Delay>(duration);
}
ActionPtr animate(std::vector<std::string> pictureNames, float delayPerFrame) {
  return std::make_unique<Animate>(std::move(pictureNames), delayPerFrame);
}

}  // namespace act

}  // namespace acre
