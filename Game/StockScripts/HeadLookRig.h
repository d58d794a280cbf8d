// Chains of bones (a spine, a neck, a head) turned toward a world point after the animation has
// posed them: each chain's bend beyond a dead zone is scaled, kept within a trail of the target and
// a limit, smoothed over frames and spread over its bones by the blend weight, while steady joints
// keep the direction to their first child that they had before the bending (or part of it).
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace System
{
class Array;
}
namespace VornaEngine
{
class Transform;
}

class BendChain : public System::Object
{
    VORNA_CLASS(BendChain, System::Object)
public:
    void Construct();

    Managed::Ref<VornaEngine::Transform> firstBone;
    Managed::Ref<VornaEngine::Transform> lastBone;
    float deadZoneAngle;
    float bendScale;
    float maxTrailAngle;
    float maxBendAngle;
    float followRate;
    float currentYaw;
    float currentPitch;
    VornaEngine::Vector3 smoothedUp;
    VornaEngine::Vector3 restForward;
    VornaEngine::Vector3 restUp;
    int32_t boneCount;
    Managed::Ref<System::Array> storedRotations;
};

class SteadyJoint : public System::Object
{
    VORNA_CLASS(SteadyJoint, System::Object)
public:
    Managed::Ref<VornaEngine::Transform> bone;
    float followWeight;
};

class HeadLookRig : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(HeadLookRig, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void LateUpdate();
    // The angle (degrees, signed by the axis) between a and b seen along the axis.
    static float SignedAngleAbout(const VornaEngine::Vector3& from, const VornaEngine::Vector3& to, const VornaEngine::Vector3& axis);

    Managed::Ref<VornaEngine::Transform> rigRoot;
    Managed::Ref<System::Array> bendChains;
    Managed::Ref<System::Array> steadyJoints;
    VornaEngine::Vector3 localForward;
    VornaEngine::Vector3 localUp;
    VornaEngine::Vector3 lookTarget;
    float weight;
    bool resetToStoredPose;

private:
    void Bend(BendChain& chain, float deltaTime);
};
