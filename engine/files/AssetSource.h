// A place the game's assets are read from: a folder on disk (the desktop, the headless runner,
// the tests) or a folder inside an archive (the APK of the Android app). The file locator asks
// its sources in order; names reach a source already checked (plain relative names only).
//
//   FolderSource folder("build/assets");
//   AssetBytes png = folder.read("HorseView_Bg.png");
//   if (png.status == AssetStatus::Ok) decodePng(png.data(), png.size());
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace acre {

enum class AssetStatus {
  Ok,
  Missing,     // no source holds the name
  Unreadable,  // a source holds it, but its bytes cannot be read (the reason is given)
  Unavailable  // no source holds it, and a source could not be read at all: that source has
               // written its one error line already, so the lookup stays quiet
};

// Where an asset's bytes lie as they are, unpacked: a file of its own, or a stored entry inside
// an archive. A player that streams a sound (a phone's) opens the file at the offset.
struct AssetLocation {
  std::filesystem::path file;
  uint64_t offset = 0;
  uint64_t length = 0;

  bool operator==(const AssetLocation&) const = default;
};

struct AssetBytes {
  AssetStatus status = AssetStatus::Missing;
  std::string bytes;
  std::string why;  // for Unreadable

  bool ok() const { return status == AssetStatus::Ok; }
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(bytes.data()); }
  size_t size() const { return bytes.size(); }
};

struct AssetPlace {
  AssetStatus status = AssetStatus::Missing;
  AssetLocation where;
  std::string why;  // for Unreadable

  bool ok() const { return status == AssetStatus::Ok; }
};

class AssetSource {
 public:
  // No asset is ever larger than this; a bigger entry is a corrupt archive, not a picture.
  static constexpr uint64_t kMaxAssetBytes = uint64_t{64} << 20;

  virtual ~AssetSource() = default;

  // "folder build/assets", "APK /data/app/.../base.apk, folder assets".
  virtual std::string describe() const = 0;
  // False when the source as a whole cannot be read (a truncated or corrupt archive); it has
  // said so in one error line, and holds nothing.
  virtual bool usable() const { return true; }

  virtual bool contains(const std::string& name) const = 0;
  virtual AssetBytes read(const std::string& name) const = 0;
  // Unreadable for an entry that is stored compressed: it has no bytes to stream as they lie.
  virtual AssetPlace locate(const std::string& name) const = 0;
};

// The one error line a consumer writes for an asset it could not get: "missing picture: X",
// "unreadable picture: X: why"; nothing for Ok and Unavailable.
void logAssetProblem(const std::string& kind, const std::string& name, AssetStatus status,
                     const std::string& why);

}  // namespace acre
