// The key-value store's file: "key=true" / "key=false" lines. It is read again on every
// lookup, because the host writes it too, and every write merges with what is on disk.
#include "engine/store/KeyValueStore.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/journal/Journal.h"

namespace acre {

namespace {

bool isValidKey(const std::string& key) {
  return !key.empty() && key.find_first_of(std::string("=\n\r\0", 4)) == std::string::npos;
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

KeyValueStore::KeyValueStore(Journal& journal, std::filesystem::path file)
    : journal_(journal), file_(std::move(file)) {
  load();
}

void KeyValueStore::load() {
  values_.clear();
  corrupt_ = false;
  std::error_code ec;
  FileState state;
  state.exists = std::filesystem::exists(file_, ec);
  if (!state.exists) {
    problemReported_ = false;
    seen_ = state;
    if (failedOver_) failedOver_ = state;  // removed: nothing on disk is newer than the values
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  if (!in || std::filesystem::is_directory(file_, ec)) {
    if (!problemReported_) logError("unreadable store file: " + file_.string());
    problemReported_ = true;
    return;
  }
  state.written = std::filesystem::last_write_time(file_, ec);
  std::ostringstream whole;
  whole << in.rdbuf();
  state.text = whole.str();
  std::istringstream lines(state.text);
  std::map<std::string, bool> read;
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    const std::string key = eq == std::string::npos ? std::string() : line.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    if (key.empty() || (value != "true" && value != "false")) {
      corrupt_ = true;
      if (!problemReported_) {
        logError("corrupt store file: " + file_.string() + ": line " + std::to_string(lineNo) +
                 " is not key=true|false; it reads as empty and is kept aside before the next "
                 "write");
      }
      problemReported_ = true;
      return;
    }
    read[key] = value == "true";
  }
  if (in.bad()) {
    if (!problemReported_) logError("unreadable store file: " + file_.string());
    problemReported_ = true;
    return;
  }
  values_ = std::move(read);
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
  load();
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
  load();  // whatever the host wrote before this moment is older than this value
  pending_[key] = value;
  write();
}

bool KeyValueStore::flush() {
  journal_.record("store", {{"op", std::string("flush")}});
  return write();
}

bool KeyValueStore::write() {
  load();  // the host may have written keys of its own since the last look
  if (corrupt_) {
    // Never write over a corrupt file: whatever it held stays readable beside it.
    const std::filesystem::path aside = asideName(file_);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
      logError("cannot keep the corrupt store file aside as " + aside.string() + ": " +
               ec.message());
      failedOver_ = seen_;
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
    logError("cannot write the store file: " + why);
    // Kept for the next write; a file the host writes meanwhile is newer than these values.
    failedOver_ = seen_;
    return false;
  }
  values_ = std::move(merged);
  pending_.clear();
  failedOver_.reset();
  problemReported_ = false;
  return true;
}

}  // namespace acre
