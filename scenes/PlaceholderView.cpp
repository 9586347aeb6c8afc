// The stand-in for an activity scene: a coloured background that fills the window and the
// back key, which leads to the level screen through the loading screen, as in every activity.
#include "scenes/PlaceholderView.h"

#include <string>

#include "engine/app/Engine.h"
#include "engine/image/Image.h"
#include "engine/render/Texture.h"
#include "game/GameState.h"
#include "game/SceneRouter.h"

using namespace acre;

namespace {

// One row of the table below. The name is a view of a string literal, which lives as long as the
// program, so className() can hand it out without a copy.
struct Stand {
  std::string_view className;
  Color4B color;
};
// Indexed by scene code 1..7.
constexpr Stand kStands[] = {
    {"PlaceholderView", {60, 60, 60, 255}}, {"HorseView", {166, 112, 64, 255}},
    {"FruitVeggiView", {222, 84, 64, 255}}, {"ScareCrowView", {218, 178, 64, 255}},
    {"FarmView", {96, 160, 64, 255}},       {"DressupView", {120, 96, 200, 255}},
    {"PigView", {236, 150, 170, 255}},      {"TractorView", {64, 120, 200, 255}},
};
constexpr int kPixels = 16;

// Codes below 1 or above kSceneTractor get the grey entry 0, so the index stays inside the table
// only while kSceneTractor is no more than 7; a new scene code needs its own row first.
const Stand& standFor(int sceneCode) {
  if (sceneCode < 1 || sceneCode > kSceneTractor) return kStands[0];
  return kStands[sceneCode];
}

}  // namespace

// A layer whose init() fails is destroyed here and the caller gets null, which createScene passes
// on instead of an empty scene.
std::unique_ptr<PlaceholderView> PlaceholderView::create(int sceneCode) {
  auto layer = std::make_unique<PlaceholderView>(sceneCode);
  if (!layer->init()) return nullptr;
  return layer;
}

std::unique_ptr<Scene> PlaceholderView::createScene(int sceneCode) {
  auto layer = create(sceneCode);
  if (!layer) return nullptr;
  auto scene = Scene::create();
  scene->addChild(std::move(layer));
  return scene;
}

std::string_view PlaceholderView::className() const {
  return standFor(sceneCode_).className;
}

bool PlaceholderView::init() {
  if (!Layer::init()) return false;
  const Stand& stand = standFor(sceneCode_);
  const Size win = Engine::get().director().getWinSize();

  auto texture = std::make_shared<Texture>("placeholder:" + std::string(stand.className),
                                           Image(kPixels, kPixels, stand.color));
  auto bg = Sprite::createWithTexture(texture);
  bg->setPosition({win.width / 2, win.height / 2});
  // Stretches the 16-pixel square over the window, each axis on its own: a 1024 by 768 window
  // gives scales of 64 and 48.
  bg->setScale(win.width / kPixels, win.height / kPixels);
  bgSprite = addChild(std::move(bg), 0);

  addKeyListener({.onKeyReleased = [this](int keyCode) { onKeyReleased(keyCode); }});
  return true;
}

void PlaceholderView::onKeyReleased(int keyCode) {
  if (keyCode != kKeyBack) return;
  auto& engine = Engine::get();
  engine.audio().stopAllEffects();
  unscheduleAllCallbacks();
  // The destination is stored before the loading screen is requested, because that call takes no
  // argument to name it.
  whichLevelSelected = kSceneLevels;
  SceneRouter::showLoadingScreen();
}
