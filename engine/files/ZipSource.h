// Assets as the entries of one folder inside a zip archive: on a phone, the app's own APK,
// whose "assets" folder holds the pictures and sounds (stored) and the particle files (stored
// or compressed). Read through minizip; the archive's directory is read once, at opening.
//
//   auto apk = ZipSource::open("/data/app/.../base.apk", "assets");
//   if (!apk->usable()) ...;  // its one error line is written; it holds nothing
//   files.addSource(std::move(apk));
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/files/AssetSource.h"

namespace acre {

class ZipSource final : public AssetSource {
 public:
  // Never null. An archive that is missing, not a zip file, truncated or corrupt in its
  // directory gives one error line and a source that holds nothing.
  static std::unique_ptr<ZipSource> open(std::filesystem::path archive, std::string folder);
  ~ZipSource() override;
  ZipSource(const ZipSource&) = delete;
  ZipSource& operator=(const ZipSource&) = delete;

  const std::filesystem::path& archive() const { return archive_; }
  const std::string& folder() const { return folder_; }
  size_t entryCount() const { return entries_.size(); }

  std::string describe() const override;
  bool usable() const override { return zip_ != nullptr; }
  bool contains(const std::string& name) const override { return entries_.count(name) != 0; }
  AssetBytes read(const std::string& name) const override;
  AssetPlace locate(const std::string& name) const override;

 private:
  struct Entry {
    uint64_t positionInDirectory = 0;  // minizip's position of the entry
    uint64_t fileNumber = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    int method = 0;  // 0 stored, 8 deflated
    bool encrypted = false;
  };

  ZipSource(std::filesystem::path archive, std::string folder);
  // Reads the directory; false, with the reason, when the archive cannot be used.
  bool index(std::string& why);
  // Makes the entry the current one and opens it; false with the reason.
  bool openEntry(const Entry& entry, std::string& why) const;

  std::filesystem::path archive_;
  std::string folder_;   // without slashes at either end; empty: the archive's root
  void* zip_ = nullptr;  // minizip's unzFile; reading moves its current entry, so one thread only
  std::map<std::string, Entry> entries_;  // by asset name (the folder taken off)
};

}  // namespace acre
