// LowEndDeviceHider: gathers its object under the scene's low-end group (keeping its world pose)
// and switches it off on the oldest device generations the game runs on.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

class LowEndDeviceHider : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LowEndDeviceHider, VornaEngine::GameBehaviour)
public:
    void Start();
    static bool IsLowEnd(int32_t generation);
};
