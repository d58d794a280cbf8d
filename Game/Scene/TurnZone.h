// TurnZone: a trigger that re-aims the run along its target's heading. Entering it, while no
// turn runs, eases the turned object's yaw toward the target's, 2 % a frame, until the bike has
// travelled the zone's x distance to the target (or stops riding); the bike's horizontal speed
// then goes along the target's right axis. Rotation about x and y stays frozen on the body.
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

class TurnZone : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TurnZone, VornaEngine::GameBehaviour)
public:
    // Rotation about x and about y frozen.
    static constexpr int32_t kFrozenRotation = 48;
    static constexpr float kYawStep = 0.02f;

    void Start();
    void OnTriggerEnter(VornaEngine::Collider* other);
    Managed::Enumerator TurnRoutine();

    // --- Fields, in declaration order ---
    Managed::Ref<RiderController> riderControl;
    Managed::Ref<VornaEngine::Rigidbody> riderBody;
    Managed::Ref<VornaEngine::Transform> target;
    float distance;
    Managed::Ref<VornaEngine::Transform> turnedObject;
    bool running;
};
