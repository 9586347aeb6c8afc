// The CPU time the calling thread has used, for measuring the engine's own work per frame: time
// the thread spends waiting or descheduled (a busy machine) is not in it.
//
//   const double before = acre::threadCpuSeconds();
//   director.step(dt);
//   const double stepCpu = acre::threadCpuSeconds() - before;
#pragma once

#include <time.h>

#include <chrono>

namespace acre {

inline double threadCpuSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
  timespec now{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0) {
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  }
#endif
  // Where there is no thread clock: the steady clock.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace acre
