// ResolutionScaler: on the two oldest device generations the game renders at 60 % of the
// screen's size, full screen.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class ResolutionScaler : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ResolutionScaler, VornaEngine::GameBehaviour)
public:
    void Start();
};
