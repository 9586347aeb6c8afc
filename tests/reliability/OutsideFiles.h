// Hostile outside files for the reliability tests: a disk as good as full, a FIFO, a link to a
// device, a sparse file of any size (which takes no disk), a PNG whose header claims any size, a
// property list.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace reliability {

// While it lives, no file can grow past a few bytes: the disk is as good as full. (Writes past
// the limit fail with "File too large"; the signal the kernel would send is ignored.)
class FullDisk {
 public:
  FullDisk() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

inline void makeFifo(const std::filesystem::path& file) {
  ::mkfifo(file.c_str(), 0644);
}

// A file of `bytes` zero bytes that holds no blocks on the disk.
inline void makeSparse(const std::filesystem::path& file, uint64_t bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  if (::ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    // left at whatever size it got: the test's own checks will show it
  }
  ::close(fd);
}

// A small valid PNG whose header then claims `width` x `height`: a decoder that believes the
// header allocates for the claimed size.
inline std::string pngClaiming(uint32_t width, uint32_t height) {
  const std::vector<uint8_t> real = acre::encodePng(acre::Image(1, 1, {255, 0, 0, 255}));
  std::string png(real.begin(), real.end());
  // Signature (8), length (4), "IHDR" (4), then width and height, big-endian; then the CRC
  // over the type and the 13 data bytes.
  auto put32 = [&png](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
  };
  put32(16, width);
  put32(20, height);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
  put32(29, static_cast<uint32_t>(crc));
  return png;
}

inline std::string zlibPacked(const std::string& bytes) {
  uLongf size = compressBound(bytes.size());
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size,
           reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
  out.resize(size);
  return out;
}

inline std::string base64(const std::string& bytes) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) |
                       (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                       static_cast<uint8_t>(bytes[i + 2]);
    out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
  }
  if (i + 1 == bytes.size()) {
    const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const uint32_t v =
        (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8);
    out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
  }
  return out;
}

// A property-list particle file: a short sparkle, with `changes` over it (an empty value drops
// the key).
inline std::string particleFile(const std::map<std::string, std::string>& changes = {}) {
  std::map<std::string, std::string> v = {
      {"emitterType", "0"},
      {"maxParticles", "50"},
      {"duration", "0.5"},
      {"particleLifespan", "0.8"},
      {"particleLifespanVariance", "0.2"},
      {"angle", "90"},
      {"angleVariance", "30"},
      {"speed", "100"},
      {"gravityy", "-50"},
      {"startParticleSize", "10"},
      {"finishParticleSize", "-1"},
      {"startColorRed", "1"},
  };
  for (const auto& [key, value] : changes) {
    if (value.empty()) {
      v.erase(key);
    } else {
      v[key] = value;
    }
  }
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [key, value] : v) {
    xml += "  <key>" + key + "</key>\n";
    if (value.front() == '<') {
      xml += "  " + value + "\n";
    } else {
      xml += "  <real>" + value + "</real>\n";
    }
  }
  return xml + "</dict>\n</plist>\n";
}

}  // namespace reliability
