#include "ScriptingAPI/Physics/Physics2D.h"

#include <limits>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "ScriptingAPI/Physics/Rigidbody2D.h"

static_assert(sizeof(VornaEngine::RaycastHit2D) == 40, "VornaEngine.RaycastHit2D is 40 bytes");

namespace VornaEngine
{
namespace
{
constexpr float kPhysics2DInfinity = std::numeric_limits<float>::infinity();
}

Managed::Ref<Rigidbody2D> RaycastHit2D::GetRigidbody() const
{
    if (!Object::OperatorBool(m_Collider.Get()))
        return nullptr;
    return m_Collider->GetAttachedRigidbody();
}

Managed::Ref<Transform> RaycastHit2D::GetTransform() const
{
    Managed::Ref<Rigidbody2D> body = GetRigidbody();
    if (Object::OperatorBool(body.Get()))
        return body->GetTransform();
    if (Object::OperatorBool(m_Collider.Get()))
        return m_Collider->GetTransform();
    return nullptr;
}

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance, int32_t layerMask)
{
    return RaycastWithDepth(origin, direction, distance, layerMask, -kPhysics2DInfinity, kPhysics2DInfinity);
}

RaycastHit2D Physics2D::RaycastWithDepth(const Vector2& origin, const Vector2& direction, float distance, int32_t layerMask, float minDepth,
                                         float maxDepth)
{
    RaycastHit2D hit{};
    Internal_Raycast(origin, direction, distance, layerMask, minDepth, maxDepth, hit);
    return hit;
}

void Physics2D::Internal_Raycast(const Vector2& origin, const Vector2& direction, float distance, int32_t layerMask, float minDepth,
                                 float maxDepth, RaycastHit2D& hit)
{
    static Managed::InternalCall<int32_t(Vector2*, Vector2*, float, int32_t, float, float, RaycastHit2D*)> s_Call(
        "VornaEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(VornaEngine.Vector2&,VornaEngine.Vector2&,System.Single,System.Int32,"
        "System.Single,System.Single,VornaEngine.RaycastHit2D&)");
    Vector2 from = origin, along = direction;
    s_Call(&from, &along, distance, layerMask, minDepth, maxDepth, &hit);
}

Managed::Ref<System::Array> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance, int32_t layerMask)
{
    static Managed::InternalCall<System::Array*(Ray*, float, int32_t)> s_Call(
        "VornaEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionAll(VornaEngine.Ray&,System.Single,System.Int32)");
    Ray copy = ray;
    return s_Call(&copy, distance, layerMask);
}

Managed::Ref<Collider2D> Physics2D::OverlapPoint(const Vector2& point, int32_t layerMask)
{
    static Managed::InternalCall<Collider2D*(Vector2*, int32_t, float, float)> s_Call(
        "VornaEngine.Physics2D::INTERNAL_CALL_OverlapPoint(VornaEngine.Vector2&,System.Int32,System.Single,System.Single)");
    Vector2 copy = point;
    return s_Call(&copy, layerMask, -kPhysics2DInfinity, kPhysics2DInfinity);
}

Managed::Ref<System::Array> Physics2D::OverlapPointAll(const Vector2& point, int32_t layerMask)
{
    static Managed::InternalCall<System::Array*(Vector2*, int32_t, float, float)> s_Call(
        "VornaEngine.Physics2D::INTERNAL_CALL_OverlapPointAll(VornaEngine.Vector2&,System.Int32,System.Single,System.Single)");
    Vector2 copy = point;
    return s_Call(&copy, layerMask, -kPhysics2DInfinity, kPhysics2DInfinity);
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::RaycastHit2D, "VornaEngine", "RaycastHit2D", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Centroid);
    VORNA_FIELD(m_Point);
    VORNA_FIELD(m_Normal);
    VORNA_FIELD(m_Distance);
    VORNA_FIELD(m_Fraction);
    VORNA_FIELD(m_Collider);
    VORNA_NAMED_METHOD("get_centroid", GetCentroid);
    VORNA_NAMED_METHOD("get_point", GetPoint);
    VORNA_NAMED_METHOD("get_normal", GetNormal);
    VORNA_NAMED_METHOD("get_distance", GetDistanceField);
    VORNA_NAMED_METHOD("get_fraction", GetFraction);
    VORNA_NAMED_METHOD("get_collider", GetColliderField);
    VORNA_NAMED_METHOD("get_rigidbody", GetRigidbody);
    VORNA_NAMED_METHOD("get_transform", GetTransform);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::Physics2D, "VornaEngine", "Physics2D", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("Raycast", Raycast);
    VORNA_NAMED_METHOD("Raycast", RaycastWithDepth);
    VORNA_NAMED_METHOD("Internal_Raycast", Internal_Raycast);
    VORNA_NAMED_METHOD("GetRayIntersectionAll", GetRayIntersectionAll);
    VORNA_NAMED_METHOD("OverlapPoint", OverlapPoint);
    VORNA_NAMED_METHOD("OverlapPointAll", OverlapPointAll);
VORNA_CLASS_END
