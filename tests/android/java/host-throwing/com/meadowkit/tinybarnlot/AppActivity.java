package com.meadowkit.tinybarnlot;

import acreland.jvmtest.HostLog;

/**
 * A host activity whose advertisement and gallery methods throw (no network, no gallery); the
 * others work and are recorded.
 */
public final class AppActivity {
  private AppActivity() {}

  public static void cacheInterstitial() {
    HostLog.record("cacheInterstitial()");
    throw new IllegalStateException("no advertisement network");
  }

  public static void showInterstitial() {
    HostLog.record("showInterstitial()");
  }

  public static void ApplovinInterstitial() {
    HostLog.record("ApplovinInterstitial()");
  }

  public static void SaveImageAndroidJNI(boolean flag) {
    HostLog.record("SaveImageAndroidJNI(" + flag + ")");
    throw new SecurityException("no gallery permission");
  }

  public static void openURL(String url) {
    HostLog.record("openURL(" + url + ")");
  }

  public static void messageBox(String message, String title) {
    HostLog.record("messageBox(" + message + "|" + title + ")");
  }
}
