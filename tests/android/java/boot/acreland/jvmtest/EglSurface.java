package acreland.jvmtest;

/**
 * The test's stand-in for the EGL work of a GLSurfaceView: an OpenGL ES 2 context current on a
 * pbuffer of Mesa's surfaceless display, on the calling thread. Its framebuffer 0 stands for the
 * window, as a GLSurfaceView's does. The natives are the test driver's own (registered by it).
 */
public final class EglSurface {
  private EglSurface() {}

  /** Makes a new context and a pbuffer of the size, current on this thread; false if it fails. */
  public static native boolean create(int width, int height);

  /** Releases and destroys the context and its pbuffer: every GL name in it is gone. */
  public static native void destroy();

  /** The pbuffer's pixels as GL reads them: RGBA, the bottom row first. */
  public static native byte[] readPixels(int width, int height);

  /**
   * Fills the pbuffer with one colour, as a window's buffer after a swap holds anything: a frame
   * that draws nothing shows it.
   */
  public static native void scribble();

  /** The GL error flag of the current context (GL_NO_ERROR is 0); reading it clears it. */
  public static native int glError();
}
