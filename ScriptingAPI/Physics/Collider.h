// VornaEngine.Collider and its box, sphere and capsule shapes: enabled and trigger state, the
// attached body, the material and world bounds; centres, sizes, radii and heights in the
// collider's local space.
#pragma once

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Physics/RaycastHit.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class PhysicMaterial;
class Rigidbody;

class Collider : public Component
{
    VORNA_CLASS(Collider, Component)
public:
    bool GetEnabled();
    void SetEnabled(bool enabled);
    Managed::Ref<Rigidbody> GetAttachedRigidbody();
    void SetIsTrigger(bool trigger);
    // Null clears the material.
    void SetMaterial(PhysicMaterial* material);
    Bounds GetBounds();
    // Against this collider alone; on a hit the record's collider is this very object.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance);
    static bool Internal_Raycast(Collider* collider, Ray& ray, RaycastHit& hit, float maxDistance);
};

class BoxCollider : public Collider
{
    VORNA_CLASS(BoxCollider, Collider)
public:
    Vector3 GetCenter();
    void SetCenter(const Vector3& center);
    Vector3 GetSize();
    void SetSize(const Vector3& size);
};

class SphereCollider : public Collider
{
    VORNA_CLASS(SphereCollider, Collider)
public:
    Vector3 GetCenter();
    void SetCenter(const Vector3& center);
    float GetRadius();
    void SetRadius(float radius);
};

class CapsuleCollider : public Collider
{
    VORNA_CLASS(CapsuleCollider, Collider)
public:
    Vector3 GetCenter();
    void SetCenter(const Vector3& center);
    float GetRadius();
    void SetRadius(float radius);
    float GetHeight();
    void SetHeight(float height);
    // The local axis the height runs along: 0 x, 1 y, 2 z.
    int32_t GetDirection();
};
}
