/*
 * Keeps pairs of transforms, a source part and a replica part under the same index, and copies one
 * onto the other when the replica is shown. Start must have filled both arrays before ShowReplica
 * is called.
 */
#include "Game/Bike/BikePartsReset.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using gamerequire::Require;
namespace CrashNames = GameNames::Crash;

void BikePartsReset::Start()
{
    for (int i = 0; i < kPartCount; ++i)
    {
        sourceParts[i] = &gamefind::TransformOf(gamefind::FindObject(CrashNames::kSourceParts[i]));
        replicaParts[i] = &gamefind::TransformOf(gamefind::FindObject(CrashNames::kReplicaParts[i]));
    }
    // Hidden only after the lookups above, so the parts are searched for while the replica is
    // still in its scene state.
    Require(replicaRoot).SetActive(false);
}

void BikePartsReset::ShowReplica(const VornaEngine::Vector3& velocity)
{
    VornaEngine::Transform& frame = Require(replicaParts[0]);
    frame.SetPosition(Require(sourceParts[0]).GetPosition());
    frame.SetRotation(sourceParts[0]->GetRotation());
    // Part 0 was placed in world space; the rest copy poses relative to their parents, so they
    // match the rig only where the parents correspond.
    for (int i = 1; i < kPartCount; ++i)
    {
        VornaEngine::Transform& part = Require(replicaParts[i]);
        part.SetLocalPosition(Require(sourceParts[i]).GetLocalPosition());
        part.SetLocalRotation(sourceParts[i]->GetLocalRotation());
    }
    Require(replicaBodyA).SetVelocity(velocity / 2.0f);
    Require(replicaBodyB).SetVelocity(velocity / 2.0f);
    // Activated last, so the replica does not appear in the pose of an earlier crash.
    Require(replicaRoot).SetActive(true);
}

void BikePartsReset::HideReplica()
{
    Require(replicaRoot).SetActive(false);
}

VORNA_CLASS_BEGIN(BikePartsReset, "", "BikePartsReset", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(replicaRoot).Public();
    VORNA_FIELD(replicaBodyA).Public();
    VORNA_FIELD(replicaBodyB).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(ShowReplica);
    VORNA_METHOD(HideReplica);
VORNA_CLASS_END
