// The runner's command line:
//   acreland_headless --headless [--script FILE] [--log FILE] [--shots DIR] [--seed N]
//                     [--screen WxH] [--profile FILE]
// Without --script the tour plays; without --log the event log goes to stdout. With --profile
// every frame is drawn and timed, and the per-scene table goes to FILE.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace runner {

inline constexpr const char* kUsage =
    "usage: acreland_headless --headless [--script FILE] [--log FILE] [--shots DIR] [--seed N] "
    "[--screen WxH] [--profile FILE]";

struct Arguments {
  std::optional<std::string> script;
  std::optional<std::string> log;
  std::optional<std::string> shots;
  uint32_t seed = 1;
  acre::Size screen{1024, 768};  // the device screen in pixels
  std::optional<std::string> profile;
};

// Nothing on success, otherwise what is wrong. `args` are the words after the program's name.
std::optional<std::string> parseArguments(const std::vector<std::string>& words, Arguments& args);

}  // namespace runner
