/*
 * Handles the end of a drag: a valid surface receives a copy of the prefab and the dragged item is
 * destroyed, while other drops go to the base class.
 */
#include "Game/Scene/ExampleDragDropItem.h"

#include "Game/GameClasses.h"
#include "Game/Scene/ExampleDragDropSurface.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/RaycastHit.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/XeloTools.h"

using VornaEngine::Quaternion;

void ExampleDragDropItem::FinishDrag(VornaEngine::GameObject* surface)
{
    // The surface is tested before its component is fetched, because a drag can end over no object
    // at all.
    Managed::Ref<ExampleDragDropSurface> target =
        VornaEngine::Object::OperatorBool(surface) ? surface->GetComponent<ExampleDragDropSurface>() : nullptr;
    if (!VornaEngine::Object::OperatorBool(target.Get()))
    {
        UIDragAndDropItem::FinishDrag(surface);
        return;
    }
    // The base FinishDrag is not called on this path, so the method has to end the drag itself
    // further down.
    Managed::Ref<VornaEngine::Transform> placed = XeloTools::AddChildCopy(surface, prefab.Get())->GetTransform();
    placed->SetLocalScale(target->GetTransform()->GetLocalScale());
    const VornaEngine::RaycastHit& hit = UICamera::lastRaycastHit;
    placed->SetPosition(hit.m_Point);
    // The right-hand rotation applies first: 90 degrees about X turns the copy's Y axis to Z, and
    // the look rotation then points Z along the normal. The copy so stands upright on the surface.
    if (target->rotatePlacedObject)
        placed->SetRotation(Quaternion::LookRotationWorldUp(hit.m_Normal) * Quaternion::EulerFromAngles(90.0f, 0.0f, 0.0f));
    // The item is gone, so it is no longer one of the items being dragged.
    OnDragDropEnd();
    XeloTools::DestroyDetached(GetGameObject().Get());
}

VORNA_CLASS_BEGIN(ExampleDragDropItem, "", "ExampleDragDropItem", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Examples/Drag and Drop Item (Example)");
    VORNA_FIELD(prefab).Public();
    VORNA_METHOD(FinishDrag).Override();
VORNA_CLASS_END
