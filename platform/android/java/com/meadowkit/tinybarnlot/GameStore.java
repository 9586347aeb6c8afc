package com.meadowkit.tinybarnlot;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileNotFoundException;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.Map;
import java.util.TreeMap;

/**
 * The game's key-value store as the host writes it: the file "acreland.store" in the app's
 * writable directory, one "key=true" or "key=false" line per key, which the game reads again on
 * every lookup. After a rewarded video watched to its end the host calls videoWatched().
 *
 * <p>Writes keep the other keys and are atomic: a temporary file beside the store is renamed over
 * it, so the game reads either the old or the new file. A file that is not a store file is kept
 * aside as "acreland.store.corrupt" (or ".corrupt.1", ...) and never written over, as the game
 * does itself.
 */
public final class GameStore {
  public static final String FILE_NAME = "acreland.store";
  public static final String ALLOW_APPLOVIN = "AllowApplovin";

  private GameStore() {}

  /** The player watched the rewarded video: the level screen unlocks the level it asked for. */
  public static boolean videoWatched(File writableDir) {
    return setBoolean(writableDir, ALLOW_APPLOVIN, true);
  }

  /** Writes one key; false when the key is not allowed or the file could not be written. */
  public static synchronized boolean setBoolean(File writableDir, String key, boolean value) {
    if (key == null || key.isEmpty() || key.matches("(?s).*[=\\r\\n\\u0000].*")) return false;
    File file = new File(writableDir, FILE_NAME);
    // The file is handled byte for byte (ISO-8859-1 maps each byte to one char), so keys that
    // are not valid UTF-8 survive, and the keys sort as the game sorts them.
    Map<String, String> values = new TreeMap<>();
    try {
      String text = new String(readAll(file), StandardCharsets.ISO_8859_1);
      if (!parse(text, values)) {
        if (!file.renameTo(asideName(file))) return false;
        values.clear();
      }
    } catch (FileNotFoundException e) {
      if (file.exists()) return false;  // there, but not readable
      values.clear();
    } catch (IOException e) {
      return false;
    }
    values.put(new String(key.getBytes(StandardCharsets.UTF_8), StandardCharsets.ISO_8859_1),
        value ? "true" : "false");

    StringBuilder out = new StringBuilder();
    for (Map.Entry<String, String> e : values.entrySet()) {
      out.append(e.getKey()).append('=').append(e.getValue()).append('\n');
    }
    return writeAtomically(file, out.toString().getBytes(StandardCharsets.ISO_8859_1));
  }

  /** The lines of a store file, as the game reads them; false when one is not key=true|false. */
  private static boolean parse(String text, Map<String, String> values) {
    for (String line : text.split("\n", -1)) {
      if (line.endsWith("\r")) line = line.substring(0, line.length() - 1);
      if (line.isEmpty()) continue;
      int eq = line.indexOf('=');
      if (eq <= 0) return false;
      String value = line.substring(eq + 1);
      if (!value.equals("true") && !value.equals("false")) return false;
      values.put(line.substring(0, eq), value);
    }
    return true;
  }

  private static byte[] readAll(File file) throws IOException {
    try (InputStream in = new FileInputStream(file)) {
      ByteArrayOutputStream bytes = new ByteArrayOutputStream();
      byte[] buffer = new byte[4096];
      for (int n; (n = in.read(buffer)) > 0; ) bytes.write(buffer, 0, n);
      return bytes.toByteArray();
    }
  }

  private static File asideName(File file) {
    File aside = new File(file.getPath() + ".corrupt");
    for (int n = 1; aside.exists(); ++n) aside = new File(file.getPath() + ".corrupt." + n);
    return aside;
  }

  // java.io only, so that it runs on every Android version; File.renameTo is rename(2), which
  // replaces the target in one step.
  private static boolean writeAtomically(File file, byte[] bytes) {
    File temp = null;
    try {
      temp = File.createTempFile(FILE_NAME + ".", ".tmp", file.getParentFile());
      try (FileOutputStream out = new FileOutputStream(temp)) {
        out.write(bytes);
        out.getFD().sync();  // the data is on the disk before the name points at it
      }
      if (temp.renameTo(file)) return true;
    } catch (IOException e) {
      // Reported below as a failed write; the store itself is unchanged.
    }
    if (temp != null && !temp.delete() && temp.exists()) temp.deleteOnExit();
    return false;
  }
}
