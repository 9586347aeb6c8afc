// The monkey's run: one event at a time, chosen by weights that depend on the running scene,
// each followed by the checks.
#include "tools/monkey/Monkey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/director/Overlay.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "game/GameState.h"
#include "game/SceneRouter.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/runner/EntryHook.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Script.h"
#include "tools/monkey/LogRules.h"

namespace monkey {

namespace {

constexpr float kFrame = 1.0f / 60;
// Input off for more than 3 s of play is a fault; with frames of seconds, it takes more than a
// few frames too (a press, its delay, the fade away: each ends in the frame it runs out in).
constexpr double kInputOffLimit = 3;
constexpr int kInputOffFrames = 6;
constexpr size_t kLastEvents = 40;
constexpr int kWalkBackPresses = 8;
constexpr float kDesignWidth = 1024, kDesignHeight = 768;

int framesFor(double seconds) {
  return static_cast<int>(seconds * 60 + 0.5);
}

void (*progressHook)() = nullptr;

// Frame lengths as a phone has them: mostly steady at one of these, and now and then one frame
// that a stall makes long. As the script writes them, so a recorded run replays them exactly.
constexpr const char* kFrameLengths[] = {"0.016667", "0.016667", "0.033333", "0.05"};
constexpr const char* kStalls[] = {"0.25", "1", "3"};

// The run under way, for the report that a crash handler writes.
struct Live {
  uint32_t seed = 0;
  uint64_t event = 0;
  uint64_t events = 0;
  std::string scene;
  double time = 0;
  std::deque<std::string> last;
  bool running = false;
};
Live live;

std::string sceneOf(acre::Engine& engine) {
  const acre::Scene* scene = engine.director().getRunningScene();
  return scene ? std::string(scene->layerName()) : std::string("none");
}

class Run {
 public:
  Run(const Options& options, Result& result)
      : options_(options), result_(result), rng_(options.seed) {}

  void play();

 private:
  acre::Engine& engine() { return platform_->engine(); }
  acre::Director& director() { return engine().director(); }

  // --- Events ----------------------------------------------------------------------------
  void note(std::string what) {
    live.last.push_back(std::to_string(live.event) + " " + live.scene + " t=" +
                        std::to_string(director().time()).substr(0, 9) + ": " + std::move(what));
    if (live.last.size() > kLastEvents) live.last.pop_front();
  }
  bool frames(int count);  // false once a fault is found
  bool waitSeconds(double seconds) {
    return frames(std::max(1, static_cast<int>(std::lround(seconds / frame_))));
  }
  // After each frame the stage ran.
  bool afterFrame(float dt);
  // A recorded run: the event as a script line, played by the runner as the script will be.
  bool send(const std::string& line);
  bool scriptedEvent();
  // Every frame from now lasts this long (seconds as the script writes them).
  bool frameLength(const std::string& seconds);
  void pressBack() {
    if (runner_) {
      send("key back");
    } else {
      director().queueKeyReleased(acre::kKeyBack);
    }
  }
  bool oneEvent();
  acre::Vec2 target();  // biased toward what is drawn
  acre::Vec2 anywhere();
  std::string at(acre::Vec2 p) const {
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
  }
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  float between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
  void touch(acre::TouchPhase phase, acre::Touches touches) {
    director().queueTouches(phase, std::move(touches));
  }
  bool liftAll();
  bool walkBack();
  // The app leaves and comes back; the log's rules know it is away from the moment it goes
  // until it is back (the music's pause and resume belong to the trip).
  void goAway() {
    rules_.leaving();
    if (runner_) {
      send("background");
    } else {
      platform_->enterBackground();
    }
    rules_.away();
    away_ = true;
  }
  void comeBack() {
    rules_.back();
    if (runner_) {
      send("foreground");
    } else {
      platform_->enterForeground();
    }
    away_ = false;
  }
  bool fail(const std::string& what);

  // --- Checks ----------------------------------------------------------------------------
  bool check();

