// Assets as the files of a folder on disk (the build's generated assets): the desktop, the
// headless runner and the tests read them this way.
//
//   files.addSource(std::make_unique<FolderSource>("build/assets"));
#pragma once

#include <filesystem>
#include <optional>

#include "engine/files/AssetSource.h"

namespace acre {

class FolderSource final : public AssetSource {
 public:
  explicit FolderSource(std::filesystem::path dir) : dir_(std::move(dir)) {}

  const std::filesystem::path& dir() const { return dir_; }
  // The asset's own file, when there is one.
  std::optional<std::filesystem::path> file(const std::string& name) const;

  std::string describe() const override { return "folder " + dir_.string(); }
  bool contains(const std::string& name) const override { return file(name).has_value(); }
  AssetBytes read(const std::string& name) const override;
  AssetPlace locate(const std::string& name) const override;

 private:
  std::filesystem::path dir_;
};

}  // namespace acre
