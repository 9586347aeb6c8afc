// The director: the running scene and its fade, the frame step (input, timers, actions, fade,
// release, drawing and file writes), the window and design sizes, and the end of the app.
#include "engine/director/Director.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Memory.h"
#include "engine/base/Worker.h"
#include "engine/director/Overlay.h"
#include "engine/director/Screen.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/FileLocator.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/FirstFinger.h"
#include "engine/journal/Journal.h"
#include "engine/node/RenderTarget.h"
#include "engine/node/Scene.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scheduler/Scheduler.h"

namespace acre {

struct Director::Impl {
  struct QueuedInput {
    bool isKey = false;
    TouchPhase phase = TouchPhase::Began;
    Touches touches;
    int keyCode = 0;
  };
  struct Fade {
    std::unique_ptr<Scene> outgoing;  // drawn under the colour during the first half
    double duration = 0;
    double elapsed = 0;
    uint64_t startFrame = 0;  // the fade counts from the frame after it began
    Color3B color;
  };
  struct Save {
    std::shared_ptr<RenderTarget> target;
    std::string fileName;
  };
  // What the worker made of a file it encoded and wrote: its size, or the error line.
  struct Written {
    size_t bytes = 0;
    std::string error;
  };

  std::unique_ptr<Scene> running;
  std::optional<Fade> fade;
  std::vector<std::unique_ptr<Node>> released;
  std::deque<QueuedInput> input;
  FirstFinger fingers;                     // the finger that owns the handlers, and its lost lift
  std::unique_ptr<Overlay> overlay;        // up: drawn last, given all input
  std::unique_ptr<Overlay> comingOverlay;  // asked for inside a frame, up after the current pass
  // The fingers on the overlay (those put down on it, and the scene's finger it took when it
  // came up), by id: the app leaving cancels them for it. The scene's handlers never hear of
  // them, as of every finger that is not their first.
  std::map<int, Vec2> overlayFingers;
  uint64_t sceneSerial = 0;  // counts the scenes that have run: which one the fingers saw
  std::vector<Save> saves;
  std::vector<Writing> writing;
  std::vector<Node*> walk;   // reused every frame
  Screen screen;             // the frame's target, its list reused every frame
  bool sceneLeft = false;    // a scene was let go this frame: its pictures go after it
  size_t lastQuadCount = 0;  // frames look alike: a new list starts with room for as many
};

// A file on its way, taken back at its frame: its target read a band a frame, the bands
// encoded on the worker, which writes the file after the last (the result, once it is
// asked for).
struct Director::Writing {
  std::shared_ptr<RenderTarget> target;
  std::string fileName;
  std::filesystem::path path;
  std::shared_ptr<PngEncoder> png;
  int rowsRead = 0;  // of the picture, from its top
  std::future<Impl::Written> result;
  uint64_t dueFrame = 0;
};

void Director::journalScene(const Scene& scene) {
  if (services_.journal) {
    services_.journal->record("scene", {{"name", std::string(scene.layerName())}});
  }
}

void Director::setInput(bool on) {
  if (services_.events) services_.events->setEnabled(on);
}

Director::Director() : impl_(std::make_unique<Impl>()) {}

Director::Director(DirectorServices services)
    : services_(std::move(services)), impl_(std::make_unique<Impl>()) {}

// A fade still under way ends at once: its old scene goes and input comes back on.
void Director::finishFade() {
  if (!impl_->fade) return;
  if (impl_->fade->outgoing) {
    deferRelease(std::move(impl_->fade->outgoing));
    impl_->sceneLeft = true;
  }
  impl_->fade.reset();
  setInput(true);
}

Director::~Director() = default;

// --- Scenes -------------------------------------------------------------------------------

void Director::runWithScene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  if (impl_->running) {
    replaceScene(std::move(scene));
    return;
  }
  impl_->running = std::move(scene);
  ++impl_->sceneSerial;
  journalScene(*impl_->running);
  impl_->running->onEnter();
}

void Director::replaceScene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  finishFade();
  if (impl_->running) {
    if (impl_->running->isRunning()) impl_->running->onExit();
    deferRelease(std::move(impl_->running));
    impl_->sceneLeft = true;
  }
  impl_->running = std::move(scene);
  ++impl_->sceneSerial;
  journalScene(*impl_->running);
  impl_->running->onEnter();
}

