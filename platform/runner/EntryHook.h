// The entry hook of the desktop and headless builds: it streams the event log when one is asked
// for, writes its debug line (tag "main") and hands every call over to the game's delegate.
//
//   AppDelegate game;
//   runner::EntryHook app(game, &logFile);   // or nullptr for no log
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Application.h"

namespace runner {

class EntryHook : public acre::Application {
 public:
  // With `startScene`, the game launches straight into the scene of that code (a level's own
  // regression script, which need not pass through the menus).
  EntryHook(acre::Application& game, std::ostream* log, std::optional<int> startScene = {})
      : game_(game), log_(log), startScene_(startScene) {}

  acre::SurfaceAttributes surfaceAttributes() const override { return game_.surfaceAttributes(); }
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override { game_.applicationDidEnterBackground(); }
  void applicationWillEnterForeground() override { game_.applicationWillEnterForeground(); }

 private:
  acre::Application& game_;
  std::ostream* log_;
  std::optional<int> startScene_;
};

// The largest script the runner reads: far more lines than any tour.
inline constexpr size_t kMaxScriptBytes = 16u << 20;

// The whole text of a script file; nothing when it is not a regular file of at most
// kMaxScriptBytes or cannot be read, with the reason in `error` when given.
std::optional<std::string> readScriptFile(const std::string& path, std::string* error = nullptr);

}  // namespace runner
