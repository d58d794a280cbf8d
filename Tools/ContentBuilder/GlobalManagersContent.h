// "globalgamemanagers": every global manager whose class this program has, the manager of slot i
// at path ID i + 1, with the build settings naming the scenes of the list; and
// "globalgamemanagers.assets", whose first object is its preload list.
#pragma once

#include <cstddef>

class ContentBuild;
struct BuildScene;

bool AddGlobalManagers(ContentBuild& build, const BuildScene* scenes, size_t count);
