// The desktop platform: builds the engine around the window, maps SDL's events to the game's
// input and lifecycle, and runs the frames in real time or when told.
#include "platform/desktop/DesktopPlatform.h"

#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <system_error>
#include <thread>

#include "engine/base/Log.h"
#include "platform/desktop/UserFolders.h"

#ifndef ACRE_ASSET_DIR
// Fallback for a build that sets no asset folder; the path is relative, so it is looked up from
// the working directory.
#define ACRE_ASSET_DIR "assets"
#endif

namespace acre::desktop {

namespace {

using Clock = std::chrono::steady_clock;
// The cast drops the fraction of a tick: on a clock that counts nanoseconds, 1/60 s becomes
// 16,666,666 ns.
constexpr auto kFrameTime =
    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
// Behind by more than this (a message box, a slow frame), the clock starts again from now.
constexpr auto kMaxLag = std::chrono::milliseconds(250);
// The longest the frames mode waits for a command before it looks at the window's events again, so
// an idle loop neither spins nor leaves input lying.
constexpr int kCommandPollMs = 2;

// These words are part of the frames mode's answers ("input began frame=N"), so whoever reads that
// output depends on them.
const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  return "touch";
}

// Whether the screen under the window refreshes at 60 Hz, so that vsync alone paces the frames.
bool displayRunsAt60(SDL_Window* window) {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window);
  // When SDL cannot tell the display or its mode, the answer is no and pace() keeps time by
  // sleeping.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return false;
  // SDL gives the rate as a whole number, so a 59.94 Hz screen may show up as 59 or 60.
  return mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
}

}  // namespace

DesktopPlatform::DesktopPlatform(DesktopOptions options) : options_(std::move(options)) {}

// The order is written out because members would otherwise go in reverse order of declaration,
// with host_ before the engine_ that was given it as backend.
DesktopPlatform::~DesktopPlatform() {
  // The engine's textures go while the renderer and its context are still there; the sound
  // goes after the engine that plays it.
  engine_.reset();
  host_.reset();
  renderer_.reset();
  window_.reset();
  audio_.reset();
}

std::filesystem::path DesktopPlatform::defaultAssetDir() {
  // The variable is read at run time and wins over the built-in folder; set but empty counts as
  // not set.
  if (const char* env = std::getenv("ACRE_ASSETS"); env && *env) return env;
  return ACRE_ASSET_DIR;
}

bool DesktopPlatform::launch(Application& app) {
  app_ = &app;
  window_ = DesktopWindow::open({.title = "Acreland",
                                 .size = options_.window,
                                 .surface = app.surfaceAttributes(),
                                 .vsync = options_.vsync});
  // After a failed launch engine_ is still null, which ended() reports as ended, so run() returns
  // at once.
  if (!window_) return false;
  renderer_ = gl::GLRenderer::create(0);
  if (!renderer_) return false;
  // Both are needed: with vsync alone, a 144 Hz screen would play 144 steps of 1/60 s each second,
  // 2.4 times too fast.
  paceByVsync_ = window_->hasVsync() && displayRunsAt60(window_->sdl());

  audio_ = std::make_unique<SdlAudioBackend>();

  std::filesystem::path writable = options_.writablePath;
  if (writable.empty()) writable = writableDir(std::getenv);
  std::error_code ec;
  std::filesystem::create_directories(writable, ec);
  // A failure here is only logged, and the launch goes on with the same path.
  if (ec) logError("cannot make the writable folder " + writable.string() + ": " + ec.message());
  std::vector<std::filesystem::path> assets = options_.assetPaths;
  if (assets.empty()) assets.push_back(defaultAssetDir());

  // The host is null for now because DesktopHost needs the engine's store; setBackend() supplies
  // it below.
  engine_ = std::make_unique<Engine>(EngineConfig{.audio = audio_.get(),
                                                  .host = nullptr,
                                                  .assetPaths = std::move(assets),
                                                  .writablePath = writable,
                                                  .seed = options_.seed});
  DesktopHost::Options host;
  host.writableDir = writable;
  host.picturesDir =
      options_.picturesPath.empty() ? picturesDir(std::getenv) : options_.picturesPath;
  // The caller's own handler comes before the modal box; with neither, showMessage stays empty and
  // DesktopHost only prints.
  if (options_.showMessage) {
    host.showMessage = options_.showMessage;
  } else if (options_.modalMessages) {
    host.showMessage = [this](const std::string& message, const std::string& title) {
      window_->showMessage(message, title);
    };
  }
  host.out = options_.out;
  host.savePhoto = options_.savePhoto;
  host.openAddress = options_.openAddress;
  host.design = {1024, 768};
  host_ = std::make_unique<DesktopHost>(engine_->store(), std::move(host));
  engine_->host().setBackend(*host_);

  Director& director = engine_->director();
  // The view, the renderer and the frame size are in place before applicationDidFinishLaunching(),
  // so the game's start-up code can rely on them.
  director.setView(true);  // the window is the game's drawing view
  director.setRenderer(renderer_.get());
  resize();
  director.setDrawEveryFrame(true);
  nextFrame_ = Clock::now();
  return app.applicationDidFinishLaunching();
}

