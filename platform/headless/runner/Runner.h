// Plays a checked script against the game running headless: simulated time at 60 frames per
// second, touches and the back key in design coordinates, background and foreground, the
// host's video report, and shots of the current frame with a contact sheet at the end.
//
//   acre::HeadlessPlatform platform({.seed = 1, .gl = true});
//   runner::Runner run(platform, {.shotsDir = "out/shots"});
//   platform.launch(app);
//   run.play(parsed.commands);
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "ContactSheet.h"
#include "Script.h"
#include "platform/headless/HeadlessPlatform.h"

namespace runner {

struct RunnerOptions {
  // Where shots and the contact sheet go; none: shot lines take no picture.
  std::optional<std::filesystem::path> shotsDir;
};

class Runner {
 public:
  static constexpr float kFrame = 1.0f / 60;

  Runner(acre::HeadlessPlatform& platform, RunnerOptions options);

  // Runs the commands in order; stops early when the app has ended.
  void play(const std::vector<Command>& commands);
  // Writes the contact sheet of the shots taken so far (when there were any).
  void finish();

  bool ended() const;

 private:
  void run(const Command& cmd);
  void frames(int count);
  void touch(acre::TouchPhase phase, acre::Vec2 at);
  void shot(const std::string& name);

  acre::HeadlessPlatform& platform_;
  RunnerOptions options_;
  ContactSheet sheet_;
  int touchId_ = 0;
};

// Whole frames covering `seconds`, rounded to the nearest frame.
int framesFor(double seconds);

}  // namespace runner
