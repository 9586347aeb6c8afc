package com.meadowkit.tinybarnlot;

import acreland.jvmtest.HostLog;

/**
 * A host activity that lacks two of the game's methods: showInterstitial exists only with
 * another signature, and there is no messageBox.
 */
public final class AppActivity {
  private AppActivity() {}

  public static void cacheInterstitial() {
    HostLog.record("cacheInterstitial()");
  }

  public static void showInterstitial(boolean now) {
    HostLog.record("showInterstitial(" + now + ")");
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
}
