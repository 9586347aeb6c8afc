// The calls into the host activity: interstitial and rewarded-video advertisements, the photo
// for the gallery, and the maker's developer page in the app store.
#pragma once

namespace HostActivity {

inline constexpr const char* kClassPath = "com/meadowkit/tinybarnlot/AppActivity";

void cacheInterstitial();     // "()V": preload an interstitial advertisement
void showInterstitial();      // "()V": show the preloaded one
void ApplovinInterstitial();  // "()V": show a rewarded video; the host writes "AllowApplovin"
void SaveImageAndroidJNI(bool flag);  // "(Z)V": take "ImageSave.png" into the gallery
void openStorePage();                 // the maker's developer page (a build setting)

}  // namespace HostActivity
