// The game's global state: the scene codes that route every scene change through the loading
// screen, and the few flags that live as long as the run. Nothing of it is saved.
#pragma once

class setting_penal;

// Scene codes, the values of whichLevelSelected.
enum SceneCode : int {
  kSceneMain = 0,
  kSceneHorse = 1,
  kSceneFruitVeggi = 2,
  kSceneScareCrow = 3,
  kSceneFarm = 4,
  kSceneDressup = 5,
  kScenePig = 6,
  kSceneTractor = 7,
  kSceneLevels = 8,
};

// A new run starts from these initial values.
extern int whichLevelSelected;         // 0: scene code of the next scene
extern bool isGameLoaded;              // false: the first pass through the loading screen routed
extern bool isLevelLoaded;             // false: the level screen has been shown once
extern float lvlPosX;                  // 0: scroll position of the level map
extern bool isAdSeen[20];              // all false: the video for level n was watched
extern bool isIphone5;                 // false: the screen is one of the small phone sizes
extern setting_penal* Stng_FruitView;  // null: the fruit-and-vegetable scene's settings panel

// Puts the global game state back to its initial values (a new run).
void resetGameState();

// True for the small phone screens (width x height in pixels, compared exactly).
bool isSmallPhoneScreen(float width, float height);
