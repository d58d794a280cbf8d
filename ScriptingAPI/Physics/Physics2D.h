// VornaEngine.Physics2D and VornaEngine.RaycastHit2D: 2D ray casts, 3D rays through the stacked
// 2D layers and point overlaps. The short forms pass the depths -infinity .. +infinity; depth
// normalisation, the infinite length and the hit records are the engine's.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class Collider2D;
class Rigidbody2D;
class Transform;

// 40 bytes with the collider reference last (filled by the engine).
struct RaycastHit2D
{
    Vector2 m_Centroid;
    Vector2 m_Point;
    Vector2 m_Normal;
    float m_Distance;
    float m_Fraction;
    Managed::Ref<Collider2D> m_Collider;

    Vector2 GetCentroid() const { return m_Centroid; }
    Vector2 GetPoint() const { return m_Point; }
    Vector2 GetNormal() const { return m_Normal; }
    float GetDistanceField() const { return m_Distance; }
    float GetFraction() const { return m_Fraction; }
    Managed::Ref<Collider2D> GetColliderField() const { return m_Collider; }
    // Null when the collider is null or destroyed, else its attached body.
    Managed::Ref<Rigidbody2D> GetRigidbody() const;
    // The body's transform when the body is alive, else the collider's when it is alive, else null.
    Managed::Ref<Transform> GetTransform() const;
};

class Physics2D : public System::Object
{
    VORNA_CLASS(Physics2D, System::Object)
public:
    static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction, float distance, int32_t layerMask);
    // From an all-zero record: a miss returns it unchanged (null collider).
    static RaycastHit2D RaycastWithDepth(const Vector2& origin, const Vector2& direction, float distance, int32_t layerMask, float minDepth,
                                         float maxDepth);
    static void Internal_Raycast(const Vector2& origin, const Vector2& direction, float distance, int32_t layerMask, float minDepth,
                                 float maxDepth, RaycastHit2D& hit);
    static Managed::Ref<System::Array> GetRayIntersectionAll(const Ray& ray, float distance, int32_t layerMask);
    static Managed::Ref<Collider2D> OverlapPoint(const Vector2& point, int32_t layerMask);
    static Managed::Ref<System::Array> OverlapPointAll(const Vector2& point, int32_t layerMask);
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::RaycastHit2D)
