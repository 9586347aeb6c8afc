// Reads a whole file that comes from outside (an asset, the store, a script) only when it is a
// regular file no larger than the caller allows, so that a FIFO, a device, a folder or a huge
// file is one error and never a hang or a run out of memory.
//
//   std::string text, why;
//   if (!readRegularFile(path, 64 << 10, text, &why)) logError("unreadable store file: " + why);
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace acre {

enum class ReadResult {
  Ok,
  Missing,     // no such file
  NotRegular,  // a folder, FIFO, device or socket (a link is followed to what it names)
  TooLarge,    // larger than the limit
  Unreadable,  // no permission, or a read failed
};

// The bytes of `file` into `out`; on failure `out` is empty and `error` (when given) says why
// in a few words ("not a regular file", "larger than 65536 bytes").
ReadResult readRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string& out,
                           std::string* error = nullptr);
bool isOk(ReadResult r);

}  // namespace acre
