// The monkey's run: one event at a time, chosen by weights that depend on the running scene,
// each followed by the checks.
#include "tools/monkey/Monkey.h"

#include <algorithm>
#include <array>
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
#include "tools/monkey/LogRules.h"

namespace monkey {

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kInputOffLimitFrames = 3 * 60;  // input off for more than 3 s of play is a fault
constexpr size_t kLastEvents = 40;
constexpr int kWalkBackPresses = 8;
constexpr float kDesignWidth = 1024, kDesignHeight = 768;

int framesFor(double seconds) {
  return static_cast<int>(seconds * 60 + 0.5);
}

void (*progressHook)() = nullptr;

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
    rules_.away(true);
    platform_->enterBackground();
    away_ = true;
  }
  void comeBack() {
    rules_.away(false);
    platform_->enterForeground();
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
  int inputOffFrames_ = 0;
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
  // Time on a loading screen is not play: it takes no touch, and a scene left by a direct
  // replacement (the settings panel's Home and Levels) leaves input off until its fade. An
  // overlay takes the touches whatever the scene's switch says.
  if (!away_ && !overlay && !engine().events().isEnabled() && scene != "LoadingScreen") {
    if (++inputOffFrames_ > kInputOffLimitFrames) return fail("input off for more than 3 s");
  } else {
    inputOffFrames_ = 0;
  }
  return true;
}

bool Run::frames(int count) {
  for (int i = 0; i < count; ++i) {
    if (away_) return check();  // no frame runs in the background
    platform_->step(kFrame);
    if (!check()) return false;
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
      director().queueKeyReleased(acre::kKeyBack);
      note("back (walk back)");
    }
    if (!frames(framesFor(7.5))) return false;
  }
  return fail("the back key no longer walks the game back to the title");
}

bool Run::oneEvent() {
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
  platform_ = std::make_unique<acre::HeadlessPlatform>(headless);
  engine().journal().setKeepEvents(false);  // a long run keeps no log, only checks it
  engine().journal().setListener([this](const acre::JournalEvent& e) {
    if (!broken_) broken_ = rules_.event(e);
  });
  game_ = options_.game ? options_.game() : std::make_unique<AppDelegate>();
  live = Live{};
  live.seed = options_.seed;
  live.events = options_.events;
  live.running = true;
  if (!platform_->launch(*game_)) {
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
  // The game goes before the platform that holds its engine.
  platform_.reset();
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
  for (int code = kSceneMain; code <= kSceneLevels; ++code) {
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
