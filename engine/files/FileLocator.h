// Finds the game's assets by name in its asset sources (folders on disk, or a folder inside the
// app's archive on a phone), asked in order, and knows the writable directory.
//
//   files.setSearchPath({"build/assets"});                       // folders
//   files.addSource(ZipSource::open(apkPath, "assets"));         // or the APK
//   AssetBytes png = files.read("HorseView_Bg.png");
//   if (!png.ok()) logAssetProblem("picture", "HorseView_Bg.png", png.status, png.why);
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/AssetSource.h"

namespace acre {

class FileLocator {
 public:
  FileLocator();
  ~FileLocator();
  FileLocator(const FileLocator&) = delete;
  FileLocator& operator=(const FileLocator&) = delete;

  // Folders on disk: setSearchPath replaces every source by these folders.
  void setSearchPath(std::vector<std::filesystem::path> dirs);
  void addSearchPath(std::filesystem::path dir);
  // Any source, asked after those already there.
  void addSource(std::unique_ptr<AssetSource> source);
  const std::vector<std::unique_ptr<AssetSource>>& sources() const { return sources_; }

  // Names are plain relative names as the game gives them ("HorseView_Bg.png",
  // "farming/plant_grow.mp3"); a name that tries to leave its source ("../x", an absolute path)
  // is never looked up, and counts as missing.
  bool exists(const std::string& name) const;
  // The bytes from the first source that holds the name.
  AssetBytes read(const std::string& name) const;
  // Where the bytes lie unpacked, from the first source that holds the name.
  AssetPlace locate(const std::string& name) const;
  // The asset's own file on disk, when a folder source holds it.
  std::optional<std::filesystem::path> find(const std::string& name) const;

  void setWritablePath(std::filesystem::path dir) { writable_ = std::move(dir); }
  const std::filesystem::path& writablePath() const { return writable_; }
  // writablePath() / name, for a plain file name; nothing for a name with a directory part.
  std::optional<std::filesystem::path> writableFile(const std::string& name) const;

 private:
  const AssetSource* holder(const std::string& name) const;
  // Missing, or Unavailable when a source that might have held it cannot be read.
  AssetStatus absent() const;

  std::vector<std::unique_ptr<AssetSource>> sources_;
  std::filesystem::path writable_;
};

}  // namespace acre
