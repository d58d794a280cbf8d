// The riding scenes (the six areas and the five intro scenes, each carrying Area1's course under
// its own name): the riding UI and the chase camera, the scenery, the game data, the music player
// and the scene's music sources, the course with its checkpoint and finish, and the rider on it.
#pragma once

#include <cstddef>

#include "Tools/ContentBuilder/Builder/SceneContent.h"

const SceneContentFunction* GetRidingSceneContents(size_t& outCount);