void Director::replaceSceneWithFade(std::unique_ptr<Scene> scene, float duration, Color3B color) {
  if (!scene) return;
  if (duration <= 0 || !impl_->running) {
    replaceScene(std::move(scene));
    return;
  }
  finishFade();
  Impl::Fade fade;
  fade.outgoing = std::move(impl_->running);
  if (fade.outgoing->isRunning()) fade.outgoing->onExit();
  fade.duration = duration;
  fade.startFrame = steppingFrame();
  fade.color = color;
  impl_->fade = std::move(fade);
  setInput(false);

  impl_->running = std::move(scene);
  ++impl_->sceneSerial;
  journalScene(*impl_->running);
  impl_->running->onEnter();
}

Scene* Director::getRunningScene() const {
  return impl_->running.get();
}

bool Director::isInTransition() const {
  return impl_->fade.has_value();
}

// --- Frames -------------------------------------------------------------------------------

void Director::stopAnimation() {
  if (!animating_) return;
  animating_ = false;
  impl_->input.clear();
  // A finger still down when the app leaves never comes up for the game: it is cancelled, and
  // the handlers hear it as a lost lift on the first frame back, so that whatever it carried
  // lands (and sounds) while the child sees it, not while the app is away. The overlay, which
  // stays up, is told of its own.
  if (ended_) return;
  if (const auto owner = impl_->fingers.owner()) {
    impl_->fingers.admit(TouchPhase::Cancelled, {*owner}, false, impl_->sceneSerial);
  }
  if (!impl_->overlayFingers.empty()) {
    Touches cancelled;
    for (const auto& [id, location] : impl_->overlayFingers) cancelled.push_back({id, location});
    impl_->overlayFingers.clear();
    if (impl_->overlay) impl_->overlay->onTouches(TouchPhase::Cancelled, cancelled);
  }
  if (impl_->overlay) impl_->overlay->onAppLeft();
}

void Director::deliver(TouchPhase phase, const Touches& touches) {
  if (impl_->overlay) {
    for (const Touch& t : touches) {
      if (phase == TouchPhase::Began || phase == TouchPhase::Moved) {
        impl_->overlayFingers[t.id] = t.location;
      } else {
        impl_->overlayFingers.erase(t.id);
      }
    }
    impl_->overlay->onTouches(phase, touches);
    return;
  }
  if (!services_.events) return;
  EventDispatcher& events = *services_.events;
  deliverLostLift();
  const Touches owned =
      impl_->fingers.admit(phase, touches, events.isEnabled(), impl_->sceneSerial);
  if (!owned.empty()) events.dispatchTouches(phase, owned);
}

void Director::deliverLostLift() {
  if (!services_.events || impl_->overlay) return;  // it waits for the overlay to go
  EventDispatcher& events = *services_.events;
  if (auto lift = impl_->fingers.takeLostLift(events.isEnabled(), impl_->sceneSerial)) {
    events.dispatchTouches(TouchPhase::Cancelled, {*lift});
  }
}

// Advances the actions of every running node under `root` by dt, over a snapshot of the tree
// taken now, breadth first. Subtrees without a node that holds actions are left out: an action
// started during the walk waits for the next frame anyway.
void Director::stepActionsBelow(Node& root, float dt, std::vector<Node*>& walk) {
  walk.clear();
  walk.push_back(&root);
  for (size_t i = 0; i < walk.size(); ++i) {
    if (!walk[i]->children_) continue;
    for (const auto& child : *walk[i]->children_) {
      if (child->actionNodesBelow_ > 0) walk.push_back(child.get());
    }
  }
  for (Node* node : walk) {
    if (node->isRunning()) node->stepActions(dt);
  }
  walk.clear();
}

// --- Overlay ------------------------------------------------------------------------------

bool Director::showOverlay(std::unique_ptr<Overlay> overlay) {
  if (!overlay || ended_ || impl_->overlay || impl_->comingOverlay) return false;
  impl_->comingOverlay = std::move(overlay);
  if (!inStep_) raiseOverlay();
  return true;
}

void Director::raiseOverlay() {
  if (!impl_->comingOverlay) return;
  // The scene's finger is cancelled for it first, as when the app leaves (while the overlay is
  // still coming, so that another one asked for meanwhile is refused); from then on it is the
  // overlay's.
  if (const auto owner = impl_->fingers.owner()) {
    deliver(TouchPhase::Cancelled, {*owner});
    impl_->overlayFingers[owner->id] = owner->location;
  }
  if (!impl_->comingOverlay) return;  // closed by the scene's cancel
  impl_->overlay = std::move(impl_->comingOverlay);
  impl_->overlay->onEnter();
}

