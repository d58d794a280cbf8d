// The progress page: the areas' progress tiles and the way back to the title.
#pragma once

#include <cstddef>

#include "Tools/ContentBuilder/SceneContent.h"

const SceneContentFunction* GetProgressSceneContents(size_t& outCount);
