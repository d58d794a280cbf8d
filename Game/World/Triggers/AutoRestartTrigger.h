// AutoRestartTrigger: closes the run on its own once the rider has come to rest on the ground —
// a wheel down, riding, no start under way, not halted, with StateFlag03 and the settled-ground
// flag both set — through the level flow's FinishRun (which refuses repeats itself).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class LevelSelect;
class RiderController;

class AutoRestartTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(AutoRestartTrigger, VornaEngine::GameBehaviour)
public:
    // Takes both from the rider object, found by name.
    void Start();
    void Update();

    // --- Fields, in declaration order ---
    Managed::Ref<LevelSelect> levelFlow;
    Managed::Ref<RiderController> riderState;
};
