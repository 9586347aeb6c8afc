// The calls into the host activity, each a static method of the host class looked up by name
// and signature; a method the host does not have is simply not called.
#include "game/HostActivity.h"

#include "engine/app/Engine.h"

namespace HostActivity {

namespace {

void callHost(const char* method, const char* signature, std::optional<bool> arg = {}) {
  acre::Engine::get().host().callStaticVoidMethod(kClassPath, method, signature, arg);
}

}  // namespace

void cacheInterstitial() {
  callHost("cacheInterstitial", "()V");
}

void showInterstitial() {
  callHost("showInterstitial", "()V");
}

void ApplovinInterstitial() {
  callHost("ApplovinInterstitial", "()V");
}

void SaveImageAndroidJNI(bool flag) {
  callHost("SaveImageAndroidJNI", "(Z)V", flag);
  // The player is told the photo was saved whether or not the host could take it.
  acre::Engine::get().host().messageBox("Photo Save", "Image Save Successfully!!");
}

void openStorePage() {
  acre::Engine::get().host().openURL(ACRE_STORE_PAGE_URL);
}

}  // namespace HostActivity
