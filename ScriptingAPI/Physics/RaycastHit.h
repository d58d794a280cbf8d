// VornaEngine.RaycastHit: a 3D hit record, 48 bytes with the collider reference last (filled by
// the engine); the body and transform accessors derive from the collider.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Collider;
class Rigidbody;
class Transform;

struct RaycastHit
{
    Vector3 m_Point;
    Vector3 m_Normal;
    // The hit triangle of a triangle mesh, else all bits set.
    uint32_t m_FaceIndex;
    float m_Distance;
    Vector2 m_UV;
    Managed::Ref<Collider> m_Collider;

    Vector3 GetPoint() const { return m_Point; }
    Vector3 GetNormal() const { return m_Normal; }
    float GetDistanceField() const { return m_Distance; }
    Managed::Ref<Collider> GetColliderField() const { return m_Collider; }
    // Null when the collider is null or destroyed, else its attached body.
    Managed::Ref<Rigidbody> GetRigidbody() const;
    // The body's transform when the body is alive, else the collider's when it is alive, else null.
    Managed::Ref<Transform> GetTransform() const;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::RaycastHit)
