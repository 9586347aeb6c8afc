// What the seven activity scenes share: the overlays, the more-apps button, the input switch,
// the back key and the completion; and the photo of the two scenes with a camera button.
#include "scenes/ActivityFrame.h"

#include <limits>
#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "game/DesignSpace.h"
#include "game/HostActivity.h"
#include "overlays/Hint.h"
#include "overlays/Particle.h"
#include "overlays/setting_penal.h"

namespace {

constexpr int kOverlayZ = 100;
constexpr int kMoreAppsZ = 10;
constexpr float kMoreAppsInset = 60;
constexpr float kMoreAppsDelay = 0.8f;
constexpr float kCompletionBurstDelay = 0.3f;

// The photo.
constexpr float kCameraInsetX = 180;  // 120 left of the more-apps button
constexpr float kCameraInsetY = 60;
constexpr float kSaveImageDelay = 0.8f;     // from the camera touch
constexpr float kPhotoSaveDelay = 0.7f;     // from saveImage: the file is written before then
constexpr float kPhotoRecheck = 1.0f / 60;  // unless the frames are slow: then a frame later
constexpr int kPhotoWidth = 1024;
constexpr int kPhotoHeight = 768;
constexpr const char* kPhotoFile = "ImageSave.png";
constexpr const char* kCameraSound = "btn_camera.mp3";

// The syringe.
constexpr float kSyringeIn = 0.2f, kSyringeHold = 0.6f, kSyringeOut = 0.3f;

}  // namespace

ActivityFrame::~ActivityFrame() {
  // The panel goes with this layer; the place that kept it must not point at it any more.
  if (panelKeptIn_ && *panelKeptIn_ == keptPanel_) *panelKeptIn_ = nullptr;
}

bool ActivityFrame::initFrame(Overlays overlays) {
  if (!acre::Layer::init()) return false;
  auto& engine = acre::Engine::get();

  if (overlays.settingsPanelFirst && !addSettingsPanel(overlays.settingsPanelKeptIn)) return false;

  addKeyListener({.onKeyReleased = [this](int keyCode) { onKeyReleased(keyCode); }});

  acre::Size win = engine.director().getWinSize();
  computeScaleFactors(win, scaleX, scaleY, scaleMean);

  if (!overlays.settingsPanelFirst && !addSettingsPanel(overlays.settingsPanelKeptIn)) return false;

  if (overlays.particleLayer) {
    auto particles = Particle::create();
    if (!particles) return false;
    particleLayer = addChild(std::move(particles), kOverlayZ);
  }
  if (overlays.hintLayer) {
    auto hints = Hint::create();
    if (!hints) return false;
    hintLayer = addChild(std::move(hints), kOverlayZ);
  }
  return true;
}

bool ActivityFrame::addSettingsPanel(setting_penal** keptIn) {
  auto panel = setting_penal::create();
  if (!panel) return false;
  setting_penal* added = addChild(std::move(panel), kOverlayZ);
  if (keptIn) {
    panelKeptIn_ = keptIn;
    keptPanel_ = added;
    *keptIn = added;
  } else {
    settingsPanel = added;
  }
  return true;
}

void ActivityFrame::finishFrame() {
  auto button = acre::Sprite::create("more-apps.png");
  button->setScale(scaleX, scaleY);
  button->setPosition(1024 - kMoreAppsInset * scaleX, 768 - kMoreAppsInset * scaleY);
  moreAppsButton = addChild(std::move(button), kMoreAppsZ);

  addTouchListener({.onBegan = [this](const acre::Touches& t) { onTouchBegan(t); },
                    .onMoved = [this](const acre::Touches& t) { onTouchMoved(t); },
                    .onEnded = [this](const acre::Touches& t) { onTouchEnded(t); },
                    .onCancelled = [this](const acre::Touches& t) { onTouchEnded(t); }});
  TouchOn();
}

