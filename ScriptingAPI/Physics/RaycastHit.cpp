#include "ScriptingAPI/Physics/RaycastHit.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

static_assert(sizeof(VornaEngine::RaycastHit) == 48, "VornaEngine.RaycastHit is 48 bytes");

namespace VornaEngine
{
Managed::Ref<Rigidbody> RaycastHit::GetRigidbody() const
{
    if (!Object::OperatorBool(m_Collider.Get()))
        return nullptr;
    return m_Collider->GetAttachedRigidbody();
}

Managed::Ref<Transform> RaycastHit::GetTransform() const
{
    Managed::Ref<Rigidbody> body = GetRigidbody();
    if (Object::OperatorBool(body.Get()))
        return body->GetTransform();
    if (Object::OperatorBool(m_Collider.Get()))
        return m_Collider->GetTransform();
    return nullptr;
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::RaycastHit, "VornaEngine", "RaycastHit", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Point);
    VORNA_FIELD(m_Normal);
    VORNA_FIELD(m_FaceIndex);
    VORNA_FIELD(m_Distance);
    VORNA_FIELD(m_UV);
    VORNA_FIELD(m_Collider);
    VORNA_NAMED_METHOD("get_point", GetPoint);
    VORNA_NAMED_METHOD("get_normal", GetNormal);
    VORNA_NAMED_METHOD("get_distance", GetDistanceField);
    VORNA_NAMED_METHOD("get_collider", GetColliderField);
    VORNA_NAMED_METHOD("get_rigidbody", GetRigidbody);
    VORNA_NAMED_METHOD("get_transform", GetTransform);
VORNA_CLASS_END
