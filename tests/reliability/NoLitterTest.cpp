// No litter after a crash: a process killed at any moment of a store or photo write leaves at
// most a temporary file with a recognisable name, and the next launch removes it; the file
// itself is always whole, the old one or the new.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/files/AtomicFile.h"
#include "engine/store/KeyValueStore.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/engine-services/ServiceTestSupport.h"

namespace {

namespace fs = std::filesystem;
using acre::WriteStep;
using acre::testing::TempDir;

struct KillCase {
  const char* name;
  bool photo;  // else the store
  WriteStep at;
};

const KillCase kKills[] = {
    {"StoreCreated", false, WriteStep::Created},
    {"StoreHalfWritten", false, WriteStep::HalfWritten},
    {"StoreWritten", false, WriteStep::Written},
    {"StoreSynced", false, WriteStep::Synced},
    {"StoreClosed", false, WriteStep::Closed},
    {"StoreRenamed", false, WriteStep::Renamed},
    {"PhotoCreated", true, WriteStep::Created},
    {"PhotoHalfWritten", true, WriteStep::HalfWritten},
    {"PhotoSynced", true, WriteStep::Synced},
    {"PhotoClosed", true, WriteStep::Closed},
};

constexpr const char* kOldStore = "AllowApplovin=false\n";
constexpr const char* kNewStore = "AllowApplovin=true\n";
const std::string kOldPhoto(3000, 'o');
const std::string kNewPhoto(5000, 'n');

WriteStep killAt;

std::vector<std::string> temporaries(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.find(acre::kTemporaryMark) != std::string::npos) out.push_back(name);
  }
  return out;
}

class KilledWrite : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledWrite, LeavesNoTemporaryFileAfterTheNextLaunch) {
  TempDir dir;
  dir.write(acre::KeyValueStore::kFileName, kOldStore);
  dir.write("ImageSave.png", kOldPhoto);
  // Another program's file that only looks alike stays.
  dir.write("notes.acreland-tmp-draft", "mine");

  killAt = GetParam().at;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Killed there: nothing after this moment runs, no destructor, no clean-up.
    acre::setWriteStepObserver([](WriteStep step) {
      if (step == killAt) ::_exit(0);
    });
    if (GetParam().photo) {
      acre::writeFileAtomically(dir.path() / "ImageSave.png", kNewPhoto);
    } else {
      acre::Journal journal;
      acre::KeyValueStore store(journal, dir.path() / acre::KeyValueStore::kFileName);
      store.setBool("AllowApplovin", true);
    }
    ::_exit(3);  // the moment never came
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write passed " << status;
  const bool litter = GetParam().at != WriteStep::Renamed;
  EXPECT_EQ(temporaries(dir.path()).size(), litter ? 2u : 1u) << "what the kill left";

  {
    acre::HeadlessOptions options;
    options.writablePath = dir.path();
    acre::HeadlessPlatform launch(options);
  }
  EXPECT_EQ(temporaries(dir.path()), std::vector<std::string>{"notes.acreland-tmp-draft"});
  const std::string store = dir.read(acre::KeyValueStore::kFileName);
  const std::string photo = dir.read("ImageSave.png");
  EXPECT_TRUE(store == kOldStore || store == kNewStore) << store;
  EXPECT_TRUE(photo == kOldPhoto || photo == kNewPhoto) << photo.size();
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledWrite, ::testing::ValuesIn(kKills),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
