// The game's build list: the scenes GameNames::DataFolder::kBuildList names, in its order, each
// at its path under the scenes folder with its content functions. The loading scene is complete
// (its unloader script and a camera that clears the screen to black); the other scenes hold the
// eye (and the riding scenes the sun) their content is built around, and the title and the riding
// scenes the game data object; the riding scenes also hold the course's run-out and end wall and
// the rider's bike body on it.
#pragma once

#include "Runtime/Utilities/EngineString.h"

class SceneContent;

// "Assets/Scenes/<name>.scene": a build-list path the scene manager finds by the scene's name.
core::string GameScenePath(const char* sceneName);

// A scene's camera: tagged MainCamera, clearing the screen to black.
bool AddBlackCamera(SceneContent& scene);
// The loading scene's AssetUnloader on its own object.
bool AddAssetUnloader(SceneContent& scene);
