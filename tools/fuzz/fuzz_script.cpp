// Fuzz target: the runner's script reader. A script either parses into commands whose numbers
// are finite and whose waits are bounded, or names the bad line.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/runner/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const runner::ParsedScript parsed =
      runner::parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parsed.error) {
    if (parsed.error->line < 1 || !parsed.commands.empty()) __builtin_trap();
    return 0;
  }
  for (const runner::Command& c : parsed.commands) {
    if (!std::isfinite(c.at.x) || !std::isfinite(c.at.y) || !std::isfinite(c.to.x) ||
        !std::isfinite(c.to.y) || c.seconds < 0 || c.seconds > runner::kMaxSeconds) {
      __builtin_trap();
    }
  }
  return 0;
}
