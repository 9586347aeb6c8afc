package com.meadowkit.tinybarnlot;

import acreland.jvmtest.HostLog;

/** A host activity with every method the game calls; each call is recorded. */
public final class AppActivity {
  private AppActivity() {}

  public static void cacheInterstitial() {
    HostLog.record("cacheInterstitial()");
  }

  public static void showInterstitial() {
    HostLog.record("showInterstitial()");
  }

  public static void ApplovinInterstitial() {
    HostLog.record("ApplovinInterstitial()");
  }

  public static void SaveImageAndroidJNI(boolean flag) {
    HostLog.record("SaveImageAndroidJNI(" + flag + ")");
  }

  public static void openURL(String url) {
    HostLog.record("openURL(" + url + ")");
  }

  public static void messageBox(String message, String title) {
    HostLog.record("messageBox(" + message + "|" + title + ")");
  }
}
