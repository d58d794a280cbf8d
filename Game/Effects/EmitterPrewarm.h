// EmitterPrewarm: advances the legacy particle emitter beside it by 3 seconds at start, so the
// effect is already full when the scene shows.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class EmitterPrewarm : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(EmitterPrewarm, VornaEngine::GameBehaviour)
public:
    void Start();
};
