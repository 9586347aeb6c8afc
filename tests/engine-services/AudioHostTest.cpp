// The audio engine's ids and journal, missing sounds, and the host bridge with the simulated
// host activity.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/files/FileLocator.h"
#include "engine/host/Host.h"
#include "engine/journal/Journal.h"
#include "engine/store/KeyValueStore.h"
#include "game/HostActivity.h"
#include "platform/runner/SimulatedHost.h"
#include "tests/engine-services/ServiceTestSupport.h"
#include "tests/support/CaseName.h"

namespace acre {
namespace {

using acre_test::PrintTo;  // cases print by their name

using testing::ErrorLines;
using testing::TempDir;

// Remembers what reached the backend.
class RecordingAudio final : public AudioBackend {
 public:
  // The loop flag is recorded only when set, so a looping track reads "music <path> loop" and a
  // single play has no suffix.
  void playMusic(const AssetLocation& where, bool loop) override {
    calls.push_back("music " + where.file.string() + (loop ? " loop" : ""));
  }
  void pauseMusic() override { calls.push_back("pauseMusic"); }
  void resumeMusic() override { calls.push_back("resumeMusic"); }
  // Written as one line in the order id, path, loop, pitch, pan, gain. std::to_string gives floats
  // six decimals, so a pitch of 1.5 becomes "1.500000" and the expected strings must spell it that
  // way.
  void playEffect(unsigned id, const AssetLocation& where, bool loop, float pitch, float pan,
                  float gain) override {
    calls.push_back("effect " + std::to_string(id) + " " + where.file.string() +
                    (loop ? " loop" : "") + " " + std::to_string(pitch) + " " +
                    std::to_string(pan) + " " + std::to_string(gain));
  }
  void stopEffect(unsigned id) override { calls.push_back("stop " + std::to_string(id)); }
  void pauseAllEffects() override { calls.push_back("pauseAll"); }
  void resumeAllEffects() override { calls.push_back("resumeAll"); }
  void stopAllEffects() override { calls.push_back("stopAll"); }
  std::vector<std::string> calls;
};

class AudioTest : public ::testing::Test {
 protected:
  // The files have to exist on disk because names are looked up under the search path. Their
  // one-letter contents are enough, as the recording backend keeps only the path and opens
  // nothing.
  void SetUp() override {
    dir.write("bg_music.mp3", "m");
    dir.write("general_click.mp3", "c");
    dir.write("farming/plant_grow.mp3", "p");
    files.setSearchPath({dir.path()});
  }
  std::vector<std::string> json() const {
    std::vector<std::string> out;
    for (const auto& e : journal.events()) out.push_back(e.toJson());
    return out;
  }
  TempDir dir;
  FileLocator files;
  Journal journal;
  RecordingAudio backend;
  // Declared last because it is built from the three members above. Members are constructed in the
  // order of declaration and destroyed in reverse, so the journal, locator and backend exist for
  // as long as this does.
  Audio audio{journal, files, backend};
};

TEST_F(AudioTest, EffectsGetIdsFromOneUpAndEveryCallIsJournaled) {
  journal.setTime(1.5);
  audio.playBackgroundMusic("bg_music.mp3");
  EXPECT_EQ(audio.playEffect("general_click.mp3"), 1u);
  EXPECT_EQ(audio.playEffect("farming/plant_grow.mp3", true, 1.5f, -0.5f, 0.25f), 2u);
  audio.stopEffect(2);
  audio.pauseBackgroundMusic();
  audio.pauseAllEffects();
  audio.resumeBackgroundMusic();
  audio.resumeAllEffects();
  audio.stopAllEffects();
  // Neither stopping effect 2 nor stopping all of them frees an id: the next play gets 3, not 1 or
  // 2.
  EXPECT_EQ(audio.playEffect("general_click.mp3"), 3u);

  // The journal holds the name as the game asked for it, while the backend below receives the
  // resolved path under the temporary directory. Every entry has t 1.500 because the time is set
  // once and does not move by itself.
  EXPECT_EQ(
      json(),
      (std::vector<std::string>{
          R"({"t":1.500,"ev":"music","op":"play","file":"bg_music.mp3","loop":true})",
          R"({"t":1.500,"ev":"sound","op":"play","file":"general_click.mp3","loop":false,"pitch":1,"pan":0,"gain":1,"id":1})",
          R"({"t":1.500,"ev":"sound","op":"play","file":"farming/plant_grow.mp3","loop":true,"pitch":1.5,"pan":-0.5,"gain":0.25,"id":2})",
          R"({"t":1.500,"ev":"sound","op":"stop","id":2})",
          R"({"t":1.500,"ev":"music","op":"pause"})",
          R"({"t":1.500,"ev":"sound","op":"pauseAll"})",
          R"({"t":1.500,"ev":"music","op":"resume"})",
          R"({"t":1.500,"ev":"sound","op":"resumeAll"})",
          R"({"t":1.500,"ev":"sound","op":"stopAll"})",
          R"({"t":1.500,"ev":"sound","op":"play","file":"general_click.mp3","loop":false,"pitch":1,"pan":0,"gain":1,"id":3})",
      }));
  const std::string root = dir.path().string();
  // Ten calls above, ten at the backend. This is an ASSERT because the lines below index into the
  // list.
  ASSERT_EQ(backend.calls.size(), 10u);
  EXPECT_EQ(backend.calls[0], "music " + root + "/bg_music.mp3 loop");
  EXPECT_EQ(backend.calls[2],
            "effect 2 " + root + "/farming/plant_grow.mp3 loop 1.500000 " + "-0.500000 0.250000");
  EXPECT_EQ(backend.calls[3], "stop 2");
}

TEST_F(AudioTest, AMissingSoundGivesOneErrorLineAndStillAnId) {
  ErrorLines errors;
  EXPECT_EQ(audio.playEffect("absent.mp3"), 1u);
  EXPECT_EQ(audio.playEffect("absent.mp3"), 2u);
  EXPECT_EQ(audio.playEffect("general_click.mp3"), 3u);
  // Points one level above the search path, where SetUp wrote nothing, although a file of the same
  // name lies inside it.
  audio.playBackgroundMusic("../bg_music.mp3");
  // absent.mp3 was played twice but is reported once; a different missing name gets its own line.
  EXPECT_EQ(errors.lines(), (std::vector<std::string>{"missing sound: absent.mp3",
                                                      "missing sound: ../bg_music.mp3"}));
  EXPECT_EQ(journal.eventsOf("sound").size(), 3u);
  // The second play of the missing file is journaled with the id that the caller got, so journal
  // and return value agree even when nothing sounds.
  EXPECT_EQ(journal.eventsOf("sound")[1].integer("id"), 2);
  EXPECT_EQ(journal.eventsOf("music").size(), 1u);
  // Only the sound that exists reached the backend.
  ASSERT_EQ(backend.calls.size(), 1u);
  // rfind with position 0 looks only at the start, so this is a prefix test. The prefix shows that
  // the backend sees id 3: the two missing plays used up 1 and 2.
  EXPECT_EQ(backend.calls[0].rfind("effect 3 ", 0), 0u);
}

struct HostCase {
  const char* classPath;
  const char* method;
  const char* signature;
  // Empty means the call is made without an argument, which is a different case from passing
  // false.
  std::optional<bool> arg;
  bool found;
};
std::ostream& operator<<(std::ostream& os, const HostCase& c) {
  return os << c.classPath << "." << c.method << c.signature << (c.arg ? " with an argument" : "");
}

class SimulatedHostCalls : public ::testing::TestWithParam<HostCase> {};

TEST_P(SimulatedHostCalls, FindsOnlyTheGamesFourMethods) {
  TempDir dir;
  Journal journal;
  KeyValueStore store(journal, dir.path() / KeyValueStore::kFileName);
  SimulatedHost backend(store);
  Host host(journal, backend);
  const HostCase& c = GetParam();
  // The braces take the method first and then the class path, the reverse of the order in
  // HostCase.
  EXPECT_EQ(host.call({c.method, c.classPath, c.signature}, c.arg), c.found);
  // A call that finds no method leaves an event too, so the count is one for every case.
  ASSERT_EQ(journal.events().size(), 1u);
  const JournalEvent& e = journal.events()[0];
  EXPECT_EQ(e.ev, "host");
  EXPECT_EQ(e.str("method"), c.method);
  // The fallback is the opposite of the expected value, so an event without the field fails. For a
  // case with found true the fallback is false, and a missing field would read as false.
  EXPECT_EQ(e.boolean("found", !c.found), c.found);
  EXPECT_EQ(e.has("arg"), c.arg.has_value());
  // The guard is needed because dereferencing an empty optional is undefined.
  if (c.arg) {
    EXPECT_EQ(e.boolean("arg", !*c.arg), *c.arg);
  }
  // Wrapped in std::string because == on two char pointers would compare addresses instead of
  // text.
  EXPECT_EQ(backend.videoRequested(), c.found && std::string(c.method) == "ApplovinInterstitial");
}

constexpr const char* kHost = HostActivity::kClassPath;

// A method is found only when class, name, signature and argument all fit. In JNI notation "(Z)V"
// takes one boolean and returns nothing, and "()V" takes nothing. The failing cases each break one
// part: a wrong signature, a missing argument, an unknown name or another class.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimulatedHostCalls,
    ::testing::Values(HostCase{kHost, "cacheInterstitial", "()V", {}, true},
                      HostCase{kHost, "showInterstitial", "()V", {}, true},
                      HostCase{kHost, "ApplovinInterstitial", "()V", {}, true},
                      HostCase{kHost, "SaveImageAndroidJNI", "(Z)V", true, true},
                      HostCase{kHost, "SaveImageAndroidJNI", "()V", {}, false},
                      HostCase{kHost, "SaveImageAndroidJNI", "(Z)V", {}, false},
                      HostCase{kHost, "showInterstitial", "(Z)V", false, false},
                      HostCase{kHost, "rateApp", "()V", {}, false},
                      HostCase{"org/other/Activity", "showInterstitial", "()V", {}, false}));

// The time stays 0.000 because nobody sets it. The quotes in the address must come out escaped,
// and messageBox takes the text before the title while the journal writes the title first.
TEST(Host, JournalsAddressesAndMessageBoxes) {
  TempDir dir;
  Journal journal;
  KeyValueStore store(journal, dir.path() / KeyValueStore::kFileName);
  SimulatedHost backend(store);
  Host host(journal, backend);
  host.openURL("https://example.org/dev?id=\"x\"");
  host.messageBox("Image saved to the gallery", "Saved");
  ASSERT_EQ(journal.events().size(), 2u);
  EXPECT_EQ(journal.events()[0].toJson(),
            R"({"t":0.000,"ev":"url","url":"https://example.org/dev?id=\"x\""})");
  EXPECT_EQ(journal.events()[1].toJson(),
            R"({"t":0.000,"ev":"message","title":"Saved","text":"Image saved to the gallery"})");
}

// Two stores share one file, as the host and the game would. The host writes through its own
// store, and the test reads through the other.
TEST(SimulatedHost, AWatchedVideoWritesTheFlagIntoTheStoreFile) {
  TempDir dir;
  Journal journal;
  const auto file = dir.path() / KeyValueStore::kFileName;
  KeyValueStore hostStore(journal, file);
  KeyValueStore gameStore(journal, file);
  SimulatedHost backend(hostStore);
  Host host(journal, backend);

  // Reading before the host writes matters: the game's store has already been used, so the true
  // value further down cannot come from a first load of the file.
  EXPECT_FALSE(gameStore.getBool("AllowApplovin"));
  host.call(HostActivity::kApplovinInterstitial);
  EXPECT_TRUE(backend.videoRequested());
  backend.reportVideoWatched();
  // The report uses up the request, so a new video has to be asked for again.
  EXPECT_FALSE(backend.videoRequested());
  EXPECT_TRUE(gameStore.getBool("AllowApplovin"));  // the game's own store sees it
  EXPECT_EQ(journal.eventsOf("store").back().str("op"), "flush");

  // Reported without a request, as a host may: written all the same.
  gameStore.setBool("AllowApplovin", false);
  // The flag was just set back to false through the game's store, so true afterwards can only come
  // from this second report.
  backend.reportVideoWatched();
  EXPECT_TRUE(gameStore.getBool("AllowApplovin"));
}

}  // namespace
}  // namespace acre
