// Reads the runner's script into commands, checking every line before anything runs.
#include "platform/runner/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace runner {

namespace {

// The words are views into the line, not copies, so they are valid only as long as the script's
// text. Runs of blanks give no empty words, which lets checkShotName() look at a name's first
// character unchecked.
std::vector<std::string_view> split(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Accepts a word only when all of it is a number: "1.5" passes, "1.5s" and "abc" give nothing.
std::optional<double> number(std::string_view word) {
  double value = 0;
#if defined(__EMSCRIPTEN__)
  // The web build's C++ library has no floating-point from_chars; strtod reads the same plain
  // decimal numbers (the C locale is the only one there).
  const std::string text(word);
  // strtod would skip leading white space and take an empty text as 0, so both are refused first.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
#else
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
#endif
  // Both readers accept "inf" and "nan" as numbers; they must not get through, since the range
  // checks and the conversions to int and float count on finite values.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// A shot name becomes a file name in the shots folder: plain letters, digits, '-', '_' and
// '.', never a path, never hidden, and never the contact sheet's own name.
// The same holds for the name of a dump and of a kept photo.
std::optional<std::string> checkShotName(std::string_view verb, std::string_view name) {
  const std::string v(verb);
  if (name.front() == '.') return v + ": a name may not start with '.'";
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    if (!plain) return v + ": NAME may hold only letters, digits, '-', '_' and '.'";
  }
  if (name.size() > 100) return v + ": NAME is longer than 100 characters";
  // finish() writes contact-sheet.png into the same folder and would overwrite a shot of that
  // name.
  if (name == "contact-sheet") return v + ": the name contact-sheet is taken by the contact sheet";
  return std::nullopt;
}

// Parses one line with words already split; empty `what` on success.
std::string parseLine(const std::vector<std::string_view>& w, Command& cmd) {
  // There must be at least one word; parseScript() skips blank lines before it calls this.
  const std::string_view verb = w[0];
  const size_t args = w.size() - 1;

  // Wants exactly `count` arguments and stores them in `out`, which must have room for them. The
  // message names the usage or the word that failed.
  auto numbers = [&](size_t count, const char* usage, double* out) -> std::string {
    if (args != count) return std::string(verb) + ": expected " + usage;
    for (size_t i = 0; i < count; ++i) {
      auto v = number(w[i + 1]);
      if (!v) return std::string(verb) + ": '" + std::string(w[i + 1]) + "' is not a number";
      out[i] = *v;
    }
    return {};
  };
  auto seconds = [&](double s) -> std::string {
    if (s < 0) return std::string(verb) + ": seconds may not be negative";
    if (s > kMaxSeconds) return std::string(verb) + ": at most 3600 seconds";
    return {};
  };
  // Far off the screen is still a place a touch can be; beyond this a float is no longer one.
  auto coordinates = [&](const double* at, size_t count) -> std::string {
    for (size_t i = 0; i < count; ++i) {
      if (std::abs(at[i]) > kMaxCoordinate) {
        return std::string(verb) + ": coordinates lie within -100000 and 100000";
      }
    }
    return {};
  };
  auto noArgs = [&]() -> std::string {
    if (args != 0) return std::string(verb) + ": takes nothing after it";
    return {};
  };

  // Five places, for the longest command: a drag's two points and its seconds.
  double v[5] = {};
  if (verb == "wait") {
    cmd.kind = CommandKind::Wait;
    if (auto e = numbers(1, "S (seconds)", v); !e.empty()) return e;
    cmd.seconds = v[0];
    return seconds(v[0]);
  }
  if (verb == "frame") {
    cmd.kind = CommandKind::Frame;
    if (auto e = numbers(1, "S (seconds a frame)", v); !e.empty()) return e;
    // Runner::framesOver() divides by this length, so zero must not pass. At the limits the
    // messages give, 3600 s in frames of 0.001 s is 3,600,000 frames, which fits an int.
    if (!(v[0] >= kMinFrameSeconds && v[0] <= kMaxFrameSeconds)) {
      return "frame: a frame lasts from 0.001 to 5 seconds";
    }
    cmd.seconds = v[0];
    return {};
  }
  if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
    cmd.kind = verb == "tap"    ? CommandKind::Tap
               : verb == "down" ? CommandKind::Down
               : verb == "move" ? CommandKind::Move
                                : CommandKind::Up;
    // down, move and up may name the finger (1 to kMaxFingers); without one it is finger 1.
    const bool tap = cmd.kind == CommandKind::Tap;
    // Only a third argument makes it a finger. Any other wrong count is measured against two and
    // gets the usage message, as does a tap with three.
    const bool fingered = !tap && args == 3;
    if (auto e = numbers(fingered ? 3 : 2, tap ? "X Y" : "X Y [FINGER]", v); !e.empty()) return e;
    if (fingered) {
      // Checked while still a double, because the cast below would quietly turn 1.5 into 1.
      if (v[2] != std::floor(v[2]) || v[2] < 1 || v[2] > kMaxFingers) {
        return std::string(verb) + ": FINGER is a whole number from 1 to " +
               std::to_string(kMaxFingers);
      }
      cmd.finger = static_cast<int>(v[2]);
    }
    if (auto e2 = coordinates(v, 2); !e2.empty()) return e2;
    cmd.at = {static_cast<float>(v[0]), static_cast<float>(v[1])};
    return {};
  }
  if (verb == "drag") {
    cmd.kind = CommandKind::Drag;
    if (auto e = numbers(5, "X1 Y1 X2 Y2 S", v); !e.empty()) return e;
    if (auto e = coordinates(v, 4); !e.empty()) return e;
    cmd.at = {static_cast<float>(v[0]), static_cast<float>(v[1])};
    cmd.to = {static_cast<float>(v[2]), static_cast<float>(v[3])};
    // The command may be filled in before its last check fails; that does no harm, as
    // parseScript() drops it on any error.
    cmd.seconds = v[4];
    return seconds(v[4]);
  }
  if (verb == "key") {
    cmd.kind = CommandKind::KeyBack;
    if (args != 1 || w[1] != "back") return "key: the only key is 'back'";
    return {};
  }
  if (verb == "background") {
    cmd.kind = CommandKind::Background;
    return noArgs();
  }
  if (verb == "foreground") {
    cmd.kind = CommandKind::Foreground;
    return noArgs();
  }
  if (verb == "video") {
    cmd.kind = CommandKind::VideoWatched;
    if (args != 1 || w[1] != "watched") return "video: expected 'video watched'";
    return {};
  }
  if (verb == "shot" || verb == "dump" || verb == "photo") {
    cmd.kind = verb == "shot"   ? CommandKind::Shot
               : verb == "dump" ? CommandKind::Dump
                                : CommandKind::Photo;
    if (args != 1) return std::string(verb) + ": expected NAME";
    // Here a value means trouble: checkShotName() returns the complaint, or nothing for a good
    // name.
    if (auto e = checkShotName(verb, w[1])) return *e;
    cmd.name = std::string(w[1]);
    return {};
  }
  return "unknown command '" + std::string(verb) + "'";
}

}  // namespace

