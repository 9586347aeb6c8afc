// The calls into the host activity, each a static method of the host class looked up by name
// and signature; a method the host does not have is simply not called.
#include "game/HostActivity.h"

#include "engine/core/Engine.h"

namespace HostActivity {

namespace {

bool callHost(const Method& method, std::optional<bool> arg = {}) {
  return acre::Engine::get().host().callStaticVoidMethod(kClassPath, method.name, method.signature,
                                                         arg);
}

// The photo's message box: the message and the title.
constexpr const char* kPhotoMessage = "Photo Save";
constexpr const char* kPhotoSaved = "Image Save Successfully!!";
constexpr const char* kPhotoNotSaved = "The photo could not be saved.";

}  // namespace

void cacheInterstitial() {
  callHost(kCacheInterstitial);
}

void showInterstitial() {
  callHost(kShowInterstitial);
}

void ApplovinInterstitial() {
  callHost(kApplovinInterstitial);
}

bool SaveImageAndroidJNI(bool flag) {
  const bool found = callHost(kSaveImageAndroidJNI, flag);
  // A host without the method has put nothing into the gallery: the player is told so.
  acre::Engine::get().host().messageBox(kPhotoMessage, found ? kPhotoSaved : kPhotoNotSaved);
  return found;
}

void photoNotSaved() {
  acre::Engine::get().host().messageBox(kPhotoMessage, kPhotoNotSaved);
}

void openStorePage() {
  acre::Engine::get().host().openURL(ACRE_STORE_PAGE_URL);
}

}  // namespace HostActivity