void ActivityFrame::TouchOn() {
  acre::Engine::get().events().setEnabled(true);
}

void ActivityFrame::TouchOff() {
  acre::Engine::get().events().setEnabled(false);
}

acre::Vec2 ActivityFrame::firstTouch(const acre::Touches& touches) const {
  // An event without touches points nowhere, so no hit test can take it.
  if (touches.empty()) {
    constexpr float far = std::numeric_limits<float>::max();
    return {far, far};
  }
  return convertToNodeSpace(touches.front().location);
}

bool ActivityFrame::pressMoreApps(acre::Vec2 point) {
  if (!moreAppsButton || !moreAppsButton->getBoundingBox().containsPoint(point)) return false;
  TouchOff();
  acre::Engine::get().audio().playEffect("general_click.mp3");
  moreAppsButton->runAction(buttonPress());
  scheduleOnce(&ActivityFrame::MoreApp, kMoreAppsDelay);
  return true;
}

void ActivityFrame::MoreApp() {
  TouchOn();
  HostActivity::openStorePage();
}

void ActivityFrame::onKeyReleased(int keyCode) {
  if (keyCode != acre::kKeyBack) return;
  // The settings panel's own key listener takes the player to the level screen; here the
  // scene only makes sure nothing of it runs on.
  acre::Engine::get().audio().stopAllEffects();
  unscheduleUpdate();
  unscheduleAllCallbacks();
}

void ActivityFrame::viewComplete() {
  if (particleLayer && bgSprite)
    particleLayer->showParticle(bgSprite->getPosition(), true, kCompletionBurstDelay);
  if (settingsPanel) settingsPanel->level_btn_effect();
}

// --- The photo -----------------------------------------------------------------------------

void ActivityFrame::addCameraButton() {
  auto button = acre::Sprite::create("CameraBtn.png");
  button->setScale(scaleX, scaleY);
  button->setPosition(1024 - kCameraInsetX * scaleX, 768 - kCameraInsetY * scaleY);
  cameraButton = addChild(std::move(button), kMoreAppsZ);
}

bool ActivityFrame::pressCamera(acre::Vec2 point) {
  if (!cameraButton || !cameraButton->getBoundingBox().containsPoint(point)) return false;
  TouchOff();
  acre::Engine::get().audio().playEffect("general_click.mp3");
  cameraButton->runAction(buttonPress());
  scheduleOnce(&ActivityFrame::saveImage, kSaveImageDelay);
  return true;
}

void ActivityFrame::saveImage() {
  auto& engine = acre::Engine::get();
  TouchOn();
  engine.textures().removeAllTextures();
  engine.textures().removeUnusedTextures();
  engine.audio().playEffect(kCameraSound);

  photoTarget = acre::RenderTarget::create(kPhotoWidth, kPhotoHeight);
  // Hidden only while the picture is drawn, so the player never sees them go.
  acre::Node* hidden[] = {settingsPanel, cameraButton, moreAppsButton};
  for (acre::Node* node : hidden)
    if (node) node->setVisible(false);
  photoTarget->begin();
  photoTarget->visit(*this);
  photoTarget->end();
  photoTarget->saveToFile(kPhotoFile);
  for (acre::Node* node : hidden)
    if (node) node->setVisible(true);

  scheduleOnce(&ActivityFrame::photoSave, kPhotoSaveDelay);
}

void ActivityFrame::photoSave() {
  // On slow frames (a busy phone) the file may still be on its way: it is looked at again a
  // moment later, so a photo that gets written is never called lost.
  if (photoTarget && photoTarget->saveState() == acre::RenderTarget::SaveState::kPending) {
    scheduleOnce(&ActivityFrame::photoSave, kPhotoRecheck);
    return;
  }
  const bool written =
      photoTarget && photoTarget->saveState() == acre::RenderTarget::SaveState::kWritten;
  photoTarget.reset();
  if (!written) {
    // The host would find the previous photo, or none: it is not asked.
    acre::logError(std::string("photo: ") + kPhotoFile +
                   " was not written; it is not handed to the host");
    HostActivity::photoNotSaved();
    return;
  }
  SaveImageAndroidJNI(true);
}

