// The level list scene: the area's ten levels, their details and the way back to the title.
#pragma once

#include <cstddef>

#include "Tools/ContentBuilder/SceneContent.h"

const SceneContentFunction* GetLevelListSceneContents(size_t& outCount);
