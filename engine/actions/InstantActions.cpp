// Actions that take no time: show, hide, place and call. They act on their first step, which
// inside a sequence is the frame in which the sequence reaches them.
#include "engine/actions/Action.h"
#include "engine/base/NumberText.h"
#include "engine/node/Node.h"

namespace acre {

namespace {

class Instant : public Action {
 public:
  float duration() const override { return 0; }
};

class Show : public Instant {
 public:
  void update(float) override { target_->setVisible(true); }
  std::unique_ptr<Action> clone() const override { return std::make_unique<Show>(); }
  std::string describe() const override { return "show"; }
};

class Hide : public Instant {
 public:
  void update(float) override { target_->setVisible(false); }
  std::unique_ptr<Action> clone() const override { return std::make_unique<Hide>(); }
  std::string describe() const override { return "hide"; }
};

class Place : public Instant {
 public:
  explicit Place(Vec2 p) : p_(p) {}
  void update(float) override { target_->setPosition(p_); }
  std::unique_ptr<Action> clone() const override { return std::make_unique<Place>(p_); }
  std::string describe() const override { return "place(" + pointText(p_) + ")"; }

 private:
  Vec2 p_;
};

class Call : public Instant {
 public:
  explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
  void update(float) override {
    if (fn_) fn_();
  }
  std::unique_ptr<Action> clone() const override { return std::make_unique<Call>(fn_); }
  std::string describe() const override { return "call"; }

 private:
  std::function<void()> fn_;
};

}  // namespace

namespace act {

ActionPtr show() {
  return std::make_unique<Show>();
}
ActionPtr hide() {
  return std::make_unique<Hide>();
}
ActionPtr place(Vec2 position) {
  return std::make_unique<Place>(position);
}
ActionPtr call(std::function<void()> fn) {
  return std::make_unique<Call>(std::move(fn));
}

}  // namespace act

}  // namespace acre