  const Options& options_;
  Result& result_;
  std::mt19937 rng_;
  std::unique_ptr<acre::HeadlessPlatform> platform_;
  std::unique_ptr<acre::Application> game_;
  std::vector<acre::Touch> down_;  // the monkey's fingers on the screen
  int nextId_ = 1;
  double inputOffSeconds_ = 0;
  double inputOffLongest_ = 0;  // the longest frame of the stretch
  int inputOffFrames_ = 0;
  float frame_ = kFrame;  // the length of the frames now
  // A recorded run goes through the runner, as its script will (null otherwise).
  std::unique_ptr<acre::HeadlessStage> headlessStage_;
  std::unique_ptr<runner::Stage> stage_;
  std::unique_ptr<runner::Runner> runner_;
  std::unique_ptr<acre::Application> listened_;
  std::unique_ptr<runner::EntryHook> hook_;
  friend class CheckedStage;
  bool away_ = false;
  std::string scene_;
  const acre::Overlay* overlay_ = nullptr;
  LogRules rules_;
  std::optional<std::string> broken_;  // the first rule of the event log broken
};

bool Run::fail(const std::string& what) {
  result_.ok = false;
  result_.failure = what;
  result_.report = currentReport(what);
  return false;
}

// The game as a recorded run launches it: the entry hook has begun the log, and from the game's
// own launch on every event goes to `listen` (which goes on with the log and checks the rules).
class ListenedGame final : public acre::Application {
 public:
  ListenedGame(acre::Application& game, acre::Journal::Listener listen)
      : game_(game), listen_(std::move(listen)) {}
  acre::SurfaceAttributes surfaceAttributes() const override { return game_.surfaceAttributes(); }
  bool applicationDidFinishLaunching() override {
    acre::Engine::get().journal().setListener(listen_);
    return game_.applicationDidFinishLaunching();
  }
  void applicationDidEnterBackground() override { game_.applicationDidEnterBackground(); }
  void applicationWillEnterForeground() override { game_.applicationWillEnterForeground(); }

 private:
  acre::Application& game_;
  acre::Journal::Listener listen_;
};

// The stage a recorded run plays on: the headless one, with the checks after every frame.
class CheckedStage final : public runner::Stage {
 public:
  CheckedStage(acre::HeadlessStage& inner, Run& run) : inner_(inner), run_(run) {}
  acre::Engine& engine() override { return inner_.engine(); }
  void step(float dt) override {
    inner_.step(dt);
    run_.afterFrame(dt);
  }
  void enterBackground() override { inner_.enterBackground(); }
  void enterForeground() override { inner_.enterForeground(); }
  void reportVideoWatched() override { inner_.reportVideoWatched(); }
  bool canShoot() const override { return inner_.canShoot(); }

