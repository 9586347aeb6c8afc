// The calls into the host activity: interstitial and rewarded-video advertisements, the photo
// for the gallery, and the maker's developer page in the app store.
#pragma once

namespace HostActivity {

inline constexpr const char* kClassPath = "com/meadowkit/tinybarnlot/AppActivity";

void cacheInterstitial();     // "()V": preload an interstitial advertisement
void showInterstitial();      // "()V": show the preloaded one
void ApplovinInterstitial();  // "()V": show a rewarded video; the host writes "AllowApplovin"
// "(Z)V": take "ImageSave.png" into the gallery, then the message box tells the player whether
// it went. False when the host has no such method (nothing is in the gallery).
bool SaveImageAndroidJNI(bool flag);
// The message box of a photo that could not be saved.
void photoNotSaved();
void openStorePage();  // the maker's developer page (a build setting)

}  // namespace HostActivity