void ActivityFrame::SaveImageAndroidJNI(bool flag) {
  if (!HostActivity::SaveImageAndroidJNI(flag))
    acre::logError("photo: the host has no SaveImageAndroidJNI; the photo is not in the gallery");
}

// Built by appending the pieces: GCC 12 at -O3 sees a false overlap (-Wrestrict) in
// std::string::replace here.
std::string numbered(std::string_view pattern, int n) {
  const size_t at = pattern.find("%d");
  if (at == std::string_view::npos) return std::string(pattern);
  std::string name(pattern.substr(0, at));
  name += std::to_string(n);
  name += pattern.substr(at + 2);
  return name;
}

std::string numbered(std::string_view pattern, int a, int b) {
  return numbered(numbered(pattern, a), b);
}

acre::Sprite* ActivityFrame::addSprite(acre::Node* parent, const std::string& picture,
                                       acre::Vec2 position, int z) {
  return parent->addChild(scaledSprite(picture, position, scaleX, scaleY), z);
}

Lather changeLather(acre::Sprite& bubble, const acre::Rect& reach, const LatherChange& c,
                    int& soapCount) {
  int lather = bubble.getOpacity();
  if (lather < c.lowest || lather > c.highest) return Lather::Untouched;
  if (!reach.intersectsRect(bubble.getBoundingBox())) return Lather::Untouched;
  lather += c.change;
  const bool snaps = c.change > 0 ? lather > c.mark : lather < c.mark;
  if (snaps) {
    lather = c.snapTo;
    soapCount += c.count;
  }
  bubble.setOpacity(lather);
  return snaps ? Lather::Snapped : Lather::Changed;
}

acre::ActionPtr ActivityFrame::flyHome(acre::Vec2 home, float time) {
  return workThenFlyHome({}, home, time);
}

acre::ActionPtr ActivityFrame::workThenFlyHome(std::vector<acre::ActionPtr> steps, acre::Vec2 home,
                                               float time) {
  // One flat sequence, so the work and the flight read as one list of steps.
  steps.push_back(acre::act::moveTo(time, home));
  steps.push_back(acre::act::hide());
  return acre::act::sequence(std::move(steps));
}

acre::ActionPtr ActivityFrame::injectAndReturn(acre::Vec2 at, acre::Vec2 home) {
  std::vector<acre::ActionPtr> work;
  work.push_back(acre::act::moveTo(kSyringeIn, at));
  work.push_back(acre::act::delay(kSyringeHold));
  return workThenFlyHome(std::move(work), home, kSyringeOut);
}

acre::ActionPtr ActivityFrame::showAfter(float delay) {
  return acre::act::sequence(acre::act::delay(delay), acre::act::show());
}

void ActivityFrame::sendToolHome(acre::Sprite* tool, acre::Sprite* icon, acre::Vec2 home,
                                 float time) {
  tool->runAction(flyHome(home, time));
  showIconAfter(icon, time);
}

acre::Action* ActivityFrame::showIconAfter(acre::Sprite* icon, float delay,
                                           std::function<void()> arrived) {
  if (!arrived) return icon->runAction(showAfter(delay));
  return icon->runAction(acre::act::sequence(acre::act::delay(delay), acre::act::show(),
                                             acre::act::call(std::move(arrived))));
}

void ActivityFrame::takeIntoHand(acre::Sprite* tool, float scaleX, float scaleY) {
  tool->stopAllActions();
  tool->setScale(scaleX, scaleY);
}

void ActivityFrame::holdTool(acre::Sprite* tool, acre::Vec2 point, acre::Sprite* icon) {
  if (icon) {
    icon->setVisible(false);
    tool->setVisible(true);
  }
  tool->setPosition(point);
}