bool DesktopPlatform::ended() const {
  return closed_ || !engine_ || engine_->director().hasEnded();
}

void DesktopPlatform::close() {
  closed_ = true;
  engine_->director().end();
}

void DesktopPlatform::resize() {
  // Rendering goes by the drawable size, while handle() maps input by window_->size(); the two can
  // differ on a high-density screen.
  const Size drawable = window_->drawableSize();
  renderer_->setSurfaceSize(static_cast<int>(drawable.width), static_cast<int>(drawable.height));
  engine_->director().setFrameSize(drawable);
}

// --- Events ---------------------------------------------------------------------------------

void DesktopPlatform::handleWindow(const SDL_Event& e) {
  const bool lifecycle = options_.windowDrivesBackground;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      resize();
      // framesOut_ is set only while runFrames() runs, so the other modes print nothing here.
      if (framesOut_) {
        const Size size = window_->size();
        *framesOut_ << "resized width=" << static_cast<int>(size.width)
                    << " height=" << static_cast<int>(size.height) << " frame=" << frames_
                    << std::endl;
      }
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      // The flag makes a minimise followed by a hide count once, and below it keeps a show without
      // an earlier hide from waking the game.
      if (lifecycle && !windowBackground_) {
        windowBackground_ = true;
        enterBackground();
      }
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (lifecycle && windowBackground_) {
        windowBackground_ = false;
        enterForeground();
      }
      break;
    case SDL_WINDOWEVENT_CLOSE:
      close();
      break;
    default:
      break;
  }
}

std::optional<InputEvent> DesktopPlatform::handle(const SDL_Event& e, bool takeInput) {
  switch (e.type) {
    case SDL_QUIT:
      close();
      return std::nullopt;
    case SDL_WINDOWEVENT:
      if (e.window.windowID == window_->id()) handleWindow(e);
      return std::nullopt;
    case SDL_APP_WILLENTERBACKGROUND:
      // These app events ignore windowDrivesBackground but share the window's flag, so a
      // phone-style pause after a minimise is not told twice.
      if (!windowBackground_) {
        windowBackground_ = true;
        enterBackground();
      }
      return std::nullopt;
    case SDL_APP_DIDENTERFOREGROUND:
      if (windowBackground_) {
        windowBackground_ = false;
        enterForeground();
      }
      return std::nullopt;
    default:
      break;
  }
  if (!takeInput) return std::nullopt;
  const auto in = input_.map(e, window_->size(), engine_->director().getWinSize());
  if (!in) return std::nullopt;
  deliver(*in);
  // The event is returned even when the card took it, so in the frames mode a press on a card also
  // advances a frame.
  return in;
}

void DesktopPlatform::deliver(const InputEvent& in) {
  // The router gives nothing back when the event is not for the game, for instance while a card is
  // up.
  const auto forGame = router_.route(in, *host_);
  if (!forGame) return;
  Director& director = engine_->director();
  if (forGame->isKey) {
    director.queueKeyReleased(forGame->keyCode);
  } else {
    director.queueTouches(forGame->phase, {forGame->touch});
  }
}

// --- Frames ---------------------------------------------------------------------------------

void DesktopPlatform::frame(float dt) {
  Director& director = engine_->director();
  if (!director.isAnimating() || director.hasEnded()) return;
  // A card that has come up takes the touches that are down: the game sees them cancelled.
  for (const InputEvent& c : router_.takeTouchesForCard(input_, *host_)) {
    director.queueTouches(c.phase, {c.touch});
  }
  // Read before the step, because the step can bring a card up and update() can take one down;
  // either way the picture must be built again.
  const bool cardBefore = host_->cardUp();
  // With a card already up the director does not draw, and the frame is drawn once below with the
  // card on top. If the card comes up during the step, the game's picture is drawn over again with
  // the card before present() shows it.
  director.setDrawEveryFrame(!cardBefore);
  director.step(dt);
  host_->update(dt);
  if ((cardBefore || host_->cardUp()) && !director.hasEnded()) {
    DrawList list = director.buildFrame();
    host_->draw(list);
    renderer_->drawScreen(list);
  }
  director.setDrawEveryFrame(true);
  ++frames_;
  window_->present();
}

void DesktopPlatform::pace() {
  const auto now = Clock::now();
  if (paceByVsync_) {
    nextFrame_ = now;
    return;
  }
  // Deadlines advance by a fixed amount, so a slow frame is made up for. With a deadline of 0 and
  // a frame that ends at 20 ms, the next deadline is 16.7 ms and there is no sleep; if the next
  // frame ends at 25 ms, it sleeps until 33.3 ms. A lag of 300 ms is dropped instead of causing a
  // burst of about 18 frames.
  nextFrame_ += kFrameTime;
  if (nextFrame_ > now) {
    std::this_thread::sleep_until(nextFrame_);
  } else if (now - nextFrame_ > kMaxLag) {
    nextFrame_ = now;
  }
}