 private:
  acre::HeadlessStage& inner_;
  Run& run_;
};

bool Run::afterFrame(float dt) {
  if (!result_.ok) return false;
  const bool ok = check();
  // Time on a loading screen is not play: it takes no touch, and a scene left by a direct
  // replacement (the settings panel's Home and Levels) leaves input off until its fade. An
  // overlay takes the touches whatever the scene's switch says.
  if (!away_ && !overlay_ && !engine().events().isEnabled() && scene_ != "LoadingScreen") {
    inputOffSeconds_ += dt;
    inputOffLongest_ = std::max(inputOffLongest_, static_cast<double>(dt));
    ++inputOffFrames_;
    // The frame in which it went off may be a long one: it does not count against the game.
    if (ok && inputOffSeconds_ - inputOffLongest_ > kInputOffLimit &&
        inputOffFrames_ > kInputOffFrames) {
      return fail("input off for more than 3 s");
    }
  } else {
    inputOffSeconds_ = 0;
    inputOffLongest_ = 0;
    inputOffFrames_ = 0;
  }
  return ok;
}

bool Run::send(const std::string& line) {
  note(line);
  *options_.script << line << '\n';
  const runner::ParsedScript parsed = runner::parseScript(line);
  if (parsed.error) return fail("the monkey wrote a bad script line: " + line);
  if (line.rfind("frame ", 0) == 0) frame_ = static_cast<float>(parsed.commands[0].seconds);
  runner_->play(parsed.commands);
  return result_.ok;
}

bool Run::check() {
  const std::string scene = sceneOf(engine());
  if (scene != scene_) {
    scene_ = scene;
    live.scene = scene;
    ++result_.visits[scene];
  }
  live.time = director().time();
  if (broken_) return fail("the event log breaks a rule: " + *broken_);
  if (director().hasEnded()) return fail("the app ended");
  const acre::Overlay* overlay = director().getOverlay();
  if (overlay && overlay != overlay_) {
    ++result_.overlays;
    note("an overlay came up");
  }
  overlay_ = overlay;
  result_.storePages = platform_->host().pagesOpened();
  if (options_.storePageIsFault && result_.storePages > 0) return fail("the store page opened");
  return true;
}

bool Run::frames(int count) {
  if (runner_) {
    if (count <= 0) return result_.ok;
    char line[64];
    std::snprintf(line, sizeof line, "wait %.6f", count * static_cast<double>(frame_));
    return send(line);
  }
  for (int i = 0; i < count; ++i) {
    if (away_) return check();  // no frame runs in the background
    platform_->step(frame_);
    if (!afterFrame(frame_)) return false;
  }
  return true;
}

// A point on a sprite on the screen (a button, a tool, a level's area, a piece, or a key of an
// overlay that is up, which takes every touch), or anywhere.
acre::Vec2 Run::target() {
  std::vector<acre::Rect> boxes;
  std::vector<const acre::Node*> walk;
  if (const acre::Overlay* overlay = director().getOverlay()) {
    walk.push_back(overlay);
  } else if (const acre::Scene* scene = director().getRunningScene()) {
    walk.push_back(scene);
  }
  while (!walk.empty()) {
    const acre::Node* node = walk.back();
    walk.pop_back();
    for (const acre::Node* child : node->getChildren()) walk.push_back(child);
    // Hidden sprites count too: scenes hit-test invisible areas (the map's levels).
    if (node->className() != "Sprite") continue;
    const acre::Size size = node->getContentSize();
    if (size.width <= 0 || size.height <= 0) continue;
    const acre::Vec2 a = node->convertToWorldSpace({0, 0});
    const acre::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    const acre::Rect box(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                         std::abs(b.y - a.y));
    // On the screen, and not the whole screen (a background takes every touch anyway).
    if (box.maxX() < 0 || box.maxY() < 0 || box.minX() > kDesignWidth || box.minY() > kDesignHeight)
      continue;
    if (box.size.width >= kDesignWidth * 0.9f && box.size.height >= kDesignHeight * 0.9f) continue;
    boxes.push_back(box);
  }
  if (boxes.empty()) return anywhere();
  const acre::Rect& box = boxes[static_cast<size_t>(below(static_cast<int>(boxes.size())))];
  // Near the middle, as a child aims.
  const acre::Vec2 p{box.midX() + between(-0.35f, 0.35f) * box.size.width,
                     box.midY() + between(-0.35f, 0.35f) * box.size.height};
  return {std::clamp(p.x, 0.0f, kDesignWidth), std::clamp(p.y, 0.0f, kDesignHeight)};
}

acre::Vec2 Run::anywhere() {
  return {between(0, kDesignWidth), between(0, kDesignHeight)};
}

bool Run::liftAll() {
  if (down_.empty()) return true;
  if (!away_) touch(acre::TouchPhase::Ended, down_);
  note("lift " + std::to_string(down_.size()) + " fingers");
  down_.clear();
  return frames(1);
}

// Back to the title with the back key alone: from an activity to the map, from the map to the
// title, each through a loading screen. Pop-ups and animations may hold the key off a while.
bool Run::walkBack() {
  if (away_) {
    comeBack();
    note("foreground (walk back)");
  }
  if (!liftAll()) return false;
  for (int press = 0; press <= kWalkBackPresses; ++press) {
    if (scene_ == "MainScreen" && !director().isInTransition()) {
      note("walked back to the title");
      return true;
    }
    if (press == kWalkBackPresses) break;
    if (scene_ != "MainScreen") {
      pressBack();
      note("back (walk back)");
    }
    if (!waitSeconds(7.5)) return false;
  }
  return fail("the back key no longer walks the game back to the title");
}

bool Run::frameLength(const std::string& seconds) {
  if (runner_) return send("frame " + seconds);
  frame_ = std::strtof(seconds.c_str(), nullptr);
  note("frames of " + seconds + " s");
  return true;
}

bool Run::scriptedEvent() {
  const bool onTitle = scene_ == "MainScreen";
  const bool videoAsked = platform_->host().videoRequested();
  // Weights: tap on something, tap anywhere, drag, a finger held and moved, back, background
  // and foreground, video watched, short wait, long wait, several fingers.
  std::array<int, 10> weights{30, 8, 16, 6, onTitle ? 0 : 6, 3, videoAsked ? 20 : 1, 10, 2, 8};
  if (away_) weights = {2, 0, 0, 0, 1, 30, 0, 4, 1, 0};
  std::discrete_distribution<int> pick(weights.begin(), weights.end());
  auto xy = [](acre::Vec2 p) {
    return std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y));
  };
  char seconds[32];
  switch (const int kind = pick(rng_)) {
    case 0:
    case 1: {
      const acre::Vec2 p = kind == 0 ? target() : anywhere();
      if (below(2)) return send("tap " + xy(p));
      return send("down " + xy(p)) && frames(below(3)) && send("up " + xy(p));
    }
    case 2: {
      const acre::Vec2 from = target();
      const acre::Vec2 to = below(2) ? target() : anywhere();
      std::snprintf(seconds, sizeof seconds, "%.6f", (2 + below(50)) * static_cast<double>(frame_));
      return send("drag " + xy(from) + " " + xy(to) + " " + seconds);
    }
    case 3: {
      acre::Vec2 p = target();
      if (!send("down " + xy(p))) return false;
      for (int m = below(12); m > 0; --m) {
        p += acre::Vec2(between(-40, 40), between(-40, 40));
        if (!send("move " + xy(p))) return false;
      }
      return frames(below(20)) && send("up " + xy(p));
    }
    case 4:
      return send("key back") && frames(below(20));
    case 5:
      if (away_) {
        comeBack();
      } else {
        goAway();
      }
      return result_.ok && frames(below(30));
    case 6:
      return send("video watched") && frames(1 + below(30));
    case 7:
      return frames(1 + below(90));
    case 8:
      return waitSeconds(3 + below(6));
    default: {
      // Several fingers, each named: down one after another, wandering, up in any order.
      const int count = 2 + below(3);
      std::vector<std::pair<int, acre::Vec2>> fingers;
      for (int f = 1; f <= count; ++f) fingers.emplace_back(f, target());
      auto line = [&xy](const char* verb, const std::pair<int, acre::Vec2>& f) {
        return std::string(verb) + " " + xy(f.second) + " " + std::to_string(f.first);
      };
      for (const auto& f : fingers) {
        if (!send(line("down", f))) return false;
      }
      for (int m = below(8); m > 0; --m) {
        for (auto& f : fingers) {
          f.second += acre::Vec2(between(-30, 30), between(-30, 30));
          if (!send(line("move", f))) return false;
        }
      }
      std::shuffle(fingers.begin(), fingers.end(), rng_);
      for (const auto& f : fingers) {
        if (!send(line("up", f))) return false;
      }
      return frames(1);
    }
  }
}

