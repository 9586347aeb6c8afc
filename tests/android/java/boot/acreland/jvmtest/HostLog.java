package acreland.jvmtest;

import java.util.ArrayList;
import java.util.List;

/** What the test host activities were asked to do, in order, and on which threads. */
public final class HostLog {
  private static final List<String> calls = new ArrayList<>();
  private static final List<String> threads = new ArrayList<>();

  private HostLog() {}

  public static synchronized void record(String call) {
    calls.add(call);
    threads.add(Thread.currentThread().getName());
  }

  /** The calls since the last take, oldest first. */
  public static synchronized String[] takeCalls() {
    String[] out = calls.toArray(new String[0]);
    calls.clear();
    return out;
  }

  /** The names of the threads that made those calls; taken together with takeCalls. */
  public static synchronized String[] takeThreads() {
    String[] out = threads.toArray(new String[0]);
    threads.clear();
    return out;
  }

  public static boolean threadAlive(String name) {
    for (Thread t : Thread.getAllStackTraces().keySet()) {
      if (t.getName().equals(name) && t.isAlive()) return true;
    }
    return false;
  }
}
