/*
 * Turns bone chains toward a target in late update, once the animation has written its pose. Start
 * measures each chain: its rest directions, bone count and stored rotations. LateUpdate then notes
 * the steady joints' directions, has Bend turn the chains in array order, and corrects the steady
 * joints last. Smoothed yaw, pitch and up direction stay in the BendChain from frame to frame, so
 * Start has to run first.
 */
#include "Game/StockScripts/HeadLookRig.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"

using VornaEngine::Quaternion;
using VornaEngine::Transform;
using VornaEngine::Vector3;

namespace
{
// How fast the chain's up direction follows its goal, per second.
constexpr float kUpFollowRate = 5.0f;

// Zero counts as positive, so the factor is never 0 and cannot wipe out a product.
float SignOf(float value)
{
    return value >= 0.0f ? 1.0f : -1.0f;
}

Vector3 OffAxis(const Vector3& v, const Vector3& axis)
{
    return Vector3::Subtract(v, Vector3::ProjectOnto(v, axis));
}

// The offset beyond the dead zone, scaled, never trailing the target by more than the trail, and
// limited.
float ShapedAngle(const BendChain& chain, float angle)
{
    const float beyond = std::max(0.0f, std::fabs(angle) - chain.deadZoneAngle) * SignOf(angle);
    // With no dead zone, scale 0.6 and trail 30, an angle of 50 gives max(30, 20) = 30, while 90
    // gives max(54, 60) = 60. A negative scale bends the chain the other way.
    const float shaped = std::max(std::fabs(beyond) * std::fabs(chain.bendScale), std::fabs(angle) - chain.maxTrailAngle) * SignOf(angle) *
                         SignOf(chain.bendScale);
    // At the default limit of 80, an angle of -120 shapes to -90 and comes out as -80.
    return VornaEngine::Mathf::ClampFloat(shaped, -chain.maxBendAngle, chain.maxBendAngle);
}

Vector3 FirstChildOffset(Transform& joint)
{
    if (joint.GetChildCount() == 0)
        return Vector3::GetZero();
    return Vector3::Subtract(joint.GetChild(0)->GetPosition(), joint.GetPosition());
}

// Runs step from the last bone upward, numbered boneCount - 1 down to 0, so Start and Bend agree
// on which stored rotation belongs to which bone. A missing parent ends the walk early.
template<class Step>
void WalkUp(BendChain& chain, Step step)
{
    Managed::Ref<Transform> bone = chain.lastBone;
    for (int32_t i = chain.boneCount - 1; i >= 0 && VornaEngine::Object::OperatorBool(bone.Get()); --i)
    {
        step(*bone, i);
        bone = bone->GetParent();
    }
}
}

void BendChain::Construct()
{
    bendScale = 0.6f;
    maxTrailAngle = 30.0f;
    maxBendAngle = 80.0f;
    followRate = 5.0f;
}

void HeadLookRig::Construct()
{
    localForward = Vector3::GetForward();
    localUp = Vector3::GetUp();
    weight = 1.0f;
}

// Both directions are flattened onto the plane across the axis before they are compared. From +z
// to +x about +y the cross product is +y, giving +90; the reverse gives -90.
float HeadLookRig::SignedAngleAbout(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    const Vector3 a = OffAxis(from, axis);
    const Vector3 b = OffAxis(to, axis);
    const float angle = Vector3::AngleBetween(a, b);
    return Vector3::Dot(axis, Vector3::Cross(a, b)) < 0.0f ? -angle : angle;
}

void HeadLookRig::Start()
{
    if (!VornaEngine::Object::OperatorBool(rigRoot.Get()))
        rigRoot = GetTransform();
    const Quaternion rig = rigRoot->GetRotation();
    for (int32_t c = 0; c < bendChains->GetLength(); ++c)
    {
        BendChain& chain = *static_cast<BendChain*>(bendChains->GetRef(c));
        // The rest directions are kept in the parent's space, so they stay right when the body
        // above the chain moves. The first bone therefore needs a parent.
        const Quaternion toParent = Quaternion::Inverse(chain.firstBone->GetParent()->GetRotation());
        chain.restForward = toParent * (rig * Vector3::NormalizeVector(localForward));
        chain.restUp = toParent * (rig * Vector3::NormalizeVector(localUp));
        chain.currentYaw = chain.currentPitch = 0.0f;
        chain.smoothedUp = chain.restUp;
        chain.boneCount = 1;
        for (Managed::Ref<Transform> bone = chain.lastBone; bone.Get() != chain.firstBone.Get();)
        {
            Managed::Ref<Transform> parent = bone->GetParent();
            if (!VornaEngine::Object::OperatorBool(parent.Get()))
                break;
            bone = parent;
            ++chain.boneCount;
        }
        chain.storedRotations = System::Array::NewOf<Quaternion>(chain.boneCount);
        WalkUp(chain, [&chain](Transform& bone, int32_t i) { chain.storedRotations->At<Quaternion>(i) = bone.GetLocalRotation(); });
    }
}

