// acreland.js: the game in a web page. The page (index.html) mounts the store folder from the
// browser's IndexedDB, fetches the menus' assets, shows its cover and, on the tap, starts this
// program, so the audio starts inside the player's gesture. The browser's animation frames pace
// the game: each frame advances it by the real time since the one before (capped, so a long
// pause is not played at once); with --frames time runs only when a test plays script lines
// through acre_play, as the desktop's frames mode does. The page tells when it is hidden or
// shown (acre_background), and the back key on the title ends the run: the sound stops, the
// page shows its end picture, and its tap starts a new run (acre_restart).
//
//   Module.callMain(["--seed", "1"]);            // the page, on the tap
//   Module.ccall("acre_play", "number", ["string"], ["wait 6.5\ntap 521 515"]);   // tests
#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/html5.h>
#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/base/Log.h"
#include "engine/node/Scene.h"
#include "engine/node/SceneDump.h"
#include "game/GameState.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/runner/Arguments.h"
#include "platform/runner/EntryHook.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Script.h"

namespace {

constexpr const char* kStoreDir = "/persist";  // mounted from IndexedDB by the page
constexpr int kSyncEvery = 30;                 // frames between looks at the store folder

// The store page in a new tab; the host only hands over http and https addresses.
EM_JS(void, acre_open_address, (const char* url), {
  const address = UTF8ToString(url);
  if (Module.onOpenAddress) Module.onOpenAddress(address);
  window.open(address, "_blank", "noopener");
});

// The photo offered as a download of "ImageSave.png".
EM_JS(void, acre_offer_download, (const char* path), {
  const file = UTF8ToString(path);
  let bytes;
  try {
    bytes = FS.readFile(file);
  } catch (e) {
    console.warn("photo: cannot read " + file);
    return;
  }
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], {
    type:
      "image/png"
  }));
  link.download = "ImageSave.png";
  document.body.appendChild(link);
  link.click();
  link.remove();
  if (Module.onPhoto) Module.onPhoto(bytes.length);
});

// A message box as the page shows it (a note over the canvas that goes by itself).
EM_JS(void, acre_show_message, (const char* title, const char* message), {
  if (Module.showMessage) Module.showMessage(UTF8ToString(title), UTF8ToString(message));
});

// Writes the store folder back into IndexedDB (the page does it, see page.js).
EM_JS(void, acre_sync_store, (), {
  if (Module.syncStore) Module.syncStore();
});

// A level's pictures and sounds come after the menus' (the page fetches them in the background):
// 1 when they are in the file system; asking also puts that level first in the page's queue.
EM_JS(int, acre_level_assets_ready, (int level),
      { return Module.levelAssetsReady ? (Module.levelAssetsReady(level) ? 1 : 0) : 1; });

// What the page hears of the game: the running scene, a wait for a level's assets, the end.
EM_JS(void, acre_tell_scene, (const char* name), {
  if (Module.onScene) Module.onScene(UTF8ToString(name));
});
EM_JS(void, acre_tell_asset_wait, (int level), {
  if (Module.onAssetWait) Module.onAssetWait(level);
});
EM_JS(void, acre_tell_ended, (), {
  if (Module.onEnded) Module.onEnded();
});

// Debug lines go to the console's debug level; error lines are the page's warnings.
EM_JS(void, acre_console, (const char* line, int isError), {
  if (isError) {
    console.warn(UTF8ToString(line));
  } else {
    console.debug(UTF8ToString(line));
  }
});

// Longest step of one browser frame: after a longer pause the game goes on from where it was.
constexpr double kMaxFrameSeconds = 0.25;
// A loading screen routes at 6 s; while its level's assets are not in, it is held just before.
constexpr double kLoadingHoldAt = 5.9;

struct WebGame {
  std::unique_ptr<acre::desktop::DesktopPlatform> platform;
  AppDelegate game;
  std::unique_ptr<runner::EntryHook> hook;
  std::unique_ptr<runner::Runner> runner;
  uint64_t lastSync = 0;
  std::filesystem::file_time_type storeWritten{};
  double lastFrameMs = 0;  // the browser's time of the frame before (the launch, at first)
  const acre::Scene* scene = nullptr;
  double sceneSeconds = 0;  // how long the running scene has run
  bool waiting = false;     // a loading screen is held for its level's assets

  // The runner plays on the platform, and the platform's engine runs the game: they go first.
  ~WebGame() {
    runner.reset();
    platform.reset();
  }
};

// What the page's arguments asked for, kept for the runs after the first.
struct PageArguments {
  runner::Arguments args;
  bool frames = false;
};

