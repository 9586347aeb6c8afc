// acreland: the game in a window, played with the mouse (or a touch screen) and the keys.
//
//   acreland [--script FILE] [--log FILE] [--shots DIR] [--seed N] [--screen WxH] [--frames]
//
// --script plays a runner script in real time so it can be watched, then the game goes on in
// the window. --frames runs simulated time: script lines read on stdin and real input events
// each advance a fixed number of frames, and each is answered on stdout (used by the tests
// that drive the window with X input events). The seed is 1 unless given, as in the headless
// runner, so a script plays the same game in both; free play draws a new seed every run.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/base/Log.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/runner/Arguments.h"
#include "platform/runner/EntryHook.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Script.h"

namespace {

constexpr const char* kUsage =
    "usage: acreland [--script FILE] [--log FILE] [--shots DIR] [--seed N] [--screen WxH] "
    "[--frames]";

bool envIsOne(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words;
  bool frames = false;
  bool seedGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--frames") {
      frames = true;
      continue;
    }
    if (word == "--seed") seedGiven = true;
    words.push_back(word);
  }
  runner::Arguments args;
  if (auto problem = runner::parseArguments(words, args)) {
    std::cerr << "acreland: " << *problem << "\n" << kUsage << "\n";
    return 2;
  }
  if (args.profile) {
    std::cerr
        << "acreland: --profile is the headless runner's (./play --headless --profile FILE)\n";
    return 2;
  }
  if (!seedGiven && !args.script && !frames) args.seed = std::random_device{}();

  std::vector<runner::Command> script;
  if (args.script) {
    std::string why;
    const auto text = runner::readScriptFile(*args.script, &why);
    if (!text) {
      std::cerr << "acreland: cannot read the script " << *args.script << ": " << why << "\n";
      return 2;
    }
    runner::ParsedScript parsed = runner::parseScript(*text);
    if (parsed.error) {
      std::cerr << parsed.error->text() << "\n";
      return 2;
    }
    script = std::move(parsed.commands);
  }

  std::ofstream logFile;
  if (args.log) {
    logFile.open(*args.log, std::ios::binary | std::ios::trunc);
    if (!logFile) {
      std::cerr << "acreland: cannot write the log " << *args.log << "\n";
      return 2;
    }
  }
  runner::RunnerOptions runnerOptions;
  if (args.shots) {
    std::error_code ec;
    std::filesystem::create_directories(*args.shots, ec);
    if (ec) {
      std::cerr << "acreland: cannot make the shots folder " << *args.shots << ": " << ec.message()
                << "\n";
      return 2;
    }
    runnerOptions.shotsDir = std::filesystem::path(*args.shots);
  }

  acre::desktop::DesktopOptions options;
  options.window = args.screen;
  options.seed = args.seed;
  // Under tests and on a display without a person in front of it a modal box would hang.
  options.modalMessages = !envIsOne("ACRE_NO_MODAL");
  // Simulated time needs no vsync: frames are shown as fast as they are stepped.
  options.vsync = !frames;
  // The frames mode answers on stdout; what the host prints goes to stderr there.
  if (frames) options.out = &std::cerr;

  int status = 0;
  {
    acre::desktop::DesktopPlatform platform(options);
    AppDelegate game;
    runner::EntryHook app(game, args.log ? &logFile : nullptr);
    if (!platform.launch(app)) {
      std::cerr << "acreland: the game did not start (no display or no OpenGL ES 2.0)\n";
      status = 1;
    } else {
      runner::Runner runner(platform, runnerOptions);
      if (frames) {
        if (!script.empty()) runner.play(script);
        platform.runFrames(STDIN_FILENO, std::cout, runner);
      } else {
        if (!script.empty()) platform.playScript(runner, script);
        platform.run();
      }
      runner.finish();
    }
  }
  SDL_Quit();
  return status;
}
