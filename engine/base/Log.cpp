// Debug and error lines: handed to the recorder (the running engine's journal) and to the log
// sink (stderr unless a platform sets its own).
#include "engine/base/Log.h"

#include <cstdio>

namespace acre {

namespace {

void writeToStderr(const std::string& tag, const std::string& msg, bool) {
  std::fprintf(stderr, "%s: %s\n", tag.c_str(), msg.c_str());
}

LogSink& sink() {
  static LogSink current = writeToStderr;
  return current;
}

LogSink& recorder() {
  static LogSink current;
  return current;
}

}  // namespace

void setLogSink(LogSink s) {
  sink() = s ? std::move(s) : LogSink(writeToStderr);
}

void setLogRecorder(LogSink r) {
  recorder() = std::move(r);
}

void debugLog(const std::string& tag, const std::string& msg) {
  if (recorder()) recorder()(tag, msg, false);
  sink()(tag, msg, false);
}

void logError(const std::string& msg) {
  if (recorder()) recorder()("error", msg, true);
  sink()("error", msg, true);
}

}  // namespace acre
