// Plays a checked script against the game (headless, or in the desktop window): 60 frames per
// second unless the script gives frames another length, touches and the back key in design
// coordinates, background and foreground, the host's video report, shots of the current frame with
// a contact sheet at the end, dumps of the scene tree as text, and copies of the game's photo kept
// with the shots.
//
//   acre::HeadlessStage stage(platform);          // or the desktop window, itself a stage
//   runner::Runner run(stage, {.shotsDir = "out/shots"});
//   run.play(parsed.commands);
//   run.finish();
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/runner/ContactSheet.h"
#include "platform/runner/FrameProfile.h"
#include "platform/runner/Script.h"

namespace runner {

// What the runner plays against: the headless platform, or the desktop window (which paces the
// frames in real time and presents each one).
class Stage {
 public:
  virtual ~Stage() = default;
  virtual acre::Engine& engine() = 0;
  // One frame of dt seconds (when the frame loop runs).
  virtual void step(float dt) = 0;
  virtual void enterBackground() = 0;
  virtual void enterForeground() = 0;
  // The host's report that the rewarded video was watched to its end.
  virtual void reportVideoWatched() = 0;
  // Whether frames can be read back as pictures (shots).
  virtual bool canShoot() const = 0;
  // Waits until the last frame's drawing is done (profiling counts whole frames).
  virtual void finishFrame() {}
};

struct RunnerOptions {
  // Where shots and the contact sheet go; none: shot lines take no picture.
  std::optional<std::filesystem::path> shotsDir;
  // When given, every frame is timed into it (the stage should draw every frame).
  FrameProfile* profile = nullptr;
};

class Runner {
 public:
  static constexpr float kFrame = 1.0f / 60;

  Runner(Stage& stage, RunnerOptions options);
  ~Runner();

  // Runs the commands in order; stops early when the app has ended.
  void play(const std::vector<Command>& commands);
  // Writes the contact sheet of the shots taken so far (when there were any).
  void finish();

  bool ended() const;

 private:
  void run(const Command& cmd);
  void frames(int count);
  // One touch event of `finger` (1 for tap and drag): a touch that begins gets a new id, which
  // its moves and its end keep.
  void touch(acre::TouchPhase phase, acre::Vec2 at, int finger = 1);
  void shot(const std::string& name);
  // The running scene's tree as text, DIR/NAME.txt.
  void dump(const std::string& name);
  // The photo the game last wrote ("ImageSave.png" in the writable folder), kept as DIR/NAME.png
  // and on the contact sheet; the next photo overwrites the game's own file.
  void photo(const std::string& name);

  // Whole frames of the current length covering `seconds`.
  int framesOver(double seconds) const;

  Stage& stage_;
  RunnerOptions options_;
  double frameSeconds_ = kFrame;  // `frame S` changes it
  ContactSheet sheet_;
  int touchId_ = 0;               // the last id given to a touch
  std::map<int, int> fingerIds_;  // finger number -> the id of its touch, while it is down
};

// Whole frames covering `seconds`, rounded to the nearest frame.
int framesFor(double seconds);

}  // namespace runner
