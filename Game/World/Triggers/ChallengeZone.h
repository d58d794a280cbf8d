// ChallengeZone: a level volume for a "ride through without touching" challenge. Entering arms
// it and tells the challenge manager its zone code; any wheel or body sensor touching something
// while inside disarms it and sets the code back to "no zone"; leaving while still armed reports
// the zone cleared. Driven by the trigger messages and the physics step.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Collider;
}
class ChallengeManager;
class RiderController;

class ChallengeZone : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ChallengeZone, VornaEngine::GameBehaviour)
public:
    // Finds the rider and its challenge manager on the rider object.
    void Start();
    void Enter();
    void Exit();
    void Check();
    void OnTriggerEnter(VornaEngine::Collider*) { Enter(); }
    void OnTriggerExit(VornaEngine::Collider*) { Exit(); }
    void FixedUpdate() { Check(); }

    // --- Fields, in declaration order ---
    Managed::Ref<RiderController> rider;
    Managed::Ref<ChallengeManager> challenges;
    bool armed;
    int32_t zoneCode;
    bool inside;
};
