// The runner's command line:
//   acreland_headless --headless [--script FILE] [--log FILE] [--shots DIR] [--seed N]
//                     [--screen WxH] [--profile FILE] [--start CODE]
// Without --script the tour plays; without --log the event log goes to stdout. With --profile
// every frame is drawn and timed, and the per-scene table goes to FILE. With --start the game
// launches straight into the scene of that scene code (a level's own regression script).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace runner {

inline constexpr const char* kUsage =
    "usage: acreland_headless --headless [--script FILE] [--log FILE] [--shots DIR] [--seed N] "
    "[--screen WxH] [--profile FILE] [--start CODE]";

struct Arguments {
  std::optional<std::string> script;
  std::optional<std::string> log;
  std::optional<std::string> shots;
  uint32_t seed = 1;
  acre::Size screen{1024, 768};  // the device screen in pixels
  std::optional<std::string> profile;
  std::optional<int> startScene;  // the scene code to launch into, past the menus
};

// Nothing on success, otherwise what is wrong. `args` are the words after the program's name.
std::optional<std::string> parseArguments(const std::vector<std::string>& words, Arguments& args);

}  // namespace runner
