/*
 * Start looks up the ragdoll and replica helpers in the scene and takes the body and rider from
 * its own object, then applies the preset. Crash hands the motion to those helpers and leaves
 * hiding the bike to a coroutine; Restore reverses the swap. Both work through the references
 * Start has cached, so Start must run first. liveBikeObject is not looked up here and has to be
 * assigned from outside.
 */
#include "Game/Rider/RigidbodyPreset.h"

#include "Game/Bike/BikePartsReset.h"
#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/PrefabActivator.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using gamerequire::Require;
using VornaEngine::Vector3;
namespace CrashNames = GameNames::Crash;

void RigidbodyPreset::ApplyTo(VornaEngine::Rigidbody& body)
{
    body.SetInertiaTensorRotation(VornaEngine::Quaternion::GetIdentity());
    body.SetInertiaTensor(Vector3{1.0f, 1.0f, 1.0f});
    body.SetAngularDrag(10.0f);
    body.SetDrag(0.1f);
    body.SetMass(2.0f);
    body.SetCenterOfMass(Vector3::GetZero());
}

void RigidbodyPreset::Start()
{
    wreck = Require(gamefind::FindObject(CrashNames::kReplicaObject)).GetComponent<BikePartsReset>();
    ragdoll = Require(gamefind::FindObject(CrashNames::kRagdollObject)).GetComponent<PrefabActivator>();
    body = GetComponent<VornaEngine::Rigidbody>();
    rider = GetComponent<RiderController>();
    ApplyPreset();
}

void RigidbodyPreset::ApplyPreset()
{
    ApplyTo(Require(body));
}

void RigidbodyPreset::Update()
{
    // The key is tested first, so rider is needed only on the frame of a release.
    // BodyPhysicsActive keeps a second release from crashing again before Restore; a direct call
    // of Crash has no such check.
    if (VornaEngine::Input::GetKeyUpByCode(CrashNames::kCrashKey) && !Require(rider).get_BodyPhysicsActive())
        Crash();
}

void RigidbodyPreset::Crash()
{
    Require(rider).set_BodyPhysicsActive(true);
    VornaEngine::Rigidbody& b = Require(body);
    // Both velocities are copied before either helper starts, so ragdoll and replica get the same
    // v. The spin w goes to the ragdoll alone.
    const Vector3 v = b.GetVelocity();
    const Vector3 w = b.GetAngularVelocity();
    Require(ragdoll).Activate(v, w);
    Require(wreck).ShowReplica(v);
    StartCoroutineByName(System::String::New(CrashNames::kHideAfterFixedStep).Get());
}

Managed::Enumerator RigidbodyPreset::HideAfterFixedStep()
{
    co_yield VornaEngine::WaitForFixedUpdate();
    Require(liveBikeObject).SetActive(false);
    Require(body).SetIsKinematic(true);
}

void RigidbodyPreset::Restore()
{
    Require(rider).set_BodyPhysicsActive(false);
    Require(ragdoll).Deactivate();
    Require(wreck).HideReplica();
    Require(liveBikeObject).SetActive(true);
    // Written again once the bike object is active, so a restored bike has the same mass, drags
    // and inertia as after Start.
    ApplyPreset();
}

VORNA_CLASS_BEGIN(RigidbodyPreset, "", "RigidbodyPreset", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(wreck);
    VORNA_FIELD(ragdoll);
    VORNA_FIELD(liveBikeObject).Public();
    VORNA_FIELD(body);
    VORNA_FIELD(rider);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(ApplyPreset);
    VORNA_METHOD(Crash);
    VORNA_METHOD(Restore);
    VORNA_METHOD(HideAfterFixedStep);
VORNA_CLASS_END
