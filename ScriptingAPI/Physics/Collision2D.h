// VornaEngine.Collision2D and VornaEngine.ContactPoint2D: what a 2D collision message hands a
// script, built by the engine for each delivery as the receiving side sees it (the other body
// and collider, the relative velocity, the contacts, the contact's enabled byte).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D
{
    Vector2 m_Point;
    Vector2 m_Normal;
    Managed::Ref<Collider2D> m_Collider;
    Managed::Ref<Collider2D> m_OtherCollider;

    Vector2 GetPoint() const { return m_Point; }
    Vector2 GetNormal() const { return m_Normal; }
    Managed::Ref<Collider2D> GetCollider() const { return m_Collider; }
    Managed::Ref<Collider2D> GetOtherCollider() const { return m_OtherCollider; }
};

class Collision2D : public System::Object
{
    VORNA_CLASS(Collision2D, System::Object)
public:
    Managed::Ref<Rigidbody2D> m_Rigidbody;
    Managed::Ref<Collider2D> m_Collider;
    Managed::Ref<System::Array> m_Contacts;
    Vector2 m_RelativeVelocity;
    uint8_t m_Enabled;

    Managed::Ref<Rigidbody2D> GetRigidbody() const { return m_Rigidbody; }
    Managed::Ref<Collider2D> GetCollider() const { return m_Collider; }
    // The body's when it is alive, else the collider's; NullReferenceException when that is null.
    Managed::Ref<Transform> GetTransform();
    Managed::Ref<GameObject> GetGameObject();
    Managed::Ref<System::Array> GetContacts() const { return m_Contacts; }
    Vector2 GetRelativeVelocity() const { return m_RelativeVelocity; }
    bool GetEnabled() const { return m_Enabled != 0; }

private:
    System::Object* ChosenComponent();
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::ContactPoint2D)
