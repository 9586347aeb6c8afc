// Tests of acre_assetgen as the build runs it: the same bytes on every run, and a bad
// manifest line that costs one error line while everything else is still made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "png_file.h"
#include "sounds.h"

// Starts the asset generator as a child process in a fresh temporary folder for each test, then
// judges it from outside: by its exit code, the lines on its standard error and the files it
// leaves. runGenerator returns after the child has ended, so a test can read the output straight
// away, with readFile for one file or tree for a whole folder. The tests differ in what they feed
// the generator: an extra manifest line, an empty PATH, another drawings folder or files already
// in the output folder.
extern char** environ;

namespace acre::assetgen {
namespace {
namespace fs = std::filesystem;

// Gives an empty string both for an empty file and for one that cannot be opened, so a test that
// must tell them apart checks for the file separately.
std::string readFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// exitCode stays -1 when the child could not be started or was ended by a signal; a normal exit
// gives 0 to 255, so the two cannot be confused.
struct GeneratorRun {
  int exitCode = -1;
  std::vector<std::string> errorLines;
};

// Runs the generator with the installed drawing sets unless the arguments name a folder.
GeneratorRun runGenerator(const std::vector<std::string>& args, const fs::path& errFile,
                          char** env = environ) {
  // posix_spawn takes this first entry as a path and does not search PATH, so the generator still
  // starts when a test passes an environment without a usable PATH.
  std::vector<std::string> all = {ACRE_ASSETGEN};
  all.insert(all.end(), args.begin(), args.end());
  if (std::find(args.begin(), args.end(), "--drawings") == args.end()) {
    all.push_back("--drawings");
    all.push_back(ACRE_DRAWINGS);
  }
  // These pointers lead into the strings of all, so all must not grow or change from here until
  // the spawn.
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 2 is standard error. O_TRUNC empties a file left by an earlier run, so its lines
  // are not counted again.
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = 0;
  GeneratorRun r;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::istringstream err(readFile(errFile));
  std::string line;
  while (std::getline(err, line)) r.errorLines.push_back(line);
  return r;
}

// Every file under dir, by its path relative to dir, with its bytes.
std::map<std::string, std::string> tree(const fs::path& dir) {
  // The directory walk has no fixed order; the map sorts by relative path, which makes two trees
  // comparable entry by entry.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file())
      files[fs::relative(e.path(), dir).generic_string()] = readFile(e.path());
  }
  return files;
}

class Generator : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so it needs a writable string, and afterwards pattern
    // holds the folder's real name.
    std::string pattern = (fs::temp_directory_path() / "acre-assetgen-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override {
    // With an error code, a failed removal is ignored instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
};

TEST_F(Generator, MakesTheSameBytesOnEveryRun) {
  // Missing sound tools do not make the generator fail, so without this check the test would stop
  // later with a confusing difference in the file list.
  ASSERT_TRUE(missingSoundTools().empty()) << "espeak-ng, sox and lame are needed";
  GeneratorRun a = runGenerator({"--manifest", ACRE_ASSET_FIXTURE, "--out", (root / "a").string(),
                                 "--sheet", (root / "a-sheet.png").string()},
                                root / "a.err");
  // This run is held to one job while the first uses the default, so the bytes must not depend on
  // how the work is shared out.
  GeneratorRun b = runGenerator({"--manifest", ACRE_ASSET_FIXTURE, "--out", (root / "b").string(),
                                 "--sheet", (root / "b-sheet.png").string(), "--jobs", "1"},
                                root / "b.err");
  EXPECT_EQ(a.exitCode, 0);
  EXPECT_EQ(b.exitCode, 0);
  EXPECT_TRUE(a.errorLines.empty()) << a.errorLines.front();
  std::map<std::string, std::string> first = tree(root / "a");
  std::map<std::string, std::string> second = tree(root / "b");
  std::vector<std::string> names;
  for (const auto& [name, bytes] : first) {
    names.push_back(name);
    EXPECT_FALSE(bytes.empty()) << name;
    // A file absent from the second run compares as an empty string and fails here, since bytes is
    // not empty; a file only the second run made shows up in the size check below.
    EXPECT_EQ(bytes, second[name]) << name << " differs between two runs";
  }
  // Names come in byte order: digits, capitals, then small letters, with a space before an
  // underscore. The exact list also catches stray files left in the folder.
  EXPECT_EQ(names,
            (std::vector<std::string>{"3_Great! Now use it.mp3", "Fixture Bg.png",
                                      "farming/grow.mp3", "fixture hand.png", "fixture_button.png",
                                      "fixture_cloud.png", "fixture_crop.png", "fixture_pig.png",
                                      "fixture_wheel.png", "put sound.mp3", "success (7).plist"}));
  EXPECT_EQ(first.size(), second.size());
  EXPECT_EQ(readFile(root / "a-sheet.png"), readFile(root / "b-sheet.png"));
  // Two unreadable sheets would compare equal as empty strings, so one is also checked to be a
  // real PNG.
  PngHeader sheet = readPngHeader((root / "a-sheet.png").string());
  EXPECT_TRUE(sheet.ok);
}

TEST_F(Generator, BadLineGivesOneErrorLineAndTheRestIsMade) {
  std::string text = readFile(ACRE_ASSET_FIXTURE);
  std::istringstream lines(text);
  std::string line;
  // The bad line is appended after count lines, so the error must name line count + 1: after 40
  // lines, 41.
  int count = 0;
  while (std::getline(lines, line)) ++count;
  text += "broken.png | 12 by 12 | disc | red | x\n";
  fs::path manifest = root / "bad.manifest";
  // The temporary stream closes at the end of this statement, so the manifest is fully written
  // before the generator reads it.
  std::ofstream(manifest) << text;
  GeneratorRun r = runGenerator({"--manifest", manifest.string(), "--out", (root / "out").string()},
                                root / "err");
  EXPECT_EQ(r.exitCode, 1);
  ASSERT_EQ(r.errorLines.size(), 1u);
  EXPECT_NE(r.errorLines[0].find("bad.manifest:" + std::to_string(count + 1) + ": bad size"),
            std::string::npos)
      << r.errorLines[0];
  EXPECT_FALSE(fs::exists(root / "out" / "broken.png"));
  for (const char* made : {"Fixture Bg.png", "fixture_button.png", "success (7).plist",
                           "put sound.mp3", "farming/grow.mp3"}) {
    EXPECT_TRUE(fs::exists(root / "out" / made)) << made;
  }
}

TEST_F(Generator, WithoutTheSoundToolsSaysSoOnceAndMakesTheRest) {
  std::string path = "PATH=" + (root / "no-tools").string();
  // This is the child's whole environment. The pointer leads into path, which must outlive the
  // run.
  std::vector<char*> env = {path.data(), nullptr};
  fs::path stamp = root / "out" / ".stamp";
  GeneratorRun r = runGenerator({"--manifest", ACRE_ASSET_FIXTURE, "--out", (root / "out").string(),
                                 "--stamp", stamp.string()},
                                root / "err", env.data());
  // Missing tools are not an error for the build; the absent stamp is what records that work
  // remains.
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(r.errorLines.size(), 1u);
  EXPECT_NE(r.errorLines[0].find("sounds not made: espeak-ng, sox, lame not found"),
            std::string::npos)
      << r.errorLines[0];
  EXPECT_TRUE(fs::exists(root / "out" / "fixture hand.png"));
  EXPECT_TRUE(fs::exists(root / "out" / "success (7).plist"));
  EXPECT_FALSE(fs::exists(root / "out" / "put sound.mp3"));
  EXPECT_FALSE(fs::exists(stamp)) << "the next build must try the sounds again";
}

// The fixture's pig (at 0.6) stands on the bottom of its box, clear of the top; the carrot in the
// top left box is tinted green.
TEST_F(Generator, DrawingSitsInItsBoxAsTheManifestSays) {
  GeneratorRun r = runGenerator(
      {"--manifest", ACRE_ASSET_FIXTURE, "--out", (root / "out").string()}, root / "err");
  ASSERT_EQ(r.exitCode, 0);
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load((root / "out" / "fixture_pig.png").c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  ASSERT_EQ(w, 120);
  ASSERT_EQ(h, 100);
  auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * w + x) * 4; };
  int bottomRow = 0;
  int topRowsRight = 0;
  int green = 0;
  int carrot = 0;
  for (int x = 0; x < w; ++x) bottomRow += at(x, h - 1)[3] > 128;
  // The columns start at 50 because the carrot's box fills the top left corner.
  for (int y = 0; y < 4; ++y)
    for (int x = 50; x < w; ++x) topRowsRight += at(x, y)[3] > 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const unsigned char* p = at(x, y);
      // Faint edge pixels and rows below 30 are left out, so the pig is less likely to be counted
      // as carrot.
      if (p[3] < 200 || y > 30) continue;
      ++carrot;
      green += p[1] > p[0] && p[1] > p[2];
    }
  }
  stbi_image_free(px);
  EXPECT_GT(bottomRow, 10) << "the pig stands on the bottom edge";
  EXPECT_EQ(topRowsRight, 0) << "the pig is fitted by its outline, leaving the top clear";
  EXPECT_GT(carrot, 50);
  // More than 80 percent must be green: of 100 carrot pixels, 80 fail (800 > 800 is false) and 81
  // pass.
  EXPECT_GT(green * 10, carrot * 8) << "the tint recolours the drawing";
}

