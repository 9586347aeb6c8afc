// The title screen: Play leads to the level map, the video button asks for a rewarded video,
// More opens the store page and the back key ends the app.
#include "scenes/MainScreen.h"

#include <cstdio>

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
constexpr const char* kPlaySound = "success_particle_4.mp3";
constexpr const char* kCloud = "TractorView_cloud.png";

// Input stays off for this long, from the press until the button's action runs.
constexpr float kButtonDelay = 0.8f;
constexpr float kFadeDuration = 0.5f;

// A cloud drifts left from where it starts, then jumps back in on the right.
struct CloudPath {
  Vec2 start;
  float leftX;
  // Seconds for one crossing, whatever its length. The first cloud covers 904 to -500 (1404 units)
  // in 60 s, then 1450 to -500 (1950 units) in the same 60 s, so it drifts faster after its first
  // jump.
  float duration;
  float rightX;
};
constexpr CloudPath kClouds[] = {
    {{904, 618}, -500, 60, 1450},
    {{505, 703}, -600, 45, 1300},
    {{127, 625}, -300, 30, 1500},
};
// Has to match the rows of kClouds, which init reads up to this number; the member array clouds
// has room for numbers 1 to 3.
constexpr int kCloudCount = 3;

constexpr int kCharacterCount = 7;
constexpr Vec2 kCharacterPositions[kCharacterCount] = {
    {886, 311}, {636, 257}, {808, 140}, {505, 116}, {485, 346}, {239, 232}, {373, 152}};

constexpr Vec2 kBackground{512, 384};
constexpr Vec2 kHouse{537, 373};
constexpr Vec2 kPlay{521, 515};
constexpr Vec2 kTitle{523, 652};

}  // namespace

std::unique_ptr<MainScreen> MainScreen::create() {
  return createLayer<MainScreen>();
}

std::unique_ptr<Scene> MainScreen::createScene() {
  return createSceneWith<MainScreen>();
}

bool MainScreen::init() {
  if (!Layer::init()) return false;

  addKeyListener({.onKeyReleased = [this](int keyCode) { onKeyReleased(keyCode); }});

  const Size win = Engine::get().director().getWinSize();
  computeScaleFactors(win, scaleX, scaleY, scaleMean);
  auto scaled = [this](Vec2 p) { return scaledBy(p, scaleX, scaleY); };
  // Scales the picture only: the caller passes a position that is already scaled.
  auto sprite = [this](const char* picture, Vec2 position) {
    return scaledSprite(picture, position, scaleX, scaleY);
  };

  bgSprite = addChild(sprite("MainScreen_Bg.png", scaled(kBackground)), 0);

  for (int n = 1; n <= kCloudCount; ++n) {
    const CloudPath& path = kClouds[n - 1];
    auto cloud = Sprite::create(kCloud);
    // Unlike the other pictures, the clouds keep raw coordinates and their own size, so the path's
    // numbers are used as they stand.
    cloud->setPosition(path.start);
    clouds[n] = addChild(std::move(cloud), 0);
    // The cloud is hidden before it is placed on the right and shown after it, so the jump back is
    // not seen.
    clouds[n]->runAction(act::repeatForever(
        act::sequence(act::moveTo(path.duration, {path.leftX, path.start.y}), act::hide(),
                      act::place({path.rightX, path.start.y}), act::show())));
  }

  houseSprite = addChild(sprite("MainScreen_House.png", scaled(kHouse)), 0);

  // Without the particle system the screen simply comes up without dust.
  if (auto dust = ParticleSystem::create("backDustyParticles.plist")) {
    dust->setPosition(bgSprite->getPosition());
    addChild(std::move(dust), 0);
  }

  for (int n = 1; n <= kCharacterCount; ++n) {
    characterPositions[n] = scaled(kCharacterPositions[n - 1]);
    // The longest name, with its one-digit number, takes 27 bytes including the terminator.
    char picture[40];
    std::snprintf(picture, sizeof picture, "MainScreen_Character_%d.png", n);
    characters[n] = addChild(sprite(picture, characterPositions[n]), 0);
  }

  playButton = addChild(sprite("MainScreen_PlayBtn.png", scaled(kPlay)), 0);

  titleSprite = addChild(sprite("MainScreen_Title.png", scaled(kTitle)), 0);
  // The jump's target is the title's own position, so it lands where it started and does not
  // wander from one cycle to the next.
  titleSprite->runAction(act::repeatForever(
      act::sequence(act::jumpTo(2, titleSprite->getPosition(), 20, 3), act::delay(1))));

  // Only the inset of 60 is scaled, not the corner (1024, 768): with scaleX at 0.5 the button
  // stands at x = 994.
  moreAppsButton =
      addChild(sprite("MainScreen_MoreAppBtn.png", {1024 - 60 * scaleX, 768 - 60 * scaleY}), 10);
  moreAppsButton->runAction(menuPulse());

  videoButton = addChild(sprite("videoBtn.png", {60 * scaleX, 768 - 60 * scaleY}), 10);
  videoButton->runAction(menuPulse());

  // Buttons answer when the finger goes down, so moving, lifting and cancelling have nothing to
  // do.
  auto ended = [](const Touches&) {};
  addTouchListener({.onBegan = [this](const Touches& t) { onTouchBegan(t); },
                    .onMoved = [](const Touches&) {},
                    .onEnded = ended,
                    .onCancelled = ended});
  // The switch belongs to the engine's shared dispatcher, and Play leaves it off on the way out; a
  // new title screen has to turn it on itself.
  TouchOn();
  return true;
}

