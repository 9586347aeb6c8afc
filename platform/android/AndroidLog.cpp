// Log lines into logcat on a phone; into stderr (and the observer) where the library runs in a
// desktop JVM. Lines may come from any thread the game or the host calls in on.
#include "AndroidLog.h"

#ifdef __ANDROID__
#include <android/log.h>
#else
#include <cstdio>
#include <mutex>
#endif

namespace acre::android {

#ifdef __ANDROID__

void writePlatformLog(LogPriority priority, const std::string& tag, const std::string& msg) {
  __android_log_write(priority == LogPriority::Error ? ANDROID_LOG_ERROR : ANDROID_LOG_DEBUG,
                      tag.c_str(), msg.c_str());
}

#else

namespace {

std::mutex& logMutex() {
  static std::mutex m;
  return m;
}

LogObserver& observer() {
  static LogObserver o;
  return o;
}

}  // namespace

void setLogObserver(LogObserver o) {
  std::lock_guard lock(logMutex());
  observer() = std::move(o);
}

void writePlatformLog(LogPriority priority, const std::string& tag, const std::string& msg) {
  std::lock_guard lock(logMutex());
  std::fprintf(stderr, "%c/%s: %s\n", priority == LogPriority::Error ? 'E' : 'D', tag.c_str(),
               msg.c_str());
  if (observer()) observer()(priority, tag, msg);
}

#endif

LogSink platformLogSink() {
  return [](const std::string& tag, const std::string& msg, bool isError) {
    if (isError) {
      writePlatformLog(LogPriority::Error, kErrorTag, msg);
    } else {
      writePlatformLog(LogPriority::Debug, tag, msg);
    }
  };
}

}  // namespace acre::android
