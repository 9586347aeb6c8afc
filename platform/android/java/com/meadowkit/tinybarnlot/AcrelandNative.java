package com.meadowkit.tinybarnlot;

/**
 * The game library as the host activity sees it: loading this class loads the library (whose
 * entry hook makes the game's application delegate), and these are the calls the host makes.
 *
 * <p>nativeSetWritablePath and nativeSetApk may be called on any thread, before the first
 * surface. Every other call is made on the game's thread, the one that owns the GL context (a
 * GLSurfaceView's renderer thread; its queueEvent carries touches, the back key and
 * onPause/onResume there). The renderer calls nativeSurfaceCreated, nativeSurfaceChanged and
 * nativeDrawFrame from onSurfaceCreated, onSurfaceChanged and onDrawFrame.
 */
public final class AcrelandNative {
  public static final int TOUCH_BEGAN = 0;
  public static final int TOUCH_MOVED = 1;
  public static final int TOUCH_ENDED = 2;
  public static final int TOUCH_CANCELLED = 3;

  static {
    System.loadLibrary("acreland_android");
  }

  private AcrelandNative() {}

  /** The app's writable directory (Context.getFilesDir()): the store and the photo live there. */
  public static native void nativeSetWritablePath(String path);

  /**
   * The app's own APK (getApplicationInfo().sourceDir) and the folder inside it that holds the
   * game's pictures, particle files and sounds ("assets").
   */
  public static native void nativeSetApk(String apkPath, String assetFolder);

  /**
   * The renderer's onSurfaceCreated: at the start and after every loss of the EGL context. The
   * library makes its drawing again in the new context, which is current on this thread.
   */
  public static native void nativeSurfaceCreated();

  /**
   * The renderer's onSurfaceChanged, with the surface's size in pixels. The first call launches
   * the game, with its assets read from the APK.
   */
  public static native void nativeSurfaceChanged(int widthPixels, int heightPixels);

  /**
   * The renderer's onDrawFrame: one step of the game of the given seconds (the time since the
   * last frame), drawn into the surface. False once the game has ended (finish the activity then).
   */
  public static native boolean nativeDrawFrame(float seconds);

  /**
   * For a host that steps the game without drawing it: makes the engine and launches the game,
   * of the given size in pixels, with its assets read from the folder assetDir on disk. Later
   * calls (a new surface) launch nothing again. False when the game could not be launched.
   */
  public static native boolean nativeLaunch(String assetDir, int widthPixels, int heightPixels);

  /**
   * For a host that steps the game without drawing it: one frame of the given seconds; false once
   * the game has ended (finish the activity then).
   */
  public static native boolean nativeFrame(float seconds);

  /** A touch in the surface's pixels, origin top-left; phase is one of the TOUCH_ values. */
  public static native void nativeTouch(int phase, int id, float xPixels, float yPixels);

  /** The back key was released. */
  public static native void nativeBackKey();

  /** The activity went to the background (onPause). */
  public static native void nativePause();

  /** The activity came back (onResume). */
  public static native void nativeResume();
}
