// acreland_monkey: the monkey against the headless game. Prints the figures of the run (events,
// scenes visited, simulated and real time); on a fault, a crash, a sanitizer report or a hang,
// the seed and the last events.
//
//   acreland_monkey [--seed N] [--events N] [--walk-back-every N] [--all-scenes]
//                   [--no-store-page] [--hang-seconds S] [--gl] [--steady-frames]
//                   [--record FILE] [--log FILE]
// --all-scenes makes a run that misses a scene of the router fail; --no-store-page one that opens
// the store page (for a build with the grown-up's gate). --gl draws every frame through OpenGL
// ES; --steady-frames keeps every frame 1/60 s; --record writes the run as a runner script
// (played through the runner, so `./play --headless --seed N --script FILE` replays it exactly)
// and --log its event log as the runner writes it. Exit 0: clean; 1: a fault;
// 2: a bad argument.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/monkey/Monkey.h"

extern "C" {
// Called by the sanitizers after their report, before the process dies.
void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));
}

namespace {

void writeReport(const char* what) {
  const std::string report = monkey::currentReport(what);
  if (!report.empty()) {
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, report.data(), report.size());
  }
}

void onCrash(int sig) {
  writeReport(
      (std::string("crashed with signal ") + std::to_string(sig) + " (" + strsignal(sig) + ")")
          .c_str());
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void onSanitizerReport() {
  writeReport("a sanitizer reported an error (above)");
}

int hangSeconds = 60;

void onHang(int) {
  writeReport(("hang: no event finished within " + std::to_string(hangSeconds) + " s").c_str());
  std::_Exit(1);
}

bool number(const char* text, uint64_t& out) {
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (!*text || *end || text[0] == '-') return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  monkey::Options options;
  bool allScenes = false;
  std::ofstream script, log;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    uint64_t v = 0;
    if (flag == "--all-scenes") {
      allScenes = true;
      continue;
    }
    if (flag == "--gl") {
      options.gl = true;
      continue;
    }
    if (flag == "--steady-frames") {
      options.varyFrames = false;
      continue;
    }
    if ((flag == "--record" || flag == "--log") && i + 1 < argc) {
      std::ofstream& out = flag == "--record" ? script : log;
      out.open(argv[++i], std::ios::binary | std::ios::trunc);
      if (!out) {
        std::cerr << "acreland_monkey: cannot write " << argv[i] << "\n";
        return 2;
      }
      (flag == "--record" ? options.script : options.log) = &out;
      continue;
    }
    if (flag == "--no-store-page") {
      options.storePageIsFault = true;
      continue;
    }
    if (i + 1 >= argc || !number(argv[i + 1], v)) {
      std::cerr << "acreland_monkey: " << flag << " needs a number\n"
                << "usage: acreland_monkey [--seed N] [--events N] [--walk-back-every N] "
                   "[--all-scenes] [--no-store-page] [--hang-seconds S] [--gl] "
                   "[--steady-frames] [--record FILE] [--log FILE]\n";
      return 2;
    }
    ++i;
    if (flag == "--seed") {
      options.seed = static_cast<uint32_t>(v);
    } else if (flag == "--events") {
      options.events = v;
    } else if (flag == "--walk-back-every") {
      options.walkBackEvery = v;
    } else if (flag == "--hang-seconds") {
      hangSeconds = static_cast<int>(v);
    } else {
      std::cerr << "acreland_monkey: unknown option " << flag << "\n";
      return 2;
    }
  }
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, onCrash);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(onSanitizerReport);
  // A watchdog: the whole run is one long event stream, so a hang is a run that makes no
  // progress; the alarm is pushed back as events finish (see Monkey's progress hook).
  std::signal(SIGALRM, onHang);
  monkey::setProgressHook([] { ::alarm(static_cast<unsigned>(hangSeconds)); });

  const auto start = std::chrono::steady_clock::now();
  const monkey::Result result = monkey::Monkey(options).run();
  ::alarm(0);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("monkey: seed %u: %llu events, %.0f s of play in %.1f s\n", options.seed,
              static_cast<unsigned long long>(result.events), result.simulatedSeconds, wall);
  size_t reached = 0;
  for (const auto& scene : result.scenes) reached += result.visits.count(scene);
  std::printf("monkey: scenes reached: %zu of the %zu the router builds; visits:", reached,
              result.scenes.size());
  for (const auto& [scene, times] : result.visits) {
    std::printf(" %s %llu", scene.c_str(), static_cast<unsigned long long>(times));
  }
  std::printf("\n");
  std::printf("monkey: overlays shown: %llu, store pages opened: %d\n",
              static_cast<unsigned long long>(result.overlays), result.storePages);
  std::fflush(stdout);
  if (!result.ok) {
    std::cerr << result.report;
    return 1;
  }
  if (allScenes && !result.everySceneReached()) {
    std::cerr << "monkey: not every scene was reached; missing:";
    for (const auto& s : result.scenes) {
      if (!result.visits.count(s)) std::cerr << " " << s;
    }
    std::cerr << "\n";
    return 1;
  }
  std::printf("monkey: clean\n");
  return 0;
}