bool Run::oneEvent() {
  if (options_.varyFrames && below(40) == 0) {
    const char* length = kFrameLengths[below(static_cast<int>(std::size(kFrameLengths)))];
    if (!frameLength(length)) return false;
  }
  if (options_.varyFrames && below(60) == 0) {
    // One long frame, then the frames as they were.
    char steady[32];
    std::snprintf(steady, sizeof steady, "%.6f", static_cast<double>(frame_));
    const char* stall = kStalls[below(static_cast<int>(std::size(kStalls)))];
    if (!frameLength(stall) || !frames(1) || !frameLength(steady)) return false;
  }
  if (runner_) return scriptedEvent();
  const bool onTitle = scene_ == "MainScreen";
  const bool videoAsked = platform_->host().videoRequested();
  // Weights: tap on something, tap anywhere, drag, several fingers, back, background and
  // foreground, video watched, short wait, long wait.
  std::array<int, 9> weights{30, 8, 16, 8, onTitle ? 0 : 6, 3, videoAsked ? 20 : 1, 10, 2};
  if (away_) weights = {2, 0, 0, 0, 1, 30, 0, 4, 1};  // sent while away; it mostly comes back
  std::discrete_distribution<int> pick(weights.begin(), weights.end());
  const int kind = pick(rng_);
  switch (kind) {
    case 0:
    case 1: {
      const acre::Vec2 p = kind == 0 ? target() : anywhere();
      const acre::Touch t{nextId_++, p};
      note("tap " + at(p));
      touch(acre::TouchPhase::Began, {t});
      if (!frames(1 + below(3))) return false;
      touch(acre::TouchPhase::Ended, {t});
      return frames(1);
    }
    case 2: {
      const acre::Vec2 from = target();
      const acre::Vec2 to = below(2) ? target() : anywhere();
      const int steps = 2 + below(50);
      acre::Touch t{nextId_++, from};
      note("drag " + at(from) + " -> " + at(to) + " over " + std::to_string(steps) + " frames");
      touch(acre::TouchPhase::Began, {t});
      if (!frames(1)) return false;
      for (int i = 1; i <= steps; ++i) {
        t.location = from + (to - from) * (static_cast<float>(i) / steps);
        touch(acre::TouchPhase::Moved, {t});
        if (!frames(1)) return false;
      }
      // Now and then the finger stays down, to be lifted later (or cancelled by a trip away).
      if (below(8) == 0) {
        down_.push_back(t);
        note("finger " + std::to_string(t.id) + " stays down");
        return true;
      }
      touch(acre::TouchPhase::Ended, {t});
      return frames(1);
    }
    case 3: {
      // Several fingers: together in one event, or one after another; they wander and come up
      // in any order.
      const int count = 2 + below(4);
      acre::Touches fingers;
      for (int i = 0; i < count; ++i) fingers.push_back({nextId_++, target()});
      note(std::to_string(count) + " fingers at " + at(fingers[0].location));
      if (below(2)) {
        touch(acre::TouchPhase::Began, fingers);
        if (!frames(1)) return false;
      } else {
        for (const auto& f : fingers) {
          touch(acre::TouchPhase::Began, {f});
          if (!frames(below(3))) return false;
        }
      }
      const int moves = below(20);
      for (int m = 0; m < moves; ++m) {
        for (auto& f : fingers) f.location += acre::Vec2(between(-30, 30), between(-30, 30));
        touch(acre::TouchPhase::Moved, fingers);
        if (!frames(1)) return false;
      }
      std::shuffle(fingers.begin(), fingers.end(), rng_);
      for (const auto& f : fingers) {
        touch(acre::TouchPhase::Ended, {f});
        if (!frames(below(2))) return false;
      }
      return frames(1);
    }
    case 4:
      note("back");
      director().queueKeyReleased(acre::kKeyBack);
      return frames(1 + below(20));
    case 5:
      if (away_) {
        note("foreground");
        comeBack();
      } else {
        note("background");
        goAway();
        down_.clear();  // cancelled by the trip
      }
      return frames(below(30));
    case 6:
      note("video watched");
      platform_->host().reportVideoWatched();
      return frames(1 + below(30));
    case 7: {
      const int n = 1 + below(90);
      note("wait " + std::to_string(n) + " frames");
      if (!liftAll()) return false;
      return frames(n);
    }
    default: {
      const int n = framesFor(3 + below(6));
      note("long wait " + std::to_string(n) + " frames");
      if (!liftAll()) return false;
      return frames(n);
    }
  }
}

