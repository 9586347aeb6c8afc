// The debug log (tagged lines) and the error line that every piece of bad input produces.
#pragma once

#include <functional>
#include <string>

namespace acre {

// Where log lines end up besides the journal: stderr on Linux, the platform log on phones.
using LogSink = std::function<void(const std::string& tag, const std::string& msg, bool isError)>;
void setLogSink(LogSink sink);
// Where log lines are recorded before the sink sees them: the running engine hands its journal
// in (empty: recorded nowhere).
void setLogRecorder(LogSink recorder);

// A debug line with a tag; journaled as {"ev":"log","tag":...,"msg":...}.
void debugLog(const std::string& tag, const std::string& msg);
// One clear error line; journaled as {"ev":"error","msg":...}. The game goes on.
void logError(const std::string& msg);

}  // namespace acre
