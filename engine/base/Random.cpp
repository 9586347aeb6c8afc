// The closed-range integer draw of the shared twister. The standard distributions differ
// between libraries, so the draw is done here by rejection sampling on the raw 32-bit output.
#include "engine/base/Random.h"

#include <utility>

namespace acre {

int Random::uniformInt(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  constexpr uint64_t kOutputs = uint64_t{1} << 32;  // the twister gives 32 random bits
  if (span == kOutputs) return static_cast<int>(static_cast<int64_t>(lo) + twister_());
  // Accept only the draws below the largest multiple of span, so every value is equally likely.
  const uint64_t limit = kOutputs - kOutputs % span;
  uint64_t draw;
  do {
    draw = twister_();
  } while (draw >= limit);
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(draw % span));
}

}  // namespace acre
