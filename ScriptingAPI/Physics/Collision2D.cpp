/*
 * Answers 2D collision queries from stored fields, preferring the rigidbody and falling back to
 * the collider. GetTransform and GetGameObject share that choice through ChosenComponent, which is
 * made afresh on each call, so a body destroyed between two calls moves the answer to the
 * collider; both raise when the choice is null. The tables bind the fields and their getters for
 * scripts.
 */
#include "ScriptingAPI/Physics/Collision2D.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "ScriptingAPI/Physics/Rigidbody2D.h"

namespace VornaEngine
{
System::Object* Collision2D::ChosenComponent()
{
    // With the body alive the body is chosen; with it null or destroyed the collider is returned
    // untested, so it may be null.
    if (VornaEngine::Object::OperatorBool(m_Rigidbody.Get()))
        return m_Rigidbody.Get();
    return m_Collider.Get();
}

Managed::Ref<Transform> Collision2D::GetTransform()
{
    Component* component = static_cast<Component*>(ChosenComponent());
    // Null gets here only when the body isn't alive and the collider reference is null too.
    if (component == nullptr)
        Managed::ThrowNullReference();
    return component->GetTransform();
}

Managed::Ref<GameObject> Collision2D::GetGameObject()
{
    Component* component = static_cast<Component*>(ChosenComponent());
    if (component == nullptr)
        Managed::ThrowNullReference();
    return component->GetGameObject();
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::ContactPoint2D, "VornaEngine", "ContactPoint2D", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Point);
    VORNA_FIELD(m_Normal);
    // A 2D contact has fields for its two colliders, where the 3D ContactPoint stores instance
    // IDs.
    VORNA_FIELD(m_Collider);
    VORNA_FIELD(m_OtherCollider);
    VORNA_NAMED_METHOD("get_point", GetPoint);
    VORNA_NAMED_METHOD("get_normal", GetNormal);
    VORNA_NAMED_METHOD("get_collider", GetCollider);
    VORNA_NAMED_METHOD("get_otherCollider", GetOtherCollider);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::Collision2D, "VornaEngine", "Collision2D", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Rigidbody);
    VORNA_FIELD(m_Collider);
    VORNA_FIELD(m_Contacts);
    VORNA_FIELD(m_RelativeVelocity);
    VORNA_FIELD(m_Enabled);
    VORNA_NAMED_METHOD("get_rigidbody", GetRigidbody);
    VORNA_NAMED_METHOD("get_collider", GetCollider);
    VORNA_NAMED_METHOD("get_transform", GetTransform);
    VORNA_NAMED_METHOD("get_gameObject", GetGameObject);
    VORNA_NAMED_METHOD("get_contacts", GetContacts);
    VORNA_NAMED_METHOD("get_relativeVelocity", GetRelativeVelocity);
    VORNA_NAMED_METHOD("get_enabled", GetEnabled);
VORNA_CLASS_END
