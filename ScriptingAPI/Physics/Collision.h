// VornaEngine.Collision and VornaEngine.ContactPoint: what a collision message hands a script,
// built by the engine for each delivery as the receiving side sees it (the other body and
// collider, the relative velocity, the contacts).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Collider;
class GameObject;
class Rigidbody;
class Transform;

// 36 bytes: point, normal, this side's and the other side's collider instance IDs, separation.
struct ContactPoint
{
    Vector3 m_Point;
    Vector3 m_Normal;
    int32_t m_ThisColliderInstanceID;
    int32_t m_OtherColliderInstanceID;
    float m_Separation;

    Vector3 GetPoint() const { return m_Point; }
    Vector3 GetNormal() const { return m_Normal; }
    float GetSeparation() const { return m_Separation; }
};

class Collision : public System::Object
{
    VORNA_CLASS(Collision, System::Object)
public:
    Vector3 m_Impulse;
    Vector3 m_RelativeVelocity;
    Managed::Ref<Rigidbody> m_Rigidbody;
    Managed::Ref<Collider> m_Collider;
    Managed::Ref<System::Array> m_Contacts;

    Vector3 GetRelativeVelocity() const { return m_RelativeVelocity; }
    Managed::Ref<Rigidbody> GetRigidbody() const { return m_Rigidbody; }
    Managed::Ref<Collider> GetCollider() const { return m_Collider; }
    // The body's when it is alive, else the collider's; NullReferenceException when that is null.
    Managed::Ref<Transform> GetTransform();
    Managed::Ref<GameObject> GetGameObject();
    Managed::Ref<System::Array> GetContacts() const { return m_Contacts; }
    Vector3 GetImpulse() const { return m_Impulse; }
    // The three obsolete accessors.
    Vector3 GetRelativeVelocityObsolete() const { return m_RelativeVelocity; }
    Vector3 GetZeroObsolete() const { return Vector3::GetZero(); }
    Managed::Ref<System::Object> GetOtherObsolete();

private:
    // The body when alive, else the collider (which may be null).
    System::Object* ChosenComponent();
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::ContactPoint)
