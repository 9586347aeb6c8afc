// The simulated host activity: the game's static methods exist, nothing else does. The
// rewarded video is "watched" when the desktop or a test says so.
#include "platform/runner/SimulatedHost.h"

#include "engine/store/KeyValueStore.h"
#include "game/HostActivity.h"

namespace acre {

bool SimulatedHost::call(const HostMethod& called, std::optional<bool> arg) {
  const std::string_view classPath = called.where, method = called.name, signature = called.form;
  if (classPath != HostActivity::kClassPath) return false;
  for (const HostActivity::Method& m : HostActivity::kMethods) {
    if (method != m.name || signature != m.form) continue;
    // A boolean argument goes with "(Z)V" only, as the native interface would require.
    const bool takesBool = signature == "(Z)V";
    if (takesBool != arg.has_value()) return false;
    if (method == HostActivity::kApplovinInterstitial.name) videoRequested_ = true;
    return true;
  }
  return false;
}

void SimulatedHost::reportVideoWatched() {
  // The real host writes the flag whenever its video flow completes, asked for or not.
  store_.setBool(HostActivity::kVideoUnlockKey, true);
  store_.flush();
  videoRequested_ = false;
}

}  // namespace acre
