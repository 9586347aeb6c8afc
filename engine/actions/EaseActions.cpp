// Eased timing: a wrapper that hands its inner action a reshaped progress. The back curves
// overshoot by the usual 1.70158; ease-out with a rate r follows t^(1/r).
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/base/NumberText.h"

namespace acre {

namespace ease {

namespace {
constexpr float kOvershoot = 1.70158f;
}

float backIn(float t) {
  return t * t * ((kOvershoot + 1) * t - kOvershoot);
}

float backOut(float t) {
  const float u = t - 1;
  return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
}

float out(float t, float rate) {
  if (t <= 0) return 0;
  if (rate <= 0 || rate == 1.0f) return t;
  return std::pow(t, 1.0f / rate);
}

}  // namespace ease

namespace {

enum class Curve { BackIn, BackOut, Out };

class Ease : public Action {
 public:
  Ease(ActionPtr inner, Curve curve, float rate)
      : inner_(std::move(inner)), curve_(curve), rate_(rate) {}
  float duration() const override { return inner_->duration(); }
  void start(Node* target) override {
    Action::start(target);
    inner_->start(target);
  }
  // The last step hands over exactly 1, so the inner action sets its exact end value.
  void update(float t) override { inner_->update(t == 1.0f ? 1.0f : shape(t)); }
  std::unique_ptr<Action> clone() const override {
    return std::make_unique<Ease>(inner_->clone(), curve_, rate_);
  }
  std::string describe() const override {
    switch (curve_) {
      case Curve::BackIn:
        return "easeBackIn[" + inner_->describe() + "]";
      case Curve::BackOut:
        return "easeBackOut[" + inner_->describe() + "]";
      case Curve::Out:
        break;
    }
    return "easeOut(" + numberText(rate_) + ")[" + inner_->describe() + "]";
  }

 private:
  float shape(float t) const {
    switch (curve_) {
      case Curve::BackIn:
        return ease::backIn(t);
      case Curve::BackOut:
        return ease::backOut(t);
      case Curve::Out:
        return ease::out(t, rate_);
    }
    return t;
  }

  ActionPtr inner_;
  Curve curve_;
  float rate_;
};

}  // namespace

namespace act {

ActionPtr easeBackIn(ActionPtr action) {
  if (!action) action = delay(0);
  return std::make_unique<Ease>(std::move(action), Curve::BackIn, 1.0f);
}
ActionPtr easeBackOut(ActionPtr action) {
  if (!action) action = delay(0);
  return std::make_unique<Ease>(std::move(action), Curve::BackOut, 1.0f);
}
ActionPtr easeOut(ActionPtr action, float rate) {
  if (!action) action = delay(0);
  return std::make_unique<Ease>(std::move(action), Curve::Out, rate);
}

}  // namespace act

}  // namespace acre
