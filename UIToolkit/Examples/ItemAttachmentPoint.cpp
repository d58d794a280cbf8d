#include "UIToolkit/Examples/ItemAttachmentPoint.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/Internal/GrowList.h"

using VornaEngine::Object;

Managed::Ref<VornaEngine::GameObject> ItemAttachmentPoint::ShowPrefab(VornaEngine::GameObject* prefab)
{
    if (Object::OperatorEquals(m_Prefab.Get(), prefab))
        return m_Child;
    m_Prefab = prefab;
    if (Object::OperatorBool(m_Child.Get()))
        Object::DestroyWithoutDelay(m_Child.Get());
    m_Child = nullptr;
    if (!Object::OperatorBool(prefab))
        return nullptr;
    Managed::Ref<VornaEngine::Transform> point = GetTransform();
    m_Child = Managed::Cast<VornaEngine::GameObject>(Object::InstantiateAt(prefab, point->GetPosition(), point->GetRotation()).Get());
    Managed::Ref<VornaEngine::Transform> child = m_Child->GetTransform();
    child->SetParent(point.Get(), true);
    child->SetLocalPosition(VornaEngine::Vector3::GetZero());
    child->SetLocalRotation(VornaEngine::Quaternion::GetIdentity());
    child->SetLocalScale(VornaEngine::Vector3::GetOne());
    return m_Child;
}

VORNA_CLASS_BEGIN(ItemAttachmentPoint, "", "ItemAttachmentPoint", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Examples/Item Attachment Point");
    VORNA_FIELD(slot).Public();
    VORNA_FIELD(m_Prefab).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(m_Child).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(ShowPrefab);
VORNA_CLASS_END
