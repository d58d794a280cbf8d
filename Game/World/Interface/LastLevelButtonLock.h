// LastLevelButtonLock: on the next-level button, switches the button off when the level being
// played is the last of its area.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class LastLevelButtonLock : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LastLevelButtonLock, VornaEngine::GameBehaviour)
public:
    void Start();
};
