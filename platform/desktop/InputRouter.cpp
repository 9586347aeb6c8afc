// Routes input between the game and the host's card.
#include "platform/desktop/InputRouter.h"

namespace acre::desktop {

namespace {

bool ends(const InputEvent& in) {
  return !in.isKey && (in.phase == TouchPhase::Ended || in.phase == TouchPhase::Cancelled);
}

}  // namespace

std::optional<InputEvent> InputRouter::route(const InputEvent& in, DesktopHost& host) {
  if (host.cardUp()) {
    if (in.isKey) {
      host.backOnCard();
    } else if (in.phase == TouchPhase::Began) {
      cardTouches_.insert(in.touch.id);
      host.pressOnCard(in.touch.location);
    } else if (ends(in)) {
      cardTouches_.erase(in.touch.id);
    }
    return std::nullopt;
  }
  if (!in.isKey && cardTouches_.count(in.touch.id) != 0) {
    // It began on a card that has gone since: the game never saw it begin.
    if (ends(in)) cardTouches_.erase(in.touch.id);
    return std::nullopt;
  }
  return in;
}

std::vector<InputEvent> InputRouter::takeTouchesForCard(InputMapper& mapper,
                                                        const DesktopHost& host) {
  std::vector<InputEvent> forGame;
  if (!host.cardUp() || !mapper.anyDown()) return forGame;
  for (const InputEvent& c : mapper.cancelAll()) {
    if (cardTouches_.erase(c.touch.id) == 0) forGame.push_back(c);
  }
  return forGame;
}

}  // namespace acre::desktop
