// The level map: drag it sideways, tap an open level to play it, tap a locked one to ask for
// the rewarded video that opens it for the rest of the run; Home and the back key lead back.
#include "scenes/LevelScreen.h"

#include <algorithm>
#include <iterator>

#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "game/DesignSpace.h"
#include "game/GameState.h"
#include "game/HostActivity.h"
#include "game/SceneRouter.h"
#include "scenes/ScreenScale.h"

using namespace acre;

namespace {

constexpr const char* kClick = "general_click.mp3";
constexpr const char* kLockedSound = "button.mp3";
constexpr const char* kOpenSound = "success_particle_4.mp3";
constexpr const char* kSelection = "mapSelection.plist";
constexpr const char* kVideoUnlockKey = HostActivity::kVideoUnlockKey;

// Levels 1 and 2 are never locked.
constexpr int kFirstLockedLevel = 3;

// The map's areas come from the router's table of activities (the application registers them).
constexpr float kLevelAreaScale = 2.3f;
constexpr int kShadeOpacity = 150;
constexpr float kVideoIconRotation = -40;

// The map starts at its right part and scrolls to its left end on the first visit of a run.
constexpr float kMapRightX = -1019;
constexpr float kIntroDelay = 0.5f;
constexpr float kIntroScroll = 2.0f;

// A touch that ends this far from where it began was a drag, not a tap.
constexpr float kTapDistance = 35;

constexpr float kHomeDelay = 0.5f;
constexpr float kHomeBusy = 3.0f;
constexpr float kMoreBusy = 1.0f;
constexpr float kLockedDelay = 0.3f;
constexpr float kOpenDelay = 0.4f;
constexpr float kFadeDuration = 0.5f;

}  // namespace

std::unique_ptr<LevelScreen> LevelScreen::create() {
  return createLayer<LevelScreen>();
}

std::unique_ptr<Scene> LevelScreen::createScene() {
  return createSceneWith<LevelScreen>();
}

bool LevelScreen::init() {
  if (!Layer::init()) return false;

  addKeyListener({.onKeyReleased = [this](int keyCode) { onKeyReleased(keyCode); }});

  const Size win = Engine::get().director().getWinSize();
  computeScaleFactors(win, scaleX, scaleY, scaleMean);
  auto scaled = [this](Vec2 p) { return scaledBy(p, scaleX, scaleY); };

  mapLayer = addChild(Layer::create(), 0);
  if (isLevelLoaded) {
    mapLayer->setPositionX(lvlPosX);
  } else {
    isLevelLoaded = true;
    mapLayer->setPositionX(kMapRightX);
    mapLayer->runAction(act::sequence(act::delay(kIntroDelay), act::moveTo(kIntroScroll, {0, 0})));
  }

  auto sprite = [this](const char* picture, Vec2 position) {
    return scaledSprite(picture, position, scaleX, scaleY);
  };
  mapBg1Sprite = mapLayer->addChild(sprite("LevelScreen_Bg_1.png", {1024 * scaleX - 5, 384}), 0);
  mapBg2Sprite = mapLayer->addChild(sprite("LevelScreen_Bg_2.png", {1024 * scaleX, 384}), 0);

  homeButton = addChild(sprite("LevelScreen_HomeBtn.png", {49 * scaleX, 708}), 20);
  homeButton->runAction(menuPulse());
  moreAppsButton = addChild(sprite("MainScreen_MoreAppBtn.png", {977 * scaleX, 708}), 20);
  moreAppsButton->runAction(menuPulse());

  const std::vector<SceneRouter::Activity>& activities = SceneRouter::activities();
  const int levelCount = static_cast<int>(activities.size());
  levelAreas.assign(levelCount + 1, nullptr);
  levelShades.assign(levelCount + 1, nullptr);
  videoIcons.assign(levelCount + 1, nullptr);
  for (int n = 1; n <= levelCount; ++n) {
    auto area = Sprite::create("MainScreen_Hay.png");
    area->setScale(kLevelAreaScale * scaleX, kLevelAreaScale * scaleY);
    area->setVisible(false);
    levelAreas[n] = mapLayer->addChild(std::move(area), 0);

    auto shade = Sprite::create(activities[n - 1].shade);
    shade->setScale(scaleX, scaleY);
    shade->runAction(act::tintTo(0, kBlack));
    shade->setOpacity(kShadeOpacity);
    levelShades[n] = mapLayer->addChild(std::move(shade), 0);

    auto icon = Sprite::create("VIDEO.png");
    icon->setRotation(kVideoIconRotation);
    videoIcons[n] = mapLayer->addChild(std::move(icon), 0);
  }

  for (int n = 1; n <= levelCount; ++n)
    levelAreas[n]->setPosition(scaled(activities[n - 1].mapArea));
  for (int n = 1; n <= levelCount; ++n) {
    levelShades[n]->setPosition({1024 * scaleX, 384});
    videoIcons[n]->setPosition(levelAreas[n]->getPosition());
    if (n < static_cast<int>(std::size(isAdSeen)) && isAdSeen[n]) {
      levelShades[n]->setVisible(false);
      videoIcons[n]->setVisible(false);
    }
  }
  for (int n = 1; n < kFirstLockedLevel && n <= levelCount; ++n) {
    videoIcons[n]->setVisible(false);
    levelShades[n]->setVisible(false);
  }

  auto ended = [this](const Touches& t) { onTouchEnded(t); };
  addTouchListener({.onBegan = [this](const Touches& t) { onTouchBegan(t); },
                    .onMoved = [this](const Touches& t) { onTouchMoved(t); },
                    .onEnded = ended,
                    .onCancelled = ended});
  TouchOn();
  return true;
}

