/*
 * Marks the rider as inside a steering zone and slides the bike sideways onto a target line while
 * it rides through. OnTriggerEnter sets inZone and the rider's flag, then starts SteerRoutine by
 * name. The routine's steering loop reads inZone every frame, so ZoneExitTrigger can end it from
 * outside through Deactivate. Start has to run first, because the trigger and the routine work on
 * the rider and body it looks up.
 */
#include "Game/Scene/SteerZoneTrigger.h"

#include <algorithm>
#include <cmath>

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using gamerequire::Require;
namespace SceneNames = GameNames::SceneScripts;

void SteerZoneTrigger::Start()
{
    Managed::Ref<VornaEngine::GameObject> riderObject = gamefind::FindObject(GameNames::Rider::kRiderObject);
    rider = Require(riderObject).GetComponent<RiderController>();
    body = riderObject->GetComponent<VornaEngine::Rigidbody>();
}

void SteerZoneTrigger::OnTriggerEnter(VornaEngine::Collider* other)
{
    // While inZone is set, further entries are ignored, so they do not start a second routine.
    if (inZone || System::String::ToUTF8(GetName().Get()) != SceneNames::kSteerZoneName)
        return;
    // Movement toward -x is turned away; a velocity of exactly 0 passes.
    if (Require(Require(other).GetAttachedRigidbody()).GetVelocity().x < 0.0f)
        return;
    inZone = true;
    Require(rider).set_InZoneB(true);
    // Without both transforms no routine starts, so the flags then stay set until Deactivate
    // clears them.
    if (VornaEngine::Object::OperatorBool(heightMark.Get()) && VornaEngine::Object::OperatorBool(target.Get()))
        StartCoroutineByName(System::String::New(SceneNames::kSteerRoutine).Get());
}

Managed::Enumerator SteerZoneTrigger::SteerRoutine()
{
    VornaEngine::Rigidbody& bike = Require(body);
    RiderController& state = Require(rider);
    while (bike.GetPosition().y < Require(heightMark).GetPosition().y && state.get_IsRiding())
        co_yield VornaEngine::WaitForEndOfFrame();
    float progress = 0.0f;
    // Taken after the climb, so the span and the starting z are measured from where steering
    // begins, not from the trigger.
    const VornaEngine::Vector3 start = bike.GetPosition();
    span = Require(target).GetPosition().x - start.x;
    while (inZone && state.get_IsRiding())
    {
        co_yield VornaEngine::WaitForEndOfFrame();
        const VornaEngine::Vector3 now = bike.GetPosition();
        // Both ends use the current x and y, so the move changes z alone and leaves forward and
        // vertical motion to physics.
        const VornaEngine::Vector3 from{now.x, now.y, start.z};
        const VornaEngine::Vector3 to{now.x, now.y, target->GetPosition().z};
        // A bike that entered at the target's x has no span: 0 / 0 moves it nowhere.
        const float ratio = progress / span;
        // With start.x 10 and target.x 30 the span is 20; a progress of 5 gives 0.25, a quarter of
        // the way in z. Past the target the clamp holds the body on the target's z. The NaN test
        // is separate because clamp would pass a NaN through.
        bike.MovePosition(from + (to - from) * (std::isnan(ratio) ? 0.0f : std::clamp(ratio, 0.0f, 1.0f)));
        // Updated after the move, so the first step has progress 0 and stays at start.z.
        progress = now.x - start.x;
    }
    state.set_InZoneB(false);
    inZone = false;
}

void SteerZoneTrigger::Deactivate()
{
    // An exit without an active zone leaves the rider's flag untouched.
    if (!inZone)
        return;
    inZone = false;
    Require(rider).set_InZoneB(false);
}

void ZoneExitTrigger::OnTriggerEnter(VornaEngine::Collider*)
{
    Require(zone).Deactivate();
}

VORNA_CLASS_BEGIN(SteerZoneTrigger, "", "SteerZoneTrigger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(rider);
    VORNA_FIELD(body);
    VORNA_FIELD(heightMark).Public();
    VORNA_FIELD(target).Public();
    VORNA_FIELD(span);
    VORNA_FIELD(inZone);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_METHOD(Deactivate);
    // Registered under the same name that OnTriggerEnter passes to StartCoroutineByName; the two
    // must stay equal.
    VORNA_NAMED_METHOD(SceneNames::kSteerRoutine, SteerRoutine);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ZoneExitTrigger, "", "ZoneExitTrigger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(zone).Public();
    VORNA_METHOD(OnTriggerEnter);
VORNA_CLASS_END
