// The desktop host: the advertisement card that closes itself, the rewarded video whose end
// alone writes "AllowApplovin", the card's close box and back key, the gallery that never
// overwrites, the store page opened with the address as one argument, and the message box.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/gl/HeadlessGL.h"
#include "engine/journal/Journal.h"
#include "engine/store/KeyValueStore.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/UserFolders.h"

namespace {

namespace fs = std::filesystem;
using acre::desktop::DesktopHost;
using acre::desktop::HostCard;

// Drives a DesktopHost as the game does, by class, method and signature, and moves its time
// forward by hand with update, so no test waits for a clock. Results are read from outside the
// host: the card it shows, the store file reopened by a second reader, the files in a temporary
// folder, the text in out and the error lines caught by the log sink. The fixture builds a host
// for each test, and makeHost replaces it when a test needs other options. The last two tests need
// no host: one draws cards and reads pixels back, the other feeds made-up environments to the
// folder functions.
constexpr const char* kHostClass = "com/meadowkit/tinybarnlot/AppActivity";
constexpr double kFrame = 1.0 / 60;

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class DesktopHostTest : public ::testing::Test {
 protected:
  // The process id and test name keep parallel runs apart, and remove_all clears what an earlier
  // process with the same id left behind. The data folder has to exist before the store is opened
  // in it, and the store before makeHost passes it on.
  DesktopHostTest()
      : dir(fs::temp_directory_path() /
            ("acre-host-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    acre::setLogSink([this](const std::string&, const std::string& msg, bool isError) {
      if (isError) errors.push_back(msg);
    });
    store = std::make_unique<acre::KeyValueStore>(journal, dir / "data" / "acreland.store");
    makeHost();
  }
  ~DesktopHostTest() override {
    // The host goes first, while the sink, the store and the folder are still there for it. The
    // sink captures this, so it must be removed before errors is destroyed. The error code form of
    // remove_all keeps a failed clean-up from throwing out of a destructor.
    host.reset();
    acre::setLogSink(nullptr);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Builds a host over the existing store, so stored values carry over when a test calls it again.
  // modal is read only here: changing it has no effect until the next makeHost. The lambda and
  // o.out point into the fixture, which outlives the host.
  void makeHost(std::string opener = "xdg-open") {
    DesktopHost::Options o;
    o.writableDir = dir / "data";
    o.picturesDir = dir / "Pictures";
    o.opener = std::move(opener);
    o.out = &out;
    if (modal) {
      o.showMessage = [this](const std::string& message, const std::string& title) {
        shown.push_back(title + "|" + message);
      };
    }
    host = std::make_unique<DesktopHost>(*store, std::move(o));
  }

  // Returns the host's own answer, which is false for an unknown method and also for a known one
  // that failed, such as a photo that could not be copied. arg stays empty for "()V" and carries
  // the flag for "(Z)V".
  bool call(const std::string& method, const std::string& signature = "()V",
            std::optional<bool> arg = {}) {
    return host->call({method.c_str(), kHostClass, signature.c_str()}, arg);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) host->update(kFrame);
  }
  // What another reader of the store file sees: the flag must be on disk.
  bool flagOnDisk() {
    // A separate journal and store read the file anew, so a value held only in the memory of store
    // cannot make this true. A key that was never written reads as false.
    acre::Journal other;
    acre::KeyValueStore fresh(other, dir / "data" / "acreland.store");
    return fresh.getBool("AllowApplovin", false);
  }
  acre::Vec2 closeBoxCentre() const {
    // Needs a card that is up, so take the centre before the press that closes it.
    const acre::Rect box = host->card()->closeBox();
    return {box.midX(), box.midY()};
  }

  // Order matters: members are destroyed from the bottom up, so host goes before the store, stream
  // and lists it uses, and store before its journal.
  fs::path dir;
  acre::Journal journal;
  std::unique_ptr<acre::KeyValueStore> store;
  std::ostringstream out;
  bool modal = false;
  std::vector<std::string> shown;
  std::vector<std::string> errors;
  std::unique_ptr<DesktopHost> host;
};