// mapBg1Sprite is the screen's busy marker: while it runs its delay, Home and More rest.
void LevelScreen::onTouchBegan(const Touches& touches) {
  if (touches.empty()) return;
  const Vec2 p = convertToNodeSpace(touches.front().location);
  touchStart = p;
  previousTouch_ = p;
  fingerDown_ = true;
  const bool busy = mapBg1Sprite->getNumberOfRunningActions() > 0;
  auto& audio = Engine::get().audio();

  if (homeButton->getBoundingBox().containsPoint(p) && !busy) {
    audio.playEffect(kClick);
    homeButton->runAction(act::sequence(act::scaleTo(0.2f, 0.8f * scaleX, 0.8f * scaleY),
                                        act::scaleTo(0.2f, scaleX, scaleY), act::delay(kHomeBusy)));
    mapBg1Sprite->runAction(act::delay(kHomeBusy));
    scheduleOnce(&LevelScreen::redirectToMain, kHomeDelay);
  } else if (moreAppsButton->getBoundingBox().containsPoint(p) && !busy) {
    audio.playEffect(kClick);
    moreAppsButton->runAction(
        act::sequence(act::scaleTo(0.2f, 0.9f), act::scaleTo(0.2f, 1), act::delay(kMoreBusy)));
    mapBg1Sprite->runAction(act::delay(kMoreBusy));
    HostActivity::openStorePage();
  }
}

// The map follows the finger only while the finger's whole offset since the touch began, added
// to the map's current x, stays within the map's range. The map has already moved by that
// offset, so one drag stops following halfway to the edge; the next drag goes on from there.
// Whatever the finger does (a jump back from beyond an edge in one event, a finger put down
// during the intro scroll), the map itself never leaves its range.
void LevelScreen::onTouchMoved(const Touches& touches) {
  if (touches.empty()) return;
  const Vec2 location = touches.front().location;
  touchInMap = mapLayer->convertToNodeSpace(location);
  const Vec2 p = convertToNodeSpace(location);
  startUnseenTouch(p);
  const Vec2 movement = p - previousTouch_;
  previousTouch_ = p;

  const float c = p.x - (touchStart.x - mapLayer->getPositionX());
  if (mapLayer->getNumberOfRunningActions() == 0 && kMapRightX * scaleX <= c && c <= 0) {
    const float x = std::clamp(mapLayer->getPositionX() + movement.x, kMapRightX * scaleX, 0.0f);
    mapLayer->setPosition(x, 0);
  }
}