void Director::closeOverlay() {
  impl_->comingOverlay.reset();
  if (!impl_->overlay) return;
  if (impl_->overlay->isRunning()) impl_->overlay->onExit();
  deferRelease(std::move(impl_->overlay));
  // Its fingers still down are nobody's: they were never the scene's first finger.
  impl_->overlayFingers.clear();
}

Overlay* Director::getOverlay() const {
  return impl_->overlay.get();
}

void Director::queueTouches(TouchPhase phase, Touches touches) {
  if (!animating_ || ended_) return;  // an activity in the background is given nothing
  Impl::QueuedInput in;
  in.phase = phase;
  in.touches = std::move(touches);
  impl_->input.push_back(std::move(in));
}

void Director::queueKeyReleased(int keyCode) {
  if (!animating_ || ended_) return;
  Impl::QueuedInput in;
  in.isKey = true;
  in.keyCode = keyCode;
  impl_->input.push_back(std::move(in));
}

void Director::step(float dt) {
  if (ended_) return;
  inStep_ = true;
  ++frames_;
  time_ += dt;
  if (services_.journal) services_.journal->setTime(time_);
  if (services_.scheduler) services_.scheduler->beginFrame();

  // 1. Input queued since the last frame (taking the queue makes a new one: only when there is
  // input, so a frame without any allocates nothing).
  // A lift the handlers missed while input was off comes first, once they can hear it.
  deliverLostLift();
  if (services_.events && !impl_->input.empty()) {
    std::deque<Impl::QueuedInput> input = std::move(impl_->input);
    impl_->input.clear();
    for (const auto& in : input) {
      if (ended_) break;
      if (!animating_) break;  // a handler sent the app away: the rest is dropped
      if (in.isKey && impl_->overlay) {
        impl_->overlay->onKeyReleased(in.keyCode);
      } else if (in.isKey) {
        services_.events->dispatchKeyReleased(in.keyCode);
      } else {
        deliver(in.phase, in.touches);
      }
      raiseOverlay();
    }
  }

  // 2. Timers, then per-frame updates; while an overlay is up, only its own update runs and
  // every timer waits. The scene is held for the whole frame when an overlay is up now, even
  // one that goes during the frame: its timers and actions keep in step.
  Overlay* const held = impl_->overlay.get();  // alive to the end of the frame
  if (!ended_ && held) {
    held->update(dt);
  } else if (!ended_ && services_.scheduler) {
    services_.scheduler->tick(dt);
    raiseOverlay();
  }

  // 3. Actions of every running node: the overlay's while one is up, the scene's otherwise.
  Node* actionRoot = held ? static_cast<Node*>(held) : impl_->running.get();
  if (actionRoot && !ended_ && actionRoot->actionNodesBelow_ > 0) {
    stepActionsBelow(*actionRoot, dt, impl_->walk);
    raiseOverlay();
  }

  // 4. The fade (held while an overlay is up).
  if (impl_->fade && !held && impl_->fade->startFrame != frames_) {
    impl_->fade->elapsed += dt;
    if (impl_->fade->elapsed >= impl_->fade->duration - kTimeEpsilon) {
      finishFade();
    }
  }

  // 5. Nodes removed during the frame (releasing may remove more).
  while (!impl_->released.empty()) {
    std::vector<std::unique_ptr<Node>> batch = std::move(impl_->released);
    impl_->released.clear();
    batch.clear();
  }
  bool trimmed = false;
  if (impl_->sceneLeft && services_.sceneReleased) {
    impl_->sceneLeft = false;
    services_.sceneReleased();
    // The GL side of the old scene's textures goes before the heap is trimmed, so that the
    // driver's copies of them go back to the system too.
    if (renderer_) renderer_->deleteReleasedTextures();
    returnFreedMemory();
    trimmed = true;
  }

  raiseOverlay();  // one asked for while nodes were released

  // 6. Drawing and the files of render targets.
  if (renderer_ && drawEveryFrame_ && !ended_) {
    drawScreen();
  }
  // Pictures decoded ahead for the next scene: the worker starts on them once the scene before
  // has gone with its fade (the two scenes' pictures are never held at once), and they go to
  // the renderer a few a frame, so that no frame uploads many.
  if (services_.textures && !impl_->fade) services_.textures->startDecodingAhead();
  bool uploaded = false;
  if (renderer_ && services_.textures && services_.textures->decodingAhead() > 0) {
    for (int i = 0; i < kUploadsPerFrame; ++i) {
      TexturePtr texture = services_.textures->nextDecodedAhead();
      if (!texture) break;
      renderer_->prepareTexture(*texture);
      uploaded = true;
    }
  }
  // What a scene frees while it runs (a photo's pixels) goes back to the system too, once a
  // second; the pixels pictures were decoded ahead into, as soon as they are uploaded.
  if (!trimmed && (uploaded || frames_ % kFramesBetweenTrims == 0)) returnFreedMemory();
  takeWrittenFiles();
  writeQueuedSaves();
  inStep_ = false;
}

