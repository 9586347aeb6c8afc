// The key-value store's file: "key=true" / "key=false" lines. It is looked at again on every
// lookup, because the host writes it too, and every write merges with what is on disk. Only a
// regular file of a few keys is read; an unchanged file is not parsed again.
#include "engine/store/KeyValueStore.h"

#include <sys/stat.h>

#include <ctime>
#include <sstream>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/ReadFile.h"
#include "engine/journal/Journal.h"

namespace acre {

namespace {

// A key the file can hold and give back: no line break, no '=', no NUL byte and no byte-order
// mark (an editor's mark at the start of the file would otherwise become part of the first key).
bool isValidKey(const std::string& key) {
  return !key.empty() && key.find_first_of(std::string("=\n\r\0", 4)) == std::string::npos &&
         key.find("\xEF\xBB\xBF") == std::string::npos;
}

// A free name beside the file for keeping a corrupt copy: NAME.corrupt, NAME.corrupt.1, ...
std::filesystem::path asideName(const std::filesystem::path& file) {
  std::filesystem::path aside = file;
  aside += ".corrupt";
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
    aside = file;
    aside += ".corrupt." + std::to_string(n);
  }
  return aside;
}

}  // namespace

// What stat() says about the file: when none of it has changed, neither has the file. A file
// written in the last two seconds may change again within the same tick of the file system's
// clock without a new time, so it is read again until it has been still for longer.
KeyValueStore::FileStamp KeyValueStore::stampOf(const std::filesystem::path& file) {
  FileStamp stamp;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return stamp;  // missing: the empty stamp
  stamp.exists = true;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.mode = static_cast<uint64_t>(st.st_mode);
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.changed = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  constexpr int64_t kSettleSeconds = 2;
  stamp.settled = st.st_mtim.tv_sec + kSettleSeconds < now.tv_sec;
  return stamp;
}

// The file is first read when it is first needed (the engine reads it as it starts, so that a
// bad store's error line is in its journal).
KeyValueStore::KeyValueStore(Journal& journal, std::filesystem::path file)
    : journal_(journal), file_(std::move(file)) {}

void KeyValueStore::refresh() {
  const FileStamp stamp = stampOf(file_);
  if (loaded_ && stamp.settled && stamp == stamp_) return;
  stamp_ = stamp;
  loaded_ = true;
  ++parses_;
  load(stamp.exists);
}

void KeyValueStore::load(bool exists) {
  values_.clear();
  corrupt_ = false;
  FileState state;
  std::string why;
  // Only a regular file of a store's size is read: a FIFO, a device or a huge file never is.
  const ReadResult read =
      exists ? readRegularFile(file_, kMaxFileBytes, state.text, &why) : ReadResult::Missing;
  if (read == ReadResult::Missing) {
    problemReported_ = false;
    seen_ = state;
    if (failedOver_) failedOver_ = state;  // removed: nothing on disk is newer than the values
    return;
  }
  state.exists = true;
  if (read == ReadResult::TooLarge) {
    // A store holds a few keys; a file this large is not one.
    corrupt_ = true;
    if (!problemReported_) {
      logError("corrupt store file: " + file_.string() + ": " + why +
               "; it reads as empty and is kept aside before the next write");
    }
    problemReported_ = true;
    return;
  }
  if (!isOk(read)) {
    if (!problemReported_) logError("unreadable store file: " + file_.string() + ": " + why);
    problemReported_ = true;
    return;
  }
  std::error_code ec;
  state.written = std::filesystem::last_write_time(file_, ec);
  std::istringstream lines(state.text);
  std::map<std::string, bool> values;
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    const std::string key = eq == std::string::npos ? std::string() : line.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    if (!isValidKey(key) || (value != "true" && value != "false")) {
      corrupt_ = true;
      if (!problemReported_) {
        logError("corrupt store file: " + file_.string() + ": line " + std::to_string(lineNo) +
                 " is not key=true|false; it reads as empty and is kept aside before the next "
                 "write");
      }
      problemReported_ = true;
      return;
    }
    values[key] = value == "true";
  }
  values_ = std::move(values);
  problemReported_ = false;
  seen_ = state;
  if (failedOver_ && *failedOver_ != state) {
    // Written since the failed write: what the host wrote there is the newer word.
    for (const auto& [key, value] : values_) pending_.erase(key);
    failedOver_ = state;
  }
  if (pending_.empty()) failedOver_.reset();
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue) {
  refresh();
  if (auto it = pending_.find(key); it != pending_.end()) return it->second;
  if (auto it = values_.find(key); it != values_.end()) return it->second;
  return defaultValue;
}

void KeyValueStore::setBool(const std::string& key, bool value) {
  if (!isValidKey(key)) {
    logError("store key not allowed: \"" + key + "\"");
    return;
  }
  journal_.record("store", {{"op", std::string("set")}, {"key", key}, {"value", value}});
  refresh();  // whatever the host wrote before this moment is older than this value
  pending_[key] = value;
  write();
}

bool KeyValueStore::flush() {
  journal_.record("store", {{"op", std::string("flush")}});
  // Every value set has been written at once: only one that could not be is written again.
  if (pending_.empty()) return true;
  return write();
}

bool KeyValueStore::write() {
  refresh();  // the host may have written keys of its own since the last look
  if (corrupt_) {
    // Never write over a corrupt file: whatever it held stays readable beside it.
    const std::filesystem::path aside = asideName(file_);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
      writeFailed("cannot keep the corrupt store file aside as " + aside.string() + ": " +
                  ec.message());
      return false;
    }
    corrupt_ = false;
  }
  std::map<std::string, bool> merged = values_;
  for (const auto& [key, value] : pending_) merged[key] = value;

  std::ostringstream text;
  for (const auto& [key, value] : merged) text << key << '=' << (value ? "true" : "false") << '\n';
  std::string why;
  if (!writeFileAtomically(file_, text.str(), &why)) {
    writeFailed("cannot write the store file: " + why);
    return false;
  }
  values_ = std::move(merged);
  pending_.clear();
  failedOver_.reset();
  problemReported_ = false;
  writeProblem_.clear();
  return true;
}

void KeyValueStore::writeFailed(const std::string& problem) {
  // Said once for each cause until a write succeeds: a folder that stays unwritable is one line.
  if (problem != writeProblem_) logError(problem);
  writeProblem_ = problem;
  // Kept for the next write; a file the host writes meanwhile is newer than these values.
  failedOver_ = seen_;
}

}  // namespace acre
