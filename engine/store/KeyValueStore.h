// The persistent key-value store: booleans by key, kept in a small text file in the writable
// directory ("key=true" lines). A missing or corrupt file reads as empty; a corrupt file is
// kept aside, never overwritten so that other keys are lost. Writes are atomic.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace acre {

class Journal;

class KeyValueStore {
 public:
  static constexpr const char* kFileName = "acreland.store";
  // A store is a few keys; a larger file is corrupt.
  static constexpr size_t kMaxFileBytes = 64u << 10;

  KeyValueStore(Journal& journal, std::filesystem::path file);

  // Reads the file again (the host may have written it).
  bool getBool(const std::string& key, bool defaultValue = false);
  void setBool(const std::string& key, bool value);
  // Writes the values that are not on disk yet (each value set is written at once, so usually
  // none); false when it cannot. A write that fails says why once for each cause until one
  // succeeds.
  bool flush();

  const std::filesystem::path& file() const { return file_; }
  // Reads the file when it has changed since the last look (the first call always reads it);
  // a missing, unreadable or corrupt file reads as empty, with one error line.
  void refresh();
  // How many times the file has been read and parsed.
  size_t parses() const { return parses_; }

 private:
  // What the file on disk looks like: whether it is there, when it was written, what it holds.
  struct FileState {
    bool exists = false;
    std::filesystem::file_time_type written;
    std::string text;
    bool operator==(const FileState&) const = default;
  };

  // What stat() says of the file: the same stamp, settled, means the same file.
  struct FileStamp {
    bool exists = false;
    uint64_t device = 0, inode = 0, mode = 0;
    int64_t size = 0, modified = 0, changed = 0;  // bytes; nanoseconds
    bool settled = false;  // not written in the last moments (so a same-time change is ruled out)
    bool operator==(const FileStamp& o) const {
      return exists == o.exists && device == o.device && inode == o.inode && mode == o.mode &&
             size == o.size && modified == o.modified && changed == o.changed;
    }
  };
  static FileStamp stampOf(const std::filesystem::path& file);
  void load(bool exists);
  // Writes what the file holds merged with the values set here; false with one error line.
  bool write();
  void writeFailed(const std::string& problem);

  Journal& journal_;
  std::filesystem::path file_;
  std::map<std::string, bool> values_;   // the file's values, as last read
  std::map<std::string, bool> pending_;  // set here and not yet on disk
  // The file as it was when a write of the pending values failed. A file written since then (by
  // the host) is newer than those values: its keys win over them.
  std::optional<FileState> failedOver_;
  FileState seen_;                // the file at the last read
  bool corrupt_ = false;          // the file on disk is not a store file
  bool problemReported_ = false;  // its error line has been written
  std::string writeProblem_;      // why the last write failed, already said; empty after a success
  bool loaded_ = false;           // the file has been looked at once
  FileStamp stamp_;               // the file as it was when last read
  size_t parses_ = 0;
};

}  // namespace acre