void Director::writeQueuedSaves() {
  if (!renderer_ || impl_->saves.empty()) return;
  std::vector<Impl::Save> saves = std::move(impl_->saves);
  impl_->saves.clear();
  for (auto& save : saves) {
    // Failed unless it gets to the end.
    save.target->saveState_ = RenderTarget::SaveState::kFailed;
    const TexturePtr& texture = save.target->getTexture();
    Writing writing{save.target, save.fileName, {}, nullptr, 0, {}, frames_ + kFileFrames};
    if (texture) {
      writing.png = std::make_shared<PngEncoder>(texture->width(), texture->height());
    }
    // The first band now, as a target read whole was: one that cannot be read is told at once.
    std::optional<Image> band = texture ? readBand(writing) : std::nullopt;
    if (!band) {
      logError("could not read the picture for " + save.fileName);
      continue;
    }
    if (!services_.files) continue;
    std::optional<std::filesystem::path> file = services_.files->writableFile(save.fileName);
    if (!file) {
      logError("not a plain file name: " + save.fileName);
      continue;
    }
    writing.path = std::move(*file);
    save.target->saveState_ = RenderTarget::SaveState::kPending;
    encodeBand(writing, std::move(*band));
    impl_->writing.push_back(std::move(writing));
  }
}

std::optional<Image> Director::readBand(Writing& writing) {
  const TexturePtr& texture = writing.target->getTexture();
  if (!texture || !renderer_) return std::nullopt;
  const int width = texture->width(), height = texture->height();
  const int rows =
      std::min(std::max(1, kSaveBandBytes / std::max(1, width * 4)), height - writing.rowsRead);
  // The picture's top band first: a target's rows are stored bottom row first.
  std::optional<Image> band =
      renderer_->readTextureRows(*texture, height - writing.rowsRead - rows, rows);
  if (band) writing.rowsRead += rows;
  return band;
}

void Director::encodeBand(Writing& writing, Image band) {
  // Encoding takes longer than a frame: the worker does it, a band at a time in the order
  // given, and writes the file after the last band.
  const bool threaded = services_.worker && Worker::threaded();
  auto encode = [png = writing.png, band = std::move(band)] {
    png->addRows(band, /*bottomRowFirst=*/true);
  };
  if (threaded) {
    services_.worker->run(std::move(encode));
  } else {
    encode();
  }
  if (writing.rowsRead < writing.target->getTexture()->height()) return;
  auto write = [png = writing.png, path = writing.path, name = writing.fileName] {
    Impl::Written written;
    const std::vector<uint8_t> bytes = png->finish();
    if (bytes.empty()) {
      written.error = "could not encode " + name;
      return written;
    }
    std::string why;
    const std::string_view file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!writeFileAtomically(path, file, &why)) {
      written.error = "could not write " + name + ": " + why;
      return written;
    }
    written.bytes = bytes.size();
    return written;
  };
  writing.result = threaded ? services_.worker->run(std::move(write))
                            : std::async(std::launch::deferred, std::move(write));
}

bool Director::readNextBand(Writing& writing) {
  std::optional<Image> band = readBand(writing);
  if (!band) {
    logError("could not read the picture for " + writing.fileName);
    writing.target->saveState_ = RenderTarget::SaveState::kFailed;
    return false;
  }
  encodeBand(writing, std::move(*band));
  return true;
}

