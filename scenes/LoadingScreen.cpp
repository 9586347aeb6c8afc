// The loading screen and the scene router: every scene change passes through here, and the
// way to the level screen shows an interstitial advertisement on the way.
#include "scenes/LoadingScreen.h"

#include "engine/actions/Action.h"
#include "engine/core/Engine.h"
#include "game/DesignSpace.h"
#include "game/GameState.h"
#include "game/HostActivity.h"
#include "game/SceneRouter.h"
#include "scenes/ScreenScale.h"

using namespace acre;

namespace {

constexpr const char* kJingle = "wrenfield_loading.mp3";
constexpr const char* kCaption = "Loading_loading.png";
constexpr const char* kDot = "Loading_dot_animation.png";

constexpr float kAdDelay = 3.0f;
constexpr float kRedirectDelay = 6.0f;
constexpr float kFadeDuration = 0.5f;
constexpr float kTitleRise = 7.0f;
constexpr float kDotGrow = 0.1f;
constexpr float kDotCycle = 4.0f;  // delay i, grow, delay 4 - i: every dot shrinks at 4.1 s
constexpr int kDotCount = 3;

// One orientation's pictures. Positions are design coordinates multiplied by the scale factors,
// except the title's target, which is used as it is.
struct PictureSet {
  const char* background;
  Vec2 backgroundPosition;
  const char* title;
  Vec2 titleStart;
  Vec2 titleTarget;
  Vec2 caption;
  Vec2 dots[kDotCount];
};

// The landscape background stands at the window centre, (512, 384) scaled.
constexpr PictureSet kLandscape{"loading_LandScape_background.png",
                                {512, 384},
                                "Loading_Landscape_Title.png",
                                {512, -200},
                                {512, 1300},
                                {436, 339},
                                {{603, 326}, {631, 326}, {659, 326}}};

constexpr PictureSet kPortrait{"Loading_Potrait_bachkground.png",
                               {384, 512},
                               "Loading_Potrait_Title.png",
                               {384, -200},
                               {384, 1300},
                               {318, 411},
                               {{494, 394}, {522, 394}, {550, 394}}};

}  // namespace

std::unique_ptr<LoadingScreen> LoadingScreen::create() {
  return createLayer<LoadingScreen>();
}

std::unique_ptr<Scene> LoadingScreen::createScene() {
  return createSceneWith<LoadingScreen>();
}

bool LoadingScreen::init() {
  if (!Layer::init()) return false;
  auto& engine = Engine::get();

  winSize = engine.director().getWinSize();
  computeScaleFactors(winSize, scaleX, scaleY, scaleMean);

  addKeyListener({.onKeyReleased = [this](int keyCode) { onKeyReleased(keyCode); }});

  if (!isGameLoaded) {
    playSound();
    HostActivity::cacheInterstitial();
    auto onTouch = [this](const Touches& touches) { this->onTouch(touches); };
    addTouchListener(
        {.onBegan = onTouch, .onMoved = onTouch, .onEnded = onTouch, .onCancelled = onTouch});
  }

  const PictureSet* set = nullptr;
  if (winSize.width > winSize.height) {
    set = &kLandscape;
  } else if (winSize.height > winSize.width) {
    set = &kPortrait;
  }
  if (set) {
    auto scaled = [this](Vec2 p) { return scaledBy(p, scaleX, scaleY); };

    bgSprite =
        addChild(scaledSprite(set->background, scaled(set->backgroundPosition), scaleX, scaleY), 0);
    titleSprite = addChild(scaledSprite(set->title, scaled(set->titleStart), scaleX, scaleY), 2);
    loadingTextSprite = addChild(scaledSprite(kCaption, scaled(set->caption), scaleX, scaleY), 0);

    for (int i = 1; i <= kDotCount; ++i) {
      dotPositions[i] = scaled(set->dots[i - 1]);
      auto dot = Sprite::create(kDot);
      dot->setPosition(dotPositions[i]);
      dot->setScale(0);
      loadingDots[i] = addChild(std::move(dot), 0);
    }

    // Uniform speed: the title passes the middle of the window 2.7 s in, the top edge 4.5 s in.
    titleSprite->runAction(act::easeOut(act::moveTo(kTitleRise, set->titleTarget), 1));
    for (int i = 1; i <= kDotCount; ++i) {
      loadingDots[i]->runAction(act::repeatForever(act::sequence(
          act::delay(static_cast<float>(i)), act::scaleTo(kDotGrow, 1),
          act::delay(kDotCycle - static_cast<float>(i)), act::call([this] { dotAction(); }))));
    }
  }

  if (whichLevelSelected == kSceneLevels) scheduleOnce(&LoadingScreen::ads_show, kAdDelay);
  scheduleOnce(&LoadingScreen::levelRedirect, kRedirectDelay);
  // The scene it leads to has its pictures decoded meanwhile, off the game's thread.
  SceneRouter::decodeAheadFor(isGameLoaded ? whichLevelSelected : kSceneMain);
  return true;
}

void LoadingScreen::playSound() {
  Engine::get().audio().playEffect(kJingle);
}

void LoadingScreen::dotAction() {
  for (int i = 1; i <= kDotCount; ++i) {
    if (loadingDots[i]) loadingDots[i]->runAction(act::scaleTo(kDotGrow, 0));
  }
}

void LoadingScreen::ads_show() {
  HostActivity::showInterstitial();
  HostActivity::cacheInterstitial();
}

void LoadingScreen::levelRedirect() {
  // The cold start always leads to the title screen, whatever code is stored.
  const int sceneCode = isGameLoaded ? whichLevelSelected : kSceneMain;
  isGameLoaded = true;
  // An unknown code leaves the loading screen up, its dots still cycling.
  if (auto next = SceneRouter::sceneFor(sceneCode)) {
    Engine::get().director().replaceSceneWithFade(std::move(next), kFadeDuration, kBlack);
  }
}

void LoadingScreen::TouchOn() {
  Engine::get().events().setEnabled(true);
}

void LoadingScreen::TouchOff() {
  Engine::get().events().setEnabled(false);
}

void LoadingScreen::onKeyReleased(int keyCode) {
  // The back key silences the jingle; the routing still happens on time.
  if (keyCode == kKeyBack) Engine::get().audio().stopAllEffects();
}

void LoadingScreen::onTouch(const Touches& touches) {
  // The loading screen reads where the finger is and does nothing with it.
  if (!touches.empty()) (void)convertToNodeSpace(touches.front().location);
}
