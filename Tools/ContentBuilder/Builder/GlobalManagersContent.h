// "globalgamemanagers": every global manager whose class this program has, the manager of slot i
// at path ID i + 1, with the build settings naming the scenes of the list; and
// "globalgamemanagers.assets", whose first object is its preload list.
#pragma once

#include <cstddef>

class ContentBuild;
struct BuildScene;

// With the game's settings, the managers carry the game's layers, collision matrix, fixed step,
// quality levels and screen; fixtures keep the engine's defaults. With gpuSkinning the player
// skins meshes on the device where it can.
bool AddGlobalManagers(ContentBuild& build, const BuildScene* scenes, size_t count, bool gameSettings = false,
                       bool gpuSkinning = false);
