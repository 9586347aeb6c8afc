// A full or unwritable writable folder: the photo and the store each give one error line,
// leave no half-written file behind, and the game goes on (a level unlocked by a video stays
// unlocked for the run even when the store cannot be written).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <optional>

#include "app/AppDelegate.h"
#include "engine/core/Engine.h"
#include "engine/node/RenderTarget.h"
#include "engine/store/KeyValueStore.h"
#include "scenes/LevelScreen.h"
#include "tests/engine-services/ServiceTestSupport.h"
#include "tests/reliability/OutsideFiles.h"
#include "tests/support/CaseName.h"
#include "tests/support/Harness.h"

namespace {

using acre_test::PrintTo;  // cases print by their name

namespace fs = std::filesystem;
using acre::testing::ErrorLines;
using acre::testing::TempDir;
using reliability::FullDisk;

struct Folder {
  const char* name;
  // Makes the writable folder unusable (or leaves it for a full disk); returns the folder to
  // give the game.
  fs::path (*make)(const fs::path& base);
  bool fullDisk;
  const char* why;  // the end of the error line
};

fs::path aFile(const fs::path& base) {
  std::ofstream(base / "not-a-folder") << "x";
  return base / "not-a-folder";
}
fs::path plain(const fs::path& base) {
  return base / "writable";
}

const Folder kFolders[] = {
    {"FullDisk", plain, true, "File too large"},
    {"NotAFolder", aFile, false, "Not a directory"},
};

class WritableFolder : public ::testing::TestWithParam<Folder> {};

TEST_P(WritableFolder, TheStoreSaysSoOnceAndKeepsTheValueForTheRun) {
  TempDir dir;
  const fs::path folder = GetParam().make(dir.path());
  fs::create_directories(dir.path() / "writable");
  const fs::path file = folder / acre::KeyValueStore::kFileName;
  acre::Journal journal;
  acre::KeyValueStore store(journal, file);
  ErrorLines errors;
  {
    std::optional<FullDisk> full;
    if (GetParam().fullDisk) full.emplace();
    store.setBool("AllowApplovin", true);
  }
  ASSERT_EQ(errors.lines().size(), 1u);
  EXPECT_EQ(errors.lines()[0].rfind("cannot write the store file: ", 0), 0u) << errors.lines()[0];
  EXPECT_NE(errors.lines()[0].find(GetParam().why), std::string::npos) << errors.lines()[0];
  EXPECT_TRUE(store.getBool("AllowApplovin"));  // kept in memory
  // Nothing half-written is left in the folder.
  if (fs::is_directory(folder)) {
    EXPECT_TRUE(fs::is_empty(folder));
  }
}

TEST_P(WritableFolder, ThePhotoSaysSoOnceAndTheGameGoesOn) {
  TempDir dir;
  acre::HeadlessOptions options;
  options.writablePath = GetParam().make(dir.path());
  options.gl = true;
  Harness game(std::make_unique<AppDelegate>(), options);
  ASSERT_TRUE(game.platform().hasGL()) << "the photo needs OpenGL ES";
  game.advance(6.5);
  game.mark();
  auto target = acre::RenderTarget::create(1024, 768);
  target->begin();
  target->visit(*game.scene());
  target->end();
  target->saveToFile("ImageSave.png");
  target.reset();
  {
    std::optional<FullDisk> full;
    if (GetParam().fullDisk) full.emplace();
    // Read on the next frame, written by the worker, told kFileFrames frames later.
    for (uint64_t i = 0; i <= acre::Director::kFileFrames; ++i) game.step();
  }
  ASSERT_EQ(game.errors().size(), 1u);
  EXPECT_EQ(game.errors()[0].rfind("could not write ImageSave.png: ", 0), 0u) << game.errors()[0];
  EXPECT_NE(game.errors()[0].find(GetParam().why), std::string::npos) << game.errors()[0];
  EXPECT_TRUE(game.events("file").empty());
  if (fs::is_directory(options.writablePath)) {
    for (const auto& e : fs::directory_iterator(options.writablePath)) {
      EXPECT_EQ(e.path().filename().string().find("ImageSave"), std::string::npos)
          << e.path();  // no partial photo
    }
  }
  // The game goes on: Play leads to the map.
  game.tap({521, 515});
  game.advance(0.8 + 6.5);
  EXPECT_EQ(game.sceneName(), "LevelScreen");
}

INSTANTIATE_TEST_SUITE_P(Folders, WritableFolder, ::testing::ValuesIn(kFolders),
                         [](const auto& info) { return std::string(info.param.name); });

// The video unlock goes through the store: the host writes the flag, the map reads it, resets
// it and flushes. With a writable folder that cannot hold a file, the level opens all the same.
TEST(VideoUnlock, OpensTheLevelWhenTheStoreCannotBeWritten) {
  TempDir dir;
  acre::HeadlessOptions options;
  options.writablePath = aFile(dir.path());
  Harness game(std::make_unique<AppDelegate>(), options);
  game.advance(6.5);
  game.tap({521, 515});
  game.advance(0.8 + 6.5 + 2.5);
  auto* map = game.layer<LevelScreen>();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->levelShades[3]->isVisible());
  game.tap(acre::Vec2{937, 400} + acre::Vec2(map->mapLayer->getPositionX(), 0));
  game.advance(0.5);
  game.mark();
  game.videoWatched();
  game.advance(0.5);
  EXPECT_FALSE(map->levelShades[3]->isVisible());
  // The folder's fault was said once, when the map reset the flag before asking for the video.
  EXPECT_TRUE(game.errors().empty());
}

}  // namespace
