/*
 * Rebuilds a moving body's velocity from its own axes and keeps a second object's heading in step.
 * Start looks both up by name once, and the cached references serve the later calls, so the debug
 * line drawn from Update and the trigger handler both need it to have run. The body's own rotation
 * is left as it is.
 */
#include "Game/Scene/VelocityRedirectTrigger.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using gamerequire::Require;
namespace SceneNames = GameNames::SceneScripts;

void VelocityRedirectTrigger::SetUp()
{
    bikeBody = Require(gamefind::FindObject(SceneNames::kBikeBodyObject)).GetComponent<VornaEngine::Rigidbody>();
    turnedTransform = &gamefind::TransformOf(gamefind::FindObject(SceneNames::kTurnedObject));
}

void VelocityRedirectTrigger::DrawDebug()
{
    VornaEngine::Transform& body = Require(Require(bikeBody).GetTransform());
    VornaEngine::Debug::DrawLineWhite(body.GetPosition(), body.GetUpAxis());
}

void VelocityRedirectTrigger::OnTriggerEnter(VornaEngine::Collider* other)
{
    // Other colliders leave here, before the cached body is touched.
    if (!Require(Require(other).GetGameObject()).GetName()->Equals(GameNames::Rider::kRiderObject))
        return;
    VornaEngine::Rigidbody& body = Require(bikeBody);
    VornaEngine::Transform& bodyTransform = Require(body.GetTransform());
    const VornaEngine::Quaternion turn = VornaEngine::Quaternion::AngleAxis(turnAngle, bodyTransform.GetUpAxis());
    const VornaEngine::Vector3 direction = turn * bodyTransform.GetRightAxis();
    // Only the length of the old velocity survives, its vertical part included: (3, 4, 0) has
    // length 5, so the body leaves at 5 along the new direction whichever way it came in.
    body.SetVelocity(direction * body.GetVelocity().GetMagnitude());
    VornaEngine::Transform& turned = Require(turnedTransform);
    const VornaEngine::Vector3 euler = turned.GetLocalEulerAngles();
    // The yaw adds up over entries: with an angle of 90, a second entry leaves it 180 from where
    // it began.
    turned.SetLocalEulerAngles(VornaEngine::Vector3{euler.x, euler.y + turnAngle, euler.z});
}

VORNA_CLASS_BEGIN(VelocityRedirectTrigger, "", "VelocityRedirectTrigger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(bikeBody);
    VORNA_FIELD(turnedTransform);
    VORNA_FIELD(turnAngle).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(SetUp);
    VORNA_METHOD(Update);
    VORNA_METHOD(DrawDebug);
    VORNA_METHOD(OnTriggerEnter);
VORNA_CLASS_END
