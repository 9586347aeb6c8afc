// The host activity as the desktop plays it: the game's four host methods exist; an interstitial
// shows an "advertisement" card for two seconds, a rewarded video a card with a countdown that,
// when it ends, writes "AllowApplovin" true into the store; photos go into the pictures folder;
// the store page opens with the desktop's opener; messages show in a message box.
//
//   acre::desktop::DesktopHost host(engine.store(), {.writableDir = data, .picturesDir = pics});
//   engine.host().setBackend(host);
//   host.update(1.0f / 60);                  // every frame: the card's clock
//   if (host.cardUp()) host.draw(frame);     // the card over the game
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/desktop/HostCard.h"
#include "platform/desktop/Opener.h"
#include "platform/runner/SimulatedHost.h"

namespace acre {
class KeyValueStore;
}

namespace acre::desktop {

class DesktopHost final : public HostBackend {
 public:
  struct Options {
    std::filesystem::path writableDir;  // where the game writes "ImageSave.png"
    std::filesystem::path picturesDir;  // the gallery
    std::string opener = "xdg-open";
    // Where a photo goes; empty: a copy in the pictures folder. The web page offers it as a
    // download instead.
    std::function<void(const std::filesystem::path& photo)> savePhoto;
    // Opens a web address; empty: the opener program.
    std::function<void(const std::string& url)> openAddress;
    // Shows a message modally (SDL's message box); empty: messages are only printed.
    std::function<void(const std::string& message, const std::string& title)> showMessage;
    std::ostream* out = nullptr;  // where the host prints what it does; null: stdout
    Size design{1024, 768};
  };

  DesktopHost(KeyValueStore& store, Options options);

  bool call(const HostMethod& method, std::optional<bool> arg) override;
  void openURL(const std::string& url) override;
  void messageBox(const std::string& message, const std::string& title) override;

  // Every frame: runs the card's clock; a video that ran to its end is reported watched.
  void update(double dt);

  // While a card is up the game gets no input: a press goes to the card (its close box), the
  // back key closes it. A video closed early writes nothing.
  bool cardUp() const { return card_.has_value(); }
  const HostCard* card() const { return card_ ? &*card_ : nullptr; }
  void pressOnCard(Vec2 design);
  void backOnCard();
  void draw(DrawList& frame) const;

  // The player watched the video to its end (a script says so): the video card closes and the
  // flag is written.
  void reportVideoWatched();

  SimulatedHost& simulated() { return simulated_; }
  Opener& opener() { return opener_; }

 private:
  void open(HostCard::Kind kind);
  void closeEarly();
  std::ostream& out() const;

  SimulatedHost simulated_;
  Options options_;
  Opener opener_;
  std::optional<HostCard> card_;
};

}  // namespace acre::desktop
