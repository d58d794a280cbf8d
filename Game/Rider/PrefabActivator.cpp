/*
 * Switches a ragdoll between a hidden resting state and a simulated one. Start must run first,
 * because it fills the per-part tables that the other methods use and records the rest poses
 * before the first Deactivate writes them back. Activate frees the bodies from kinematic control
 * and places them on the bones; Deactivate takes control back and restores the recorded poses.
 */
#include "Game/Rider/PrefabActivator.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using gamerequire::Require;
using Managed::Ref;
using VornaEngine::Vector3;
namespace CrashNames = GameNames::Crash;

namespace prefabactivator
{
constexpr int32_t kInterpolate = 1;
constexpr int32_t kNoInterpolation = 0;

}

void PrefabActivator::Start()
{
    for (int i = 0; i < kPartCount; ++i)
    {
        boneSources[i] = Require(gamefind::FindObject(CrashNames::kRagdollBones[i])).GetTransform();
        VornaEngine::GameObject& part = Require(gamefind::FindObject(CrashNames::kRagdollParts[i]));
        ragdollParts[i] = part.GetTransform();
        ragdollBodies[i] = part.GetComponent<VornaEngine::Rigidbody>();
        restPositions[i] = Require(ragdollParts[i]).GetPosition();
        restRotations[i] = ragdollParts[i]->GetRotation();
    }
    Require(ragdollRoot).SetActive(false);
    Deactivate();
    // scaledPart is needed only with this option on; otherwise its scale is left alone.
    if (Require(GameDataManager::GetInstance()).option2Enabled)
        Require(scaledPart).SetLocalScale(Vector3{1.85f, 1.85f, 1.85f});
}

void PrefabActivator::Update()
{
    // Each frame in which the key check is true activates anew, putting the parts back on the
    // bones with the root at rest.
    if (VornaEngine::Input::GetKeyByCode(CrashNames::kRagdollKey))
        Activate(Vector3::GetZero(), Vector3::GetZero());
}

void PrefabActivator::Activate(const Vector3& velocity, const Vector3& angularVelocity)
{
    Require(ragdollRoot).SetActive(true);
    for (int i = 0; i < kPartCount; ++i)
    {
        VornaEngine::Rigidbody& body = Require(ragdollBodies[i]);
        body.SetInterpolation(prefabactivator::kInterpolate);
        body.SetIsKinematic(false);
        VornaEngine::Transform& source = Require(boneSources[i]);
        body.SetPosition(source.GetPosition());
        body.SetRotation(source.GetRotation());
    }
    VornaEngine::Rigidbody& root = Require(rootBody);
    // The root body alone is given motion; the loop above just places the parts. A velocity of (4,
    // 0, 0) becomes (12, 0, 0).
    root.SetVelocity(velocity * 3.0f);
    root.SetAngularVelocity(angularVelocity * 3.0f);
}

void PrefabActivator::Deactivate()
{
    for (int i = 0; i < kPartCount; ++i)
    {
        VornaEngine::Rigidbody& body = Require(ragdollBodies[i]);
        body.SetInterpolation(prefabactivator::kNoInterpolation);
        // Kinematic first, so that the simulation does not drive the parts while they are put
        // back.
        body.SetIsKinematic(true);
        VornaEngine::Transform& part = Require(ragdollParts[i]);
        part.SetPosition(restPositions[i]);
        part.SetRotation(restRotations[i]);
    }
    Require(ragdollRoot).SetActive(false);
}

VORNA_CLASS_BEGIN(PrefabActivator, "", "PrefabActivator", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(ragdollRoot).Public();
    VORNA_FIELD(rootBody).Public();
    VORNA_FIELD(scaledPart).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(Activate);
    VORNA_METHOD(Deactivate);
VORNA_CLASS_END
