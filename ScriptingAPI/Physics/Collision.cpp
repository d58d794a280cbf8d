/*
 * Answers a script's questions about a collision from the stored fields. The transform, the game
 * object and the obsolete other accessor all go through ChosenComponent, so they share one rule
 * for whether the body or the collider stands for the other side; the first two raise on null, the
 * last returns it. The tables expose the fields and accessors to scripts.
 */
#include "ScriptingAPI/Physics/Collision.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

// Two 12-byte vectors and three 4-byte scalars: 12 + 12 + 4 + 4 + 4 = 36. Adding or widening a
// member stops the build here.
static_assert(sizeof(VornaEngine::ContactPoint) == 36, "VornaEngine.ContactPoint is 36 bytes");

namespace VornaEngine
{
System::Object* Collision::ChosenComponent()
{
    // A destroyed body can still be a non-null reference, so the test is for liveness and not just
    // null; the collider below gets no such test.
    if (VornaEngine::Object::OperatorBool(m_Rigidbody.Get()))
        return m_Rigidbody.Get();
    return m_Collider.Get();
}

Managed::Ref<Transform> Collision::GetTransform()
{
    // The cast is unchecked, so whatever ChosenComponent returns must be a Component or null.
    Component* component = static_cast<Component*>(ChosenComponent());
    if (component == nullptr)
        Managed::ThrowNullReference();
    return component->GetTransform();
}

Managed::Ref<GameObject> Collision::GetGameObject()
{
    Component* component = static_cast<Component*>(ChosenComponent());
    if (component == nullptr)
        Managed::ThrowNullReference();
    return component->GetGameObject();
}

Managed::Ref<System::Object> Collision::GetOtherObsolete()
{
    return ChosenComponent();
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::ContactPoint, "VornaEngine", "ContactPoint", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Point);
    VORNA_FIELD(m_Normal);
    VORNA_FIELD(m_ThisColliderInstanceID);
    VORNA_FIELD(m_OtherColliderInstanceID);
    VORNA_FIELD(m_Separation);
    VORNA_NAMED_METHOD("get_point", GetPoint);
    VORNA_NAMED_METHOD("get_normal", GetNormal);
    VORNA_NAMED_METHOD("get_separation", GetSeparation);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::Collision, "VornaEngine", "Collision", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Impulse);
    VORNA_FIELD(m_RelativeVelocity);
    VORNA_FIELD(m_Rigidbody);
    VORNA_FIELD(m_Collider);
    VORNA_FIELD(m_Contacts);
    VORNA_NAMED_METHOD("get_relativeVelocity", GetRelativeVelocity);
    VORNA_NAMED_METHOD("get_rigidbody", GetRigidbody);
    VORNA_NAMED_METHOD("get_collider", GetCollider);
    VORNA_NAMED_METHOD("get_transform", GetTransform);
    VORNA_NAMED_METHOD("get_gameObject", GetGameObject);
    VORNA_NAMED_METHOD("get_contacts", GetContacts);
    VORNA_NAMED_METHOD("get_impulse", GetImpulse);
    // Obsolete: "Use Collision.relativeVelocity instead."
    VORNA_NAMED_METHOD("get_impactForceSum", GetRelativeVelocityObsolete);
    // Yields the zero vector whatever the collision holds.
    VORNA_NAMED_METHOD("get_frictionForceSum", GetZeroObsolete);
    // Obsolete: "Please use Collision.rigidbody, Collision.transform or Collision.collider instead"
    VORNA_NAMED_METHOD("get_other", GetOtherObsolete);
VORNA_CLASS_END
