// Per-scene frame costs: each frame's engine CPU, draw calls, quads and textures, grouped by the
// visit of the running scene, then summed up by scene class into one table.
#include "platform/runner/FrameProfile.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

#include "engine/node/Scene.h"
#include "engine/render/Renderer.h"

namespace runner {

namespace {

// The resident memory of the process now, in megabytes.
double residentMb() {
  // The first two fields of statm are counts of pages: the whole address space, read only to get
  // past it, then the resident part. With pages of 4096 bytes, 50000 resident pages give 204.8. A
  // file that cannot be read gives 0.
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// A line "Name:   N kB" of /proc/self/status, in megabytes.
double statusMb(const std::string& name) {
  // Reads the first word of each line and skips the rest of a line that does not match, so a
  // missing name runs to the end of the file and gives 0. Asked for "RssAnon", a line "RssAnon:
  // 2000 kB" gives 2000 * 1024 / 1e6 = 2.048.
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    double kilobytes = 0;
    if (key == name + ":" && status >> kilobytes) return kilobytes * 1024 / 1e6;
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

// The kernel's own high-water mark for the process, which also catches a peak between two frames;
// the samples frame() takes with residentMb() can miss that one.
double peakResidentMb() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<double>(usage.ru_maxrss) * 1024 / 1e6;  // Linux gives kilobytes
}

// Takes the values by copy, so sorting leaves the caller's order alone. It picks a real sample,
// the one nearest to rank p * (n - 1): of ten values, p = 0.99 gives 8.91, rounded to index 9, the
// largest, and p = 0.5 gives index 5.
double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index =
      std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
  return values[index];
}

std::string fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

// The first frame seen of a scene opens a visit and counts as its build time only; later frames of
// the same scene are kept one by one for table(). Call it after the frame is finished, since it
// asks the renderer about the last frame.
void FrameProfile::frame(acre::Engine& engine, double stepSeconds) {
  acre::Director& director = engine.director();
  const acre::Scene* scene = director.getRunningScene();
  // Without a running scene nothing is recorded, and the cold start stays open for the first frame
  // that has one.
  if (!scene) return;
  acre::Renderer* renderer = director.renderer();
  const double submitSeconds = renderer ? renderer->submitSecondsLastFrame() : 0;
  // The step includes the time the renderer spent submitting, which is taken out here: a step of
  // 10 ms with 4 ms of submitting counts as 6 ms.
  const double cpuMs = (stepSeconds - submitSeconds) * 1000;

  // Zero means "not taken yet", so this is set once. It is elapsed time on the steady clock,
  // unlike the CPU time of the frames.
  if (coldStartMs_ == 0) {
    coldStartMs_ = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
  }

  // A change of the scene's address starts a new visit, even when the class is the same. The
  // stored pointer is only compared, never followed, so it may outlive its scene.
  if (visits_.empty() || visits_.back().root != scene) {
    Visit visit;
    visit.scene = std::string(scene->layerName());
    visit.root = scene;
    visit.buildMs = cpuMs;
    visits_.push_back(std::move(visit));
  } else {
    // What this frame drew (built again, outside the timed step).
    const acre::DrawList list = director.buildFrame();
    // Several runs can share a texture, so the set counts each one once.
    std::set<const acre::Texture*> textures;
    for (const acre::DrawRun& run : list.runs()) textures.insert(run.texture);
    // The values go in by position and must keep the order of Frame's fields: CPU, draw calls,
    // quads, textures.
    visits_.back().frames.push_back(Frame{cpuMs, renderer ? renderer->drawCallsLastFrame() : 0,
                                          static_cast<int>(list.quadCount()),
                                          static_cast<int>(textures.size())});
  }
  Visit& visit = visits_.back();
  // Names the current moment. The current visit is already in the list, so the count of visits
  // with its name is its own number. The frame that opened the visit is frame 0, as it is not in
  // `frames`.
  const auto where = [&] {
    const long visitOfScene = std::count_if(visits_.begin(), visits_.end(),
                                            [&](const Visit& v) { return v.scene == visit.scene; });
    return visit.scene + " (visit " + std::to_string(visitOfScene) + ", frame " +
           std::to_string(visit.frames.size()) + ")";
  };
  // The sounds are added to the counted C++ bytes for the largest-heap figure and taken off again
  // where the peak's figures are stored. Without a counter the sum is 0, and table() returns
  // before it uses the engine's share.
  const double sounds = static_cast<double>(engine.audio().soundBytesHeld()) / 1e6;
  const double engineHeap = counter_.held ? static_cast<double>(counter_.held()) / 1e6 + sounds : 0;
  if (counter_.held && engineHeap > engineMostMb_) {
    engineMostMb_ = engineHeap;
    whereEngineMost_ = where();
  }
  const double rss = residentMb();
  visit.peakRssMb = std::max(visit.peakRssMb, rss);
  // The fields below are overwritten together, so they describe one and the same frame and can be
  // set against each other in table(). On a tie the later frame wins.
  if (rss >= peakRssMb_) {
    // What the heap holds at the run's largest resident set: malloc's bytes in use (the
    // engine's and the driver's, whose GL textures live in this process with llvmpipe) and the
    // engine's own pictures among them.
    peakRssMb_ = rss;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    const struct mallinfo2 heap = mallinfo2();
    // uordblks is what is in use in malloc's arenas and hblkhd what it mapped separately for large
    // blocks; both are needed for the total. mallinfo2 came with glibc 2.33, and elsewhere this
    // figure stays 0.
    heapAtPeakMb_ = static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
#endif
    picturesAtPeakMb_ = static_cast<double>(engine.textures().bytesHeld()) / 1e6;
    anonymousAtPeakMb_ = statusMb("RssAnon");
    filesAtPeakMb_ = statusMb("RssFile");
    texturesAtPeakMb_ = renderer ? static_cast<double>(renderer->textureBytes()) / 1e6 : 0;
    engineAtPeakMb_ = engineHeap - sounds;
    soundsAtPeakMb_ = sounds;
    wherePeak_ = where();
  }
}

// Merges the visits by scene name, in order of first appearance. Most columns take the largest
// value over the visits, so one row can mix figures from different visits.
std::string FrameProfile::table() const {
  struct Row {
    std::string scene;
    int visits = 0;
    size_t frames = 0;
    double buildMs = 0;
    Frame busiest{0, 0, 0, 0};
    double busyCpuMs = 0, p99CpuMs = 0, maxCpuMs = 0;
    double peakRssMb = 0;
  };
  std::vector<Row> rows;
  for (const Visit& visit : visits_) {
    auto it = std::find_if(rows.begin(), rows.end(),
                           [&](const Row& r) { return r.scene == visit.scene; });
    if (it == rows.end()) {
      // push_back may move the rows and leave `it` dangling, so it is taken again from the end.
      rows.push_back(Row{.scene = visit.scene});
      it = rows.end() - 1;
    }
    Row& row = *it;
    ++row.visits;
    row.frames += visit.frames.size();
    row.buildMs = std::max(row.buildMs, visit.buildMs);
    row.peakRssMb = std::max(row.peakRssMb, visit.peakRssMb);
    // A visit that saw only its build frame still counts for visits, build time and memory. It
    // must stop here, because max_element would give the end of an empty list.
    if (visit.frames.empty()) continue;

    // The busiest moment: the frame with the most quads; its CPU is the median of the frames
    // that draw nearly as many, so that one frame's hiccup does not stand for the scene.
    const Frame& busiest =
        *std::max_element(visit.frames.begin(), visit.frames.end(),
                          [](const Frame& a, const Frame& b) { return a.quads < b.quads; });
    std::vector<double> busy, all;
    for (const Frame& f : visit.frames) {
      all.push_back(f.cpuMs);
      // "Nearly as many" is at least 90%, in whole numbers: with 200 quads at the busiest, a frame
      // needs 180.
      if (f.quads * 10 >= busiest.quads * 9) busy.push_back(f.cpuMs);
    }
    const double busyCpu = percentile(busy, 0.5);
    // More quads win; with equal quads the visit with the higher median CPU does. Both values are
    // replaced together, so they belong to the same visit.
    if (busiest.quads > row.busiest.quads ||
        (busiest.quads == row.busiest.quads && busyCpu > row.busyCpuMs)) {
      row.busiest = busiest;
      row.busyCpuMs = busyCpu;
    }
    // The percentile is taken within each visit and the worst is kept, so a long calm visit cannot
    // dilute a short slow one.
    row.p99CpuMs = std::max(row.p99CpuMs, percentile(all, 0.99));
    row.maxCpuMs = std::max(row.maxCpuMs, percentile(all, 1.0));
  }

  std::string out;
  out +=
      "| scene | visits | frames | build ms | quads at busiest | textures | draw calls | engine "
      "CPU ms at busiest | p99 | max | peak RSS MB |\n";
  out += "|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const Row& r : rows) {
    out += "| " + r.scene + " | " + std::to_string(r.visits) + " | " + std::to_string(r.frames) +
           " | " + fixed(r.buildMs, 1) + " | " + std::to_string(r.busiest.quads) + " | " +
           std::to_string(r.busiest.textures) + " | " + std::to_string(r.busiest.drawCalls) +
           " | " + fixed(r.busyCpuMs, 3) + " | " + fixed(r.p99CpuMs, 3) + " | " +
           fixed(r.maxCpuMs, 3) + " | " + fixed(r.peakRssMb, 0) + " |\n";
  }
  out += "\ncold start to the first drawn frame: " + fixed(coldStartMs_, 1) + " ms\n";
  out += "peak memory of the run (maximum resident set): " + fixed(peakResidentMb(), 0) + " MB\n";
  out += "at the largest resident set sampled (" + fixed(peakRssMb_, 0) + " MB, in " + wherePeak_ +
         "): " + fixed(filesAtPeakMb_, 0) +
         " MB of it pages of files mapped (the libraries' code, most of it the driver's LLVM), " +
         fixed(anonymousAtPeakMb_, 0) + " MB the process's own pages; malloc heap in use " +
         fixed(heapAtPeakMb_, 1) + " MB";
  // With no counter the heap cannot be divided, so the report ends with the textures and pictures
  // alone. A counter that gives `held` must give `most` too, as it is called below.
  if (!counter_.held) {
    out +=
        ", of which the driver's storage of the GL textures (llvmpipe keeps them in the "
        "process) " +
        fixed(texturesAtPeakMb_, 1) + " MB, the engine's pictures (pixels not yet uploaded, " +
        "PNG files kept) " + fixed(picturesAtPeakMb_, 1) + " MB\n";
    return out;
  }
  // The driver's share is the heap less the engine's C++ blocks; the decoded sounds lie in
  // pages of their own, beside the heap.
  const double engineMb = engineAtPeakMb_ + soundsAtPeakMb_;
  // With 100 MB of heap, 40 MB of C++ blocks and 10 MB of sounds, the engine's own is 50 MB and
  // the driver's 60 MB: the sounds are not taken from the heap. The difference is held at 0 or
  // above.
  out += " and the decoded sounds' own pages " + fixed(soundsAtPeakMb_, 1) +
         " MB: the engine's own " + fixed(engineMb, 1) +
         " MB (its C++ blocks, counted as they are allocated, " + fixed(engineAtPeakMb_, 1) +
         " MB, of which its pictures' pixels not yet uploaded and PNG files kept " +
         fixed(picturesAtPeakMb_, 1) + " MB; the decoded sounds the audio backend holds " +
         fixed(soundsAtPeakMb_, 1) + " MB), the driver's and its libraries' " +
         fixed(std::max(heapAtPeakMb_ - engineAtPeakMb_, 0.0), 1) +
         " MB, of which the storage of the GL textures (counted by the GL renderer; llvmpipe "
         "keeps them in the process) " +
         fixed(texturesAtPeakMb_, 1) + " MB\n";
  // The first figure is sampled once a frame and includes the sounds; the second comes from the
  // counter, covers C++ blocks only and also sees a rise within a frame.
  out += "the engine's own heap at its largest: " + fixed(engineMostMb_, 1) +
         " MB of a frame, in " + whereEngineMost_ + "; " +
         fixed(static_cast<double>(counter_.most()) / 1e6, 1) +
         " MB of C++ blocks at any moment of the run\n";
  return out;
}

}  // namespace runner
