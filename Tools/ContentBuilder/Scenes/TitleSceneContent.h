// The title scene (build index 0, where the player starts): its camera, the game data, the
// achievement service and the player's sign-in, the music player and the main menu with its
// area tiles, garage and language button, and the menu demo behind it.
#pragma once

#include <cstddef>

#include "Tools/ContentBuilder/Builder/SceneContent.h"

const SceneContentFunction* GetTitleSceneContents(size_t& outCount);
