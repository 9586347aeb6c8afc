// The pictures each scene's set-up shows, decoded ahead while the loading screen runs.
#pragma once

#include <string>
#include <vector>

// Empty for a code that builds no scene.
std::vector<std::string> scenePictures(int sceneCode);
