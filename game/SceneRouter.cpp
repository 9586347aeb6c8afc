// The registered scene factories and the replacement of the running scene by a loading screen.
#include "game/SceneRouter.h"

#include <map>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace SceneRouter {

namespace {

// The two maps share the scene code as key; an activity holds the same code and finds its factory
// through it.
struct Factories {
  Factory loadingScreen;
  std::map<int, Factory> scenes;
  std::map<int, std::vector<std::string>> pictures;
  std::vector<Activity> activities;
};

// Built on the first call, so a registration works however early it comes.
Factories& factories() {
  static Factories registered;
  return registered;
}

}  // namespace

void registerLoadingScreen(Factory factory) {
  factories().loadingScreen = std::move(factory);
}

// Registering a code again replaces both entries; leaving out the pictures then empties the
// earlier list.
void registerScene(int sceneCode, Factory factory, std::vector<std::string> pictures) {
  factories().scenes[sceneCode] = std::move(factory);
  factories().pictures[sceneCode] = std::move(pictures);
}

void registerActivity(const Activity& activity, Factory factory,
                      std::vector<std::string> pictures) {
  registerScene(activity.sceneCode, std::move(factory), std::move(pictures));
  // Keeps one entry per scene code: with codes 1, 2, 3 registered, registering 1 again gives the
  // order 2, 3, 1.
  std::erase_if(factories().activities,
                [&](const Activity& a) { return a.sceneCode == activity.sceneCode; });
  factories().activities.push_back(activity);
}

void clear() {
  factories() = {};
}

const std::vector<Activity>& activities() {
  return factories().activities;
}

// The pointer leads into the vector, so it holds only until the next registerActivity or clear.
const Activity* activityFor(int sceneCode) {
  for (const Activity& a : factories().activities) {
    if (a.sceneCode == sceneCode) return &a;
  }
  return nullptr;
}

std::vector<int> sceneCodes() {
  std::vector<int> codes;
  for (const auto& [code, factory] : factories().scenes) {
    // An empty factory counts as no scene, as in sceneFor, where calling it would throw.
    if (factory) codes.push_back(code);
  }
  return codes;
}

std::unique_ptr<acre::Scene> newLoadingScreen() {
  if (!factories().loadingScreen) {
    acre::logError("scene router: no loading screen is registered");
    return nullptr;
  }
  return factories().loadingScreen();
}

std::unique_ptr<acre::Scene> sceneFor(int sceneCode) {
  // A lookup with find adds no entry for an unknown code, as operator[] would.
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
  // Without a loading screen the running scene stays.
  if (auto scene = newLoadingScreen())
    acre::Engine::get().director().replaceScene(std::move(scene));
}

void fadeToLoadingScreen(float duration, acre::Color3B color) {
  if (auto scene = newLoadingScreen()) {
    acre::Engine::get().director().replaceSceneWithFade(std::move(scene), duration, color);
  }
}

}  // namespace SceneRouter