void Director::takeWrittenFiles() {
  auto& writing = impl_->writing;
  for (size_t i = 0; i < writing.size();) {
    Writing& file = writing[i];
    // A band a frame, and all that are left when the file is due (a target of many bands).
    bool readable = true;
    while (readable && !file.result.valid()) {
      readable = readNextBand(file);
      if (file.dueFrame > frames_) break;
    }
    if (!readable) {
      writing.erase(writing.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (file.dueFrame > frames_) {
      ++i;
      continue;
    }
    Writing done = std::move(file);
    writing.erase(writing.begin() + static_cast<std::ptrdiff_t>(i));
    // Waits, in the rare case that the worker is not through yet: the file is told at its
    // frame, however fast the machine.
    const Impl::Written written = done.result.get();
    if (!written.error.empty()) {
      logError(written.error);
      done.target->saveState_ = RenderTarget::SaveState::kFailed;
      continue;
    }
    if (services_.journal) {
      services_.journal->record(
          "file", {{"name", done.fileName}, {"bytes", static_cast<int64_t>(written.bytes)}});
    }
    done.target->saveState_ = RenderTarget::SaveState::kWritten;
  }
}

// --- Window -------------------------------------------------------------------------------

void Director::setFrameSize(Size pixels) {
  frameSize_ = pixels;
  if (renderer_) {
    renderer_->setSurfaceSize(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
  }
}

void Director::setDesignResolutionSize(Size design) {
  designSize_ = design;
}

Size Director::getWinSize() const {
  return designSize_ ? *designSize_ : frameSize_;
}

// --- Drawing ------------------------------------------------------------------------------

void Director::setRenderer(Renderer* renderer) {
  renderer_ = renderer;
  if (renderer_) {
    renderer_->setSurfaceSize(static_cast<int>(frameSize_.width),
                              static_cast<int>(frameSize_.height));
  }
}

DrawList Director::buildFrame() const {
  Screen screen;  // no renderer: the platform draws the list
  screen.setSize(getWinSize());
  screen.reserveQuads(impl_->lastQuadCount);
  drawFrame(screen);
  return screen.takeList();
}

void Director::drawScreen() {
  impl_->screen.setSize(getWinSize());
  impl_->screen.setRenderer(renderer_);
  drawFrame(impl_->screen);
}

void Director::drawFrame(DrawTarget& target) const {
  target.begin();
  const auto& fade = impl_->fade;
  if (!fade) {
    if (impl_->running) target.visit(*impl_->running);
    if (impl_->overlay) target.visit(*impl_->overlay);
    impl_->lastQuadCount = target.drawList().quadCount();
    target.end();
    return;
  }

  // First half: the old scene under a rising colour; second half: the new one under a falling
  // colour.
  const double progress = fade->duration > 0 ? fade->elapsed / fade->duration : 1.0;
  double cover;
  if (progress < 0.5) {
    if (fade->outgoing) target.visit(*fade->outgoing);
    cover = progress * 2;
  } else {
    if (impl_->running) target.visit(*impl_->running);
    cover = (1 - progress) * 2;
  }
  cover = std::clamp(cover, 0.0, 1.0);
  target.fill(Color4B{fade->color.r, fade->color.g, fade->color.b,
                      static_cast<uint8_t>(std::lround(cover * 255))});
  if (impl_->overlay) target.visit(*impl_->overlay);
  target.end();
}

std::optional<Image> Director::captureFrame() {
  if (!renderer_) return std::nullopt;
  drawScreen();
  return renderer_->readScreen();
}

void Director::queueSave(std::shared_ptr<RenderTarget> target, std::string fileName) {
  if (!target) return;
  impl_->saves.push_back(Impl::Save{std::move(target), std::move(fileName)});
}

// --- Release ------------------------------------------------------------------------------

void Director::deferRelease(std::unique_ptr<Node> node) {
  if (node) impl_->released.push_back(std::move(node));
}

// --- End ----------------------------------------------------------------------------------

void Director::releaseAll() {
  impl_->comingOverlay.reset();
  if (impl_->overlay && impl_->overlay->isRunning()) impl_->overlay->onExit();
  impl_->overlay.reset();
  impl_->overlayFingers.clear();
  impl_->fade.reset();
  if (impl_->running && impl_->running->isRunning()) impl_->running->onExit();
  impl_->running.reset();
  impl_->released.clear();
  impl_->saves.clear();
  // Files on the worker are still written (it finishes its jobs before the engine goes), but
  // no longer told.
  impl_->writing.clear();
  impl_->input.clear();
  impl_->fingers.reset();
}

void Director::end() {
  if (ended_) return;
  if (services_.journal) services_.journal->record("quit", {});
  ended_ = true;
  animating_ = false;
  impl_->input.clear();
  if (impl_->running && impl_->running->isRunning()) impl_->running->onExit();
}

}  // namespace acre