PageArguments page;
WebGame* web = nullptr;

// The store file as IndexedDB should have it: written back whenever it changed.
void syncStoreIfChanged() {
  std::error_code ec;
  const auto file = std::filesystem::path(kStoreDir) / acre::KeyValueStore::kFileName;
  const auto written = std::filesystem::last_write_time(file, ec);
  if (ec || written == web->storeWritten) return;
  web->storeWritten = written;
  acre_sync_store();
}

const acre::Scene* runningScene() {
  return web->platform->engine().director().getRunningScene();
}

// The page hears of every new scene; the time a scene has run starts again with it.
void noticeScene() {
  const acre::Scene* scene = runningScene();
  if (scene == web->scene) return;
  web->scene = scene;
  web->sceneSeconds = 0;
  acre_tell_scene(scene ? std::string(scene->layerName()).c_str() : "");
}

// The level a loading screen is about to build, or 0 (the menus, whose assets come first).
int levelBeingLoaded() {
  const acre::Scene* scene = runningScene();
  if (!scene || scene->layerName() != "LoadingScreen" || !isGameLoaded) return 0;
  return whichLevelSelected >= kSceneHorse && whichLevelSelected <= kSceneTractor
             ? whichLevelSelected
             : 0;
}

// The step of this frame: a loading screen whose level's assets are not in yet stops just
// before it routes, so the level never starts without its pictures.
double allowedStep(double dt) {
  const int level = levelBeingLoaded();
  if (level == 0 || acre_level_assets_ready(level)) {
    web->waiting = false;
    return dt;
  }
  if (web->sceneSeconds + dt < kLoadingHoldAt) return dt;
  if (!web->waiting) {
    web->waiting = true;
    acre_tell_asset_wait(level);
  }
  return std::max(0.0, kLoadingHoldAt - web->sceneSeconds);
}

// One game step, then the bookkeeping of the page: the scene, the store, the end.
void advance(double dt) {
  const bool running = web->platform->engine().director().isAnimating();
  web->platform->runOnce(static_cast<float>(dt));
  if (running) web->sceneSeconds += dt;
  noticeScene();
}

// The run has ended (the back key on the title), as an app ends: the sound stops at once, the
// store is written, the run's platform (its window, its sound) goes, and the page shows its end
// picture.
void endRun() {
  web->platform->audio().haltAll();
  syncStoreIfChanged();
  delete web;
  web = nullptr;
  acre_tell_ended();
}

EM_BOOL onAnimationFrame(double timeMs, void*) {
  if (!web) return EM_FALSE;
  if (!page.frames && web->platform->engine().director().isAnimating()) {
    const double dt = std::clamp((timeMs - web->lastFrameMs) / 1000.0, 0.0, kMaxFrameSeconds);
    advance(allowedStep(dt));
  }
  web->lastFrameMs = timeMs;
  const uint64_t frames = web->platform->framesStepped();
  if (frames - web->lastSync >= kSyncEvery) {
    web->lastSync = frames;
    syncStoreIfChanged();
  }
  if (web->platform->ended()) {
    endRun();
    return EM_FALSE;
  }
  return EM_TRUE;
}

// A new run: a new platform and game, from the initial game state, launched and looping.
int startRun() {
  web = new WebGame;
  acre::desktop::DesktopOptions options;
  options.window = page.args.screen;
  options.seed = page.args.seed;
  options.assetPaths = {ACRE_ASSET_DIR};
  options.writablePath = kStoreDir;
  options.modalMessages = false;
  options.vsync = true;
  options.windowDrivesBackground = false;  // the page tells it (acre_background)
  options.openAddress = [](const std::string& url) {
    if (!acre::desktop::Opener::isWebAddress(url)) {
      acre::logError("not opening the address: not a web address: " + url);
      return;
    }
    acre_open_address(url.c_str());
  };
  options.savePhoto = [](const std::filesystem::path& photo) {
    acre_offer_download(photo.c_str());
  };
  options.showMessage = [](const std::string& message, const std::string& title) {
    acre_show_message(title.c_str(), message.c_str());
  };
  web->platform = std::make_unique<acre::desktop::DesktopPlatform>(options);
  web->hook = std::make_unique<runner::EntryHook>(web->game, nullptr);
  if (!web->platform->launch(*web->hook)) {
    std::cerr << "acreland: the game did not start (no WebGL)\n";
    delete web;
    web = nullptr;
    return 1;
  }
  web->runner = std::make_unique<runner::Runner>(*web->platform, runner::RunnerOptions{});
  noticeScene();
  // The launch is the first moment of the game's time: the first frame plays from there.
  web->lastFrameMs = emscripten_get_now();
  emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
  return 0;
}

}  // namespace

