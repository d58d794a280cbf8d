// RiderFlagSwitch: scene events switch the rider's InZoneD flag (which picks the short manual
// delay) through its two entries; the rider is found by name at start.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class RiderController;

class RiderFlagSwitch : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RiderFlagSwitch, VornaEngine::GameBehaviour)
public:
    void Start();
    void SetFlag();
    void ClearFlag();

    Managed::Ref<RiderController> riderState;
};
