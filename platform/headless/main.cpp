// acreland_headless: the game without a window, driven by a script, for tours, regression
// scripts and bug reports. Writes the event log as JSON lines and the shots as PNG files.
//
//   acreland_headless --headless [--script FILE] [--log FILE] [--shots DIR] [--seed N]
//                     [--screen WxH] [--profile FILE] [--start CODE]
//
// With --profile every frame is drawn and finished, as on a device, and timed: the per-scene
// table of bench/scenes/run.sh goes to FILE.
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/AppDelegate.h"
#include "engine/base/Log.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/headless/HeapCount.h"
#include "platform/runner/Arguments.h"
#include "platform/runner/EntryHook.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Script.h"

namespace {

// Opens a file to write, with the folders it needs; false when it cannot be.
bool openOutput(const std::filesystem::path& file, std::ofstream& out) {
  std::error_code ec;
  if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
  out.open(file, std::ios::binary | std::ios::trunc);
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = runner::FrameProfile::Clock::now();
  runner::Arguments args;
  if (auto problem =
          runner::parseArguments(std::vector<std::string>(argv + 1, argv + argc), args)) {
    std::cerr << "acreland_headless: " << *problem << "\n" << runner::kUsage << "\n";
    return 2;
  }

  const std::string script = args.script.value_or(ACRE_TOUR_SCRIPT);
  std::string why;
  const auto text = runner::readScriptFile(script, &why);
  if (!text) {
    std::cerr << "acreland_headless: cannot read the script " << script << ": " << why << "\n";
    return 2;
  }
  const runner::ParsedScript parsed = runner::parseScript(*text);
  if (parsed.error) {
    std::cerr << parsed.error->text() << "\n";
    return 2;
  }

  // Every output is opened before the run, so a path that cannot be written fails at once
  // rather than after the whole script.
  std::ofstream logFile;
  if (args.log && !openOutput(*args.log, logFile)) {
    std::cerr << "acreland_headless: cannot write the log " << *args.log << "\n";
    return 2;
  }
  std::ofstream profileFile;
  if (args.profile && !openOutput(*args.profile, profileFile)) {
    std::cerr << "acreland_headless: cannot write the profile " << *args.profile << "\n";
    return 2;
  }
  std::ostream& log = args.log ? static_cast<std::ostream&>(logFile) : std::cout;

  runner::RunnerOptions options;
  if (args.shots) {
    std::error_code ec;
    std::filesystem::create_directories(*args.shots, ec);
    if (ec) {
      std::cerr << "acreland_headless: cannot make the shots folder " << *args.shots << ": "
                << ec.message() << "\n";
      return 2;
    }
    options.shotsDir = std::filesystem::path(*args.shots);
  }

  acre::HeadlessOptions headless;
  headless.screen = args.screen;
  headless.seed = args.seed;
  headless.gl = true;
  headless.sound = true;  // every sound decoded as the desktop decodes it
  acre::HeadlessPlatform platform(headless);
  AppDelegate game;
  runner::EntryHook app(game, &log, args.startScene);
  if (!platform.launch(app)) {
    std::cerr << "acreland_headless: the game did not start\n";
    return 1;
  }
  if (!platform.hasGL()) {
    std::cerr << "acreland_headless: OpenGL ES is not available here; shots are skipped\n";
  }

  std::optional<runner::FrameProfile> profile;
  if (args.profile) {
    profile.emplace(started);
    profile->countEngineHeapWith({headless::engineHeapBytes, headless::engineHeapPeakBytes});
    options.profile = &*profile;
    platform.engine().director().setDrawEveryFrame(true);
  }

  acre::HeadlessStage stage(platform);
  runner::Runner runner(stage, options);
  runner.play(parsed.commands);
  runner.finish();
  log.flush();
  if (profile) {
    profileFile << profile->table();
    profileFile.flush();
    if (!profileFile) {
      std::cerr << "acreland_headless: cannot write the profile " << *args.profile << "\n";
      return 2;
    }
  }
  return 0;
}
