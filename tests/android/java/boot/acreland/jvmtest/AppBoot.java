package acreland.jvmtest;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

/**
 * Starts the app in the test VM the way a phone does: the app's classes (the library's Java side
 * and one variant of the host activity) in a class loader of their own, which the system loader
 * cannot see into, and the library loaded from there.
 */
public final class AppBoot {
  private AppBoot() {}

  public static ClassLoader start(String[] classDirs) throws Exception {
    URL[] urls = new URL[classDirs.length];
    for (int i = 0; i < classDirs.length; ++i) urls[i] = new File(classDirs[i]).toURI().toURL();
    URLClassLoader loader = new URLClassLoader(urls, AppBoot.class.getClassLoader());
    // Initializing the class runs its System.loadLibrary, and with it the entry hook.
    Class.forName("com.meadowkit.tinybarnlot.AcrelandNative", true, loader);
    return loader;
  }
}
