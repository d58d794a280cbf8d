/*
 * Waits in Update until the rider meets the conditions, then starts Shift, which moves the body in
 * fixed steps. Started keeps this mover from starting a second shift while one runs. The active
 * and cancel flags live on the rider and are shared by the movers, so one mover can ask another's
 * shift to stop. Start must have found the rider and its body first.
 */
#include "Game/World/Movers/SpeedGatedMover.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

void SpeedGatedMover::Start()
{
    Managed::Ref<VornaEngine::GameObject> riderObject =
        VornaEngine::GameObject::Find(System::String::New(GameNames::Rider::kRiderObject).Get());
    rider = riderObject->GetComponent<RiderController>();
    body = riderObject->GetComponent<VornaEngine::Rigidbody>();
}

void SpeedGatedMover::Update()
{
    if (Started)
        return;
    // A limit of 0 is switched off, and both limits are exclusive: with 10 and 20, a speed of
    // exactly 10 or 20 does not start the shift.
    const float speed = rider->get_Velocity().GetMagnitude();
    if (MaxSpeed != 0 && speed >= float(MaxSpeed))
        return;
    if (MinSpeed != 0 && speed <= float(MinSpeed))
        return;
    if (!rider->get_IsRiding() || rider->get_IsHalted())
        return;
    // Only both contact flags together block the start; one cleared flag is enough to pass.
    if (RequireAirborne && rider->get_Contact1() && rider->get_Contact2())
        return;
    StartCoroutineFromEnumerator(Managed::AsObject(Shift().Get()));
    Started = true;
    if (rider->get_MoverActive())
        rider->set_MoverCancel(true);
    rider->set_MoverActive(true);
}

Managed::Enumerator SpeedGatedMover::Shift()
{
    float t = 0.0f;
    const VornaEngine::Vector3 start = body->GetPosition();
    const VornaEngine::Vector3 target = TargetPoint->GetPosition();
    distance = target.x - start.x;
    // Progress is counted as a positive number in either direction: from x 50 to a target at 30
    // the distance is 20, and at x 45 the progress is 5.
    if (distance < 0.0f)
    {
        Reverse = true;
        distance = -distance;
    }
    // A target at the same x gives distance 0, so the loop is skipped and the division by distance
    // is not reached.
    while (t < distance && rider->get_IsRiding() && !rider->get_MoverCancel() && !rider->get_IsHalted())
    {
        const VornaEngine::Vector3 p = body->GetPosition();
        // Only z is steered; x and y stay as the body has them. At 5 of 20 units, a shift from z 0
        // to 4 puts the body at z 1.
        body->MovePosition(VornaEngine::Vector3::LerpClamped(VornaEngine::Vector3{p.x, p.y, start.z}, VornaEngine::Vector3{p.x, p.y, target.z},
                                                             t / distance));
        t = body->GetPosition().x - start.x;
        if (Reverse)
            t = -t;
        co_yield VornaEngine::WaitForFixedUpdate();
    }
    // Runs however the loop ended, so the flags do not stay set and Update can start a new shift
    // once its conditions hold again.
    Started = false;
    rider->set_MoverActive(false);
    rider->set_MoverCancel(false);
}

VORNA_CLASS_BEGIN(SpeedGatedMover, "", "SpeedGatedMover", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(MaxSpeed).Public();
    VORNA_FIELD(MinSpeed).Public();
    VORNA_FIELD(RequireAirborne).Public();
    VORNA_FIELD(TargetPoint).Public();
    VORNA_FIELD(rider);
    VORNA_FIELD(body);
    VORNA_FIELD(Started);
    VORNA_FIELD(Reverse);
    VORNA_FIELD(distance);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(Shift);
VORNA_CLASS_END
