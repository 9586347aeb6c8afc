// Whole-file writes through a temporary file and a rename, checked at every step so that a
// full disk or an unwritable folder is reported and leaves nothing half-written behind.
#include "engine/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace acre {

namespace {

bool fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

bool writeAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

WriteStepObserver stepObserver = nullptr;

void reached(WriteStep step) {
  if (stepObserver) stepObserver(step);
}

// NAME + the mark + six characters of [A-Za-z0-9], as mkstemp makes them.
bool isTemporaryName(const std::string& name) {
  constexpr size_t kRandom = 6;
  const size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string::npos || mark == 0) return false;
  if (name.size() != mark + kTemporaryMark.size() + kRandom) return false;
  for (size_t i = mark + kTemporaryMark.size(); i < name.size(); ++i) {
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

}  // namespace

void setWriteStepObserver(WriteStepObserver observer) {
  stepObserver = observer;
}

int removeLeftoverTemporaries(const std::filesystem::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    // Only regular files of ours: a link or a folder of that name is someone else's.
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    if (!isTemporaryName(it->path().filename().string())) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string* error) {
  std::string temp = file.string() + std::string(kTemporaryMark) + "XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(error, "cannot create a file in " + file.parent_path().string());
  reached(WriteStep::Created);

  // In two halves, so that a test can end the process between them.
  const size_t half = bytes.size() / 2;
  bool written = writeAll(fd, bytes.substr(0, half));
  if (written) {
    reached(WriteStep::HalfWritten);
    written = writeAll(fd, bytes.substr(half));
  }
  // A step that fails leaves nothing behind: the temporary file goes (closed first while open),
  // and the reason is the step's own errno.
  auto abandon = [&](bool open, const std::string& what) {
    const int saved = errno;
    if (open) ::close(fd);
    ::unlink(temp.c_str());
    errno = saved;
    return fail(error, what + " " + file.string());
  };
  if (!written) return abandon(true, "cannot write");
  reached(WriteStep::Written);
  // The data must be on the disk before the name points at it.
  if (::fsync(fd) != 0) return abandon(true, "cannot write");
  reached(WriteStep::Synced);
  if (::close(fd) != 0) return abandon(false, "cannot write");
  reached(WriteStep::Closed);
  // mkstemp makes the file readable by its owner only; give it the usual permissions.
  ::chmod(temp.c_str(), 0644);
  if (::rename(temp.c_str(), file.c_str()) != 0) return abandon(false, "cannot replace");
  reached(WriteStep::Renamed);
  return true;
}

}  // namespace acre
