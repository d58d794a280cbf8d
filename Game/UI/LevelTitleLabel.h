// LevelTitleLabel: at start, writes the current level's title into its label: the rider
// variant the garage chose, then the level's localized name, then the area's localized name.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class LevelTitleLabel : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LevelTitleLabel, VornaEngine::GameBehaviour)
public:
    void Start();
};
