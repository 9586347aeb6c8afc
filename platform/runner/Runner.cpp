// Plays the script's commands frame by frame against a stage: the headless game or the window.
#include "platform/runner/Runner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/CpuClock.h"
#include "engine/base/Log.h"
#include "engine/image/Image.h"
#include "engine/node/Scene.h"
#include "engine/node/SceneDump.h"

namespace runner {

// Rounds to the nearest frame at 60 a second: 0.1 s is 6 frames, while 0.008 s is 0.48 and so
// none.
int framesFor(double seconds) {
  return static_cast<int>(std::lround(seconds * 60));
}

Runner::Runner(Stage& stage, RunnerOptions options) : stage_(stage), options_(std::move(options)) {}

Runner::~Runner() = default;

bool Runner::ended() const {
  return stage_.engine().director().hasEnded();
}

// The check comes before each command, and frames() makes its own, so an app that ends in the
// middle of a long wait stops there and the rest of the script is not run.
void Runner::play(const std::vector<Command>& commands) {
  for (const Command& cmd : commands) {
    if (ended()) return;
    run(cmd);
  }
}

int Runner::framesOver(double seconds) const {
  // The comparison is exact on purpose: frameSeconds_ starts as kFrame itself, so the default
  // length takes the plain multiplication by 60. After `frame 0.05`, one second is 1 / 0.05 = 20
  // frames.
  if (frameSeconds_ == kFrame) return framesFor(seconds);
  return static_cast<int>(std::lround(seconds / frameSeconds_));
}

void Runner::frames(int count) {
  const auto dt = static_cast<float>(frameSeconds_);
  for (int i = 0; i < count && !ended(); ++i) {
    if (!options_.profile) {
      stage_.step(dt);
      continue;
    }
    // Only the step lies between the two clock readings. finishFrame() comes after them so that
    // its waiting is not charged to the frame, and before the profile reads the frame's figures.
    const double start = acre::threadCpuSeconds();
    stage_.step(dt);
    const double step = acre::threadCpuSeconds() - start;
    stage_.finishFrame();
    options_.profile->frame(stage_.engine(), step);
  }
}

void Runner::touch(acre::TouchPhase phase, acre::Vec2 at, int finger) {
  // Every touch gets its own id when it begins. A finger that is down already (a script's
  // `down` with no `up` before the next `tap`, `down` or `drag`) keeps its id: it presses anew.
  // A move or lift of a finger that is not down is sent as a touch that never began.
  auto it = fingerIds_.find(finger);
  if (it == fingerIds_.end() && phase == acre::TouchPhase::Began) {
    it = fingerIds_.emplace(finger, ++touchId_).first;
  }
  // A move or lift of an unknown finger takes a fresh id that is not stored, so its next event
  // gets yet another one.
  const int id = it != fingerIds_.end() ? it->second : ++touchId_;
  // The id was copied above, so the entry can go before the event is queued; the finger's next
  // press then gets a new id.
  if (phase == acre::TouchPhase::Ended && it != fingerIds_.end()) fingerIds_.erase(it);
  stage_.engine().director().queueTouches(phase, {{.id = id, .location = at}});
}

void Runner::run(const Command& cmd) {
  auto& director = stage_.engine().director();
  switch (cmd.kind) {
    case CommandKind::Wait:
      frames(framesOver(cmd.seconds));
      break;
    case CommandKind::Frame:
      // Runs no frame itself; the new length holds for all that follows until the next such
      // command.
      frameSeconds_ = cmd.seconds;
      break;
    case CommandKind::Tap:
      // Press and lift each get a frame of their own, so the game can react to the press before
      // the lift arrives.
      touch(acre::TouchPhase::Began, cmd.at);
      frames(1);
      touch(acre::TouchPhase::Ended, cmd.at);
      frames(1);
      break;
    case CommandKind::Down:
      touch(acre::TouchPhase::Began, cmd.at, cmd.finger);
      frames(1);
      break;
    case CommandKind::Move:
      touch(acre::TouchPhase::Moved, cmd.at, cmd.finger);
      frames(1);
      break;
    case CommandKind::Up:
      touch(acre::TouchPhase::Ended, cmd.at, cmd.finger);
      frames(1);
      break;
    case CommandKind::Drag: {
      touch(acre::TouchPhase::Began, cmd.at);
      frames(1);
      // Even a drag of 0 seconds moves once. At the default length 0.5 s makes 30 moves, and with
      // the frames of the press and the lift 32 frames in all.
      const int moves = std::max(1, framesOver(cmd.seconds));
      for (int i = 1; i <= moves && !ended(); ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(moves);
        // The last move uses the target itself, so float rounding cannot leave the finger beside
        // it. With 4 moves the others lie at a quarter, a half and three quarters of the way.
        touch(acre::TouchPhase::Moved, i == moves ? cmd.to : cmd.at + (cmd.to - cmd.at) * f);
        frames(1);
      }
      touch(acre::TouchPhase::Ended, cmd.to);
      frames(1);
      break;
    }
    case CommandKind::KeyBack:
      director.queueKeyReleased(acre::kKeyBack);
      frames(1);
      break;
    case CommandKind::Background:
      stage_.enterBackground();
      break;
    case CommandKind::Foreground:
      stage_.enterForeground();
      break;
    case CommandKind::VideoWatched:
      stage_.reportVideoWatched();
      break;
    case CommandKind::Shot:
      shot(cmd.name);
      break;
    case CommandKind::Dump:
      dump(cmd.name);
      break;
    case CommandKind::Photo:
      photo(cmd.name);
      break;
  }
}

void Runner::shot(const std::string& name) {
  // A script with shots still plays without a folder, or on a stage that cannot read frames back:
  // the line is passed over without an error.
  if (!options_.shotsDir || !stage_.canShoot()) return;
  auto frame = stage_.engine().director().captureFrame();
  if (!frame) {
    acre::logError("shot " + name + ": the frame could not be read");
    return;
  }
  const auto file = *options_.shotsDir / (name + ".png");
  if (!acre::savePng(file, *frame))
    acre::logError("shot " + name + ": cannot write " + file.string());
  // Reached even when the PNG could not be written, so the shot still appears on the contact
  // sheet.
  sheet_.add(name, *frame);
}

void Runner::dump(const std::string& name) {
  if (!options_.shotsDir) return;
  const auto file = *options_.shotsDir / (name + ".txt");
  const acre::Scene* scene = stage_.engine().director().getRunningScene();
  const std::string text = scene ? acre::dumpTree(*scene) : std::string("no scene\n");
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the text, so the check after it also catches a write that fails only then.
  out.close();
  if (!out) acre::logError("dump " + name + ": cannot write " + file.string());
}

void Runner::photo(const std::string& name) {
  if (!options_.shotsDir) return;
  const auto source = stage_.engine().files().writablePath() / "ImageSave.png";
  // Decoding first shows that the photo is a readable PNG and gives the pixels for the sheet. The
  // file itself is then copied as it is, not encoded again.
  auto picture = acre::loadPng(source);
  if (!picture) {
    acre::logError("photo " + name + ": no photo to keep in " + source.string());
    return;
  }
  const auto file = *options_.shotsDir / (name + ".png");
  std::error_code ec;
  std::filesystem::copy_file(source, file, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    acre::logError("photo " + name + ": cannot write " + file.string() + ": " + ec.message());
    return;
  }
  sheet_.add(name, *picture);
}

void Runner::finish() {
  // Without pictures no file is written, so a sheet from an earlier run in that folder stays as it
  // was.
  if (!options_.shotsDir || sheet_.empty()) return;
  const auto file = *options_.shotsDir / "contact-sheet.png";
  if (!sheet_.save(file)) {
    acre::logError("contact sheet: cannot write " + file.string());
  }
}

}  // namespace runner