TEST_F(DesktopHostTest, TheAdvertisementCardClosesItselfAfterTwoSeconds) {
  EXPECT_TRUE(call("cacheInterstitial"));
  EXPECT_FALSE(host->cardUp()) << "caching shows nothing";
  ASSERT_TRUE(call("showInterstitial"));
  ASSERT_TRUE(host->cardUp());
  EXPECT_EQ(host->card()->kind(), HostCard::Kind::Advertisement);
  // At 60 frames a second two seconds are 120 frames: the card must survive frame 119 and be gone
  // after the next.
  frames(119);
  EXPECT_TRUE(host->cardUp());
  frames(1);
  EXPECT_FALSE(host->cardUp());
  EXPECT_FALSE(flagOnDisk());
}

TEST_F(DesktopHostTest, TheRewardedVideoCountsDownAndOnlyItsEndWritesTheFlag) {
  ASSERT_TRUE(call("ApplovinInterstitial"));
  ASSERT_TRUE(host->cardUp());
  EXPECT_EQ(host->card()->kind(), HostCard::Kind::RewardedVideo);
  std::vector<int> countdown;
  for (int second = 0; second < 5; ++second) {
    // Read before the frames run, because the last round ends the video and leaves no card to ask.
    // The reads fall at 0, 1, 2, 3 and 4 seconds, giving 5 down to 1, and the flag appears only
    // after frame 5 * 60 = 300.
    countdown.push_back(host->card()->secondsLeft());
    frames(60);
    EXPECT_EQ(flagOnDisk(), second == 4);
  }
  EXPECT_EQ(countdown, (std::vector<int>{5, 4, 3, 2, 1}));
  EXPECT_FALSE(host->cardUp());
  EXPECT_TRUE(store->getBool("AllowApplovin", false));
}

TEST_F(DesktopHostTest, AVideoClosedEarlyWritesNothing) {
  struct Case {
    const char* how;
    bool byBackKey;
  };
  for (const Case c : {Case{"close box", false}, Case{"back key", true}}) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(call("ApplovinInterstitial"));
    frames(299);  // a frame before its end
    // A press beside the close box does nothing.
    host->pressOnCard({512, 384});
    ASSERT_TRUE(host->cardUp());
    if (c.byBackKey) {
      host->backOnCard();
    } else {
      host->pressOnCard(closeBoxCentre());
    }
    EXPECT_FALSE(host->cardUp());
    // Ten more seconds, twice the video's length, show that a closed video does not run on unseen
    // and write the flag later. Both cases share one store, so the second also relies on the first
    // having written nothing.
    frames(600);
    EXPECT_FALSE(flagOnDisk());
  }
}

TEST_F(DesktopHostTest, ARunningVideoIsNotCutShortByAnAdvertisement) {
  ASSERT_TRUE(call("ApplovinInterstitial"));
  frames(60);
  // The call is accepted although the video keeps the screen. Its time is kept too: 60 + 240 = 300
  // frames reach the end, while a restart would leave it a second short.
  ASSERT_TRUE(call("showInterstitial"));
  EXPECT_EQ(host->card()->kind(), HostCard::Kind::RewardedVideo);
  frames(240);
  EXPECT_TRUE(flagOnDisk());
}

TEST_F(DesktopHostTest, OnlyTheGamesFourMethodsExist) {
  // Class, method and signature must all match. The first three calls each get one of them wrong
  // for a method that exists, and the last names an unknown method.
  EXPECT_FALSE(host->call({"showInterstitial", "com/other/Activity", "()V"}, {}));
  EXPECT_FALSE(call("showInterstitial", "(Z)V", true));
  EXPECT_FALSE(call("SaveImageAndroidJNI", "()V"));
  EXPECT_FALSE(call("deleteEverything"));
  EXPECT_FALSE(host->cardUp());
}

TEST_F(DesktopHostTest, PhotosGoIntoThePicturesFolderUnderNewNamesNeverOverwriting) {
  // The game leaves its photo under this one name and the host copies it from there. The temporary
  // stream closes at the end of the statement, so the bytes are on disk before the call.
  std::ofstream(dir / "data" / "ImageSave.png", std::ios::binary) << "first photo";
  ASSERT_TRUE(call("SaveImageAndroidJNI", "(Z)V", true));
  EXPECT_EQ(readAll(dir / "Pictures" / "Acreland-1.png"), "first photo") << "folder made";

  // A picture the user keeps under the next name stays as it is.
  std::ofstream(dir / "Pictures" / "Acreland-2.png", std::ios::binary) << "the user's own";
  std::ofstream(dir / "data" / "ImageSave.png", std::ios::binary | std::ios::trunc)
      << "second photo";
  ASSERT_TRUE(call("SaveImageAndroidJNI", "(Z)V", true));
  EXPECT_EQ(readAll(dir / "Pictures" / "Acreland-1.png"), "first photo");
  EXPECT_EQ(readAll(dir / "Pictures" / "Acreland-2.png"), "the user's own");
  // Number 1 is the earlier photo and 2 the user's own file, so the next free number is 3.
  EXPECT_EQ(readAll(dir / "Pictures" / "Acreland-3.png"), "second photo");
  EXPECT_TRUE(errors.empty());
}

