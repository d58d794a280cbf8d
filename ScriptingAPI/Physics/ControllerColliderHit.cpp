/*
 * Holds the record of a controller's hit for scripts and registers its fields and properties with
 * the managed runtime. Construct starts it with no references, zero vectors and a cleared flag.
 * The body, game object and transform are not stored: each is asked of the collider when a script
 * reads it, so the answer follows the collider's present state. Those three reads go through one
 * null check, while the plain getters answer even on an empty record.
 */
#include "ScriptingAPI/Physics/ControllerColliderHit.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

namespace VornaEngine
{
void ControllerColliderHit::Construct()
{
    m_Controller = nullptr;
    m_Collider = nullptr;
    m_WorldPosition = m_WorldNormal = m_MotionDirection = Vector3::GetZero();
    m_MotionLength = 0.0f;
    m_Flag = 0;
}

// Shared guard of the three derived getters. The dereference below runs without a second test, so
// it depends on ThrowNullReference leaving by exception.
Collider& ControllerColliderHit::CheckedCollider()
{
    if (m_Collider.Get() == nullptr)
        Managed::ThrowNullReference();
    return *m_Collider.Get();
}

Managed::Ref<Rigidbody> ControllerColliderHit::GetRigidbody()
{
    return CheckedCollider().GetAttachedRigidbody();
}

Managed::Ref<GameObject> ControllerColliderHit::GetGameObject()
{
    return CheckedCollider().GetGameObject();
}

Managed::Ref<Transform> ControllerColliderHit::GetTransform()
{
    return CheckedCollider().GetTransform();
}
}

VORNA_CLASS_BEGIN(VornaEngine::ControllerColliderHit, "VornaEngine", "ControllerColliderHit", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic)
    VORNA_FIELD(m_Controller);
    VORNA_FIELD(m_Collider);
    VORNA_FIELD(m_WorldPosition);
    VORNA_FIELD(m_WorldNormal);
    VORNA_FIELD(m_MotionDirection);
    VORNA_FIELD(m_MotionLength);
    VORNA_FIELD(m_Flag);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_controller", GetController);
    VORNA_NAMED_METHOD("get_collider", GetCollider);
    VORNA_NAMED_METHOD("get_rigidbody", GetRigidbody);
    VORNA_NAMED_METHOD("get_gameObject", GetGameObject);
    VORNA_NAMED_METHOD("get_transform", GetTransform);
    VORNA_NAMED_METHOD("get_worldPosition", GetWorldPosition);
    VORNA_NAMED_METHOD("get_worldNormal", GetWorldNormal);
    VORNA_NAMED_METHOD("get_motionDirection", GetMotionDirection);
    VORNA_NAMED_METHOD("get_motionLength", GetMotionLength);
    VORNA_NAMED_METHOD("get_flag", GetFlag);
    // The setter stores exactly 1 or 0, and the getter treats any nonzero value as true.
    VORNA_NAMED_METHOD("set_flag", SetFlag);
VORNA_CLASS_END
