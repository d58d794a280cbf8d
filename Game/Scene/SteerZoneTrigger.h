// SteerZoneTrigger: a trigger (acting only under its zone name) that marks the rider as inside a
// steering zone while a bike moving in +x passes through, and, once the body has risen to the
// height mark, eases the body sideways onto the target's z in proportion to its x progress
// toward the target. ZoneExitTrigger, a second trigger, ends the zone: the routine stops at its
// next step and the rider's zone flag clears.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class RiderController;
namespace VornaEngine
{
class Collider;
class Rigidbody;
class Transform;
}

class SteerZoneTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SteerZoneTrigger, VornaEngine::GameBehaviour)
public:
    void Start();
    void OnTriggerEnter(VornaEngine::Collider* other);
    void Deactivate();
    Managed::Enumerator SteerRoutine();

    // --- Fields, in declaration order ---
    Managed::Ref<RiderController> rider;
    Managed::Ref<VornaEngine::Rigidbody> body;
    Managed::Ref<VornaEngine::Transform> heightMark;
    Managed::Ref<VornaEngine::Transform> target;
    float span;
    bool inZone;
};

class ZoneExitTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ZoneExitTrigger, VornaEngine::GameBehaviour)
public:
    void OnTriggerEnter(VornaEngine::Collider* other);

    Managed::Ref<SteerZoneTrigger> zone;
};
