// The host activity as the desktop and headless builds simulate it: the static methods of the
// game's host class (game/HostActivity.h) exist; a rewarded video, once reported watched,
// writes the unlock key true into the store, as the real host does.
#pragma once

#include <string>
#include <vector>

#include "engine/host/Host.h"

namespace acre {

class KeyValueStore;

class SimulatedHost : public HostBackend {
 public:
  explicit SimulatedHost(KeyValueStore& store) : store_(store) {}

  // Found when the class, name and signature are one of the game's methods.
  bool call(const HostMethod& method, std::optional<bool> arg) override;
  void openURL(const std::string&) override { ++pagesOpened_; }
  void messageBox(const std::string&, const std::string&) override {}

  // The player watched the rewarded video to its end.
  void reportVideoWatched();
  bool videoRequested() const { return videoRequested_; }
  // How many addresses (store pages) the game has opened.
  int pagesOpened() const { return pagesOpened_; }

 private:
  KeyValueStore& store_;
  bool videoRequested_ = false;
  int pagesOpened_ = 0;
};

}  // namespace acre