TEST_F(DesktopHostTest, WithoutAPhotoOneErrorLineAndNothingInTheGallery) {
  EXPECT_FALSE(call("SaveImageAndroidJNI", "(Z)V", true)) << "nothing saved is a failure";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no photo"), std::string::npos) << errors[0];
  EXPECT_FALSE(fs::exists(dir / "Pictures" / "Acreland-1.png"));
}

// The game's photo message follows the host's answer: a failed copy is "not saved".
TEST_F(DesktopHostTest, AGalleryThatCannotBeWrittenIsAFailureWithOneErrorLine) {
  std::ofstream(dir / "data" / "ImageSave.png") << "photo";
  // A plain file under the folder's name makes creating the folder fail whatever rights the test
  // runs with, which removing write permission would not do for root.
  std::ofstream(dir / "Pictures") << "a file where the folder should be";
  EXPECT_FALSE(call("SaveImageAndroidJNI", "(Z)V", true));
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(out.str().find("photo saved"), std::string::npos);
}

// A stand-in for the desktop's opener that writes down the arguments it was given.
fs::path fakeOpener(const fs::path& dir) {
  const fs::path script = dir / "fake-opener";
  // Writes the number of arguments on the first line and then one argument per line, into a file
  // named after the script plus ".args". Quoting "$@" keeps an argument with special characters in
  // one piece. The stream is closed before the script is run, since a file still open for writing
  // cannot be executed.
  std::ofstream(script) << "#!/bin/sh\n"
                           "printf '%s\\n' \"$#\" > \"$0.args\"\n"
                           "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$0.args\"; done\n";
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

TEST_F(DesktopHostTest, TheStorePageIsPrintedAndOpenedWithTheAddressAsOneArgument) {
  const fs::path opener = fakeOpener(dir);
  makeHost(opener.string());
  // A shell would split this address at &, ; and | and run the parts in $( ) and backquotes,
  // creating a file named pwned in the current folder. Passed directly as one argument it arrives
  // unchanged, and the script records "1" and the full text.
  const std::string url = "https://example.org/dev?id=Meadowkit&x=$(touch${IFS}pwned);`id`|true";
  host->openURL(url);
  // The opener runs as a process of its own, so its output file is complete only after this wait.
  host->opener().waitForAll();
  EXPECT_EQ(readAll(opener.string() + ".args"), "1\n" + url + "\n");
  EXPECT_NE(out.str().find("store page: " + url), std::string::npos);
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(DesktopHostTest, OnlyWebAddressesAreHandedToTheOpener) {
  const fs::path opener = fakeOpener(dir);
  makeHost(opener.string());
  // One case each for a local file, a text that looks like an option, a script address, a space
  // and a line break. The last two begin like a proper web address, so checking the scheme alone
  // would let them through.
  for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)",
                          "https://example.org/a b", "https://example.org/\nrm"}) {
    SCOPED_TRACE(url);
    errors.clear();
    host->openURL(url);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(host->opener().running(), 0u);
  }
  // An opener that had already finished would also count as not running, but it would have left
  // this file.
  EXPECT_FALSE(fs::exists(opener.string() + ".args"));
}

TEST_F(DesktopHostTest, AMissingOpenerGivesOneErrorLine) {
  makeHost("acreland-no-such-opener");
  host->openURL("https://example.org/");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("was not found"), std::string::npos) << errors[0];
}

TEST_F(DesktopHostTest, MessagesArePrintedAndShownInTheBoxUnlessNoModal) {
  host->messageBox("Photo Save", "Image Save Successfully!!");
  EXPECT_NE(out.str().find("Image Save Successfully!!: Photo Save"), std::string::npos);
  EXPECT_TRUE(shown.empty()) << "no box without a way to show one";
  // The host made in the constructor got no showMessage, so a new one is needed for the box. The
  // title comes second in the call but first in both the printed line and the box.
  modal = true;
  makeHost();
  host->messageBox("Photo Save", "Image Save Successfully!!");
  EXPECT_EQ(shown, (std::vector<std::string>{"Image Save Successfully!!|Photo Save"}));
}

