// A folder of asset files: a name is a file below the folder (names are checked before they
// come here), read whole.
#include "engine/files/FolderSource.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace acre {

std::optional<std::filesystem::path> FolderSource::file(const std::string& name) const {
  std::filesystem::path candidate = dir_ / name;
  std::error_code ec;
  if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  return std::nullopt;
}

AssetBytes FolderSource::read(const std::string& name) const {
  AssetBytes out;
  const auto path = file(name);
  if (!path) return out;
  std::error_code ec;
  const auto size = std::filesystem::file_size(*path, ec);
  if (!ec && size > kMaxAssetBytes) {
    out.status = AssetStatus::Unreadable;
    out.why = "larger than " + std::to_string(kMaxAssetBytes >> 20) + " MB";
    return out;
  }
  std::ifstream in(*path, std::ios::binary);
  if (!in) {
    out.status = AssetStatus::Unreadable;
    out.why = std::strerror(errno ? errno : EIO);
    return out;
  }
  out.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  out.status = AssetStatus::Ok;
  return out;
}

AssetPlace FolderSource::locate(const std::string& name) const {
  AssetPlace out;
  const auto path = file(name);
  if (!path) return out;
  std::error_code ec;
  const auto size = std::filesystem::file_size(*path, ec);
  if (ec) {
    out.status = AssetStatus::Unreadable;
    out.why = ec.message();
    return out;
  }
  out.status = AssetStatus::Ok;
  out.where = AssetLocation{*path, 0, size};
  return out;
}

}  // namespace acre
