// The desktop game's folders, after the XDG base directory rules.
#include "platform/desktop/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace acre::desktop {

namespace {

// The variable's value when it names an absolute folder.
std::optional<std::filesystem::path> absoluteFromEnv(const EnvLookup& env, const char* name) {
  const char* value = env(name);
  // A variable set to an empty string counts as not set, so the caller's fallback applies.
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

std::filesystem::path homeDir(const EnvLookup& env) {
  if (auto home = absoluteFromEnv(env, "HOME")) return *home;
  // The entry belongs to the C library and a later lookup may overwrite it, so its folder is
  // copied into a path at once.
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    std::filesystem::path dir(pw->pw_dir);
    if (dir.is_absolute()) return dir;
  }
  std::error_code ec;
  // The error_code form reports failure instead of throwing, which leaves /tmp as the last resort.
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : temp;
}

std::filesystem::path writableDir(const EnvLookup& env) {
  // With XDG_DATA_HOME=/data this gives /data/acreland; with the relative value "data" the home
  // folder is used instead.
  if (auto data = absoluteFromEnv(env, "XDG_DATA_HOME")) return *data / "acreland";
  return homeDir(env) / ".local" / "share" / "acreland";
}

std::filesystem::path picturesDir(const EnvLookup& env) {
  if (auto pictures = absoluteFromEnv(env, "XDG_PICTURES_DIR")) return *pictures;
  return homeDir(env) / "Pictures";
}

}  // namespace acre::desktop
