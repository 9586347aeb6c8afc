// The calls into the host activity: interstitial and rewarded-video advertisements, the photo
// for the gallery, and the maker's developer page in the app store.
#pragma once

#include <array>

#include "engine/host/Host.h"

namespace HostActivity {

// The host class and its static methods, written here once: the game calls them through the
// engine's host as these named operations (where: the class path; form: the signature, "()V",
// or "(Z)V" for the one that takes a boolean), and the simulated hosts of the desktop and the
// headless runner have exactly these.
inline constexpr const char* kClassPath = "com/meadowkit/tinybarnlot/AppActivity";
using Method = acre::HostMethod;
inline constexpr Method kCacheInterstitial{"cacheInterstitial", kClassPath, "()V"};
inline constexpr Method kShowInterstitial{"showInterstitial", kClassPath, "()V"};
inline constexpr Method kApplovinInterstitial{"ApplovinInterstitial", kClassPath, "()V"};
inline constexpr Method kSaveImageAndroidJNI{"SaveImageAndroidJNI", kClassPath, "(Z)V"};
inline constexpr std::array<Method, 4> kMethods{kCacheInterstitial, kShowInterstitial,
                                                kApplovinInterstitial, kSaveImageAndroidJNI};
// The store key the host writes true when a rewarded video has been watched to its end.
inline constexpr const char* kVideoUnlockKey = "AllowApplovin";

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
