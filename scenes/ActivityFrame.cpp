// What the seven activity scenes share: the overlays, the more-apps button, the input switch,
// the back key and the completion.
#include "scenes/ActivityFrame.h"

#include <limits>

#include "engine/actions/Action.h"
#include "engine/app/Engine.h"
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