// A drawing the sets do not hold costs one error line naming the manifest line; without the
// sets at all the pictures are made with their own shapes and the build tries again later.
TEST_F(Generator, MissingDrawingOrSetIsNamedOnceAndTheRestIsMade) {
  std::string text = readFile(ACRE_ASSET_FIXTURE);
  int count = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  text += "unknown.png | 40x40 | disc | red | x | fe:no-such-drawing-here bottom\n";
  fs::path manifest = root / "drawings.manifest";
  std::ofstream(manifest) << text;
  GeneratorRun r = runGenerator({"--manifest", manifest.string(), "--out", (root / "out").string()},
                                root / "err");
  EXPECT_EQ(r.exitCode, 1);
  ASSERT_EQ(r.errorLines.size(), 1u);
  EXPECT_NE(r.errorLines[0].find("drawings.manifest:" + std::to_string(count + 1) +
                                 ": no drawing \"no-such-drawing-here\""),
            std::string::npos)
      << r.errorLines[0];
  // The picture is still made although its drawing is unknown; only the exit code and the error
  // line tell.
  EXPECT_TRUE(fs::exists(root / "out" / "unknown.png"));
  EXPECT_TRUE(fs::exists(root / "out" / "fixture_pig.png"));

  fs::path stamp = root / "bare" / ".stamp";
  // Naming --drawings here keeps runGenerator from adding the installed sets. A missing set gives
  // exit code 0, unlike the single unknown drawing above, which gives 1.
  GeneratorRun bare =
      runGenerator({"--manifest", ACRE_ASSET_FIXTURE, "--out", (root / "bare").string(),
                    "--drawings", (root / "nowhere").string(), "--stamp", stamp.string()},
                   root / "bare.err");
  EXPECT_EQ(bare.exitCode, 0);
  ASSERT_EQ(bare.errorLines.size(), 2u);  // one line per set
  EXPECT_NE(bare.errorLines[0].find("cannot read the drawing set"), std::string::npos)
      << bare.errorLines[0];
  EXPECT_TRUE(fs::exists(root / "bare" / "fixture_pig.png"));
  EXPECT_FALSE(fs::exists(stamp)) << "the next build must try the drawings again";
}

TEST_F(Generator, RemovesFilesWhoseLineHasGone) {
  // The folder must exist first, because an ofstream does not create it.
  fs::create_directories(root / "out");
  std::ofstream(root / "out" / "Old Name.png") << "stale";
  std::ofstream(root / "out" / "notes.txt") << "kept";
  fs::path manifest = root / "one.manifest";
  std::ofstream(manifest) << "one.png | 8x8 | disc | red |\n";
  GeneratorRun r = runGenerator({"--manifest", manifest.string(), "--out", (root / "out").string()},
                                root / "err");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(fs::exists(root / "out" / "one.png"));
  EXPECT_FALSE(fs::exists(root / "out" / "Old Name.png"));
  EXPECT_TRUE(fs::exists(root / "out" / "notes.txt"));
}

}  // namespace
}  // namespace acre::assetgen
