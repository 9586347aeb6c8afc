// The grown-up's gate: the question's pictures, the keys, and how each touch ends the gate or
// takes it a step on. Its numbers come from a generator of its own, so the game's random draws
// are the same with or without a gate.
#include "game/ParentalGate.h"

#include <iterator>
#include <random>

#include "engine/actions/Action.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"

namespace {

using acre::Vec2;

// The panel in the middle of the screen, the close box in its top-right corner.
constexpr Vec2 kPanelAt{512, 384};
constexpr Vec2 kCloseBoxAt{800, 592};
// The question on one row: tens and units of the first term side by side, plus, the second
// term, equals, and the two answer boxes side by side.
constexpr float kQuestionY = 510;
enum QuestionPlace { kFirstTens, kFirstUnits, kPlus, kSecondTens, kSecondUnits, kEquals, kAnswer };
constexpr float kQuestionX[] = {268, 324, 404, 484, 540, 620, 700, 756};
static_assert(std::size(kQuestionX) == kAnswer + 2);
// The ten digit keys in two rows of five (each opening deals the digits to these places anew),
// the tick under them.
constexpr int kKeyColumns = 5;
constexpr float kKeyX0 = 302, kKeyStep = 105;
constexpr float kKeyRowY[2] = {400, 290};
constexpr Vec2 kTickAt{512, 190};
// Each term is a two-digit number, and so is their sum.
constexpr int kTermLow = 12, kTermHigh = 49;
static_assert(kTermLow >= 10 && 2 * kTermHigh <= 99);
constexpr float kKeyPressTime = 0.08f;
constexpr float kKeyPressScale = 0.9f;
constexpr float kTimeEpsilon = 1e-4f;

std::string numberPicture(int digit) {
  return "ParentalGate_Number_" + std::to_string(digit) + ".png";
}

std::string keyPicture(int digit) {
  return "ParentalGate_Key_" + std::to_string(digit) + ".png";
}

Vec2 questionPlace(int place) {
  return {kQuestionX[place], kQuestionY};
}

const char* outcomeName(int outcome) {
  constexpr const char* kNames[] = {"passed", "wrong", "closed", "timeout", "back"};
  return kNames[outcome];
}

}  // namespace

bool ParentalGate::ask(std::function<void()> passed) {
  auto& engine = acre::Engine::get();
  if (engine.director().getOverlay()) return false;
  auto gate = acre::createLayer<ParentalGate>();
  if (!gate) return false;
  gate->passed_ = std::move(passed);
  const std::string question =
      std::to_string(gate->firstTerm_) + "+" + std::to_string(gate->secondTerm_);
  if (!engine.director().showOverlay(std::move(gate))) return false;
  engine.journal().record("gate", {{"state", std::string("up")}, {"question", question}});
  return true;
}

bool ParentalGate::init() {
  if (!Overlay::init()) return false;
  auto& engine = acre::Engine::get();
  // Seeded from a copy of the game's generator (which stays where it was) and the frame.
  std::mt19937 peek = engine.random().twister();
  acre::Random draw(peek() ^ static_cast<uint32_t>(engine.director().frameCount() * 0x9e3779b9u));
  firstTerm_ = draw.uniformInt(kTermLow, kTermHigh);
  secondTerm_ = draw.uniformInt(kTermLow, kTermHigh);

  addPicture("ParentalGate_Cover.png", kPanelAt);
  panel_ = addPicture("ParentalGate_Panel.png", kPanelAt);
  closeBox_ = addPicture("ParentalGate_Close.png", kCloseBoxAt);

  addPicture(numberPicture(firstTerm_ / 10), questionPlace(kFirstTens));
  addPicture(numberPicture(firstTerm_ % 10), questionPlace(kFirstUnits));
  addPicture("ParentalGate_Plus.png", questionPlace(kPlus));
  addPicture(numberPicture(secondTerm_ / 10), questionPlace(kSecondTens));
  addPicture(numberPicture(secondTerm_ % 10), questionPlace(kSecondUnits));
  addPicture("ParentalGate_Equals.png", questionPlace(kEquals));
  for (int i = 0; i < 2; ++i) {
    addPicture("ParentalGate_Slot.png", questionPlace(kAnswer + i));
    answer_[i] = addPicture(numberPicture(0), questionPlace(kAnswer + i));
    answer_[i]->setVisible(false);
  }

  // The digits dealt to the key places (Fisher-Yates on the gate's own draw).
  std::array<int, 10> digitAt{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int i = 9; i > 0; --i) std::swap(digitAt[i], digitAt[draw.uniformInt(0, i)]);
  for (int place = 0; place < 10; ++place) {
    const Vec2 at{kKeyX0 + kKeyStep * static_cast<float>(place % kKeyColumns),
                  kKeyRowY[place / kKeyColumns]};
    const int digit = digitAt[place];
    keys_[digit] = addPicture(keyPicture(digit), at);
  }
  tick_ = addPicture("ParentalGate_Tick.png", kTickAt);
  return true;
}

