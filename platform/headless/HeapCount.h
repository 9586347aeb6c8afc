// The engine's own C++ heap in the headless runner, counted by the program's operator new and
// delete (HeapCount.cpp, linked into acreland_headless only): the blocks the engine and the
// game hold, the driver's allocations inside its calls left out.
//
//   profile.countEngineHeapWith({headless::engineHeapBytes, headless::engineHeapPeakBytes});
#pragma once

#include <cstddef>

namespace headless {

// The bytes held now, and the most held at any moment of the run.
size_t engineHeapBytes();
size_t engineHeapPeakBytes();

}  // namespace headless
