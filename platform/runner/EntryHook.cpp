// The entry hook shared by the desktop and headless builds.
#include "platform/runner/EntryHook.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/files/ReadFile.h"

namespace runner {

bool EntryHook::applicationDidFinishLaunching() {
  auto& journal = acre::Engine::get().journal();
  if (log_) {
    // What the platform journaled before the launch comes first.
    for (const auto& event : journal.events()) *log_ << event.toJson() << '\n';
    journal.setListener([this](const acre::JournalEvent& event) {
      *log_ << event.toJson() << '\n' << std::flush;
    });
  }
  // The log is streamed; nothing reads the events back, so a long session keeps none.
  journal.setKeepEvents(false);
  acre::debugLog("main", "main");
  if (startScene_) return game_.applicationDidFinishLaunchingAt(*startScene_);
  return game_.applicationDidFinishLaunching();
}

std::optional<std::string> readScriptFile(const std::string& path, std::string* error) {
  std::string text;
  if (!acre::isOk(acre::readRegularFile(path, kMaxScriptBytes, text, error))) return std::nullopt;
  return text;
}

}  // namespace runner
