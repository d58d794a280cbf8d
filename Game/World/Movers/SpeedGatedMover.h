// SpeedGatedMover: shifts the riding bike sideways (along z) towards a target point while it
// travels along x, so a level can move the rider onto another lane. It starts once the rider's
// speed is inside its optional limits (and, when asked, a wheel flag condition holds), then in
// fixed steps sets the body's z by how far along x it has come, until it reaches the target's x
// or the run stops or another mover cancels it.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Rigidbody;
class Transform;
}
class RiderController;

class SpeedGatedMover : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SpeedGatedMover, VornaEngine::GameBehaviour)
public:
    // The rider state and body from the rider object.
    void Start();
    void Update();
    Managed::Enumerator Shift();

    // --- Fields, in declaration order ---
    int32_t MaxSpeed;
    int32_t MinSpeed;
    bool RequireAirborne;
    Managed::Ref<VornaEngine::Transform> TargetPoint;
    Managed::Ref<RiderController> rider;
    Managed::Ref<VornaEngine::Rigidbody> body;
    bool Started;
    bool Reverse;
    float distance;
};
