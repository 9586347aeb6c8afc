// While the host's card is up the game gets no input: presses and the back key go to the card,
// a touch that began on the card stays the card's after it has gone, and touches that were down
// when the card came up end for the game as cancelled.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/journal/Journal.h"
#include "engine/store/KeyValueStore.h"
#include "platform/desktop/InputRouter.h"

namespace {

namespace fs = std::filesystem;
using acre::TouchPhase;
using acre::desktop::DesktopHost;
using acre::desktop::InputEvent;
using acre::desktop::InputMapper;
using acre::desktop::InputRouter;

// Passes events through InputRouter::route next to a real DesktopHost and checks who receives
// them: a returned event is the game's, an empty result means the card's side kept it. The router
// is asked anew for each event but remembers which touches began on a card, so the order of the
// calls matters. takeTouchesForCard covers the other direction, using the touches InputMapper
// still holds as down when a card appears.
constexpr const char* kHostClass = "com/meadowkit/tinybarnlot/AppActivity";

class InputRouterTest : public ::testing::Test {
 protected:
  InputRouterTest()
      : dir(fs::temp_directory_path() /
            ("acre-router-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        store(journal, dir / "acreland.store") {
    DesktopHost::Options o;
    o.writableDir = dir;
    o.picturesDir = dir / "Pictures";
    o.out = &out;
    host = std::make_unique<DesktopHost>(store, o);
  }
  ~InputRouterTest() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // The default place is the middle of the screen, away from the close box, so such a press leaves
  // a card up.
  static InputEvent touch(TouchPhase phase, int id, acre::Vec2 at = {512, 384}) {
    InputEvent e;
    e.phase = phase;
    e.touch = {.id = id, .location = at};
    return e;
  }
  static InputEvent backKey() {
    InputEvent e;
    e.isKey = true;
    e.keyCode = acre::kKeyBack;
    return e;
  }
  // ASSERT_TRUE leaves only this helper on failure, not the test that called it. The fixed "()V"
  // limits it to methods without an argument.
  void showCard(const char* method) { ASSERT_TRUE(host->call({method, kHostClass, "()V"}, {})); }
  acre::Vec2 closeBox() const {
    const acre::Rect r = host->card()->closeBox();
    return {r.midX(), r.midY()};
  }

  // Members are built in this order, and store needs both dir and journal, so they must stay above
  // it. host uses store and out and is destroyed before them.
  fs::path dir;
  acre::Journal journal;
  acre::KeyValueStore store;
  std::ostringstream out;
  std::unique_ptr<DesktopHost> host;
  InputRouter router;
};

TEST_F(InputRouterTest, WithoutACardTheGameGetsEverything) {
  for (const InputEvent& e : {touch(TouchPhase::Began, 1), touch(TouchPhase::Moved, 1),
                              touch(TouchPhase::Ended, 1), backKey()}) {
    const auto forGame = router.route(e, *host);
    ASSERT_TRUE(forGame);
    EXPECT_EQ(forGame->isKey, e.isKey);
    EXPECT_EQ(forGame->phase, e.phase);
  }
}

TEST_F(InputRouterTest, WhileACardIsUpTheGameGetsNothingAndTheCardTakesItsPresses) {
  showCard("ApplovinInterstitial");
  EXPECT_FALSE(router.route(touch(TouchPhase::Began, 1), *host));
  EXPECT_FALSE(router.route(touch(TouchPhase::Ended, 1), *host));
  EXPECT_TRUE(host->cardUp()) << "a press beside the close box leaves the video playing";
  // Kept in a variable because the release below needs the same place after the card, and its box,
  // are gone.
  const acre::Vec2 close = closeBox();
  // The card closes when the press begins, not when it ends. The release of touch 2 thus arrives
  // with no card up, and only the router's memory of that id keeps it from the game. Touch 3 began
  // afterwards and passes.
  EXPECT_FALSE(router.route(touch(TouchPhase::Began, 2, close), *host));
  EXPECT_FALSE(host->cardUp());
  EXPECT_FALSE(router.route(touch(TouchPhase::Ended, 2, close), *host))
      << "the release of the press that closed the card is the card's";
  EXPECT_TRUE(router.route(touch(TouchPhase::Began, 3), *host)) << "the next press is the game's";

  showCard("showInterstitial");
  EXPECT_FALSE(router.route(backKey(), *host));
  EXPECT_FALSE(host->cardUp()) << "the back key closes the card, not the game's screen";
  EXPECT_TRUE(router.route(backKey(), *host));
}

TEST_F(InputRouterTest, TouchesDownWhenACardComesUpEndForTheGameAsCancelled) {
  InputMapper mapper;
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  // SDL counts y from the top and the game from the bottom: 768 - 668 = 100, the height expected
  // in the cancelled touch. Window and drawing size are equal, so nothing is scaled.
  down.button.y = 668;
  const auto began = mapper.map(down, {1024, 768}, {1024, 768});
  ASSERT_TRUE(began && router.route(*began, *host));
  EXPECT_TRUE(router.takeTouchesForCard(mapper, *host).empty()) << "no card yet";

  showCard("showInterstitial");
  // The mouse button was never released, so the mapper still has the touch down and the game still
  // waits for its end. The cancelled event carries the same id, so the game can match it to the
  // touch it saw begin.
  const auto cancelled = router.takeTouchesForCard(mapper, *host);
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_EQ(cancelled[0].phase, TouchPhase::Cancelled);
  EXPECT_EQ(cancelled[0].touch.id, began->touch.id);
  EXPECT_FLOAT_EQ(cancelled[0].touch.location.y, 100);

  // A press on the card is the card's: it is never cancelled into the game.
  SDL_Event press = down;
  const auto onCard = mapper.map(press, {1024, 768}, {1024, 768});
  ASSERT_TRUE(onCard);
  EXPECT_FALSE(router.route(*onCard, *host));
  // This touch is down in the mapper as well, but route gave it to the card, so the game never saw
  // it begin and must not see it cancelled.
  EXPECT_TRUE(router.takeTouchesForCard(mapper, *host).empty());
}

}  // namespace
