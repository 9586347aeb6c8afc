// Runs espeak-ng, sox and lame for one sound in a private temporary folder.
// No shell is involved: file names with spaces, "!" or "?" reach the tools unchanged.
#include "sounds.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Makes one MP3 from a spec by running external tools in turn: espeak-ng speaks a voice, sox
// builds other sounds from segments, and lame encodes the result. makeSound keeps its intermediate
// files in a TempDir that is removed on return, and copies the MP3 out at the end. Each step
// reports through the text run returns, where empty means success, and a failure stops the later
// steps.
extern char** environ;

namespace acre::assetgen {
namespace fs = std::filesystem;
namespace {

// Tries the PATH folders in order and skips empty entries; without a PATH each tool counts as
// missing.
bool onPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    std::string full = dir + "/" + tool;
    if (access(full.c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Runs argv[0] found on PATH; stdout is dropped and stderr goes to errFile.
// Returns "" on success, else a short reason.
std::string run(const std::vector<std::string>& args, const std::string& errFile) {
  // The pointers borrow from args, which must stay unchanged until the spawn. The list has to end
  // with a null pointer.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = 0;
  // The error comes back as the return value, not in errno. On failure there is no child to wait
  // for.
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return args[0] + " could not be started";
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // A signal can interrupt the wait while the tool still runs, so EINTR means trying again.
    if (errno != EINTR) return args[0] + " was lost";
  }
  // The exit code has meaning only after a normal exit, so a tool killed by a signal counts as
  // failed.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  std::ifstream err(errFile);
  std::string first;
  std::getline(err, first);
  return args[0] + " failed" + (first.empty() ? "" : ": " + first);
}

struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "acre-sound-XXXXXX").string();
    // mkdtemp fills in the X characters in place. On failure path stays empty, which makeSound
    // checks.
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

}  // namespace

std::vector<std::string> missingSoundTools() {
  std::vector<std::string> missing;
  for (const char* tool : {"espeak-ng", "sox", "lame"}) {
    if (!onPath(tool)) missing.push_back(tool);
  }
  return missing;
}

std::string makeSound(const SoundSpec& spec, const std::string& outDir) {
  TempDir tmp;
  if (tmp.path.empty()) return "no temporary folder";
  std::string err = (tmp.path / "err.txt").string();
  std::string wav = (tmp.path / "sound.wav").string();
  std::string why;
  if (spec.kind == SoundKind::Voice) {
    // The words go through a file, so no word can ever be taken for an option.
    std::string words = (tmp.path / "words.txt").string();
    // The unnamed stream closes at the end of this statement, so the words are on disk before
    // espeak-ng opens the file.
    std::ofstream(words) << voiceText(spec.name) << "\n";
    why = run({"espeak-ng", "-v", "en-us", "-s", "140", "-f", words, "-w", wav}, err);
  } else {
    // -R makes sox's random numbers repeatable and -D turns dither off, so equal specs give equal
    // samples.
    std::vector<std::string> joined = {"sox", "-R", "-D"};
    for (size_t i = 0; i < spec.segments.size() && why.empty(); ++i) {
      std::string seg = (tmp.path / ("seg" + std::to_string(i) + ".wav")).string();
      std::vector<std::string> args = {"sox", "-R", "-D", "-n", "-r", "22050",
                                       "-c",  "1",  "-b", "16", seg};
      // sox expects effects after the output file, so the segment's words go last.
      args.insert(args.end(), spec.segments[i].begin(), spec.segments[i].end());
      why = run(args, err);
      joined.push_back(seg);
    }
    if (why.empty()) {
      if (spec.segments.size() == 1) {
        // A single segment needs no joining; it is renamed within the same folder.
        fs::rename(joined.back(), wav);
      } else {
        joined.push_back(wav);
        why = run(joined, err);
      }
    }
  }
  if (!why.empty()) return why;
  fs::path target = fs::path(outDir) / spec.name;
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  std::string mp3 = (tmp.path / "sound.mp3").string();
  why = run({"lame", "--quiet", "-b", "64", wav, mp3}, err);
  if (!why.empty()) return why;
  // A copy also works when the temporary folder is on another file system, where a rename would
  // fail. Since it follows the encoding, a failed tool leaves an existing target as it was.
  fs::copy_file(mp3, target, fs::copy_options::overwrite_existing, ec);
  if (ec) return "could not write " + target.string() + ": " + ec.message();
  return "";
}

}  // namespace acre::assetgen
