// The grown-up's gate in front of the store page (the build setting ACRE_PARENTAL_GATE): a
// sum of two two-digit numbers shown in digits, answered on ten digit keys in shuffled places
// and confirmed with the tick. It lies over the running scene, which waits exactly as it was.
//
//   ParentalGate::ask([] { host.openURL(page); });   // a more-apps press
//
// The right answer runs the passed call once and the gate goes. A wrong answer, a key out of
// turn, a touch outside the panel, a second finger, the close box, the back key or ten seconds
// without a touch take the gate away and nothing else happens: the game goes on where it was.
// A trip to the background keeps it up, with ten seconds again from the return.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>

#include "engine/director/Overlay.h"
#include "engine/node/Sprite.h"

class ParentalGate : public acre::Overlay {
 public:
  static constexpr float kTimeout = 10;  // seconds without a touch

  // Shows a new gate; false (and nothing shown) while one is up.
  static bool ask(std::function<void()> passed);

  std::string_view className() const override { return "ParentalGate"; }
  bool init() override;

  void onTouches(acre::TouchPhase phase, const acre::Touches& touches) override;
  void onKeyReleased(int keyCode) override;
  void onAppLeft() override;
  void update(float dt) override;

 private:
  enum class Outcome { Passed, Wrong, Closed, TimedOut, Back };

  void onBegan(const acre::Touch& touch);
  void typeDigit(int digit);
  void confirm();
  void finish(Outcome outcome);
  acre::Sprite* addPicture(const std::string& picture, acre::Vec2 at);

  std::function<void()> passed_;
  int firstTerm_ = 0;
  int secondTerm_ = 0;
  std::array<int, 2> typed_{};
  int typedCount_ = 0;
  float idle_ = 0;         // seconds since the last touch (or the return), while no finger is down
  std::set<int> fingers_;  // fingers put down on the gate, by id
  bool done_ = false;

  acre::Sprite* panel_ = nullptr;
  acre::Sprite* closeBox_ = nullptr;
  acre::Sprite* tick_ = nullptr;
  std::array<acre::Sprite*, 10> keys_{};   // by digit
  std::array<acre::Sprite*, 2> answer_{};  // the typed digits in the answer boxes
};
