/*
 * Works on each direct child through the same downward ray, in three separate passes: measuring,
 * snapping and aligning. Update runs the measuring pass on request, and the other two run when
 * called. Measuring and snapping are linked by the GroundOffset component on the child, so a child
 * should be measured at its reference place before it is moved and snapped.
 */
#include "Game/World/Triggers/WheelGroundProbe.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Game/World/Movers/GroundOffset.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/RaycastHit.h"

using gamerequire::Require;

void WheelGroundProbe::Construct()
{
    clearance = 0.2f;
    slopeFactor = 1.0f;
}

bool WheelGroundProbe::CastDown(VornaEngine::Transform& child, VornaEngine::RaycastHit& hit)
{
    // Starting above the child lets the ray find ground that lies up to 20 higher than the child
    // itself.
    const VornaEngine::Vector3 position = child.GetPosition();
    return VornaEngine::Physics::RaycastWithHitDefaults(VornaEngine::Vector3{position.x, position.y + 20.0f, position.z},
                                                        VornaEngine::Vector3::GetDown(), hit);
}

void WheelGroundProbe::MeasureAll()
{
    if (!measureNow)
        return;
    VornaEngine::Transform& own = Require(GetTransform());
    for (int32_t i = 0; i < own.GetChildCount(); ++i)
        MeasureOffset(own.GetChild(i).Get());
}

void WheelGroundProbe::MeasureOffset(VornaEngine::Transform* child)
{
    // Clearing the request here does not stop the pass, since MeasureAll tests it only before its
    // loop. With no children nothing clears it, and it stays set.
    measureNow = false;
    VornaEngine::Transform& c = Require(child);
    Managed::Ref<GroundOffset> offset = c.GetComponent<GroundOffset>();
    if (!VornaEngine::Object::OperatorBool(offset.Get()))
        offset = Require(c.GetGameObject()).AddComponentOfType<GroundOffset>();
    VornaEngine::RaycastHit hit{};
    // The offset is ground minus child, so it is negative for a child above the ground: child at 3
    // over ground at 1 stores -2. No hit stores 0.
    Require(offset).set_Offset(CastDown(c, hit) ? hit.m_Point.y - c.GetPosition().y : 0.0f);
}

void WheelGroundProbe::SnapAll()
{
    VornaEngine::Transform& own = Require(GetTransform());
    for (int32_t i = 0; i < own.GetChildCount(); ++i)
        SnapToGround(own.GetChild(i).Get());
}

void WheelGroundProbe::SnapToGround(VornaEngine::Transform* child)
{
    VornaEngine::Transform& c = Require(child);
    Managed::Ref<GroundOffset> offset = c.GetComponent<GroundOffset>();
    const float d = VornaEngine::Object::OperatorBool(offset.Get()) ? offset->get_Offset() : 0.0f;
    VornaEngine::RaycastHit hit{};
    if (!CastDown(c, hit))
        return;
    const VornaEngine::Vector3 position = c.GetPosition();
    // Subtracting the negative offset raises the child: ground at 5, clearance 0.2 and offset -2
    // give 5 - 0.2 + 2 = 6.8. Without a GroundOffset the child ends the clearance below the hit
    // point.
    c.SetPosition(VornaEngine::Vector3{position.x, hit.m_Point.y - clearance - d, position.z});
}

void WheelGroundProbe::AlignAll(bool positive)
{
    VornaEngine::Transform& own = Require(GetTransform());
    for (int32_t i = 0; i < own.GetChildCount(); ++i)
        AlignToGround(own.GetChild(i).Get(), positive);
}

void WheelGroundProbe::AlignToGround(VornaEngine::Transform* child, bool positive)
{
    VornaEngine::Transform& c = Require(child);
    VornaEngine::RaycastHit hit{};
    if (!CastDown(c, hit) || !alignToSlope)
        return;
    const VornaEngine::Vector3 n = hit.m_Normal;
    // The cross product lies along the slope in the x-y plane: a normal of (0, 1, 0) gives (1, 0,
    // 0), and (-0.5, 0.866, 0) gives (0.866, 0.5, 0), a rise of 30 degrees toward x.
    VornaEngine::Vector3 across = VornaEngine::Vector3::Cross(n, VornaEngine::Vector3::GetForward());
    // A normal along z makes the first product zero, which has no angle, so up is used instead.
    if (across.GetMagnitude() == 0.0f)
        across = VornaEngine::Vector3::Cross(n, VornaEngine::Vector3::GetUp());
    VornaEngine::Debug::DrawLineWhite(hit.m_Point, across);
    float angle = VornaEngine::Vector3::AngleBetween(VornaEngine::Vector3::GetRight(), across);
    // AngleBetween has no sign, so a falling slope is recognised by its negative y.
    if (across.y < 0.0f)
        angle = -angle;
    const float z = positive ? slopeFactor * angle : -slopeFactor * angle;
    // This turn is added to the present rotation, so aligning twice tilts twice; the opposite
    // value of positive over the same slope takes one turn back.
    c.RotateInSpace(VornaEngine::Vector3{0.0f, 0.0f, z}, 0);
}

VORNA_CLASS_BEGIN(WheelGroundProbe, "", "WheelGroundProbe", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(measureNow).Public();
    VORNA_FIELD(alignToSlope).Public();
    VORNA_FIELD(clearance).Public();
    VORNA_FIELD(slopeFactor).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(MeasureAll);
    VORNA_METHOD(Update);
    VORNA_METHOD(MeasureOffset);
    VORNA_METHOD(SnapAll);
    VORNA_METHOD(SnapToGround);
    VORNA_METHOD(AlignAll);
    VORNA_METHOD(AlignToGround);
VORNA_CLASS_END
