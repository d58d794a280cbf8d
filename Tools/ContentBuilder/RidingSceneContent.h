// The riding scenes (the six areas and the five intro scenes, each carrying Area1's course under
// its own name): the camera, the game data, the course, the scenery and the rider on it.
#pragma once

#include <cstddef>

#include "Tools/ContentBuilder/SceneContent.h"

const SceneContentFunction* GetRidingSceneContents(size_t& outCount);
