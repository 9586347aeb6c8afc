// Reads the runner's command line.
#include "platform/runner/Arguments.h"

#include <charconv>
#include <string_view>

namespace runner {

namespace {

// A screen beyond a large tablet's is not one to play on, and its frames would take
// gigabytes to read back.
constexpr int kMaxScreenSide = 4096;

// The whole text must be one number in T's range: "12x", "+5", " 7" and an empty text are refused,
// and so is "-1" for an unsigned T.
template <class T>
bool parseNumber(std::string_view text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Splits at the first x: "1024x768" gives 1024 and 768, while "800x600x2" fails because "600x2" is
// not a number. The output is written only after both sides pass.
bool parseScreen(std::string_view text, acre::Size& out) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
  if (w <= 0 || h <= 0 || w > kMaxScreenSide || h > kMaxScreenSide) return false;
  out = {static_cast<float>(w), static_cast<float>(h)};
  return true;
}

}  // namespace

// Stops at the first problem, leaving earlier values already stored in args. A repeated option
// keeps its last value.
std::optional<std::string> parseArguments(const std::vector<std::string>& words, Arguments& args) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& flag = words[i];
    if (flag == "--headless") continue;
    // An option added here also needs its own branch below, since the last branch reads whatever
    // is left as a screen size.
    const bool known = flag == "--script" || flag == "--log" || flag == "--shots" ||
                       flag == "--seed" || flag == "--screen" || flag == "--profile" ||
                       flag == "--start";
    if (!known) return "unknown option " + flag;
    if (i + 1 >= words.size()) return flag + " needs a value";
    // The next word is taken whatever it looks like, so "--log --shots" names a log file called
    // "--shots".
    const std::string& value = words[++i];
    if (flag == "--script") {
      args.script = value;
    } else if (flag == "--log") {
      args.log = value;
    } else if (flag == "--shots") {
      args.shots = value;
    } else if (flag == "--profile") {
      args.profile = value;
    } else if (flag == "--start") {
      int code = 0;
      // The sign is checked apart because an int accepts "-3"; 0 passes.
      if (!parseNumber(std::string_view(value), code) || code < 0) {
        return "--start: not a scene code: " + value;
      }
      args.startScene = code;
    } else if (flag == "--seed") {
      if (!parseNumber(std::string_view(value), args.seed)) return "--seed: not a number: " + value;
    } else if (!parseScreen(value, args.screen)) {
      return "--screen: expected WxH in pixels, got " + value;
    }
  }
  return std::nullopt;
}

}  // namespace runner
