// The registered scene factories and the replacement of the running scene by a loading screen.
#include "game/SceneRouter.h"

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"

namespace SceneRouter {

namespace {

struct Factories {
  Factory loadingScreen;
  std::map<int, Factory> scenes;
  std::map<int, std::vector<std::string>> pictures;
};

Factories& factories() {
  static Factories registered;
  return registered;
}

}  // namespace

void registerLoadingScreen(Factory factory) {
  factories().loadingScreen = std::move(factory);
}

void registerScene(int sceneCode, Factory factory, std::vector<std::string> pictures) {
  factories().scenes[sceneCode] = std::move(factory);
  factories().pictures[sceneCode] = std::move(pictures);
}

void clear() {
  factories() = {};
}

std::unique_ptr<acre::Scene> newLoadingScreen() {
  if (!factories().loadingScreen) {
    acre::logError("scene router: no loading screen is registered");
    return nullptr;
  }
  return factories().loadingScreen();
}

std::unique_ptr<acre::Scene> sceneFor(int sceneCode) {
  auto found = factories().scenes.find(sceneCode);
  if (found == factories().scenes.end() || !found->second) return nullptr;
  return found->second();
}

void decodeAheadFor(int sceneCode) {
  auto found = factories().pictures.find(sceneCode);
  acre::Engine::get().textures().decodeAhead(
      found != factories().pictures.end() ? found->second : std::vector<std::string>{});
}

void showLoadingScreen() {
  if (auto scene = newLoadingScreen())
    acre::Engine::get().director().replaceScene(std::move(scene));
}

void fadeToLoadingScreen(float duration, acre::Color3B color) {
  if (auto scene = newLoadingScreen()) {
    acre::Engine::get().director().replaceSceneWithFade(std::move(scene), duration, color);
  }
}

}  // namespace SceneRouter
