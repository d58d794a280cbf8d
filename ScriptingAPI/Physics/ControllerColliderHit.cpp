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
    m_Point = m_Normal = m_MoveDirection = Vector3::GetZero();
    m_MoveLength = 0.0f;
    m_Push = 0;
}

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
    VORNA_FIELD(m_Point);
    VORNA_FIELD(m_Normal);
    VORNA_FIELD(m_MoveDirection);
    VORNA_FIELD(m_MoveLength);
    VORNA_FIELD(m_Push);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_controller", GetController);
    VORNA_NAMED_METHOD("get_collider", GetCollider);
    VORNA_NAMED_METHOD("get_rigidbody", GetRigidbody);
    VORNA_NAMED_METHOD("get_gameObject", GetGameObject);
    VORNA_NAMED_METHOD("get_transform", GetTransform);
    VORNA_NAMED_METHOD("get_point", GetPoint);
    VORNA_NAMED_METHOD("get_normal", GetNormal);
    VORNA_NAMED_METHOD("get_moveDirection", GetMoveDirection);
    VORNA_NAMED_METHOD("get_moveLength", GetMoveLength);
    VORNA_NAMED_METHOD("get_push", GetPush);
    VORNA_NAMED_METHOD("set_push", SetPush);
VORNA_CLASS_END
