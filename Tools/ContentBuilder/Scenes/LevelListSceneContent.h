// The level list scene: the area's ten level entries in a horizontal scroll view, the detail
// panel's frame that follows the selected entry, the results panel with the selected level's
// details, the selection markers' group, the screen fader, the scene's music sources and the way
// back to the title.
#pragma once

#include <cstddef>

#include "Tools/ContentBuilder/Builder/SceneContent.h"

class GameObject;
struct GameUI;

const SceneContentFunction* GetLevelListSceneContents(size_t& outCount);

// The menus' back button in the root's top left corner: its title loader loads the title when the
// button is clicked. Null after a logged error.
GameObject* AddTitleBackButton(GameUI& ui);
