// Starts the opener with posix_spawnp: the program is looked up on PATH, the address is passed
// as argv[1] and never goes through a shell.
#include "platform/desktop/Opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

extern char** environ;

namespace acre::desktop {

namespace {

constexpr size_t kMaxAddress = 2048;

bool startsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

Opener::Opener(std::string program) : program_(std::move(program)) {}

bool Opener::isWebAddress(const std::string& url) {
  if (url.size() > kMaxAddress) return false;
  const bool web = startsWith(url, "https://") || startsWith(url, "http://");
  if (!web) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

bool Opener::open(const std::string& url) {
  reap();
  if (!isWebAddress(url)) {
    logError("not opening the address: not a web address: " + url);
    return false;
  }
#if defined(__EMSCRIPTEN__)
  // A web page runs no programs; its host opens addresses through the page instead.
  logError("cannot open the address: no opener program in a web page");
  return false;
#else
  std::string program = program_;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  const int result = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (result != 0) {
    if (result == ENOENT) {
      logError("cannot open the address: " + program_ + " was not found");
    } else {
      logError("cannot open the address with " + program_ + ": " + std::strerror(result));
    }
    return false;
  }
  children_.push_back(pid);
  return true;
#endif
}

void Opener::reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    return done == pid || (done < 0 && errno == ECHILD);
  });
}

void Opener::waitForAll() {
  for (pid_t pid : children_) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  children_.clear();
}

}  // namespace acre::desktop
