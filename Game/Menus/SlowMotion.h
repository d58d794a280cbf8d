// SlowMotion: a game event slows time down to a minimum scale while the rider rides, then speeds
// it back up to 1. The effect is off when its preference reads 0; a screen that freezes play ends
// it.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class RiderController;

class SlowMotion : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SlowMotion, VornaEngine::GameBehaviour)
public:
    void Start();
    void Trigger();
    Managed::Enumerator SlowDownRoutine();
    Managed::Enumerator SpeedUpRoutine();
    static bool PlayFrozen();

    float minimumScale = 0.4f;
    Managed::Ref<RiderController> rider;
    bool effectEnabled = true;
};
