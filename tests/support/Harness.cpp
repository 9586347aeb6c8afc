// The test harness: a headless game stepped frame by frame, with input sent in design
// coordinates and the journal read back.
#include "tests/support/Harness.h"

#include <algorithm>
#include <cmath>

#include "engine/node/SceneDump.h"

// app_ is declared before platform_, so the platform is destroyed first, while the application it
// was launched with still exists. With a null app nothing is launched.
Harness::Harness(std::unique_ptr<acre::Application> app, acre::HeadlessOptions options)
    : app_(std::move(app)), platform_(std::move(options)) {
  if (app_) platform_.launch(*app_);
}

Harness::~Harness() = default;

// --- Time ---------------------------------------------------------------------------------

void Harness::step(int frames) {
  for (int i = 0; i < frames; ++i) platform_.step(kFrame);
}

void Harness::advance(double seconds) {
  if (seconds <= 0) return;
  // Rounding matters because the division may fall just short of a whole number: 6.5 seconds must
  // give 390 frames, not 389. Less than half a frame steps nothing.
  step(static_cast<int>(std::lround(seconds / kFrame)));
}

double Harness::time() const {
  // The cast only lets a const reader reach the engine; the readers below do the same.
  return const_cast<Harness*>(this)->platform_.engine().director().time();
}

// --- Input --------------------------------------------------------------------------------

void Harness::touchDown(acre::Vec2 p) {
  // Queued before the step, so that the event is waiting when the frame runs. Down, move and up
  // share touchId_, which makes them one finger's touch.
  engine().director().queueTouches(acre::TouchPhase::Began, {acre::Touch{touchId_, p}});
  step();
}

void Harness::touchMove(acre::Vec2 p) {
  engine().director().queueTouches(acre::TouchPhase::Moved, {acre::Touch{touchId_, p}});
  step();
}

void Harness::touchUp(acre::Vec2 p) {
  engine().director().queueTouches(acre::TouchPhase::Ended, {acre::Touch{touchId_, p}});
  step();
}

void Harness::tap(acre::Vec2 p) {
  touchDown(p);
  touchUp(p);
}

void Harness::drag(acre::Vec2 from, acre::Vec2 to, double seconds) {
  touchDown(from);
  // Even a drag of no duration sends one move. Half a second gives 30 moves, or 32 frames with the
  // down and the up.
  const int moves = std::max(1, static_cast<int>(std::lround(seconds / kFrame)));
  for (int i = 1; i <= moves; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(moves);
    // The last move uses `to` itself, so float rounding cannot leave it slightly off the target.
    touchMove(i == moves ? to : from + (to - from) * f);
  }
  touchUp(to);
}

void Harness::keyBack() {
  engine().director().queueKeyReleased(acre::kKeyBack);
  step();
}

void Harness::background() {
  // No frame is stepped here, nor in foreground and videoWatched; the test steps on when it needs
  // frames to run.
  platform_.enterBackground();
}

void Harness::foreground() {
  platform_.enterForeground();
}

void Harness::videoWatched() {
  platform_.host().reportVideoWatched();
}

// --- Scene --------------------------------------------------------------------------------

acre::Scene* Harness::scene() const {
  return const_cast<Harness*>(this)->platform_.engine().director().getRunningScene();
}

std::string Harness::sceneDump() const {
  const acre::Scene* s = scene();
  return s ? acre::dumpTree(*s) : std::string();
}

std::string Harness::sceneName() const {
  const acre::Scene* s = scene();
  // An empty result can mean no running scene as well as a layer with an empty name.
  return s ? std::string(s->layerName()) : std::string();
}

// --- Records ------------------------------------------------------------------------------

std::vector<acre::JournalEvent> Harness::events(const std::string& ev) const {
  const auto& all = const_cast<Harness*>(this)->platform_.engine().journal().events();
  std::vector<acre::JournalEvent> found;
  // mark_ is the index of the first event to read; the min keeps the start within a journal
  // shorter than the mark.
  for (size_t i = std::min(mark_, all.size()); i < all.size(); ++i) {
    if (all[i].ev == ev) found.push_back(all[i]);
  }
  return found;
}

std::vector<std::string> Harness::soundsPlayed() const {
  std::vector<std::string> files;
  for (const auto& e : events("sound")) {
    // Other sound operations are passed over. A file played twice is listed twice, which
    // countPlayed depends on.
    if (e.str("op") == "play") files.push_back(e.str("file"));
  }
  return files;
}

int Harness::countPlayed(const std::string& file) const {
  const auto files = soundsPlayed();
  return static_cast<int>(std::count(files.begin(), files.end(), file));
}

bool Harness::played(const std::string& file) const {
  const auto files = soundsPlayed();
  return std::find(files.begin(), files.end(), file) != files.end();
}

std::vector<std::string> Harness::hostCalls() const {
  std::vector<std::string> methods;
  for (const auto& e : events("host")) methods.push_back(e.str("method"));
  return methods;
}

std::vector<std::string> Harness::errors() const {
  std::vector<std::string> messages;
  for (const auto& e : events("error")) messages.push_back(e.str("msg"));
  return messages;
}

void Harness::mark() {
  // With 12 events recorded, reading starts at index 12, the next one to arrive. Nothing is erased
  // from the journal.
  mark_ = const_cast<Harness*>(this)->journal().events().size();
}
