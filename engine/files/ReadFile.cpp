// Bounded reads: the file is opened without blocking (a FIFO with no writer would block a plain
// open), its type and size are checked on the open descriptor, and at most one byte more than
// the limit is ever read, so a file that grows while it is read is caught too.
#include "engine/files/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace acre {

namespace {

ReadResult failWith(ReadResult r, std::string* error, std::string what, std::string& out) {
  out.clear();
  if (error) *error = std::move(what);
  return r;
}

}  // namespace

bool isOk(ReadResult r) {
  return r == ReadResult::Ok;
}

ReadResult readRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string& out,
                           std::string* error) {
  out.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      return failWith(ReadResult::Missing, error, "no such file", out);
    }
    return failWith(ReadResult::Unreadable, error, std::strerror(errno), out);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const std::string why = std::strerror(errno);
    ::close(fd);
    return failWith(ReadResult::Unreadable, error, why, out);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return failWith(ReadResult::NotRegular, error, "not a regular file", out);
  }
  const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return failWith(ReadResult::TooLarge, error, tooLarge, out);
  }
  // Reads stop one byte past the limit: a file still growing is too large as well.
  if (maxBytes == SIZE_MAX) maxBytes = SIZE_MAX - 1;
  out.resize(static_cast<size_t>(st.st_size) + 1);
  size_t done = 0;
  while (true) {
    if (done == out.size()) {
      if (done > maxBytes) {
        ::close(fd);
        return failWith(ReadResult::TooLarge, error, tooLarge, out);
      }
      out.resize(std::min(maxBytes + 1, out.size() + 4096));
    }
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string why = std::strerror(errno);
      ::close(fd);
      return failWith(ReadResult::Unreadable, error, why, out);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done > maxBytes) return failWith(ReadResult::TooLarge, error, tooLarge, out);
  out.resize(done);
  return ReadResult::Ok;
}

}  // namespace acre
