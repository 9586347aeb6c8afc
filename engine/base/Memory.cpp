// The allocator's settings: glibc's (desktop, headless, the phone library built here). Its
// threshold for mapped blocks otherwise rises to the size of the largest block freed, after
// which every decoded picture sits in the heap, and freed pictures leave holes that the heap
// keeps resident. A web page's memory cannot shrink: there it is left as it is.
#include "engine/base/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#endif

namespace acre {

void keepLargeBlocksApart() {
#if defined(__GLIBC__)
  static const bool done = [] {
    // A run that tunes the allocator itself (the benchmarks give every contender the same
    // settings) keeps its own threshold.
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables && std::strstr(tunables, "mmap_threshold")) return false;
    return mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes) == 1;
  }();
  (void)done;
#endif
}

void returnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

int& DriverCalls::depth() {
  thread_local int calls = 0;
  return calls;
}

}  // namespace acre