void HeadLookRig::LateUpdate()
{
    const float deltaTime = VornaEngine::Time::GetDeltaTime();
    if (deltaTime == 0.0f)
        return;
    std::vector<Vector3> before(size_t(steadyJoints->GetLength()));
    for (int32_t i = 0; i < steadyJoints->GetLength(); ++i)
        before[size_t(i)] = FirstChildOffset(*static_cast<SteadyJoint*>(steadyJoints->GetRef(i))->bone);
    for (int32_t c = 0; c < bendChains->GetLength(); ++c)
        Bend(*static_cast<BendChain*>(bendChains->GetRef(c)), deltaTime);
    for (int32_t i = 0; i < steadyJoints->GetLength(); ++i)
    {
        SteadyJoint& joint = *static_cast<SteadyJoint*>(steadyJoints->GetRef(i));
        const Vector3 now = FirstChildOffset(*joint.bone);
        // A follow weight of 0 restores the direction from before the bending, 1 accepts the bent
        // one, and values between blend the two.
        const Vector3 kept = Vector3::Slerp(before[size_t(i)], now, joint.followWeight);
        joint.bone->SetRotation(Quaternion::FromToRotation(now, kept) * joint.bone->GetRotation());
    }
}

void HeadLookRig::Bend(BendChain& chain, float deltaTime)
{
    // Bend multiplies onto the bones' current rotations, so where no animation rewrites them this
    // reset keeps the turns from piling up.
    if (resetToStoredPose)
        WalkUp(chain, [&chain](Transform& bone, int32_t i) { bone.SetLocalRotation(chain.storedRotations->At<Quaternion>(i)); });
    const Quaternion parent = chain.firstBone->GetParent()->GetRotation();
    const Vector3 look =
        Quaternion::Inverse(parent) * Vector3::NormalizeVector(Vector3::Subtract(lookTarget, chain.lastBone->GetPosition()));
    const float yaw = SignedAngleAbout(chain.restForward, look, chain.restUp);
    const Vector3 right = Vector3::Cross(chain.restUp, look);
    // A target 30 degrees above the horizon gives a pitch of -30, which about restRight tilts the
    // rest forward upward.
    const float pitch = SignedAngleAbout(OffAxis(look, chain.restUp), look, right);

    const Vector3 restRight = Vector3::Cross(chain.restUp, chain.restForward);
    const float follow = deltaTime * chain.followRate;
    chain.currentYaw = VornaEngine::Mathf::LerpClamped(chain.currentYaw, ShapedAngle(chain, yaw), follow);
    chain.currentPitch = VornaEngine::Mathf::LerpClamped(chain.currentPitch, ShapedAngle(chain, pitch), follow);

    Vector3 goalForward = Quaternion::AngleAxis(chain.currentYaw, chain.restUp) *
                          (Quaternion::AngleAxis(chain.currentPitch, restRight) * chain.restForward);
    Vector3 goalUp = chain.restUp;
    Vector3::OrthoNormalizePair(goalForward, goalUp);
    Vector3 forward = goalForward;
    // The up direction is eased at its own rate and then made perpendicular to forward again,
    // because the blended value need not be.
    chain.smoothedUp = Vector3::Slerp(chain.smoothedUp, goalUp, deltaTime * kUpFollowRate);
    Vector3::OrthoNormalizePair(forward, chain.smoothedUp);

    const Quaternion bent = parent * Quaternion::LookRotation(forward, chain.smoothedUp);
    const Quaternion rest = parent * Quaternion::LookRotation(chain.restForward, chain.restUp);
    const Quaternion whole = bent * Quaternion::Inverse(rest);
    // Turning a parent carries its children along, so equal shares add up toward the tip: a whole
    // turn of 60 degrees over 3 bones at weight 1 is 20 each, and the bones end at 20, 40 and 60.
    const Quaternion share = Quaternion::Slerp(Quaternion::GetIdentity(), whole, weight / float(chain.boneCount));
    WalkUp(chain, [&share](Transform& bone, int32_t) { bone.SetRotation(share * bone.GetRotation()); });
}

VORNA_CLASS_BEGIN(BendChain, "", "BendChain", GetGameAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(firstBone).Public();
    VORNA_FIELD(lastBone).Public();
    VORNA_FIELD(deadZoneAngle).Public();
    VORNA_FIELD(bendScale).Public();
    VORNA_FIELD(maxTrailAngle).Public();
    VORNA_FIELD(maxBendAngle).Public();
    VORNA_FIELD(followRate).Public();
    // Working state from here on, filled by Start and Bend and so not marked public.
    VORNA_FIELD(currentYaw);
    VORNA_FIELD(currentPitch);
    VORNA_FIELD(smoothedUp);
    VORNA_FIELD(restForward);
    VORNA_FIELD(restUp);
    VORNA_FIELD(boneCount);
    VORNA_FIELD(storedRotations);
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(SteadyJoint, "", "SteadyJoint", GetGameAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(bone).Public();
    VORNA_FIELD(followWeight).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(HeadLookRig, "", "HeadLookRig", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(rigRoot).Public();
    VORNA_FIELD(bendChains).Public();
    VORNA_FIELD(steadyJoints).Public();
    VORNA_FIELD(localForward).Public();
    VORNA_FIELD(localUp).Public();
    VORNA_FIELD(lookTarget).Public();
    VORNA_FIELD(weight).Public();
    VORNA_FIELD(resetToStoredPose).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(LateUpdate);
VORNA_CLASS_END
