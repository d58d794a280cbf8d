// The progress page: one progress tile per area on a horizontally scrolled pages panel (with the
// spring the backdrop follows), the backdrop's two texture widgets and the fader that cross-fades
// them to the page in view, and the way back to the title.
#pragma once

#include <cstddef>

#include "Tools/ContentBuilder/Builder/SceneContent.h"

const SceneContentFunction* GetProgressSceneContents(size_t& outCount);
