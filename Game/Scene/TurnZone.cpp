/*
 * Turns an object toward a target's heading while the bike crosses the zone, then redirects the
 * bike's horizontal velocity. OnTriggerEnter starts TurnRoutine by name, and the routine holds
 * running while its loop lasts, so that another entry does not start a second turn. Start supplies
 * the rider, its body and the turned object, which the routine depends on.
 */
#include "Game/Scene/TurnZone.h"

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
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using gamerequire::Require;

namespace turnzone
{
// Degrees above 180 as their negative equivalent.
float Signed(float degrees)
{
    // 350 becomes -10, while 180 itself stays 180.
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}
}

void TurnZone::Start()
{
    Managed::Ref<VornaEngine::GameObject> rider = gamefind::FindObject(GameNames::Rider::kRiderObject);
    riderControl = Require(rider).GetComponent<RiderController>();
    riderBody = rider->GetComponent<VornaEngine::Rigidbody>();
    turnedObject = &gamefind::TransformOf(gamefind::FindObject(GameNames::SceneScripts::kTurnedObject));
}

void TurnZone::OnTriggerEnter(VornaEngine::Collider*)
{
    if (!running)
        StartCoroutineByName(System::String::New(GameNames::SceneScripts::kTurnRoutine).Get());
}

Managed::Enumerator TurnZone::TurnRoutine()
{
    running = true;
    float travelled = 0.0f;
    VornaEngine::Rigidbody& body = Require(riderBody);
    const VornaEngine::Vector3 start = body.GetPosition();
    // The length runs from zone to target, but travel is counted from the body's own start: zone
    // at x 100, target at 140 and body at 98 end the turn at 138. A target not beyond the zone in
    // x skips the loop, and just the velocity change remains.
    distance = Require(target).GetPosition().x - Require(GetTransform()).GetPosition().x;
    body.SetConstraints(kFrozenRotation);
    while (travelled < distance && Require(riderControl).get_IsRiding())
    {
        const float a = turnzone::Signed(Require(turnedObject).GetLocalEulerAngles().y);
        const float c = turnzone::Signed(target->GetEulerAngles().y);
        // From 350 toward 20 the signed values are -10 and 20, so the first step adds 0.6 and
        // gives -9.4; unsigned, it would turn back through 330 degrees. Each step covers a share
        // of what remains, so the yaw approaches the target ever more slowly. Local x and z
        // rotation are set to 0.
        turnedObject->SetLocalEulerAngles(VornaEngine::Vector3{0.0f, a + (c - a) * kYawStep, 0.0f});
        travelled = body.GetPosition().x - start.x;
        co_yield VornaEngine::WaitForEndOfFrame();
    }
    running = false;
    const VornaEngine::Vector3 velocity = body.GetVelocity();
    // Leaves y out, so falling or climbing does not add to the forward speed. A velocity of (6,
    // -2, 8) has speed 10, and with a right axis of (0, 0, 1) becomes (0, -2, 10).
    const float speed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
    const VornaEngine::Vector3 right = target->GetRightAxis();
    // Also reached when the loop ended because the rider stopped riding.
    body.SetVelocity(VornaEngine::Vector3{speed * right.x, velocity.y, speed * right.z});
    co_yield nullptr;
}

VORNA_CLASS_BEGIN(TurnZone, "", "TurnZone", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(riderControl);
    VORNA_FIELD(riderBody);
    VORNA_FIELD(target).Public();
    VORNA_FIELD(distance);
    VORNA_FIELD(turnedObject);
    VORNA_FIELD(running);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_NAMED_METHOD(GameNames::SceneScripts::kTurnRoutine, TurnRoutine);
VORNA_CLASS_END
