// The journal: every observable effect of the game (sounds, music, host calls, store writes,
// addresses, messages, files, scene changes, log and error lines) as a timed event.
// The headless runner prints it as JSON lines; tests read it back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace acre {

using JournalValue = std::variant<bool, int64_t, double, std::string>;

struct JournalEvent {
  double t = 0;    // simulated seconds since launch
  std::string ev;  // "log", "music", "sound", "host", "url", "scene", "message", "store", ...
  std::vector<std::pair<std::string, JournalValue>> fields;  // in output order

  const JournalValue* find(std::string_view key) const;
  bool has(std::string_view key) const { return find(key) != nullptr; }
  // Typed readers; they return the fallback when the field is absent or of another type.
  std::string str(std::string_view key, std::string fallback = {}) const;
  int64_t integer(std::string_view key, int64_t fallback = -1) const;
  bool boolean(std::string_view key, bool fallback = false) const;

  // {"t":0.000,"ev":"sound","op":"play",...} with t printed with 3 decimals.
  std::string toJson() const;
};

class Journal {
 public:
  using Listener = std::function<void(const JournalEvent&)>;

  // The simulated clock the events are stamped with.
  void setTime(double seconds) { now_ = seconds; }
  double time() const { return now_; }

  void record(std::string ev, std::vector<std::pair<std::string, JournalValue>> fields);

  const std::vector<JournalEvent>& events() const { return events_; }
  std::vector<JournalEvent> eventsOf(std::string_view ev) const;
  void clear() { events_.clear(); }

  // Called for every new event (the runner streams its log this way).
  void setListener(Listener l) { listener_ = std::move(l); }

  // Tests read the events back; a game that only streams them (or nobody reads) keeps none, so
  // a long session does not grow. Turning it off forgets what is kept.
  void setKeepEvents(bool keep) {
    keep_ = keep;
    if (!keep) events_.clear();
  }
  bool keepsEvents() const { return keep_; }

 private:
  double now_ = 0;
  bool keep_ = true;
  std::vector<JournalEvent> events_;
  Listener listener_;
};

}  // namespace acre