void DesktopPlatform::enterBackground() {
  // Repeated calls do nothing, so the window's events and a script can both call this and the
  // application is told once.
  if (appBackground_ || !app_) return;
  appBackground_ = true;
  app_->applicationDidEnterBackground();
  if (framesOut_) *framesOut_ << "background frame=" << frames_ << std::endl;
}

void DesktopPlatform::enterForeground() {
  if (!appBackground_ || !app_) return;
  appBackground_ = false;
  app_->applicationWillEnterForeground();
  // Time spent in the background is not caught up.
  nextFrame_ = Clock::now();
  if (framesOut_) *framesOut_ << "foreground frame=" << frames_ << std::endl;
}

void DesktopPlatform::run() {
  mode_ = Mode::Interactive;
  nextFrame_ = Clock::now();
  SDL_Event e;
  while (!ended()) {
    if (!engine_->director().isAnimating()) {
      // In the background: nothing runs until the window comes back.
      if (SDL_WaitEventTimeout(&e, 100)) handle(e, true);
      continue;
    }
    while (SDL_PollEvent(&e)) handle(e, true);
    // One of the events just handled may have closed the window, and then no further frame is run.
    if (ended()) break;
    frame();
    pace();
  }
}

void DesktopPlatform::runOnce(float dt) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, true);
  // Events are handled even in the background, since one of them may be what brings the game back.
  if (ended() || !engine_->director().isAnimating()) return;
  frame(dt);
}

// The runner's way to advance one frame. The argument is ignored: a step is kFrame long in each
// mode. Only the script mode handles events and paces here; in the frames mode runFrames() handles
// the events itself and nothing sleeps.
void DesktopPlatform::step(float) {
  SDL_Event e;
  if (mode_ == Mode::Script) {
    // The window's own events go on while a script plays; the player's input is left out.
    while (SDL_PollEvent(&e)) handle(e, false);
    // Minimised by the player, the script waits until the window is back.
    while (windowBackground_ && !ended()) {
      if (SDL_WaitEventTimeout(&e, 100)) handle(e, false);
    }
    if (ended()) return;
    frame();
    pace();
    return;
  }
  frame();
}

void DesktopPlatform::playScript(runner::Runner& runner,
                                 const std::vector<runner::Command>& commands) {
  // The mode makes step(), which the runner calls back, play in real time.
  mode_ = Mode::Script;
  nextFrame_ = Clock::now();
  runner.play(commands);
  mode_ = Mode::Interactive;
}

void DesktopPlatform::runFrames(int in, std::ostream& out, runner::Runner& runner) {
  mode_ = Mode::Frames;
  framesOut_ = &out;
  const Size size = window_->size();
  out << "ready window=" << window_->x11Window().value_or(0)
      << " width=" << static_cast<int>(size.width) << " height=" << static_cast<int>(size.height)
      << " frame=" << frames_ << std::endl;

  // Holds text until its newline arrives: after reading "wait 1" with its newline and then "ta",
  // the first line is played and "ta" waits for the next read.
  std::string pending;
  bool inputOpen = true;
  SDL_Event e;
  while (!ended() && inputOpen) {
    pollfd fd{.fd = in, .events = POLLIN, .revents = 0};
    const int ready = ::poll(&fd, 1, kCommandPollMs);
    if (ready > 0) {
      char buffer[4096];
      const ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n > 0) {
        pending.append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        // End of input or a real read error ends the loop, but only after the lines already in
        // `pending` have been played; an interrupted read is tried again.
        inputOpen = false;
        // A last line without its newline is still a line.
        if (!pending.empty() && pending.back() != '\n') pending += '\n';
      }
    }
    // Whole lines are commands, played one by one.
    for (size_t nl; !ended() && (nl = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      const runner::ParsedScript parsed = runner::parseScript(line);
      if (parsed.error) {
        // A line that does not parse gets an error answer, and the lines after it are still
        // played.
        out << "error " << parsed.error->what << std::endl;
        continue;
      }
      runner.play(parsed.commands);
      // The answer comes after the sync, so that a reader who sees "ok" can look at the window and
      // find that frame.
      window_->sync();
      out << "ok frame=" << frames_ << std::endl;
    }
    while (!ended() && SDL_PollEvent(&e)) {
      const auto taken = handle(e, true);
      // Window events, and input that maps to nothing, advance no frame and get no "input" answer.
      if (!taken) continue;
      // In the background frame() returns early, so the answer then repeats the old frame number.
      frame();
      window_->sync();
      out << "input " << (taken->isKey ? "key" : phaseName(taken->phase)) << " frame=" << frames_
          << std::endl;
    }
  }
  // The stream belongs to the caller, so later events must not write to it.
  framesOut_ = nullptr;
  mode_ = Mode::Interactive;
  if (!inputOpen) engine_->director().end();
}

}  // namespace acre::desktop
