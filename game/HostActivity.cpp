// The calls into the host activity, each a static method of the host class looked up by name
// and signature; a method the host does not have is simply not called.
#include "game/HostActivity.h"

#include "engine/core/Engine.h"
#include "game/ParentalGate.h"

namespace HostActivity {

namespace {

bool callHost(const Method& method, std::optional<bool> arg = {}) {
  return acre::Engine::get().host().call(method, arg);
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
  const bool saved = callHost(kSaveImageAndroidJNI, flag);
  // A host without the method, or whose method failed, has put nothing into the gallery: the
  // player is told so.
  acre::Engine::get().host().messageBox(kPhotoMessage, saved ? kPhotoSaved : kPhotoNotSaved);
  return saved;
}

void photoNotSaved() {
  acre::Engine::get().host().messageBox(kPhotoMessage, kPhotoNotSaved);
}

void openStorePage() {
  // Built with the grown-up's gate, every more-apps press meets it first.
  if constexpr (ACRE_PARENTAL_GATE) {
    ParentalGate::ask([] { acre::Engine::get().host().openURL(ACRE_STORE_PAGE_URL); });
  } else {
    acre::Engine::get().host().openURL(ACRE_STORE_PAGE_URL);
  }
}

}  // namespace HostActivity