// The cards as the player sees them: drawn over the game's frame by the OpenGL ES renderer.
TEST(HostCardTest, TheCardCoversTheFrameWithItsCloseBoxWhereItTakesPresses) {
  auto renderer = acre::gl::createHeadlessRenderer();
  ASSERT_TRUE(renderer);
  renderer->setSurfaceSize(1024, 768);
  auto shot = [&](const HostCard& card) {
    acre::DrawList frame;
    frame.clear = {0, 255, 0, 255};  // the game's frame, all green
    card.draw(frame);
    renderer->drawScreen(frame);
    return *renderer->readScreen();
  };
  // Pictures are read from the top-left.
  auto pixel = [](const acre::Image& image, acre::Vec2 design) {
    // Design coordinates count y upwards from the bottom and picture rows downwards from the top:
    // y = 20 becomes row 747. y must stay within 0 to 767.
    return image.at(static_cast<int>(design.x), 767 - static_cast<int>(design.y));
  };

  HostCard ad(HostCard::Kind::Advertisement);
  const acre::Image adShot = shot(ad);
  EXPECT_EQ(pixel(adShot, {250, 300}), (acre::Color4B{250, 208, 84, 255}));  // the poster
  EXPECT_EQ(pixel(adShot, {20, 20}), (acre::Color4B{34, 112, 146, 255}));    // no green left
  const acre::Rect box = ad.closeBox();
  // Just inside the left edge of the box and 20 below its top. The same point must be red and take
  // the press, and 8 units further left the press must miss, which ties the drawn box to the
  // tested one.
  EXPECT_EQ(pixel(adShot, {box.minX() + 4, box.maxY() - 20}), (acre::Color4B{200, 48, 48, 255}));
  EXPECT_TRUE(ad.hitsCloseBox({box.minX() + 4, box.maxY() - 20}));
  EXPECT_FALSE(ad.hitsCloseBox({box.minX() - 4, box.maxY() - 20}));

  // The video's countdown: one dot for each second left.
  auto dots = [&](double elapsed) {
    HostCard video(HostCard::Kind::RewardedVideo);
    video.advance(elapsed);
    const acre::Image image = shot(video);
    int count = 0;
    // Walks one row through the dots and counts where the colour starts, so a dot many pixels wide
    // counts once. This holds only while nothing else on that row has the dots' colour.
    for (int x = 0; x < 1024; ++x) {
      const bool dot =
          pixel(image, {static_cast<float>(x), 186}) == acre::Color4B{250, 208, 84, 255};
      const bool before = x > 0 && pixel(image, {static_cast<float>(x - 1), 186}) ==
                                       acre::Color4B{250, 208, 84, 255};
      count += dot && !before;
    }
    return count;
  };
  // Time left is rounded up: 5 - 2.5 leaves 2.5 and shows 3 dots, and the last 0.01 second still
  // shows one.
  EXPECT_EQ(dots(0), 5);
  EXPECT_EQ(dots(2.5), 3);
  EXPECT_EQ(dots(4.99), 1);
}

TEST(UserFoldersTest, XdgFoldersWhenSetAndAbsoluteOtherwiseTheHomeFolder) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> env;
    fs::path data;
    fs::path pictures;
  };
  // With HOME alone both folders lie below it. Absolute XDG values replace them, the data folder
  // gaining "acreland" and the pictures folder used as it is. A relative or an empty value counts
  // as not set.
  const Case cases[] = {
      {{{"HOME", "/home/kid"}}, "/home/kid/.local/share/acreland", "/home/kid/Pictures"},
      {{{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "/data"}, {"XDG_PICTURES_DIR", "/pics"}},
       "/data/acreland",
       "/pics"},
      {{{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "relative"}, {"XDG_PICTURES_DIR", ""}},
       "/home/kid/.local/share/acreland",
       "/home/kid/Pictures"},
  };
  for (const Case& c : cases) {
    // Stands in for getenv, with a null pointer for a name that is not set, so the real
    // environment of the machine plays no part.
    auto env = [&](const char* name) -> const char* {
      for (const auto& [k, v] : c.env) {
        if (std::string(k) == name) return v;
      }
      return nullptr;
    };
    EXPECT_EQ(acre::desktop::writableDir(env), c.data);
    EXPECT_EQ(acre::desktop::picturesDir(env), c.pictures);
  }
}

}  // namespace
