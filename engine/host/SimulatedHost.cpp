// The simulated host activity: the game's four static methods exist, nothing else does. The
// rewarded video is "watched" when the desktop or a test says so.
#include "engine/host/SimulatedHost.h"

#include <array>

#include "engine/store/KeyValueStore.h"

namespace acre {

namespace {

struct HostMethod {
  const char* name;
  const char* signature;
};

constexpr std::array<HostMethod, 4> kMethods{{
    {"cacheInterstitial", "()V"},
    {"showInterstitial", "()V"},
    {"ApplovinInterstitial", "()V"},
    {"SaveImageAndroidJNI", "(Z)V"},
}};

}  // namespace

bool SimulatedHost::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                         const std::string& signature, std::optional<bool> arg) {
  if (classPath != kHostClass) return false;
  for (const HostMethod& m : kMethods) {
    if (method != m.name || signature != m.signature) continue;
    // A boolean argument goes with "(Z)V" only, as the native interface would require.
    const bool takesBool = signature == "(Z)V";
    if (takesBool != arg.has_value()) return false;
    if (method == "ApplovinInterstitial") videoRequested_ = true;
    return true;
  }
  return false;
}

void SimulatedHost::reportVideoWatched() {
  // The real host writes the flag whenever its video flow completes, asked for or not.
  store_.setBool("AllowApplovin", true);
  store_.flush();
  videoRequested_ = false;
}

}  // namespace acre
