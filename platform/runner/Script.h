// The runner's script: one command per line (wait, frame, down, move, up, drag, key back,
// background, foreground, video watched, shot NAME, dump NAME, photo NAME), `#` comments, design
// coordinates; down, move and up may name their finger (`down X Y 2`). The whole script is checked
// before anything runs; a bad line is reported with its number.
//
//   auto parsed = runner::parseScript("wait 6.5\ntap 521 515\n");
//   if (parsed.error) std::cerr << parsed.error->text() << "\n";   // script:2: ...
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace runner {

enum class CommandKind {
  Wait,          // seconds
  Frame,         // seconds: the length of every frame from here on
  Tap,           // at
  Down,          // at, finger
  Move,          // at, finger
  Up,            // at, finger
  Drag,          // at -> to over seconds
  KeyBack,       //
  Background,    //
  Foreground,    //
  VideoWatched,  //
  Shot,          // name
  Dump,          // name
  Photo,         // name
};

struct Command {
  CommandKind kind = CommandKind::Wait;
  int line = 0;
  double seconds = 0;
  acre::Vec2 at;
  acre::Vec2 to;
  int finger = 1;  // down, move and up: which finger (1 unless the line names one)
  std::string name;
};

struct ScriptError {
  int line = 0;
  std::string what;
  // "script:LINE: what is wrong"
  std::string text() const;
};

struct ParsedScript {
  std::vector<Command> commands;
  std::optional<ScriptError> error;
};

// How long one frame may last (`frame S`): a phone's frames are uneven, and after a stall one
// frame may cover seconds.
inline constexpr double kMinFrameSeconds = 0.001;
inline constexpr double kMaxFrameSeconds = 5;
// The longest wait or drag one line may ask for, so that a typo cannot hang the runner.
inline constexpr double kMaxSeconds = 3600;
// The farthest a touch may be from the origin, in design units, either way.
inline constexpr double kMaxCoordinate = 100000;
// The fingers a script may name on down, move and up.
inline constexpr int kMaxFingers = 10;

ParsedScript parseScript(std::string_view text);

}  // namespace runner
