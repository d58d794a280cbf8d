// FrameRateSetup: on the UI manager's object. At start it sets the frame rate for the device
// (30 on generation 11, else 60 with a 1/60 s longest frame); its leave transition fades the two
// tweens out and then loads the menu scene.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class UITweenBase;

class FrameRateSetup : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(FrameRateSetup, VornaEngine::GameBehaviour)
public:
    void Start();
    void StartLeave();
    Managed::Enumerator LeaveRoutine();
    void LoadMenuScene();

    Managed::Ref<UITweenBase> tweenA;
    Managed::Ref<UITweenBase> tweenB;
};
