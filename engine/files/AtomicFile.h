// Writes a whole file so that readers see either the old or the new contents, never a part:
// the bytes go to a temporary file beside the target, which is then renamed over it.
//
//   if (!writeFileAtomically(dir / "acreland.store", text, &why)) logError(...);
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace acre {

// False on any failure (with the reason in `error` when given); no temporary file is left.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string* error = nullptr);

}  // namespace acre
