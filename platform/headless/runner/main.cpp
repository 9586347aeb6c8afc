// acreland_headless: the game without a window, driven by a script, for tours, regression
// scripts and bug reports. Writes the event log as JSON lines and the shots as PNG files.
//
//   acreland_headless --headless [--script FILE] [--log FILE] [--shots DIR] [--seed N]
//                     [--screen WxH]
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "AppDelegate.h"
#include "Runner.h"
#include "Script.h"
#include "engine/base/Log.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

// Turns a command line into one scripted run of the game. The arguments, the script and the output
// files are checked before the platform exists, so bad input ends the run with code 2 and no
// engine is started; a game that refuses to launch gives code 1. The platform is then launched
// through an entry hook that streams journal events to the log as JSON lines. Last, the runner
// plays the parsed commands and finishes the shots.
constexpr const char* kUsage =
    "usage: acreland_headless --headless [--script FILE] [--log FILE] [--shots DIR] [--seed N] "
    "[--screen WxH]";

struct Arguments {
  std::string script = ACRE_TOUR_SCRIPT;
  std::optional<std::string> log;
  std::optional<std::string> shots;
  uint32_t seed = 1;
  acre::Size screen{1024, 768};
};

// Succeeds only when the whole text is one number in T's range: "12" passes, while "", "12x" and
// "+12" fail. For an unsigned T a minus sign fails too. On failure from_chars itself, as with
// "abc", leaves out unchanged.
template <class T>
bool parseNumber(std::string_view text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Splits at the first x, so "1024x768" gives 1024 and 768, while "800x600x2" fails because "600x2"
// is not a number. Each side must lie in 1 to 16384, and out is written only on success.
bool parseScreen(std::string_view text, acre::Size& out) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  out = {static_cast<float>(w), static_cast<float>(h)};
  return true;
}

// Nothing on success, otherwise what is wrong.
std::optional<std::string> parseArguments(int argc, char** argv, Arguments& args) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // The one flag without a value; it must be skipped before the check for a following word.
    if (flag == "--headless") continue;
    if (i + 1 >= argc) return flag + " needs a value";
    // The next word is taken as it stands, even if it begins with dashes. A repeated flag
    // overwrites the earlier value.
    const std::string value = argv[++i];
    if (flag == "--script") {
      args.script = value;
    } else if (flag == "--log") {
      args.log = value;
    } else if (flag == "--shots") {
      args.shots = value;
    } else if (flag == "--seed") {
      if (!parseNumber(std::string_view(value), args.seed)) return "--seed: not a number: " + value;
    } else if (flag == "--screen") {
      if (!parseScreen(value, args.screen)) return "--screen: expected WxH, got " + value;
    } else {
      return "unknown option " + flag;
    }
  }
  return std::nullopt;
}

// Binary mode keeps the bytes as they are. An empty file gives an empty string, which is distinct
// from the nullopt of a file that cannot be opened.
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The platform's entry hook for the headless build: it starts the event log, writes its debug
// line and hands over to the game's application delegate.
class EntryHook : public acre::Application {
 public:
  explicit EntryHook(std::ostream& log) : log_(log) {}

  acre::SurfaceAttributes surfaceAttributes() const override { return app_.surfaceAttributes(); }
  bool applicationDidFinishLaunching() override {
    auto& journal = acre::Engine::get().journal();
    // The engine exists before this hook runs, so events may already be waiting. They are written
    // first and the listener takes the later ones, which keeps the log in order.
    for (const auto& event : journal.events()) write(event);
    journal.setListener([this](const acre::JournalEvent& event) { write(event); });
    acre::debugLog("main", "main");
    return app_.applicationDidFinishLaunching();
  }
  void applicationDidEnterBackground() override { app_.applicationDidEnterBackground(); }
  void applicationWillEnterForeground() override { app_.applicationWillEnterForeground(); }

 private:
  void write(const acre::JournalEvent& event) { log_ << event.toJson() << '\n'; }
  // Held by reference, so the stream must outlive the hook.
  std::ostream& log_;
  AppDelegate app_;
};

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (auto problem = parseArguments(argc, argv, args)) {
    std::cerr << "acreland_headless: " << *problem << "\n" << kUsage << "\n";
    return 2;
  }

  const auto text = readFile(args.script);
  if (!text) {
    std::cerr << "acreland_headless: cannot read the script " << args.script << "\n";
    return 2;
  }
  // Parsing comes before the log is opened with trunc, so a faulty script leaves an earlier log
  // intact.
  const runner::ParsedScript parsed = runner::parseScript(*text);
  if (parsed.error) {
    std::cerr << parsed.error->text() << "\n";
    return 2;
  }

  std::ofstream logFile;
  if (args.log) {
    const auto parent = std::filesystem::path(*args.log).parent_path();
    std::error_code ec;
    // A bare file name has an empty parent and needs no folder. An error here is not examined,
    // because the open below fails if the folder is missing.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    logFile.open(*args.log, std::ios::binary | std::ios::trunc);
    if (!logFile) {
      std::cerr << "acreland_headless: cannot write the log " << *args.log << "\n";
      return 2;
    }
  }
  std::ostream& log = args.log ? static_cast<std::ostream&>(logFile) : std::cout;

  runner::RunnerOptions options;
  if (args.shots) {
    std::error_code ec;
    std::filesystem::create_directories(*args.shots, ec);
    if (ec) {
      std::cerr << "acreland_headless: cannot make the shots folder " << *args.shots << ": "
                << ec.message() << "\n";
      return 2;
    }
    options.shotsDir = std::filesystem::path(*args.shots);
  }

  acre::HeadlessOptions headless;
  headless.screen = args.screen;
  headless.seed = args.seed;
  // Asked for on each run, but not required: without OpenGL ES the script still plays and the log
  // is still written.
  headless.gl = true;
  acre::HeadlessPlatform platform(headless);
  EntryHook app(log);
  if (!platform.launch(app)) {
    std::cerr << "acreland_headless: the game did not start\n";
    return 1;
  }
  if (!platform.hasGL()) {
    std::cerr << "acreland_headless: OpenGL ES is not available here; shots are skipped\n";
  }

  runner::Runner runner(platform, options);
  runner.play(parsed.commands);
  runner.finish();
  log.flush();
  return 0;
}
