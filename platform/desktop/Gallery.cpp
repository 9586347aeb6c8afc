// Copies a photo into the gallery folder, claiming each new name with an exclusive create so
// that two copies, even from two running games, never land on the same file.
#include "platform/desktop/Gallery.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"

namespace acre::desktop {

namespace {

// How many names are tried before the folder is taken to be unusable.
constexpr int kMaxNames = 100000;

bool writeAll(int fd, const std::vector<char>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> saveToGallery(const std::filesystem::path& photo,
                                                   const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(photo, ec)) {
    logError("gallery: there is no photo to save (" + photo.string() + ")");
    return std::nullopt;
  }
  std::ifstream in(photo, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    logError("gallery: cannot read " + photo.string());
    return std::nullopt;
  }

  std::filesystem::create_directories(folder, ec);
  if (ec) {
    logError("gallery: cannot make " + folder.string() + ": " + ec.message());
    return std::nullopt;
  }

  for (int n = 1; n <= kMaxNames; ++n) {
    const std::filesystem::path file = folder / ("Acreland-" + std::to_string(n) + ".png");
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      logError("gallery: cannot write " + file.string() + ": " + std::strerror(errno));
      return std::nullopt;
    }
    const bool written = writeAll(fd, bytes);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
      const std::string why = std::strerror(errno);
      std::filesystem::remove(file, ec);
      logError("gallery: cannot write " + file.string() + ": " + why);
      return std::nullopt;
    }
    return file;
  }
  logError("gallery: no free name left in " + folder.string());
  return std::nullopt;
}

}  // namespace acre::desktop
