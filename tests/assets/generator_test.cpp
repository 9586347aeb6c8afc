// Tests of acre_assetgen as the build runs it: the same bytes on every run, and a bad
// manifest line that costs one error line while everything else is still made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "png_file.h"
#include "sounds.h"

// Runs the asset generator as a child process and judges it from outside, by its exit code, its
// lines on standard error and the files it leaves on disk. The fixture gives each test a fresh
// temporary folder, and the manifests, outputs and error logs made by a test go there.
// runGenerator starts the program, waits for it to end and then reads the error log, so the output
// is complete before a test looks at it. readFile and tree then load that output for comparison
// byte by byte.
extern char** environ;

namespace acre::assetgen {
namespace {
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file, so callers that
// must tell the two apart need a check of their own.
std::string readFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct GeneratorRun {
  // Stays -1 when the program could not be started or was ended by a signal, so neither case can
  // pass for an exit code of 0 or 1.
  int exitCode = -1;
  std::vector<std::string> errorLines;
};

GeneratorRun runGenerator(const std::vector<std::string>& args, const fs::path& errFile,
                          char** env = environ) {
  std::vector<std::string> all = {ACRE_ASSETGEN};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of all, so all must not grow or change between here and the
  // spawn.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 2 goes to a file and not to a pipe: the child cannot block on a full pipe while the
  // parent sits in waitpid and reads nothing.
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = 0;
  GeneratorRun r;
  // argv[0] is used as the path of the program without a search of PATH, so a test can replace
  // PATH in env and still start the generator.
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
    std::string pattern = (fs::temp_directory_path() / "acre-assetgen-test-XXXXXX").string();
    // mkdtemp replaces the six X characters inside pattern itself, so root is set from it
    // afterwards. If it fails, the assertion leaves SetUp, the test body is skipped and root stays
    // empty.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    fs::remove_all(root, ec);
  }
  fs::path root;
};

TEST_F(Generator, MakesTheSameBytesOnEveryRun) {
  ASSERT_TRUE(missingSoundTools().empty()) << "espeak-ng, sox and lame are needed";
  GeneratorRun a = runGenerator({"--manifest", ACRE_ASSET_FIXTURE, "--out", (root / "a").string(),
                                 "--sheet", (root / "a-sheet.png").string()},
                                root / "a.err");
  // This run passes --jobs 1 and the first leaves the option out, so output that depended on how
  // the work is shared out would show as a difference.
  GeneratorRun b = runGenerator({"--manifest", ACRE_ASSET_FIXTURE, "--out", (root / "b").string(),
                                 "--sheet", (root / "b-sheet.png").string(), "--jobs", "1"},
                                root / "b.err");
  EXPECT_EQ(a.exitCode, 0);
  EXPECT_EQ(b.exitCode, 0);
  // The streamed front() is evaluated only when the check fails, and then there is at least one
  // line to show.
  EXPECT_TRUE(a.errorLines.empty()) << a.errorLines.front();
  // The sheets and error logs lie beside the folders a and b, not in them, so the trees hold just
  // what went to --out.
  std::map<std::string, std::string> first = tree(root / "a");
  std::map<std::string, std::string> second = tree(root / "b");
  std::vector<std::string> names;
  for (const auto& [name, bytes] : first) {
    names.push_back(name);
    EXPECT_FALSE(bytes.empty()) << name;
    // A name missing from the second run is added here with empty bytes, which cannot equal the
    // non-empty bytes of the first.
    EXPECT_EQ(bytes, second[name]) << name << " differs between two runs";
  }
  // The map yields names in byte order, so the expected list has digits first, then capitals, then
  // small letters: "Fixture Bg.png" stands before "farming/grow.mp3".
  EXPECT_EQ(names, (std::vector<std::string>{
                       "3_Great! Now use it.mp3", "Fixture Bg.png", "farming/grow.mp3",
                       "fixture hand.png", "fixture_button.png", "fixture_cloud.png",
                       "fixture_wheel.png", "put sound.mp3", "success (7).plist"}));
  // The loop walks the names of the first run, so a file made by the second run alone shows up
  // here.
  EXPECT_EQ(first.size(), second.size());
  EXPECT_EQ(readFile(root / "a-sheet.png"), readFile(root / "b-sheet.png"));
  // Two missing sheets would both read as empty strings and compare equal, so one header is
  // checked as well.
  PngHeader sheet = readPngHeader((root / "a-sheet.png").string());
  EXPECT_TRUE(sheet.ok);
}

TEST_F(Generator, BadLineGivesOneErrorLineAndTheRestIsMade) {
  std::string text = readFile(ACRE_ASSET_FIXTURE);
  std::istringstream lines(text);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) ++count;
  // The bad line gets the number count + 1, for example 11 after ten fixture lines. This relies on
  // the fixture ending with a newline; otherwise the text would join its last line.
  text += "broken.png | 12 by 12 | disc | red | x\n";
  fs::path manifest = root / "bad.manifest";
  // The temporary stream is closed at the end of this statement, so the whole manifest is on disk
  // before the generator starts.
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
  // The child gets PATH as its whole environment, and the folder it names is not created, so none
  // of the three tools can be found.
  std::vector<char*> env = {path.data(), nullptr};
  fs::path stamp = root / "out" / ".stamp";
  GeneratorRun r = runGenerator({"--manifest", ACRE_ASSET_FIXTURE, "--out", (root / "out").string(),
                                 "--stamp", stamp.string()},
                                root / "err", env.data());
  // Missing tools are not a failure of the run. The withheld stamp file, checked below, is what
  // marks the output as incomplete.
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

TEST_F(Generator, RemovesFilesWhoseLineHasGone) {
  fs::create_directories(root / "out");
  // This picture has no line in the manifest and must go, while notes.txt, which has none either,
  // must stay.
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