void MainScreen::onTouchBegan(const Touches& touches) {
  if (touches.empty()) return;
  const Vec2 p = convertToNodeSpace(touches.front().location);
  // The first box that holds the point wins, so one touch presses one button even where boxes
  // overlap.
  if (moreAppsButton->getBoundingBox().containsPoint(p)) {
    pressButton(moreAppsButton, kClick, &MainScreen::MoreApp);
  } else if (videoButton->getBoundingBox().containsPoint(p)) {
    pressButton(videoButton, kClick, &MainScreen::videoAd);
  } else if (playButton->getBoundingBox().containsPoint(p)) {
    pressButton(playButton, kPlaySound, &MainScreen::redirectToPlayArea);
  }
}

void MainScreen::pressButton(Sprite* button, const char* sound, void (MainScreen::*action)()) {
  // Keeps a second press from scheduling another action during the delay. An action that stays on
  // this screen must call TouchOn itself, as videoAd and MoreApp do.
  TouchOff();
  Engine::get().audio().playEffect(sound);
  // The press runs beside the button's pulse, which goes on afterwards.
  button->runAction(buttonPress());
  scheduleOnce(action, kButtonDelay);
}

void MainScreen::onKeyReleased(int keyCode) {
  if (keyCode != kKeyBack) return;
  // The back key on the title screen ends the app at once, without asking.
  Engine::get().audio().stopAllEffects();
  // Stops the per-frame calls that videoAd may have started.
  unscheduleUpdate();
  unscheduleAllCallbacks();
  Engine::get().director().end();
}

void MainScreen::redirectToPlayArea() {
  // Stored before the change of scene because LoadingScreen reads it in init, to decide on the
  // interstitial and which pictures to decode, and again when it redirects.
  whichLevelSelected = kSceneLevels;
  SceneRouter::fadeToLoadingScreen(kFadeDuration, kBlack);
}

void MainScreen::videoAd() {
  TouchOn();
  HostActivity::ApplovinInterstitial();
  scheduleUpdate();
}

void MainScreen::MoreApp() {
  TouchOn();
  HostActivity::openStorePage();
}

void MainScreen::TouchOn() {
  Engine::get().events().setEnabled(true);
}

void MainScreen::TouchOff() {
  Engine::get().events().setEnabled(false);
}
