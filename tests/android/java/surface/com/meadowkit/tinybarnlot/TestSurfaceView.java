package com.meadowkit.tinybarnlot;

import acreland.jvmtest.EglSurface;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/**
 * What a GLSurfaceView does for the host, in the test VM: one GL thread ("GLThread 1") that owns
 * the context, and a renderer that calls the library as docs/android.md shows. The test driver
 * calls these methods from its own thread; each one runs on the GL thread and waits for it.
 */
public final class TestSurfaceView {
  /** The host's GLSurfaceView.Renderer, as the guide writes it (without the GL10 arguments). */
  static final class GameRenderer {
    private long lastFrameNanos;
    private boolean running = true;

    void onSurfaceCreated() {
      AcrelandNative.nativeSurfaceCreated();
    }

    void onSurfaceChanged(int width, int height) {
      AcrelandNative.nativeSurfaceChanged(width, height);
    }

    void onDrawFrame(float seconds) {
      if (running && !AcrelandNative.nativeDrawFrame(seconds)) running = false;
    }
  }

  /** Frames of the test are 1/60 s of the game's time, as the headless runner's. */
  private static final float FRAME = 1.0f / 60;

  private static final ExecutorService glThread =
      Executors.newSingleThreadExecutor(
          r -> {
            Thread t = new Thread(r, "GLThread 1");
            t.setDaemon(true);
            return t;
          });
  private static GameRenderer renderer = new GameRenderer();
  private static int width;
  private static int height;

  private TestSurfaceView() {}

  private static <T> T onGlThread(Callable<T> work) throws Exception {
    return glThread.submit(work).get();
  }

  /** The view is attached: a context and its surface, then onSurfaceCreated, onSurfaceChanged. */
  public static boolean start(int w, int h) throws Exception {
    width = w;
    height = h;
    return onGlThread(
        () -> {
          if (!EglSurface.create(width, height)) return false;
          renderer.onSurfaceCreated();
          renderer.onSurfaceChanged(width, height);
          return true;
        });
  }

  /** Draws `count` frames; false once the game has ended. */
  public static boolean drawFrames(int count) throws Exception {
    return onGlThread(
        () -> {
          for (int i = 0; i < count && renderer.running; ++i) renderer.onDrawFrame(FRAME);
          return renderer.running;
        });
  }

  /** A touch as the host forwards it, carried to the GL thread (queueEvent). */
  public static void queueTouch(int phase, int id, float x, float y) throws Exception {
    onGlThread(
        () -> {
          AcrelandNative.nativeTouch(phase, id, x, y);
          return null;
        });
  }

  /** The activity's onPause and onResume, carried to the GL thread (queueEvent). */
  public static void onPause() throws Exception {
    onGlThread(
        () -> {
          AcrelandNative.nativePause();
          return null;
        });
  }

  public static void onResume() throws Exception {
    onGlThread(
        () -> {
          AcrelandNative.nativeResume();
          return null;
        });
  }

  /** The surface's pixels, RGBA, bottom row first. */
  public static byte[] readPixels() throws Exception {
    return onGlThread(() -> EglSurface.readPixels(width, height));
  }

  /** The surface's buffer is swapped: what it held before the next frame is not the frame. */
  public static void scribble() throws Exception {
    onGlThread(
        () -> {
          EglSurface.scribble();
          return null;
        });
  }

  public static int glError() throws Exception {
    return onGlThread(EglSurface::glError);
  }

  /** The EGL context is lost (the app was in the background): a new one, nobody told yet. */
  public static boolean loseContext() throws Exception {
    return onGlThread(
        () -> {
          EglSurface.destroy();
          return EglSurface.create(width, height);
        });
  }

  /** What a GLSurfaceView does after making the new context: the renderer hears of it. */
  /**
   * The host finished its activity and Android started a new one in the same process: a new
   * view with a new renderer, a new context and its surface.
   */
  public static boolean newActivity() throws Exception {
    return onGlThread(
        () -> {
          EglSurface.destroy();
          if (!EglSurface.create(width, height)) return false;
          renderer = new GameRenderer();
          renderer.onSurfaceCreated();
          renderer.onSurfaceChanged(width, height);
          return true;
        });
  }

  public static void surfaceCreatedAgain() throws Exception {
    onGlThread(
        () -> {
          renderer.onSurfaceCreated();
          renderer.onSurfaceChanged(width, height);
          return null;
        });
  }
}
