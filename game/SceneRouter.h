// The one road between scenes. A caller writes the next scene code into whichLevelSelected and
// replaces the running scene by a new loading screen; the loading screen asks here for the scene
// of that code when it routes. The application delegate registers every factory at launch, so
// nothing below the scenes needs a scene's header.
//
//   whichLevelSelected = kSceneLevels;
//   SceneRouter::showLoadingScreen();             // the settings panel's Levels
//   ...
//   auto next = SceneRouter::sceneFor(whichLevelSelected);   // the loading screen, 6 s later
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/node/Scene.h"

namespace SceneRouter {

using Factory = std::function<std::unique_ptr<acre::Scene>()>;

// An activity on the level map: the number its area shows, the scene code that plays it, where
// its area lies on the map (design points before the screen's scale) and the picture that
// shades the map while it is locked.
struct Activity {
  int level;
  int sceneCode;
  acre::Vec2 mapArea;
  const char* shade;
};

// The loading screen every scene change passes through.
void registerLoadingScreen(Factory factory);
// The scene a scene code builds, with the pictures its set-up shows.
void registerScene(int sceneCode, Factory factory, std::vector<std::string> pictures = {});
// An activity: its scene, and its place on the level map (after the ones registered before it).
void registerActivity(const Activity& activity, Factory factory,
                      std::vector<std::string> pictures = {});
// Forgets every factory and activity.
void clear();

// The level map's activities, in the order they were registered.
const std::vector<Activity>& activities();
// The activity a scene code plays, or null.
const Activity* activityFor(int sceneCode);
// Every scene code that builds a scene, in increasing order.
std::vector<int> sceneCodes();

// A new loading screen; null (with an error line) when none is registered.
std::unique_ptr<acre::Scene> newLoadingScreen();
// A new scene for the code; null when the code builds nothing.
std::unique_ptr<acre::Scene> sceneFor(int sceneCode);
// Has the pictures of the scene the code builds decoded on the engine's worker while the
// loading screen runs, so that building it later finds them ready.
void decodeAheadFor(int sceneCode);

// Replaces the running scene by a new loading screen, at once or with a fade through a colour.
void showLoadingScreen();
void fadeToLoadingScreen(float duration, acre::Color3B color);

}  // namespace SceneRouter
