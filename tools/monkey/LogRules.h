// The rules the game's event log keeps however it is played, checked one event at a time as the
// monkey plays: every scene change passes the loading screen; the interstitial only on the way
// to the map; no looping effect left playing on the title or the map; no sound while the app is
// away; the music played once and never stopped.
//
//   monkey::LogRules rules;
//   journal.setListener([&](const acre::JournalEvent& e) { if (auto f = rules.event(e)) ...; });
//   rules.leaving(); platform.enterBackground(); rules.away();   // a trip away
//   rules.back(); platform.enterForeground();                    // and back
#pragma once

#include <optional>
#include <set>
#include <string>

#include "engine/journal/Journal.h"

namespace monkey {

class LogRules {
 public:
  // The rule that this event breaks, if any.
  std::optional<std::string> event(const acre::JournalEvent& e);
  // The app is leaving for the background (its handler is about to run: it pauses the music and
  // the effects, and may finish what a cancelled finger held), then is away (the handler has
  // run), then is coming back (the foreground handler is about to run).
  void leaving() { state_ = State::Leaving; }
  void away() { state_ = State::Away; }
  void back() { state_ = State::Front; }
  // What must have happened by the end of a run.
  std::optional<std::string> atEnd() const;

 private:
  std::optional<std::string> scene(const std::string& name);
  std::optional<std::string> sound(const acre::JournalEvent& e);
  std::optional<std::string> music(const acre::JournalEvent& e);
  std::optional<std::string> loopsOnAMenu() const;

  std::string scene_;          // the running scene, by its layer's class
  bool interstitial_ = false;  // shown by the loading screen under way
  std::set<int64_t> looping_;  // looping effects not stopped
  enum class State { Front, Leaving, Away };
  State state_ = State::Front;
  int musicPlays_ = 0;
};

}  // namespace monkey