// A finger put down while input was off (the map fading in) sends no began: its touch starts
// where it is first seen, instead of at the last touch's start or the screen's corner.
void LevelScreen::startUnseenTouch(Vec2 p) {
  if (fingerDown_) return;
  fingerDown_ = true;
  touchStart = p;
  previousTouch_ = p;
}

void LevelScreen::onTouchEnded(const Touches& touches) {
  if (touches.empty()) return;
  const Vec2 location = touches.front().location;
  touchInMap = mapLayer->convertToNodeSpace(location);
  const Vec2 p = convertToNodeSpace(location);
  startUnseenTouch(p);
  fingerDown_ = false;
  lvlPosX = mapLayer->getPositionX();

  if (touchStart.distance(p) >= kTapDistance) return;
  if (mapLayer->getNumberOfRunningActions() > 0) return;
  for (int n = 1; n < static_cast<int>(levelAreas.size()); ++n) {
    if (levelAreas[n]->getBoundingBox().containsPoint(touchInMap)) {
      chooseLevel(n);
      return;
    }
  }
}

void LevelScreen::chooseLevel(int n) {
  auto& audio = Engine::get().audio();
  if (levelShades[n]->isVisible()) {
    // Locked: the level's scene code stays in whichLevelSelected for the video's report.
    audio.playEffect(kLockedSound);
    whichLevelSelected = SceneRouter::activities()[n - 1].sceneCode;
    scheduleOnce(&LevelScreen::showVideoAd, kLockedDelay);
    return;
  }
  audio.playEffect(kOpenSound);
  if (auto burst = ParticleSystem::create(kSelection)) {
    burst->setScale(scaleX, scaleY);
    burst->setPosition(levelAreas[n]->getPosition());
    mapLayer->addChild(std::move(burst), 0);
  }
  TouchOff();
  whichLevelSelected = SceneRouter::activities()[n - 1].sceneCode;
  scheduleOnce(&LevelScreen::redirectToLevels, kOpenDelay);
}

void LevelScreen::onKeyReleased(int keyCode) {
  if (keyCode != kKeyBack) return;
  Engine::get().audio().stopAllEffects();
  unscheduleUpdate();
  unscheduleAllCallbacks();
  redirectToMain();
}

// Only a report that comes after this request opens the level: a true left in the store by a
// video watched from the title screen, by an earlier visit or by an earlier run of the app (the
// store outlives it) is cleared before the host is asked.
void LevelScreen::showVideoAd() {
  auto& store = Engine::get().store();
  store.setBool(kVideoUnlockKey, false);
  store.flush();
  HostActivity::ApplovinInterstitial();
  scheduleUpdate();
}

void LevelScreen::update(float) {
  auto& store = Engine::get().store();
  if (!store.getBool(kVideoUnlockKey, false)) return;
  const SceneRouter::Activity* chosen = SceneRouter::activityFor(whichLevelSelected);
  const int level = chosen ? chosen->level : 0;
  if (level >= 1 && level < static_cast<int>(std::size(isAdSeen))) isAdSeen[level] = true;
  if (level >= 1 && level < static_cast<int>(levelAreas.size())) {
    videoIcons[level]->setVisible(false);
    levelShades[level]->setVisible(false);
  }
  store.setBool(kVideoUnlockKey, false);
  store.flush();
  unscheduleUpdate();
}

void LevelScreen::redirectToLevels() {
  SceneRouter::fadeToLoadingScreen(kFadeDuration, kBlack);
}

void LevelScreen::redirectToMain() {
  whichLevelSelected = kSceneMain;
  redirectToLevels();
}

void LevelScreen::TouchOn() {
  Engine::get().events().setEnabled(true);
}

void LevelScreen::TouchOff() {
  Engine::get().events().setEnabled(false);
}