// --- What the page and the tests call ------------------------------------------------------

extern "C" {

// Plays script lines at once (frames mode); 0, or 2 with the error line for a bad script.
// The lines run without the page's turn: a loading screen does not wait for its level's assets
// here (the tests wait for all of them first, or step with acre_step).
EMSCRIPTEN_KEEPALIVE int acre_play(const char* script) {
  if (!web) return 2;
  const runner::ParsedScript parsed = runner::parseScript(script);
  if (parsed.error) {
    std::cerr << parsed.error->text() << "\n";
    return 2;
  }
  web->runner->play(parsed.commands);
  noticeScene();
  syncStoreIfChanged();
  return 0;
}

// Frames mode: n frames, each taking the page's input first (clicks and touches of a test).
// A loading screen waits for its level's assets here as it does in real time.
EMSCRIPTEN_KEEPALIVE int acre_step(int n) {
  if (!web) return 0;
  for (int i = 0; i < n && !web->platform->ended(); ++i) {
    advance(allowedStep(acre::desktop::DesktopPlatform::kFrame));
  }
  syncStoreIfChanged();
  return static_cast<int>(web->platform->framesStepped());
}

// The running scene as text (see engine/node/SceneDump.h).
EMSCRIPTEN_KEEPALIVE const char* acre_dump() {
  static std::string text;
  text.clear();
  if (web) {
    if (const acre::Scene* scene = web->platform->engine().director().getRunningScene()) {
      text = acre::dumpTree(*scene);
    }
  }
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int acre_frames() {
  return web ? static_cast<int>(web->platform->framesStepped()) : 0;
}

// The class of the running scene's layer ("MainScreen").
EMSCRIPTEN_KEEPALIVE const char* acre_scene() {
  static std::string name;
  name.clear();
  if (web) {
    if (const acre::Scene* scene = web->platform->engine().director().getRunningScene()) {
      name = std::string(scene->layerName());
    }
  }
  return name.c_str();
}

EMSCRIPTEN_KEEPALIVE int acre_music_playing() {
  return web && Mix_PlayingMusic() && !Mix_PausedMusic();
}

// Where the music is, in seconds.
EMSCRIPTEN_KEEPALIVE double acre_music_position() {
  return web ? web->platform->audio().musicPosition() : 0;
}

// The program's memory, in bytes: the wasm heap's whole size (which only grows) and the part
// of it that malloc has handed out and not had back (the soak's report).
EMSCRIPTEN_KEEPALIVE double acre_heap_size() {
  return static_cast<double>(emscripten_get_heap_size());
}
EMSCRIPTEN_KEEPALIVE double acre_heap_in_use() {
  return static_cast<double>(mallinfo().uordblks);
}

// The back key from the page (Escape or Backspace, which the page takes from the browser): a
// press (1) or a release (0), as the window's own key events.
EMSCRIPTEN_KEEPALIVE void acre_back_key(int down) {
  if (!web) return;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SDLK_ESCAPE;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  e.key.windowID = web->platform->window().id();
  SDL_PushEvent(&e);
}

// The page is hidden (1) or shown again (0): the game goes to the background or comes back at
// once, as an app does; the time spent hidden is not played.
EMSCRIPTEN_KEEPALIVE void acre_background(int hidden) {
  if (!web) return;
  if (hidden) {
    web->platform->enterBackground();
  } else {
    web->platform->enterForeground();
    web->lastFrameMs = emscripten_get_now();
  }
}

// The tap on the end picture: the old run goes and a new one starts from the initial state.
EMSCRIPTEN_KEEPALIVE int acre_restart() {
  if (web) return 0;
  return startRun() == 0 ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int acre_store_bool(const char* key) {
  return web && web->platform->engine().store().getBool(key, false) ? 1 : 0;
}

}  // extern "C"

int main(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--frames") {
      page.frames = true;
    } else {
      words.push_back(word);
    }
  }
  if (auto problem = runner::parseArguments(words, page.args)) {
    std::cerr << "acreland: " << *problem << "\n";
    return 2;
  }
  acre::setLogSink([](const std::string& tag, const std::string& msg, bool isError) {
    const std::string line = isError ? msg : tag + ": " + msg;
    acre_console(line.c_str(), isError ? 1 : 0);
  });

  // The page takes the keys the game uses and leaves every other key to the browser, so SDL
  // listens to none.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#no-keyboard");

  std::error_code ec;
  std::filesystem::create_directories(kStoreDir, ec);
  return startRun();
}
