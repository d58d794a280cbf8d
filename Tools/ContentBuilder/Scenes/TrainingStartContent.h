// The training's start scene: under its black camera, the game data (its level set-up sets the
// selected level) and the level set-up, which names the first lesson as the level to load, fades
// its cover in and passes on to the loading scene.
#pragma once

#include <cstddef>

#include "Tools/ContentBuilder/Builder/SceneContent.h"

const SceneContentFunction* GetTrainingStartSceneContents(size_t& outCount);
