// Sends the window's input to the game, or to the host's card while one is up: the card takes
// presses (its close box) and the back key, and the game never sees a touch that began on a
// card, nor loses track of one it had: touches that are down when a card comes up are cancelled.
//
//   acre::desktop::InputRouter router;
//   if (auto forGame = router.route(event, host)) queue(*forGame);
//   for (const auto& c : router.takeTouchesForCard(mapper, host)) queue(c);   // every frame
#pragma once

#include <optional>
#include <set>
#include <vector>

#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/InputMapper.h"

namespace acre::desktop {

class InputRouter {
 public:
  // What the game gets of one input event: nothing while a card is up.
  std::optional<InputEvent> route(const InputEvent& in, DesktopHost& host);
  // Before a frame: when a card is up, the touches that are down go to it; the game gets those
  // it had seen begin as cancelled.
  std::vector<InputEvent> takeTouchesForCard(InputMapper& mapper, const DesktopHost& host);

 private:
  std::set<int> cardTouches_;  // touches that began on a card
};

}  // namespace acre::desktop
