package com.meadowkit.tinybarnlot;

/**
 * An older copy of the library's class, as a host that has not updated it carries: no APK, no
 * surface calls. The test checks that such a host still launches and steps the game.
 *
 * <p>The game library as the host activity sees it: loading this class loads the library (whose
 * entry hook makes the game's application delegate), and these are the calls the host makes.
 *
 * <p>nativeSetWritablePath may be called on any thread, before nativeLaunch. Every other call
 * is made on the game's thread, the one that owns the GL context (a GLSurfaceView's renderer
 * thread; its queueEvent carries touches, the back key and onPause/onResume there).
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
   * Makes the engine and launches the game on the first drawing surface, of the given size in
   * pixels. The game's pictures, particle files and sounds are read from assetDir. Later calls
   * (a new surface) launch nothing again. False when the game could not be launched.
   */
  public static native boolean nativeLaunch(String assetDir, int widthPixels, int heightPixels);

  /** One frame of the given seconds; false once the game has ended (finish the activity then). */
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
