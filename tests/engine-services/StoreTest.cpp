// The key-value store file: missing and corrupt files, values the host writes, merging with
// what is on disk, and writes that fail.
#include <gtest/gtest.h>

#include "engine/journal/Journal.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine-services/ServiceTestSupport.h"

namespace acre {
namespace {

using testing::ErrorLines;
using testing::TempDir;

class StoreTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return dir.path() / KeyValueStore::kFileName; }
  TempDir dir;
  Journal journal;
};

TEST_F(StoreTest, MissingFileReadsAsEmptyWithoutAnError) {
  ErrorLines errors;
  KeyValueStore store(journal, file());
  EXPECT_FALSE(store.getBool("AllowApplovin"));
  EXPECT_TRUE(store.getBool("AllowApplovin", true));
  EXPECT_TRUE(errors.lines().empty());
  EXPECT_FALSE(std::filesystem::exists(file()));  // reading creates nothing
}

TEST_F(StoreTest, WritesAreJournaledAndOnDiskAtOnce) {
  KeyValueStore store(journal, file());
  store.setBool("AllowApplovin", true);
  store.setBool("music", false);
  EXPECT_EQ(dir.read(KeyValueStore::kFileName), "AllowApplovin=true\nmusic=false\n");
  EXPECT_TRUE(store.flush());

  ASSERT_EQ(journal.events().size(), 3u);
  EXPECT_EQ(journal.events()[0].toJson(),
            R"({"t":0.000,"ev":"store","op":"set","key":"AllowApplovin","value":true})");
  EXPECT_EQ(journal.events()[2].toJson(), R"({"t":0.000,"ev":"store","op":"flush"})");

  KeyValueStore again(journal, file());
  EXPECT_TRUE(again.getBool("AllowApplovin"));
  EXPECT_FALSE(again.getBool("music", true));
  // Only the store file is left: no temporary files.
  EXPECT_EQ(dir.files(), std::vector<std::string>{KeyValueStore::kFileName});
}

TEST_F(StoreTest, AValueTheHostWritesIsSeenOnTheNextRead) {
  KeyValueStore game(journal, file());
  EXPECT_FALSE(game.getBool("AllowApplovin"));
  dir.write(KeyValueStore::kFileName, "AllowApplovin=true\n");  // the host, on its own
  EXPECT_TRUE(game.getBool("AllowApplovin"));

  // The game resets it; a second store (the host's) on the same file sees that, and the
  // keys of both survive each other's writes.
  game.setBool("AllowApplovin", false);
  KeyValueStore host(journal, file());
  EXPECT_FALSE(host.getBool("AllowApplovin", true));
  host.setBool("hostKey", true);
  game.setBool("gameKey", true);
  EXPECT_EQ(dir.read(KeyValueStore::kFileName),
            "AllowApplovin=false\ngameKey=true\nhostKey=true\n");
}

TEST_F(StoreTest, CorruptFileReadsAsEmptyAndIsKeptAsideBeforeTheFirstWrite) {
  const std::string corrupt = "AllowApplovin=true\nsound=maybe\nlevel3=true\n";
  dir.write(KeyValueStore::kFileName, corrupt);
  ErrorLines errors;
  KeyValueStore store(journal, file());
  for (int frame = 0; frame < 10; ++frame) {  // polled every frame, reported once
    EXPECT_FALSE(store.getBool("AllowApplovin"));
  }
  ASSERT_EQ(errors.lines().size(), 1u);
  EXPECT_NE(errors.lines()[0].find("corrupt store file"), std::string::npos);
  EXPECT_NE(errors.lines()[0].find("line 2"), std::string::npos);
  // Reading alone leaves the file as it is.
  EXPECT_EQ(dir.read(KeyValueStore::kFileName), corrupt);

  store.setBool("AllowApplovin", false);
  EXPECT_EQ(dir.read(KeyValueStore::kFileName), "AllowApplovin=false\n");
  EXPECT_EQ(dir.read(std::string(KeyValueStore::kFileName) + ".corrupt"), corrupt);
  EXPECT_EQ(errors.lines().size(), 1u);

  // A second corrupt file later does not replace the first one kept aside.
  dir.write(KeyValueStore::kFileName, "garbage\n");
  store.setBool("x", true);
  EXPECT_EQ(dir.read(std::string(KeyValueStore::kFileName) + ".corrupt"), corrupt);
  EXPECT_EQ(dir.read(std::string(KeyValueStore::kFileName) + ".corrupt.1"), "garbage\n");
  EXPECT_EQ(errors.lines().size(), 2u);
}

TEST_F(StoreTest, AcceptsBlankLinesAndWindowsLineEnds) {
  dir.write(KeyValueStore::kFileName, "a=true\r\n\r\nb=false\r\n\n");
  ErrorLines errors;
  KeyValueStore store(journal, file());
  EXPECT_TRUE(store.getBool("a"));
  EXPECT_FALSE(store.getBool("b", true));
  EXPECT_TRUE(errors.lines().empty());
}

TEST_F(StoreTest, AWriteThatFailsIsReportedAndTheValueStaysInMemory) {
  ErrorLines errors;
  // The store's folder does not exist: nothing can be written there.
  KeyValueStore store(journal, dir.path() / "gone" / KeyValueStore::kFileName);
  store.setBool("AllowApplovin", true);
  EXPECT_EQ(errors.lines().size(), 1u);
  EXPECT_NE(errors.lines()[0].find("cannot write the store file"), std::string::npos);
  EXPECT_TRUE(store.getBool("AllowApplovin"));
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(errors.lines().size(), 1u) << "the same cause is said once";

  // Once the folder is there, the next flush writes what was kept.
  std::filesystem::create_directories(dir.path() / "gone");
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(dir.read("gone/acreland.store"), "AllowApplovin=true\n");
}

// The level screen resets "AllowApplovin" before asking for a video; if that write fails, the
// host's true after the video must still be seen, or the poll would read false for ever.
TEST_F(StoreTest, WhatTheHostWritesAfterAFailedWriteIsNewerThanTheValueKeptInMemory) {
  ErrorLines errors;
  KeyValueStore store(journal, dir.path() / "gone" / KeyValueStore::kFileName);
  store.setBool("AllowApplovin", false);
  store.setBool("gameKey", true);
  ASSERT_EQ(errors.lines().size(), 1u);
  EXPECT_FALSE(store.getBool("AllowApplovin", true));

  dir.write("gone/acreland.store", "AllowApplovin=true\n");  // the host, after the video
  EXPECT_TRUE(store.getBool("AllowApplovin"));
  EXPECT_TRUE(store.getBool("gameKey")) << "a key the host did not write keeps the game's value";
  // The next write keeps the host's word and adds the game's own key.
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(dir.read("gone/acreland.store"), "AllowApplovin=true\ngameKey=true\n");
  // A value the game sets later is newer than the host's.
  store.setBool("AllowApplovin", false);
  EXPECT_FALSE(store.getBool("AllowApplovin", true));
  EXPECT_EQ(dir.read("gone/acreland.store"), "AllowApplovin=false\ngameKey=true\n");
}

TEST_F(StoreTest, KeysThatWouldBreakTheFileAreRefused) {
  ErrorLines errors;
  KeyValueStore store(journal, file());
  store.setBool("a=b", true);
  store.setBool("line\nbreak", true);
  store.setBool("", true);
  EXPECT_EQ(errors.lines().size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(file()));
  EXPECT_TRUE(journal.events().empty());
}

}  // namespace
}  // namespace acre
