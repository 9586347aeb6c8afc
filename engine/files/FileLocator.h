// Finds asset files by name along the asset search path, and knows the writable directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace acre {

class FileLocator {
 public:
  void setSearchPath(std::vector<std::filesystem::path> dirs) { searchPath_ = std::move(dirs); }
  void addSearchPath(std::filesystem::path dir) { searchPath_.push_back(std::move(dir)); }
  const std::vector<std::filesystem::path>& searchPath() const { return searchPath_; }

  // The first file of that name along the search path. Names are plain file names as the game
  // gives them ("HorseView_Bg.png"); a name that tries to leave the search path ("../x",
  // an absolute path) is never looked up.
  std::optional<std::filesystem::path> find(const std::string& name) const;

  void setWritablePath(std::filesystem::path dir) { writable_ = std::move(dir); }
  const std::filesystem::path& writablePath() const { return writable_; }
  // writablePath() / name, for a plain file name; nothing for a name with a directory part.
  std::optional<std::filesystem::path> writableFile(const std::string& name) const;

 private:
  std::vector<std::filesystem::path> searchPath_;
  std::filesystem::path writable_;
};

}  // namespace acre
