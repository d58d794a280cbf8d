// LeaveOnPreference: an action called by name that starts the UI manager's leave transition when
// the leave preference reads 1.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class FrameRateSetup;

class LeaveOnPreference : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LeaveOnPreference, VornaEngine::GameBehaviour)
public:
    void Start();
    void LeaveIfAsked();

    Managed::Ref<FrameRateSetup> frameRateSetup;
};
