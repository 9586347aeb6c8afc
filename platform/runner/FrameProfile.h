// What each scene of a run costs, frame by frame, for the speed goals (bench/scenes/run.sh):
// the engine's own CPU per frame (input, timers, actions, the draw list and the renderer's work
// up to the driver, without the driver's GL calls), draw calls, quads and distinct textures at
// the scene's busiest moment (the frame with the most quads), the time the frame that built the
// scene took (its set-up with its pictures loaded), the start to the first drawn frame, and the
// run's peak memory. The runner feeds it every frame it steps when it is given one.
//
//   runner::FrameProfile profile(startOfMain);
//   runner::Runner run(stage, {.profile = &profile});   // the stage draws every frame
//   run.play(commands);
//   out << profile.table();
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace runner {

class FrameProfile {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameProfile(Clock::time_point start) : start_(start) {}

  // How the program counts the engine's own C++ heap (its operator new): the bytes held now
  // and the most held at any moment. Without one the memory report does not split the heap.
  struct HeapCounter {
    size_t (*held)() = nullptr;
    size_t (*most)() = nullptr;
  };
  void countEngineHeapWith(HeapCounter counter) { counter_ = counter; }

  // After each frame, drawn and finished: the CPU time the step took on the game's thread.
  void frame(acre::Engine& engine, double stepSeconds);

  // The table, one row per scene class (the most expensive of its visits), then the run's
  // start-up time and peak memory.
  std::string table() const;

  // Milliseconds from the start to the end of the first frame drawn and finished; 0 before it.
  double coldStartMs() const { return coldStartMs_; }

 private:
  struct Frame {
    double cpuMs;  // the engine's own, without the driver
    int drawCalls;
    int quads;
    int textures;
  };
  struct Visit {
    std::string scene;
    const void* root = nullptr;
    double buildMs = 0;  // the engine's own time in the frame the scene arrived in
    std::vector<Frame> frames;
    double peakRssMb = 0;
  };

  Clock::time_point start_;
  double coldStartMs_ = 0;
  double peakRssMb_ = 0;
  double heapAtPeakMb_ = 0;
  double picturesAtPeakMb_ = 0;
  double anonymousAtPeakMb_ = 0;  // the resident pages of the process's own (heap, stacks)
  double filesAtPeakMb_ = 0;      // the resident pages of mapped files (code)
  double texturesAtPeakMb_ = 0;   // the driver's storage of the GL textures
  double engineAtPeakMb_ = 0;     // the engine's C++ heap (counted)
  double soundsAtPeakMb_ = 0;     // decoded sounds the audio backend holds
  std::string wherePeak_;         // the scene, its visit and the frame in it
  HeapCounter counter_;
  double engineMostMb_ = 0;  // the engine's heap (C++ and sounds), the most of any frame
  std::string whereEngineMost_;
  std::vector<Visit> visits_;
};

}  // namespace runner
