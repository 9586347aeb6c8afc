// The platform log behind the engine's debug log: logcat on a phone. On a desktop JVM, where
// there is no logcat, the same lines go to stderr as "D/tag: message" and to an observer.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Log.h"

namespace acre::android {

enum class LogPriority { Debug, Error };

// The tag error lines carry in the platform log.
inline constexpr const char* kErrorTag = "acreland";

// Writes one line to the platform log.
void writePlatformLog(LogPriority priority, const std::string& tag, const std::string& msg);

// The engine's log sink that writes to the platform log.
LogSink platformLogSink();

#ifndef __ANDROID__
// Sees every line the stand-in writes (the JVM tests read the log this way); null to stop.
using LogObserver =
    std::function<void(LogPriority priority, const std::string& tag, const std::string& msg)>;
void setLogObserver(LogObserver observer);
#endif

}  // namespace acre::android
