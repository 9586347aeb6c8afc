// The shared random sources: a Mersenne twister with a uniform integer draw over a closed range,
// and a separate 32-bit source standing in for the platform's random number call. Both seedable.
#pragma once

#include <cstdint>
#include <random>

namespace acre {

class Random {
 public:
  explicit Random(uint32_t seed = 5489u) { seed_all(seed); }

  void seed_all(uint32_t seed) {
    twister_.seed(seed);
    source32_.seed(seed ^ 0x9e3779b9u);
  }

  // A uniform integer in [lo, hi], both ends included; the same numbers on every standard library.
  int uniformInt(int lo, int hi);
  // The platform's 32-bit random number.
  uint32_t random32() { return static_cast<uint32_t>(source32_()); }

  std::mt19937& twister() { return twister_; }

 private:
  std::mt19937 twister_;
  std::mt19937 source32_;
};

}  // namespace acre
