// The game's build list: the scenes GameNames::DataFolder::kBuildList names, in its order, each
// at its path under the scenes folder with the content functions of the file that builds it (the
// title, the level list, the progress page and the riding scenes have files of their own; the
// loading scene, its unloader script and a camera clearing the screen to black, is built here).
#pragma once

#include "Runtime/Math/ColorRGBA.h"

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"

class SceneContent;

// "Assets/Scenes/<name>.scene": a build-list path the scene manager finds by the scene's name.
core::string GameScenePath(const char* sceneName);

// A scene's camera: tagged MainCamera, clearing the screen to black.
bool AddBlackCamera(SceneContent& scene);
// What the menus' cameras clear to, a deep evening blue: the title has no full-screen backdrop of
// its own, so the menu demo's stage shows through between its tiles and bands.
inline const ColorRGBAf kMenuBackdropColour(0.09f, 0.17f, 0.31f, 1.0f);
// The same camera clearing to the colour and drawing the layers of the mask.
bool AddClearCamera(SceneContent& scene, const ColorRGBAf& colour, uint32_t cullingMask = ~0u);
// The loading scene's AssetUnloader on its own object.
bool AddAssetUnloader(SceneContent& scene);
// A root object of the name holding one script of the class.
bool AddScriptObject(SceneContent& scene, const char* name, ScriptingClassPtr klass);
