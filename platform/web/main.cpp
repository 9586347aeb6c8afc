// acreland.js: the game in a web page. The page (index.html) mounts the store folder from the
// browser's IndexedDB, shows a "tap to start" cover and, on the tap, starts this program, so the
// audio starts inside the player's gesture. The browser's animation frames pace the game, one
// fixed 1/60 s step a frame; with --frames time runs only when a test plays script lines
// through acre_play, as the desktop's frames mode does.
//
//   Module.callMain(["--seed", "1"]);            // the page, on the tap
//   Module.ccall("acre_play", "number", ["string"], ["wait 6.5\ntap 521 515"]);   // tests
#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>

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

// Writes the store folder back into IndexedDB. A change while a write is under way is written
// by one more write after it.
EM_JS(void, acre_sync_store, (), {
  if (Module.storeSyncing) {
    Module.storeSyncAgain = true;
    return;
  }
  Module.storeSyncing = true;
  const write = function() {
    Module.storeSyncAgain = false;
    FS.syncfs(
        false, function(err) {
          if (err) console.warn("store: cannot write to IndexedDB: " + err);
          if (Module.storeSyncAgain) return write();
          Module.storeSyncing = false;
          if (Module.onStoreSynced) Module.onStoreSynced();
        });
  };
  write();
});

struct WebGame {
  std::unique_ptr<acre::desktop::DesktopPlatform> platform;
  AppDelegate game;
  std::unique_ptr<runner::EntryHook> hook;
  std::unique_ptr<runner::Runner> runner;
  bool frames = false;
  uint64_t lastSync = 0;
  std::filesystem::file_time_type storeWritten{};
};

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

void tick() {
  if (!web->frames) web->platform->runOnce();
  const uint64_t frames = web->platform->framesStepped();
  if (frames - web->lastSync >= kSyncEvery) {
    web->lastSync = frames;
    syncStoreIfChanged();
  }
  if (web->platform->ended()) {
    emscripten_cancel_main_loop();
    EM_ASM({
      if (Module.onEnded) Module.onEnded();
    });
  }
}

}  // namespace

// --- What the page and the tests call ------------------------------------------------------

extern "C" {

// Plays script lines at once (frames mode); 0, or 2 with the error line for a bad script.
EMSCRIPTEN_KEEPALIVE int acre_play(const char* script) {
  if (!web) return 2;
  const runner::ParsedScript parsed = runner::parseScript(script);
  if (parsed.error) {
    std::cerr << parsed.error->text() << "\n";
    return 2;
  }
  web->runner->play(parsed.commands);
  syncStoreIfChanged();
  return 0;
}

// Frames mode: n frames, each taking the page's input first (clicks and touches of a test).
EMSCRIPTEN_KEEPALIVE int acre_step(int n) {
  if (!web) return 0;
  for (int i = 0; i < n && !web->platform->ended(); ++i) web->platform->runOnce();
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
  return Mix_PlayingMusic() && !Mix_PausedMusic();
}

EMSCRIPTEN_KEEPALIVE int acre_store_bool(const char* key) {
  return web && web->platform->engine().store().getBool(key, false) ? 1 : 0;
}

}  // extern "C"

int main(int argc, char** argv) {
  std::vector<std::string> words;
  bool frames = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--frames") {
      frames = true;
    } else {
      words.push_back(word);
    }
  }
  runner::Arguments args;
  if (auto problem = runner::parseArguments(words, args)) {
    std::cerr << "acreland: " << *problem << "\n";
    return 2;
  }

  std::error_code ec;
  std::filesystem::create_directories(kStoreDir, ec);

  web = new WebGame;
  web->frames = frames;
  acre::desktop::DesktopOptions options;
  options.window = args.screen;
  options.seed = args.seed;
  options.assetPaths = {ACRE_ASSET_DIR};
  options.writablePath = kStoreDir;
  options.modalMessages = false;
  options.vsync = true;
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
    return 1;
  }
  web->runner = std::make_unique<runner::Runner>(*web->platform, runner::RunnerOptions{});
  emscripten_set_main_loop(tick, 0, false);
  return 0;
}
