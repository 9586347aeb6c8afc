// The calls into the host activity: class path, names and signatures as the host declares
// them, the photo's message that tells whether the host took the picture, and the store page.
#include "ShellGame.h"
#include "engine/core/Engine.h"
#include "game/HostActivity.h"

namespace shell {
namespace {

// A host that has none of the game's methods (an older host activity, say).
class EmptyHost : public acre::HostBackend {
 public:
  bool call(const acre::HostMethod& method, std::optional<bool> arg) override {
    calls.push_back(std::string(method.where) + " " + method.name + " " + method.form +
                    (arg ? " arg" : ""));
    return false;
  }
  void openURL(const std::string&) override {}
  void messageBox(const std::string&, const std::string&) override {}
  std::vector<std::string> calls;
};

class HostActivityTest : public ShellTest {
 protected:
  void SetUp() override { game.mark(); }
};

TEST_F(HostActivityTest, EachCallNamesTheHostClassItsMethodAndItsSignature) {
  EmptyHost host;
  game.engine().host().setBackend(host);
  HostActivity::cacheInterstitial();
  HostActivity::showInterstitial();
  HostActivity::ApplovinInterstitial();
  HostActivity::SaveImageAndroidJNI(true);
  const std::string cls = "com/meadowkit/tinybarnlot/AppActivity";
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{cls + " cacheInterstitial ()V", cls + " showInterstitial ()V",
                                      cls + " ApplovinInterstitial ()V",
                                      cls + " SaveImageAndroidJNI (Z)V arg"}));
  game.engine().host().setBackend(game.platform().host());
}

TEST_F(HostActivityTest, ThePhotoMessageSaysSavedOnlyWhenTheHostTookThePicture) {
  EXPECT_TRUE(HostActivity::SaveImageAndroidJNI(true));
  EmptyHost host;
  game.engine().host().setBackend(host);
  EXPECT_FALSE(HostActivity::SaveImageAndroidJNI(true));
  game.engine().host().setBackend(game.platform().host());
  HostActivity::photoNotSaved();

  const auto calls = game.events("host");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].boolean("found"));
  EXPECT_FALSE(calls[1].boolean("found", true));
  EXPECT_TRUE(calls[1].boolean("arg"));
  const auto messages = game.events("message");
  ASSERT_EQ(messages.size(), 3u);
  const char* titles[] = {"Image Save Successfully!!", "The photo could not be saved.",
                          "The photo could not be saved."};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(messages[i].str("text"), "Photo Save");
    EXPECT_EQ(messages[i].str("title"), titles[i]);
  }
}

// The build setting's address (ACRE_STORE_PAGE_URL), written here as the address itself.
TEST_F(HostActivityTest, TheStorePageIsTheMakersDeveloperPage) {
  HostActivity::openStorePage();
  const auto urls = game.events("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0].str("url"), "https://play.google.com/store/apps/developer?id=Meadowkit");
}

}  // namespace
}  // namespace shell
