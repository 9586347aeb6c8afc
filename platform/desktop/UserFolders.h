// Where the desktop game keeps its files: the writable directory ($XDG_DATA_HOME/acreland, else
// ~/.local/share/acreland) and the user's pictures folder ($XDG_PICTURES_DIR, else ~/Pictures).
//
//   auto data = acre::desktop::writableDir(std::getenv);
//   auto pictures = acre::desktop::picturesDir(std::getenv);
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace acre::desktop {

// Reads an environment variable; null when it is not set.
using EnvLookup = std::function<const char*(const char*)>;

// The folders are named, not made. A relative XDG value is not a valid one and is passed over.
std::filesystem::path writableDir(const EnvLookup& env);
std::filesystem::path picturesDir(const EnvLookup& env);

// The user's home folder: $HOME, else the password database, else the temporary folder.
std::filesystem::path homeDir(const EnvLookup& env);

}  // namespace acre::desktop
