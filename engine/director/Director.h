// The director runs one scene at a time, replaces it (at once or through a fade through a
// colour), steps the frame (input, then timers and actions, then drawing), and knows the window
// and design sizes.
//
// Deterministic stepping: step(dt) advances exactly one frame of dt seconds. The desktop loop
// calls it at 60 frames per second; tests and the headless runner call it with 1/60 s.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/image/Image.h"
#include "engine/input/Touch.h"
#include "engine/render/DrawList.h"

namespace acre {

class EventDispatcher;
class FileLocator;
class Journal;
class Node;
class Overlay;
class Renderer;
class DrawTarget;
class RenderTarget;
class Scene;
class Scheduler;
class TextureCache;
class Worker;

// What the director drives, handed in by the engine that owns it. Without them (all null) it
// only runs and draws scenes.
struct DirectorServices {
  Journal* journal = nullptr;          // scene changes, written files, the quit, each frame's time
  EventDispatcher* events = nullptr;   // where queued input goes
  Scheduler* scheduler = nullptr;      // timers and updates, ticked every frame
  const FileLocator* files = nullptr;  // where render targets are saved
  Worker* worker = nullptr;            // encodes and writes their files (none: when they are told)
  TextureCache* textures = nullptr;    // pictures decoded ahead, handed to the renderer
  // Lets go of what a released scene used (its particle files, then its pictures).
  std::function<void()> sceneReleased;
};

class Director {
 public:
  Director();
  explicit Director(DirectorServices services);
  ~Director();

  // --- Scenes -----------------------------------------------------------------------------
  void runWithScene(std::unique_ptr<Scene> scene);
  // The new scene runs from the next frame on; the old one stops at once and is released at
  // the end of the frame. A null scene is ignored.
  void replaceScene(std::unique_ptr<Scene> scene);
  // The old scene is covered by the colour over the first half of `duration`, the new one is
  // uncovered over the second half. Input is off during the fade and on at its end. The new
  // scene's timers and actions run from the start of the fade.
  void replaceSceneWithFade(std::unique_ptr<Scene> scene, float duration, Color3B color);
  Scene* getRunningScene() const;
  bool isInTransition() const;

  // --- Overlay ----------------------------------------------------------------------------
  // Shows a layer over the running scene: it is drawn over everything and given every touch
  // and key, while the scene is held exactly as it was: its listeners hear nothing, and its
  // timers, per-frame updates, actions and fade wait (the audio goes on). Asked for inside a
  // frame, it comes up as soon as the input event, timer pass or action pass that asked has
  // finished; outside a frame, at once. The fingers down on the scene when it comes up are
  // cancelled for the scene, as when the app leaves. False, and nothing shown, while another
  // overlay is up or coming.
  bool showOverlay(std::unique_ptr<Overlay> overlay);
  // The overlay goes (released at the end of the frame) and the scene goes on where it was;
  // fingers put down on the overlay stay away from the scene until they come up.
  void closeOverlay();
  // The overlay that is up, or null (also while one is still coming).
  Overlay* getOverlay() const;

  // --- Frames -----------------------------------------------------------------------------
  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double getAnimationInterval() const { return interval_; }
  // The frame loop: while stopped (the app is in the background), the platform does not call
  // step(). Stopping drops the input not yet delivered and cancels the touches still down, as
  // a phone does for an activity that leaves; input queued while stopped is dropped.
  void stopAnimation();
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }

  // One frame: deliver the queued input, run timers and actions, release removed nodes, then
  // draw (when a renderer is set and drawing is wanted) and write pending render-target files.
  void step(float dt);
  uint64_t frameCount() const { return frames_; }
  // The frame being stepped, or 0 outside step() (launch, set-up between frames).
  uint64_t steppingFrame() const { return inStep_ ? frames_ : 0; }
  // Simulated seconds since launch (frames x their deltas).
  double time() const { return time_; }

  // Input to be delivered at the start of the next step (dropped while the loop is stopped).
  // The first finger down owns the listeners until it lifts or is cancelled; other fingers'
  // touches reach no listener. A lift the listeners never heard (input was off) reaches the
  // same scene as a cancel, where they last saw the finger, once input is on again.
  void queueTouches(TouchPhase phase, Touches touches);
  void queueKeyReleased(int keyCode);

  // --- Window -----------------------------------------------------------------------------
  // The drawing surface in pixels (the device screen).
  void setFrameSize(Size pixels);
  Size getFrameSize() const { return frameSize_; }
  // The exact-fit design size: stretched to the window, no borders. Until it is set, the window
  // size is the frame size.
  void setDesignResolutionSize(Size design);
  Size getWinSize() const;
  bool hasView() const { return hasView_; }
  void setView(bool has) { hasView_ = has; }
  void setDisplayStats(bool on) { displayStats_ = on; }
  bool isDisplayStats() const { return displayStats_; }

  // --- Drawing ----------------------------------------------------------------------------
  void setRenderer(Renderer* renderer);
  Renderer* renderer() const { return renderer_; }
  // Whether step() draws the screen each frame (the desktop does; the headless runner draws
  // only for shots).
  void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
  // Builds the draw list of the current frame (the running scene and the fade), for a
  // platform that draws it itself.
  DrawList buildFrame() const;
  // Draws the current frame into a target: begin(), the scenes, the fade and the overlay,
  // end(). The screen is one target (what step() draws), a render texture another.
  void drawFrame(DrawTarget& target) const;
  // Draws the current frame at once and returns it as RGBA (1024 x 768 headless).
  std::optional<Image> captureFrame();
  // Render targets waiting for their file to be written on the next render. The pixels are
  // read then; the worker encodes and writes the file, which is told (journal, save state)
  // kFileFrames frames later, at the end of that frame: the same frame on every machine.
  void queueSave(std::shared_ptr<RenderTarget> target, std::string fileName);
  static constexpr uint64_t kFileFrames = 36;
  // Pictures decoded ahead that the renderer is given to upload in one frame.
  static constexpr int kUploadsPerFrame = 2;

  // --- Release ----------------------------------------------------------------------------
  // Nodes removed during a frame are released at its end. The heap's free pages go back to the
  // system when a scene has gone, and every kFramesBetweenTrims frames besides.
  static constexpr uint64_t kFramesBetweenTrims = 60;
  void deferRelease(std::unique_ptr<Node> node);

  // --- End --------------------------------------------------------------------------------
  // Releases every scene and removed node at once (the engine is shutting down).
  void releaseAll();

  void end();  // the engine shuts down; the platform ends the process
  bool hasEnded() const { return ended_; }

 private:
  struct Impl;
  void finishFade();
  void raiseOverlay();
  static void stepActionsBelow(Node& root, float dt, std::vector<Node*>& walk);
  // Through the one-finger rule to the listeners.
  void deliver(TouchPhase phase, const Touches& touches);
  void deliverLostLift();
  void drawScreen();  // the frame onto the screen through the renderer
  void writeQueuedSaves();
  // Tells the files the worker has written whose frame has come (waiting for one not done).
  void takeWrittenFiles();

  void journalScene(const Scene& scene);
  void setInput(bool on);

  DirectorServices services_;
  std::unique_ptr<Impl> impl_;
  double interval_ = 1.0 / 60;
  bool animating_ = true;
  uint64_t frames_ = 0;
  double time_ = 0;
  Size frameSize_{1024, 768};
  std::optional<Size> designSize_;
  bool hasView_ = false;
  bool displayStats_ = true;
  Renderer* renderer_ = nullptr;
  bool drawEveryFrame_ = false;
  bool ended_ = false;
  bool inStep_ = false;
};

}  // namespace acre
