// A folder of a zip archive read through minizip. The directory is read once at opening into an
// index by asset name; each read goes to its entry, inflates it when it is compressed and checks
// its CRC, so a damaged entry is reported instead of handed on.
#include "engine/files/ZipSource.h"

#include <unzip.h>

#include <algorithm>
#include <system_error>

#include "engine/base/Log.h"

namespace acre {

namespace {

constexpr int kStored = 0;
constexpr int kDeflated = Z_DEFLATED;
// Longer names are not the game's.
constexpr size_t kMaxNameBytes = 1024;

unzFile handle(void* zip) {
  return static_cast<unzFile>(zip);
}

// "/assets/" becomes "assets", and index() adds the one slash it needs. A folder of slashes alone
// becomes empty, which stands for the whole archive; inner slashes stay.
std::string trimSlashes(std::string folder) {
  while (!folder.empty() && folder.front() == '/') folder.erase(folder.begin());
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

// Takes zlib's codes as well as minizip's own, because a failed inflate comes back through the
// same return values.
std::string minizipError(int code) {
  switch (code) {
    case UNZ_CRCERROR:
      return "its CRC does not match (the entry is damaged)";
    case UNZ_BADZIPFILE:
      return "its header is damaged";
    case UNZ_ERRNO:
      return "the archive cannot be read";
    case Z_DATA_ERROR:
      return "its compressed data is damaged";
    case Z_MEM_ERROR:
    case UNZ_INTERNALERROR:
      return "out of memory";
    default:
      return "minizip error " + std::to_string(code);
  }
}

}  // namespace

ZipSource::ZipSource(std::filesystem::path archive, std::string folder)
    : archive_(std::move(archive)), folder_(trimSlashes(std::move(folder))) {}

ZipSource::~ZipSource() {
  if (zip_) unzClose(handle(zip_));
}

// The result is never null. After a failure it is a source with an empty index, so read() and
// locate() answer Missing for each name.
std::unique_ptr<ZipSource> ZipSource::open(std::filesystem::path archive, std::string folder) {
  std::unique_ptr<ZipSource> source(new ZipSource(std::move(archive), std::move(folder)));
  std::string why;
  if (!source->index(why)) {
    // The handle is closed and cleared here so that the destructor does not close it again. The
    // entries go too, because index() can fail halfway with some already added.
    if (source->zip_) unzClose(handle(source->zip_));
    source->zip_ = nullptr;
    source->entries_.clear();
    logError("cannot read the assets of " + source->describe() + ": " + why +
             "; the game goes on without them");
  }
  return source;
}

std::string ZipSource::describe() const {
  return "archive " + archive_.string() + (folder_.empty() ? "" : ", folder " + folder_);
}

bool ZipSource::index(std::string& why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(archive_, ec)) {
    why = "no such file";
    return false;
  }
  zip_ = unzOpen64(archive_.c_str());
  if (!zip_) {
    why = "not a zip archive, or cut short (the end of its directory is missing)";
    return false;
  }
  // The slash belongs to the prefix: with the folder "assets", an entry "assets2/a.png" must not
  // match.
  const std::string prefix = folder_.empty() ? "" : folder_ + "/";
  char name[kMaxNameBytes + 1];
  // Only the end-of-list code finishes the walk normally. Any other failure rejects the whole
  // archive rather than keeping a partial index.
  for (int at = unzGoToFirstFile(handle(zip_)); at != UNZ_END_OF_LIST_OF_FILE;
       at = unzGoToNextFile(handle(zip_))) {
    if (at != UNZ_OK) {
      why = "its directory is damaged or cut short (" + minizipError(at) + ")";
      return false;
    }
    unz_file_info64 info{};
    const int got =
        unzGetCurrentFileInfo64(handle(zip_), &info, name, sizeof(name), nullptr, 0, nullptr, 0);
    if (got != UNZ_OK) {
      why = "its directory is damaged or cut short (" + minizipError(got) + ")";
      return false;
    }
    // This must come before the string is built: minizip cuts a longer name to fit the buffer, but
    // size_filename still gives the full length, which would read past its end.
    if (info.size_filename > kMaxNameBytes) continue;
    const std::string entryName(name, info.size_filename);
    if (entryName.size() <= prefix.size() || entryName.compare(0, prefix.size(), prefix) != 0 ||
        entryName.back() == '/') {
      continue;  // outside the folder, or a folder entry
    }
    // The place of the entry's directory record, kept so that openEntry() can jump straight to it
    // instead of searching by name.
    unz64_file_pos pos{};
    if (unzGetFilePos64(handle(zip_), &pos) != UNZ_OK) {
      why = "its directory is damaged or cut short";
      return false;
    }
    Entry entry;
    entry.positionInDirectory = pos.pos_in_zip_directory;
    entry.fileNumber = pos.num_of_file;
    entry.compressedSize = info.compressed_size;
    entry.size = info.uncompressed_size;
    entry.method = static_cast<int>(info.compression_method);
    // Bit 0 of a zip entry's flags marks it as encrypted.
    entry.encrypted = (info.flag & 1) != 0;
    entries_.emplace(entryName.substr(prefix.size()), entry);  // the first of a name wins
  }
  return true;
}

// On success the entry is left open as the handle's current one, and the caller must close it. On
// failure `why` is set and there is nothing to close.
bool ZipSource::openEntry(const Entry& entry, std::string& why) const {
  if (entry.encrypted) {
    why = "it is encrypted";
    return false;
  }
  if (entry.method != kStored && entry.method != kDeflated) {
    why = "it is compressed with method " + std::to_string(entry.method) + " (only stored and " +
          "deflated entries are read)";
    return false;
  }
  // The size comes from the archive itself, so it is bounded before read() allocates that many
  // bytes. Exactly 64 MB still passes.
  if (entry.size > kMaxAssetBytes) {
    why = "it claims " + std::to_string(entry.size) + " bytes, more than an asset can be";
    return false;
  }
  unz64_file_pos pos{entry.positionInDirectory, entry.fileNumber};
  int rc = unzGoToFilePos64(handle(zip_), &pos);
  if (rc == UNZ_OK) rc = unzOpenCurrentFile(handle(zip_));
  if (rc != UNZ_OK) {
    why = minizipError(rc);
    return false;
  }
  return true;
}

AssetBytes ZipSource::read(const std::string& name) const {
  AssetBytes out;
  const auto it = entries_.find(name);
  if (it == entries_.end()) return out;
  // Unreadable from here on, until every check has passed; the early returns rely on it.
  out.status = AssetStatus::Unreadable;
  if (!openEntry(it->second, out.why)) return out;

  out.bytes.resize(static_cast<size_t>(it->second.size));
  size_t done = 0;
  int rc = 0;
  // minizip reads no further than the size the directory gives; data that ends before it, or
  // does not inflate, is damaged, and so is data whose CRC (checked at the close) differs.
  while (done < out.bytes.size()) {
    // At most 1 MiB per call, as minizip takes an unsigned length. An entry of 2,621,440 bytes is
    // read as 1,048,576 twice, then 524,288.
    const unsigned chunk =
        static_cast<unsigned>(std::min<size_t>(out.bytes.size() - done, 1 << 20));
    rc = unzReadCurrentFile(handle(zip_), out.bytes.data() + done, chunk);
    if (rc <= 0) break;
    done += static_cast<size_t>(rc);
  }
  // Closed even after a failed read, since the handle has one current entry. minizip compares the
  // CRC only when all the data was read, so the read error and the length are judged before this
  // result.
  const int closed = unzCloseCurrentFile(handle(zip_));
  if (rc < 0) {
    out.why = minizipError(rc);
  } else if (done != out.bytes.size()) {
    out.why = "its data is not as long as its directory says";
  } else if (closed != UNZ_OK) {
    out.why = minizipError(closed);
  } else {
    out.status = AssetStatus::Ok;
    out.why.clear();
    return out;
  }
  // Bytes already unpacked are dropped, so a failed read never hands on part of an asset.
  out.bytes.clear();
  return out;
}

AssetPlace ZipSource::locate(const std::string& name) const {
  AssetPlace out;
  const auto it = entries_.find(name);
  if (it == entries_.end()) return out;
  out.status = AssetStatus::Unreadable;
  const Entry& entry = it->second;
  // Tested first because openEntry() also accepts deflated entries.
  if (entry.method != kStored) {
    out.why = "it is stored compressed, so its bytes cannot be streamed from the archive";
    return out;
  }
  if (!openEntry(entry, out.why)) return out;
  // The data starts after a local header of varying length, which the directory does not tell, so
  // the entry is opened to learn it. minizip gives 0 when it has no position.
  const uint64_t offset = unzGetCurrentFileZStreamPos64(handle(zip_));
  unzCloseCurrentFile(handle(zip_));
  std::error_code ec;
  const uint64_t archiveSize = std::filesystem::file_size(archive_, ec);
  // A player will read this range without minizip, so it must lie within the file: offset 100 with
  // size 50 in an archive of 120 bytes is refused. A stored entry's two sizes must also agree.
  if (ec || offset == 0 || offset + entry.size > archiveSize ||
      entry.compressedSize != entry.size) {
    out.why = "its data lies outside the archive";
    return out;
  }
  out.status = AssetStatus::Ok;
  out.where = AssetLocation{archive_, offset, entry.size};
  return out;
}

}  // namespace acre
