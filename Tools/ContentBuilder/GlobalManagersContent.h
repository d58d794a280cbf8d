// "globalgamemanagers": every global manager whose class this program has, the manager of slot i
// at path ID i + 1, with the build settings naming the build's scenes; and
// "globalgamemanagers.assets", whose first object is its preload list.
#pragma once

class ContentBuild;

bool AddGlobalManagers(ContentBuild& build);
