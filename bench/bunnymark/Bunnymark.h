// The bunnymark that every contender plays alike: N sprites of one S x S picture, each with its
// own tint, bouncing under gravity in a 1024 x 768 frame drawn off screen, every frame finished
// (glFinish) so that the pixels are part of the time. This file holds what they share: the
// command line, the picture, the motion, the clock and the one line of results each prints.
//
//   bunnymark::Options options;
//   if (!bunnymark::parse(argc, argv, options)) return 2;
//   auto bunnies = bunnymark::spawn(options);
//   bunnymark::Meter meter(options);
//   while (meter.running()) { ...one frame, timing its parts with meter.cpu / meter.driver... }
//   meter.report("engine", drawCallsPerFrame);
//
// The motion lives in model space: origin bottom-left, y up, positions are sprite centres; a
// contender with y down converts (kHeight - y).
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace bunnymark {

inline constexpr int kWidth = 1024;
inline constexpr int kHeight = 768;

struct Options {
  int sprites = 10000;
  int size = 32;             // the picture's side in pixels, = the sprite's size on screen
  bool nearest = false;      // sampling: linear (as the engine samples) unless asked
  double seconds = 2.0;      // measured time, after the warm-up
  int warmup = 10;           // frames not measured: uploads, shader compiles, first allocations
  int minFrames = 20;        // at least this many measured frames, however long they take
  bool stubDraws = false;    // (SFML) its draw calls return at once: its own CPU alone
  bool engineState = false;  // (plain GLES2) the engine's GL state: its shader, blending, dither
  bool batching = false;     // (SDL2) SDL_RENDER_BATCHING on
};

inline bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    const bool hasValue = i + 1 < argc;
    if (flag == "--nearest") {
      o.nearest = true;
    } else if (flag == "--linear") {
      o.nearest = false;
    } else if (flag == "--stub-draws") {
      o.stubDraws = true;
    } else if (flag == "--engine-state") {
      o.engineState = true;
    } else if (flag == "--batching") {
      o.batching = true;
    } else if (flag == "--sprites" && hasValue) {
      o.sprites = std::atoi(argv[++i]);
    } else if (flag == "--size" && hasValue) {
      o.size = std::atoi(argv[++i]);
    } else if (flag == "--seconds" && hasValue) {
      o.seconds = std::atof(argv[++i]);
    } else if (flag == "--warmup" && hasValue) {
      o.warmup = std::atoi(argv[++i]);
    } else if (flag == "--min-frames" && hasValue) {
      o.minFrames = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr,
                   "usage: %s [--sprites N] [--size PX] [--nearest|--linear] [--seconds S] "
                   "[--warmup FRAMES] [--min-frames N]\n",
                   argv[0]);
      return false;
    }
  }
  if (o.sprites < 1 || o.size < 1 || o.size > 256 || o.seconds < 0 || o.minFrames < 1) {
    std::fprintf(stderr, "%s: sprites >= 1, 1 <= size <= 256, min-frames >= 1\n", argv[0]);
    return false;
  }
  return true;
}

struct Bunny {
  float x, y;    // centre, model space
  float vx, vy;  // points per frame
  uint8_t r, g, b;
};

// A small deterministic generator, so that every contender starts from the same bunnies.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed ? seed : 1) {}
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  float uniform(float lo, float hi) { return lo + (hi - lo) * (next() % 10000) / 10000.0f; }

 private:
  uint32_t state_;
};

inline std::vector<Bunny> spawn(const Options& o) {
  Random random(20260);
  std::vector<Bunny> bunnies(static_cast<size_t>(o.sprites));
  const float half = o.size / 2.0f;
  for (Bunny& b : bunnies) {
    b.x = random.uniform(half, kWidth - half);
    b.y = random.uniform(half, kHeight - half);
    b.vx = random.uniform(-5, 5);
    b.vy = random.uniform(-5, 5);
    b.r = static_cast<uint8_t>(96 + random.next() % 160);
    b.g = static_cast<uint8_t>(96 + random.next() % 160);
    b.b = static_cast<uint8_t>(96 + random.next() % 160);
  }
  return bunnies;
}

