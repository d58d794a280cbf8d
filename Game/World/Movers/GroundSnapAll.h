// GroundSnapAll: when the scene starts, snaps and aligns the children of every ground probe on
// the active objects under it.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class GroundSnapAll : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(GroundSnapAll, VornaEngine::GameBehaviour)
public:
    void Start();
};
