// Writes a whole file so that readers see either the old or the new contents, never a part:
// the bytes go to a temporary file beside the target, which is then renamed over it. The
// temporary file's name says what it is ("acreland.store.acreland-tmp-Xa3f9Q"), so that one a
// crash left behind is found and removed at the next launch.
//
//   removeLeftoverTemporaries(dir);  // at launch
//   if (!writeFileAtomically(dir / "acreland.store", text, &why)) logError(...);
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace acre {

// What every temporary file of an atomic write has in its name, before six random characters.
inline constexpr std::string_view kTemporaryMark = ".acreland-tmp-";

// False on any failure (with the reason in `error` when given); no temporary file is left.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string* error = nullptr);

// Removes the temporary files of writes that never finished (the process was killed) from a
// folder, and nothing else; how many it removed.
int removeLeftoverTemporaries(const std::filesystem::path& folder);

// The moments of a write, in order, for tests that end the process at each of them.
enum class WriteStep { Created, HalfWritten, Written, Synced, Closed, Renamed };
using WriteStepObserver = void (*)(WriteStep);
void setWriteStepObserver(WriteStepObserver observer);

}  // namespace acre
