// Debug and error lines: journaled on the running engine and handed to the log sink
// (stderr unless a platform sets its own).
#include "engine/base/Log.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace acre {

namespace {

void writeToStderr(const std::string& tag, const std::string& msg, bool) {
  std::fprintf(stderr, "%s: %s\n", tag.c_str(), msg.c_str());
}

LogSink& sink() {
  static LogSink current = writeToStderr;
  return current;
}

}  // namespace

void setLogSink(LogSink s) {
  sink() = s ? std::move(s) : LogSink(writeToStderr);
}

void debugLog(const std::string& tag, const std::string& msg) {
  if (Engine::exists()) {
    Engine::get().journal().record("log", {{"tag", tag}, {"msg", msg}});
  }
  sink()(tag, msg, false);
}

void logError(const std::string& msg) {
  if (Engine::exists()) Engine::get().journal().record("error", {{"msg", msg}});
  sink()("error", msg, true);
}

}  // namespace acre