void Run::play() {
  acre::HeadlessOptions headless;
  headless.seed = options_.seed;
  // A recorded run plays as the headless runner does, so its script replays it exactly.
  headless.gl = options_.gl || options_.script;
  headless.sound = options_.script != nullptr;
  platform_ = std::make_unique<acre::HeadlessPlatform>(headless);
  if (options_.gl) engine().director().setDrawEveryFrame(true);  // what the child sees
  game_ = options_.game ? options_.game() : std::make_unique<AppDelegate>();
  auto listen = [this](const acre::JournalEvent& e) {
    if (options_.log) *options_.log << e.toJson() << '\n';
    if (!broken_) broken_ = rules_.event(e);
  };
  if (!options_.script) {
    engine().journal().setKeepEvents(false);  // a long run keeps no log, only checks it
    engine().journal().setListener(listen);
  }
  live = Live{};
  live.seed = options_.seed;
  live.events = options_.events;
  live.running = true;
  bool launched = false;
  if (options_.script) {
    *options_.script << "# acreland_monkey --seed " << options_.seed << " --events "
                     << options_.events << ": replay with\n#   ./play --headless --seed "
                     << options_.seed << " --script THIS-FILE\n";
    listened_ = std::make_unique<ListenedGame>(*game_, listen);
    hook_ = std::make_unique<runner::EntryHook>(*listened_, options_.log);
    headlessStage_ = std::make_unique<acre::HeadlessStage>(*platform_);
    stage_ = std::make_unique<CheckedStage>(*headlessStage_, *this);
    runner_ = std::make_unique<runner::Runner>(*stage_, runner::RunnerOptions{});
    launched = platform_->launch(*hook_);
  } else {
    launched = platform_->launch(*game_);
  }
  if (!launched) {
    fail("the game did not start");
    return;
  }
  check();
  for (uint64_t i = 1; i <= options_.events && result_.ok; ++i) {
    live.event = i;
    result_.events = i;
    if (progressHook) progressHook();
    if (!oneEvent()) break;
    if (options_.walkBackEvery && i % options_.walkBackEvery == 0 && !walkBack()) break;
  }
  if (result_.ok && walkBack()) {
    if (auto fault = rules_.atEnd()) fail("the event log breaks a rule: " + *fault);
  }
  result_.simulatedSeconds = director().time();
  live.running = false;
  if (options_.log) options_.log->flush();
  if (options_.script) options_.script->flush();
  // The runner and its stages go first, then the platform that holds the engine, then the game.
  runner_.reset();
  stage_.reset();
  headlessStage_.reset();
  platform_.reset();
  hook_.reset();
  listened_.reset();
  game_.reset();
}

}  // namespace

