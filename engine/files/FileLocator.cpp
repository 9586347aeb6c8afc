// Looks asset names up along the search path. Names may have folder parts
// ("farming/plant_grow.mp3") but never leave the search path.
#include "engine/files/FileLocator.h"

#include <system_error>

namespace acre {

namespace {

// A relative name whose parts are plain names: no "..", ".", empty parts, backslashes or
// NUL bytes, and no leading '/'.
bool isSafeRelativeName(const std::string& name, bool allowFolders) {
  if (name.empty()) return false;
  if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
  if (!allowFolders && name.find('/') != std::string::npos) return false;
  size_t start = 0;
  while (true) {
    const size_t slash = name.find('/', start);
    const std::string part =
        name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

}  // namespace

std::optional<std::filesystem::path> FileLocator::find(const std::string& name) const {
  if (!isSafeRelativeName(name, true)) return std::nullopt;
  for (const auto& dir : searchPath_) {
    std::filesystem::path candidate = dir / name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> FileLocator::writableFile(const std::string& name) const {
  if (!isSafeRelativeName(name, false)) return std::nullopt;
  return writable_ / name;
}

}  // namespace acre
