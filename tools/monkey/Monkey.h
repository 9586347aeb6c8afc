// The monkey: a seeded stream of rough input against the real game, headless and in simulated
// time: taps biased toward what is drawn (buttons, tools, levels), drags, several fingers at
// once, the back key, trips to the background and back, watched videos and waits. It steers
// only by the running scene (no back key on the title screen, where it would end the app, and a
// watched video when the host was asked for one), and reaches every scene that the scene router
// builds, whatever those scenes are.
//
// It stops at the first fault and reports the seed and the last events: the app ending, input
// switched off for more than 3 s of play, a game that the back key no longer walks back to the
// title, the store page opening where it is told that it is a fault, an event log that breaks one
// of its rules (LogRules.h), and (through the handlers that
// the program installs) a crash, a sanitizer report or a hang.
//
//   monkey::Options options{.seed = 7, .events = 100000};
//   monkey::Result result = monkey::Monkey(options).run();
//   if (!result.ok) std::cerr << result.report;
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>

namespace acre {
class Application;
}

namespace monkey {

struct Options {
  uint32_t seed = 1;
  // The game played; none: the real one. (Tests hand in one that breaks a rule on purpose.)
  std::function<std::unique_ptr<acre::Application>()> game;
  uint64_t events = 10000;
  // A walk back to the title with the back key, every so many events (and at the end).
  uint64_t walkBackEvery = 500;
  // Frames of uneven length, as a phone has them (mostly 1/60 s, now and then up to 3 s).
  bool varyFrames = true;
  // Draws every frame through OpenGL ES, as a device does (photos are real pictures then).
  bool gl = false;
  // When given, the run is written here as a runner script and played through the runner with
  // the runner's settings (OpenGL ES, every sound decoded), so that
  // `./play --headless --seed SEED --script FILE` replays it exactly (its fingers named on
  // down, move and up).
  std::ostream* script = nullptr;
  // When given, the event log of the run, as the runner writes it with --log.
  std::ostream* log = nullptr;
  // The store page opening is a fault (a build whose more-apps buttons ask a grown-up first).
  bool storePageIsFault = false;
};

struct Result {
  bool ok = true;
  std::string failure;  // what went wrong, when it did
  std::string report;   // the seed, the event, the scene and the last events
  uint64_t events = 0;
  double simulatedSeconds = 0;
  std::map<std::string, uint64_t> visits;  // scene (its layer's class) -> times entered
  std::set<std::string> scenes;            // every scene the router builds
  uint64_t overlays = 0;  // overlays that came up over a scene (the grown-up's gate)
  int storePages = 0;     // store pages opened
  bool everySceneReached() const;
};

class Monkey {
 public:
  explicit Monkey(Options options) : options_(options) {}
  Result run();

 private:
  Options options_;
};

// The scenes the router builds for the scene codes 0..8, by the class of their layer (asked of a
// throwaway engine, so nothing of it reaches the run).
std::set<std::string> routedScenes();

// Called after every event of a run (the program's hang watchdog is pushed back there).
void setProgressHook(void (*hook)());

// The report of the run under way: what a crash, sanitizer or hang handler writes (empty when
// no run is under way).
std::string currentReport(const std::string& what);

}  // namespace monkey
