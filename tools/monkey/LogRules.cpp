// The event log's rules, event by event.
#include "tools/monkey/LogRules.h"

namespace monkey {

namespace {

constexpr const char* kLoading = "LoadingScreen";

bool isMenu(const std::string& scene) {
  return scene == "MainScreen" || scene == "LevelScreen";
}

}  // namespace

// Returns the broken rule as a message, or nullopt when the event fits; other kinds of event pass
// without changing any state.
std::optional<std::string> LogRules::event(const acre::JournalEvent& e) {
  if (e.ev == "scene") return scene(e.str("name"));
  if (e.ev == "sound") return sound(e);
  if (e.ev == "music") return music(e);
  if (e.ev == "host" && e.str("method") == "showInterstitial") {
    if (scene_ != kLoading) return "the interstitial was shown on " + scene_;
    interstitial_ = true;
  }
  return std::nullopt;
}

std::optional<std::string> LogRules::scene(const std::string& name) {
  const std::string from = scene_;
  // Stored before the checks, so a reported jump still leaves the next event judged against the
  // new scene.
  scene_ = name;
  if (name != kLoading) {
    // An empty previous scene is exempt, so the first scene needs no loading screen before it.
    // MainScreen straight to LevelScreen is reported.
    if (!from.empty() && from != kLoading) {
      return name + " came after " + from + " without the loading screen";
    }
    if (interstitial_ && name != "LevelScreen") {
      return "the interstitial was shown on the way to " + name;
    }
  }
  // An interstitial counts for one scene change: shown while loading, it is accepted by
  // LevelScreen and forgotten here.
  interstitial_ = false;
  return loopsOnAMenu();
}

std::optional<std::string> LogRules::sound(const acre::JournalEvent& e) {
  const std::string op = e.str("op");
  if (op == "play") {
    if (state_ == State::Away) {
      return "the sound " + e.str("file") + " played while the app was away";
    }
    if (e.boolean("loop")) looping_.insert(e.integer("id"));
    // Checked here as well as in scene(), since a loop may start on a menu or be carried into one.
    return loopsOnAMenu();
  }
  if (op == "resumeAll" && state_ != State::Front) {
    return "the sounds resumed while the app was away";
  }
  if (op == "stop") looping_.erase(e.integer("id"));
  if (op == "stopAll") looping_.clear();
  return std::nullopt;
}

std::optional<std::string> LogRules::music(const acre::JournalEvent& e) {
  const std::string op = e.str("op");
  if (op == "play") {
    // Counted before the state check, so a second play is reported as a restart even while away.
    if (++musicPlays_ > 1) return "the music was started again";
    if (state_ != State::Front) return "the music started while the app was away";
  } else if (op == "resume" && state_ != State::Front) {
    // Past this branch, any op other than play and resume counts as a stop, which is accepted only
    // when not in front.
    return "the music resumed while the app was away";
  } else if (op != "resume" && state_ == State::Front) {
    return "the music was stopped (" + op + ") while the app was in front";
  }
  return std::nullopt;
}

std::optional<std::string> LogRules::loopsOnAMenu() const {
  if (isMenu(scene_) && !looping_.empty()) {
    return "a looping effect (id " + std::to_string(*looping_.begin()) + ") plays on " + scene_;
  }
  return std::nullopt;
}

std::optional<std::string> LogRules::atEnd() const {
  // music() already reports a second play, so zero plays is what only the end of the log can show.
  if (musicPlays_ != 1) return "the music was never played";
  return std::nullopt;
}

}  // namespace monkey
