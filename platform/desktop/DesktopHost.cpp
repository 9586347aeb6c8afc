// The desktop host: the simulated host's methods, with cards for the advertisement and the
// video, the pictures folder for the gallery, the opener for the store page and the message box.
#include "platform/desktop/DesktopHost.h"

#include <iostream>

#include "game/HostActivity.h"
#include "platform/desktop/Gallery.h"

namespace acre::desktop {

namespace {

// The name is joined to writableDir, so the game must have written its picture there before it
// asks for the save.
constexpr const char* kPhoto = "ImageSave.png";

}  // namespace

// The members are built in the order they are declared, so options_ is already filled when opener_
// reads the program name from it.
DesktopHost::DesktopHost(KeyValueStore& store, Options options)
    : simulated_(store), options_(std::move(options)), opener_(options_.opener) {}

std::ostream& DesktopHost::out() const {
  return options_.out ? *options_.out : std::cout;
}

bool DesktopHost::call(const HostMethod& called, std::optional<bool> arg) {
  if (!simulated_.call(called, arg)) return false;
  const std::string_view method = called.name;
  if (method == HostActivity::kShowInterstitial.name) {
    open(HostCard::Kind::Advertisement);
  } else if (method == HostActivity::kApplovinInterstitial.name) {
    open(HostCard::Kind::RewardedVideo);
  } else if (method == HostActivity::kSaveImageAndroidJNI.name) {
    const auto photo = options_.writableDir / kPhoto;
    if (options_.savePhoto) {
      options_.savePhoto(photo);
    } else if (auto saved = saveToGallery(photo, options_.picturesDir)) {
      out() << "photo saved: " << saved->string() << std::endl;
    } else {
      return false;  // nothing is in the pictures folder: the game says the photo was not saved
    }
  }
  return true;
}

void DesktopHost::open(HostCard::Kind kind) {
  // A video that is running is not cut short by another card.
  if (card_ && card_->kind() == HostCard::Kind::RewardedVideo) return;
  // An advertisement that is still up is replaced by a newly built card.
  card_.emplace(kind, options_.design);
  out() << (kind == HostCard::Kind::Advertisement ? "advertisement shown" : "rewarded video shown")
        << std::endl;
}

void DesktopHost::openURL(const std::string& url) {
  out() << "store page: " << url << std::endl;
  if (options_.openAddress) {
    options_.openAddress(url);
  } else {
    opener_.open(url);
  }
}

void DesktopHost::messageBox(const std::string& message, const std::string& title) {
  out() << "message: " << title << ": " << message << std::endl;
  if (options_.showMessage) options_.showMessage(message, title);
}

void DesktopHost::update(double dt) {
  // This comes before the early return, so the opener gets its turn on frames without a card too.
  opener_.reap();
  if (!card_) return;
  card_->advance(dt);
  if (!card_->finished()) return;
  // The kind is read before reset() destroys the card, and the card is gone before the video is
  // reported.
  const bool video = card_->kind() == HostCard::Kind::RewardedVideo;
  card_.reset();
  if (video) {
    simulated_.reportVideoWatched();
    out() << "rewarded video watched" << std::endl;
  }
}

void DesktopHost::pressOnCard(Vec2 design) {
  // A press outside the close box changes nothing.
  if (card_ && card_->hitsCloseBox(design)) closeEarly();
}

void DesktopHost::backOnCard() {
  if (card_) closeEarly();
}

void DesktopHost::closeEarly() {
  const bool video = card_->kind() == HostCard::Kind::RewardedVideo;
  card_.reset();
  out() << (video ? "rewarded video closed early" : "advertisement closed") << std::endl;
}

void DesktopHost::draw(DrawList& frame) const {
  if (card_) card_->draw(frame);
}

void DesktopHost::reportVideoWatched() {
  // An advertisement stays up here, and the flag is reported even when no card is showing.
  if (card_ && card_->kind() == HostCard::Kind::RewardedVideo) card_.reset();
  simulated_.reportVideoWatched();
  out() << "rewarded video watched" << std::endl;
}

}  // namespace acre::desktop
