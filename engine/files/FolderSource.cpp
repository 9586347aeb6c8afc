// A folder of asset files: a name is a file below the folder (names are checked before they
// come here), read whole.
#include "engine/files/FolderSource.h"

#include <system_error>

#include "engine/files/ReadFile.h"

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
  // Checked for its kind and size on the open file before a byte is read.
  std::string why;
  const ReadResult read = readRegularFile(*path, kMaxAssetBytes, out.bytes, &why);
  if (read == ReadResult::Ok) {
    out.status = AssetStatus::Ok;
  } else if (read != ReadResult::Missing) {
    out.status = AssetStatus::Unreadable;
    out.why = read == ReadResult::TooLarge
                  ? "larger than " + std::to_string(kMaxAssetBytes >> 20) + " MB"
                  : why;
  }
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