void setProgressHook(void (*hook)()) {
  progressHook = hook;
}

bool Result::everySceneReached() const {
  return std::all_of(scenes.begin(), scenes.end(),
                     [this](const std::string& s) { return visits.count(s) != 0; });
}

std::set<std::string> routedScenes() {
  std::set<std::string> names;
  acre::HeadlessPlatform platform(acre::HeadlessOptions{});
  AppDelegate game;  // registers the scene table
  platform.launch(game);
  for (int code : SceneRouter::sceneCodes()) {
    if (auto scene = SceneRouter::sceneFor(code)) names.insert(std::string(scene->layerName()));
  }
  platform.engine().director().releaseAll();
  return names;
}

std::string currentReport(const std::string& what) {
  if (!live.running) return {};
  std::ostringstream out;
  out << "monkey: " << what << "\n"
      << "monkey: seed " << live.seed << ", event " << live.event << " of " << live.events
      << ", scene " << live.scene << ", t=" << live.time << " s\n"
      << "monkey: the last events:\n";
  for (const auto& e : live.last) out << "  " << e << "\n";
  out << "monkey: replay with --seed " << live.seed << " --events " << live.event << "\n";
  return out.str();
}

Result Monkey::run() {
  Result result;
  result.scenes = routedScenes();
  Run run(options_, result);
  run.play();
  return result;
}

}  // namespace monkey