// One frame of motion: gravity, and a bounce off every edge (a kick from the floor keeps them
// all moving).
inline void move(std::vector<Bunny>& bunnies, int size) {
  constexpr float kGravity = 0.5f;
  const float half = size / 2.0f;
  for (Bunny& b : bunnies) {
    b.x += b.vx;
    b.y += b.vy;
    b.vy -= kGravity;
    if (b.x < half) {
      b.x = half;
      b.vx = -b.vx;
    } else if (b.x > kWidth - half) {
      b.x = kWidth - half;
      b.vx = -b.vx;
    }
    if (b.y < half) {
      b.y = half;
      b.vy = -b.vy * 0.85f;
      if (b.vy < 4) b.vy += 9;
    } else if (b.y > kHeight - half) {
      b.y = kHeight - half;
      b.vy = 0;
    }
  }
}

// The picture, RGBA rows from the top: a round body with a soft rim and two ears, shaded from
// top to bottom. At 4 x 4 it is a blob with transparent corners.
inline std::vector<uint8_t> picture(int size) {
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
      const float body = std::sqrt(u * u + (v - 0.2f) * (v - 0.2f) * 1.4f);
      const bool ear = size >= 16 && v < -0.3f && std::fabs(std::fabs(u) - 0.35f) < 0.12f;
      uint8_t alpha = 0;
      if (body < 0.72f || ear) {
        alpha = 255;
      } else if (body < 1.0f) {
        alpha = static_cast<uint8_t>(255 * (1.0f - body) / 0.28f);
      }
      uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = 255;
      p[1] = static_cast<uint8_t>(255 - 70 * y / size);
      p[2] = static_cast<uint8_t>(235 - 120 * y / size);
      p[3] = alpha;
    }
  }
  return rgba;
}

// The CPU time the calling thread has used, in milliseconds: a contender's own work is timed
// with it, so that time spent descheduled on a busy machine is not counted as work.
inline double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The frame clock: a warm-up, then frames until both the time and the frame count are reached.
// cpuMs() adds the contender's own CPU time of a frame (timed with threadCpuMs); the driver's
// share is the rest of the frame's wall time (its GL calls, and glFinish waiting for pixels).
class Meter {
 public:
  using Clock = std::chrono::steady_clock;
  explicit Meter(const Options& o) : options_(o) {}

  static double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  }

  // True while frames are to be played; counts the frame that is about to start.
  bool running() {
    const Clock::time_point now = Clock::now();
    const double threadNow = threadCpuMs();
    if (frame_ == options_.warmup) {
      start_ = now;
      threadStart_ = threadNow;
      cpuMs_ = 0;
      drawCalls_ = 0;
    }
    if (frame_ >= options_.warmup) {
      const int measured = frame_ - options_.warmup;
      if (measured >= options_.minFrames && ms(now - start_) >= options_.seconds * 1000) {
        end_ = now;
        threadMs_ = threadNow - threadStart_;
        return false;
      }
    }
    ++frame_;
    return true;
  }
  void cpuMs(double value) { cpuMs_ += value; }
  void drawCalls(double calls) { drawCalls_ += calls; }

  // One line: contender, the run's set-up, frames per second, draw calls, CPU time per frame
  // and the rest of the frame (the driver's), and the main thread's whole CPU time per frame
  // (its own work and the driver's on that thread). The run script reads these lines.
  void report(const char* contender) const {
    const int frames = frame_ - options_.warmup;
    const double wall = ms(end_ - start_);
    std::printf(
        "contender=%s sprites=%d size=%d sampling=%s frames=%d fps=%.2f draw_calls=%.1f "
        "cpu_ms=%.3f driver_ms=%.3f thread_ms=%.3f\n",
        contender, options_.sprites, options_.size, options_.nearest ? "nearest" : "linear", frames,
        frames * 1000.0 / wall, drawCalls_ / frames, cpuMs_ / frames, (wall - cpuMs_) / frames,
        threadMs_ / frames);
    std::fflush(stdout);
  }

 private:
  Options options_;
  int frame_ = 0;
  Clock::time_point start_, end_;
  double cpuMs_ = 0, drawCalls_ = 0;
  double threadStart_ = 0, threadMs_ = 0;
};

}  // namespace bunnymark
