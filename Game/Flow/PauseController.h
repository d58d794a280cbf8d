// PauseController: the level's pause and run menu on the UI object. The UI manager keeps a
// reference to it from Awake; the pause issue builds its operations.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class PauseController : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PauseController, VornaEngine::GameBehaviour)
};
