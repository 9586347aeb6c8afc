// The test harness: boots an application delegate headless with the 1/60 s frame step, advances
// simulated time, sends touches and the back key in design coordinates, reaches the running
// scene's layer, and reads what the services recorded (the journal).
//
//   Harness game(std::make_unique<AppDelegate>());
//   game.advance(6.5);                       // the title screen
//   game.tap({521, 515});                    // Play
//   EXPECT_TRUE(game.played("success_particle_4.mp3"));
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/journal/Journal.h"
#include "engine/node/Scene.h"
#include "platform/headless/HeadlessPlatform.h"

// Whole frames of 1/60 s covering `seconds`, rounded to the nearest frame. A delay started in a
// frame ends that many frames later.
constexpr int frames(double seconds) {
  return static_cast<int>(seconds * 60 + 0.5);
}

class Harness {
 public:
  static constexpr float kFrame = 1.0f / 60;

  explicit Harness(std::unique_ptr<acre::Application> app, acre::HeadlessOptions options = {});
  ~Harness();

  acre::Engine& engine() { return platform_.engine(); }
  acre::HeadlessPlatform& platform() { return platform_; }
  acre::Journal& journal() { return engine().journal(); }

  // --- Time -------------------------------------------------------------------------------
  void step(int frames = 1);
  // Whole frames covering `seconds` (rounded to the nearest frame).
  void advance(double seconds);
  double time() const;

  // --- Input (design coordinates) ---------------------------------------------------------
  void touchDown(acre::Vec2 p);  // touch began, one frame
  void touchMove(acre::Vec2 p);  // touch moved, one frame
  void touchUp(acre::Vec2 p);    // touch ended, one frame
  void tap(acre::Vec2 p);        // began, one frame, ended, one frame
  // Began at `from`; a moved event per frame for `seconds` along the line, the last at `to`;
  // ended; one frame.
  void drag(acre::Vec2 from, acre::Vec2 to, double seconds);
  void keyBack();  // the back key released, one frame
  void background();
  void foreground();
  void videoWatched();  // the host reports a watched rewarded video

  // --- Scene ------------------------------------------------------------------------------
  acre::Scene* scene() const;
  // The running scene's layer as T, or null when it is not one.
  template <class T>
  T* layer() const {
    auto* s = scene();
    if (!s || s->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<T*>(s->getChildren().front());
  }
  std::string sceneName() const;
  // The running scene's tree as text, one node a line (see engine/node/SceneDump.h).
  std::string sceneDump() const;

  // --- Records ----------------------------------------------------------------------------
  std::vector<acre::JournalEvent> events(const std::string& ev) const;
  // Sound effect files played since the mark (or since launch).
  std::vector<std::string> soundsPlayed() const;
  bool played(const std::string& file) const;
  // How many times `file` was played since the mark.
  int countPlayed(const std::string& file) const;
  std::vector<std::string> hostCalls() const;  // method names
  std::vector<std::string> errors() const;     // error messages
  // Remembers the journal's length; the readers above then look only at later events.
  void mark();

 private:
  std::unique_ptr<acre::Application> app_;
  acre::HeadlessPlatform platform_;
  size_t mark_ = 0;
  int touchId_ = 0;
};
