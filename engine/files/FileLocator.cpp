// Looks asset names up in the sources in order. Names may have folder parts
// ("farming/plant_grow.mp3") but never leave a source.
#include "engine/files/FileLocator.h"

#include "engine/files/FolderSource.h"

namespace acre {

namespace {

// A relative name whose parts are plain names: no "..", ".", empty parts, backslashes or
// NUL bytes, and no leading '/'.
bool isSafeRelativeName(const std::string& name, bool allowFolders) {
  // Folder parts are checked one at a time. In "farming/plant_grow.mp3" the first slash is at 7,
  // so "farming" is tested, then the rest from 8 on. A leading, doubled or trailing slash gives an
  // empty part and fails.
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

FileLocator::FileLocator() = default;
FileLocator::~FileLocator() = default;

void FileLocator::setSearchPath(std::vector<std::filesystem::path> dirs) {
  // Drops every source held so far, archives included, so pointers from sources() or holder() no
  // longer hold after this.
  sources_.clear();
  for (auto& dir : dirs) addSearchPath(std::move(dir));
}

void FileLocator::addSearchPath(std::filesystem::path dir) {
  addSource(std::make_unique<FolderSource>(std::move(dir)));
}

void FileLocator::addSource(std::unique_ptr<AssetSource> source) {
  // A null source is skipped here, so the loops over sources_ can dereference each entry
  // unchecked.
  if (source) sources_.push_back(std::move(source));
}

const AssetSource* FileLocator::holder(const std::string& name) const {
  if (!isSafeRelativeName(name, true)) return nullptr;
  for (const auto& source : sources_) {
    if (source->contains(name)) return source.get();
  }
  return nullptr;
}

// Asked only once holder() has found nothing. One unusable source among several is enough for
// Unavailable, since the name might have been in it.
AssetStatus FileLocator::absent() const {
  for (const auto& source : sources_) {
    if (!source->usable()) return AssetStatus::Unavailable;
  }
  return AssetStatus::Missing;
}

bool FileLocator::exists(const std::string& name) const {
  return holder(name) != nullptr;
}

AssetBytes FileLocator::read(const std::string& name) const {
  // The first holder's answer is final: if it reports Unreadable, later sources with the same name
  // are not tried.
  if (const AssetSource* source = holder(name)) return source->read(name);
  AssetBytes out;
  out.status = absent();
  return out;
}

AssetPlace FileLocator::locate(const std::string& name) const {
  if (const AssetSource* source = holder(name)) return source->locate(name);
  AssetPlace out;
  out.status = absent();
  return out;
}

std::optional<std::filesystem::path> FileLocator::find(const std::string& name) const {
  // An archive that comes first and holds the name gives nothing here, even when a later folder
  // has the file too. The cast also passes a null holder through as null.
  const auto* folder = dynamic_cast<const FolderSource*>(holder(name));
  return folder ? folder->file(name) : std::nullopt;
}

std::optional<std::filesystem::path> FileLocator::writableFile(const std::string& name) const {
  if (!isSafeRelativeName(name, false)) return std::nullopt;
  return writable_ / name;
}

}  // namespace acre