std::string ScriptError::text() const {
  // For example "script:3: wait: expected S (seconds)".
  return "script:" + std::to_string(line) + ": " + what;
}

// Either all lines are good and every command is returned, or the first bad line ends the reading
// with its error and no commands. The caller thus never gets half a script to play.
ParsedScript parseScript(std::string_view text) {
  ParsedScript result;
  int lineNo = 0;
  size_t pos = 0;
  // The end itself is let through, so a last line without a newline and an empty text are handled
  // alike. "wait 1\n" has 7 characters: the second pass starts at 7, finds an empty line and skips
  // it, and pos 8 ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank and comment lines are skipped, so the number matches what an editor
    // shows.
    ++lineNo;

    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    // Scripts with Windows line ends leave a '\r' that split() would keep as part of the last
    // word. Where a comment was cut off, it went with the comment.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto words = split(line);
    if (words.empty()) continue;

    Command cmd;
    cmd.line = lineNo;
    if (std::string what = parseLine(words, cmd); !what.empty()) {
      // Drops the good commands read so far, so that an error always comes with an empty list.
      result.commands.clear();
      result.error = ScriptError{lineNo, std::move(what)};
      return result;
    }
    result.commands.push_back(std::move(cmd));
  }
  return result;
}

}  // namespace runner
