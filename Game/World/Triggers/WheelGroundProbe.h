// WheelGroundProbe: places the direct children of its object on the ground below them. Measuring
// stores each child's height above the ground in its GroundOffset; snapping keeps that height
// over the ground under the child's new place, lowered by the clearance; aligning tilts a child
// about the world z axis to the slope. Every ray starts 20 above the child and points down, of
// unlimited length, over the default ray-cast layers.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
struct RaycastHit;
}

class WheelGroundProbe : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(WheelGroundProbe, VornaEngine::GameBehaviour)
public:
    void Construct();
    // Per frame: measures every child when measureNow is set.
    void MeasureAll();
    void Update() { MeasureAll(); }
    void MeasureOffset(VornaEngine::Transform* child);
    void SnapAll();
    void SnapToGround(VornaEngine::Transform* child);
    void AlignAll(bool positive);
    void AlignToGround(VornaEngine::Transform* child, bool positive);

    bool measureNow;
    bool alignToSlope;
    float clearance;
    float slopeFactor;

private:
    static bool CastDown(VornaEngine::Transform& child, VornaEngine::RaycastHit& hit);
};
