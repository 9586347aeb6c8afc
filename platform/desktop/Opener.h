// Opens an address (the store page) with the desktop's opener, "xdg-open", run directly: no
// shell, the address is its one argument, so nothing in it can change what runs.
//
//   acre::desktop::Opener opener;
//   opener.open("https://example.org/page");   // false, with one error line, when it cannot
//   opener.reap();                              // now and then: collects openers that ended
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace acre::desktop {

class Opener {
 public:
  explicit Opener(std::string program = "xdg-open");

  // Only web addresses (http, https) without spaces or control characters are handed over.
  static bool isWebAddress(const std::string& url);

  bool open(const std::string& url);
  // Collects openers that have ended, without waiting.
  void reap();
  // Waits for every opener started here to end (tests).
  void waitForAll();
  size_t running() const { return children_.size(); }

 private:
  std::string program_;
  std::vector<pid_t> children_;
};

}  // namespace acre::desktop