acre::Sprite* ParentalGate::addPicture(const std::string& picture, Vec2 at) {
  auto sprite = acre::Sprite::create(picture);
  sprite->setPosition(at);
  return addChild(std::move(sprite));
}

// --- Touches ------------------------------------------------------------------------------

void ParentalGate::onTouches(acre::TouchPhase phase, const acre::Touches& touches) {
  if (done_) return;
  idle_ = 0;
  for (const acre::Touch& touch : touches) {
    if (phase == acre::TouchPhase::Began) {
      fingers_.insert(touch.id);
      // One finger at a time: a hand or a second finger on the screen is not a grown-up's answer.
      if (fingers_.size() > 1) return finish(Outcome::Closed);
      onBegan(touch);
      if (done_) return;
    } else if (phase != acre::TouchPhase::Moved) {
      fingers_.erase(touch.id);
    }
  }
}

void ParentalGate::onBegan(const acre::Touch& touch) {
  const Vec2 p = touch.location;
  if (acre::hitTest(*closeBox_, p)) return finish(Outcome::Closed);
  if (acre::hitTest(*tick_, p)) return confirm();
  for (int digit = 0; digit < 10; ++digit) {
    if (acre::hitTest(*keys_[digit], p)) return typeDigit(digit);
  }
  // The panel between its keys takes a slip of the finger; outside it, the game is wanted.
  if (!acre::hitTest(*panel_, p)) finish(Outcome::Closed);
}

void ParentalGate::onKeyReleased(int keyCode) {
  if (!done_ && keyCode == acre::kKeyBack) finish(Outcome::Back);
}

void ParentalGate::onAppLeft() {
  idle_ = 0;  // a grown-up called away finds the gate with its whole time when they come back
}

void ParentalGate::update(float dt) {
  if (done_ || !fingers_.empty()) return;
  idle_ += dt;
  if (idle_ >= kTimeout - kTimeEpsilon) finish(Outcome::TimedOut);
}

// --- Steps --------------------------------------------------------------------------------

void ParentalGate::typeDigit(int digit) {
  // A third digit is not an answer to the sum.
  if (typedCount_ == static_cast<int>(typed_.size())) return finish(Outcome::Wrong);
  acre::Sprite* box = answer_[typedCount_];
  box->setTexture(numberPicture(digit));
  box->setVisible(true);
  typed_[typedCount_++] = digit;
  acre::Sprite* key = keys_[digit];
  key->stopAllActions();
  key->setScale(1);
  key->runAction(acre::act::sequence(acre::act::scaleTo(kKeyPressTime, kKeyPressScale),
                                     acre::act::scaleTo(kKeyPressTime, 1)));
}

void ParentalGate::confirm() {
  const bool right = typedCount_ == static_cast<int>(typed_.size()) &&
                     typed_[0] * 10 + typed_[1] == firstTerm_ + secondTerm_;
  finish(right ? Outcome::Passed : Outcome::Wrong);
}

void ParentalGate::finish(Outcome outcome) {
  if (done_) return;
  done_ = true;
  auto& engine = acre::Engine::get();
  engine.journal().record("gate", {{"state", std::string(outcomeName(static_cast<int>(outcome)))}});
  // The gate goes first: a store page that sends the app away finds the game as it was.
  std::function<void()> passed = std::move(passed_);
  engine.director().closeOverlay();
  if (outcome == Outcome::Passed && passed) passed();
}
