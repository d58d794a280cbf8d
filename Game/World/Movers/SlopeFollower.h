// SlopeFollower: keeps objects at their start height above the surface below them, following it
// each frame, and with the alignment on turns them about the world z axis by the change of slope.
#pragma once

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Transform;
}

class SlopeFollower : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SlopeFollower, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update();
    // The slope of a surface normal about z: the angle in degrees from +x to the surface's
    // tangent, negative when the tangent points down.
    static float SlopeAngle(const VornaEngine::Vector3& normal);

    // --- Fields, in declaration order ---
    Managed::Ref<System::Collections::Generic::List<Managed::Ref<VornaEngine::Transform>>> followedObjects;
    Managed::Ref<System::Collections::Generic::List<float>> heights;
    Managed::Ref<System::Collections::Generic::List<float>> slopeAngles;
    bool alignToSlope = false;
    float turnFactor = 0.0f;
};
