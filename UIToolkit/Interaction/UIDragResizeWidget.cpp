/*
 * Resizes a widget from pointer travel measured on the widget's own plane. The drag's start
 * records that plane, the pointer's hit on it and the widget's place and size. Each later step
 * puts the record back, measures the whole travel since the start and resizes by it. Steps do
 * nothing until a start has succeeded, and ending the drag keeps the last size.
 */
#include "UIToolkit/Interaction/UIDragResizeWidget.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Object;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

void UIDragResizeWidget::RestoreSnapshot()
{
    target->GetCachedTransform()->SetLocalPosition(startLocalPosition);
    target->SetWidth(startWidth);
    target->SetHeight(startHeight);
}

void UIDragResizeWidget::OnDragStart()
{
    if (!Object::OperatorBool(target.Get()))
        return;
    // Three corners span the widget's plane. It stays fixed for the whole drag, so the resizing
    // itself cannot shift the surface that the pointer is measured on.
    System::Array* corners = target->GetCornersWorld();
    plane = VornaEngine::Plane::ConstructFromPoints(corners->At<Vector3>(0), corners->At<Vector3>(1), corners->At<Vector3>(3));
    // Without a hit there is no start point to measure from, so this returns before the dragging
    // flag is set.
    if (!UICamera::CurrentRayOnPlane(plane, startRayPoint))
        return;
    startLocalPosition = target->GetCachedTransform()->GetLocalPosition();
    startWidth = target->GetWidth();
    startHeight = target->GetHeight();
    dragging = true;
}

void UIDragResizeWidget::OnDrag(Vector2)
{
    Vector3 hit{};
    if (!dragging || !Object::OperatorBool(target.Get()) || !UICamera::CurrentRayOnPlane(plane, hit))
        return;
    // The travel below counts from the drag's start; added to an already resized widget, it would
    // count earlier steps again.
    RestoreSnapshot();
    Managed::Ref<VornaEngine::Transform> transform = target->GetCachedTransform();
    // The pointer's travel in the parent's space; the resize turns it into the widget's own.
    transform->SetPosition(transform->GetPosition() + (hit - startRayPoint));
    // The transform was moved only to turn world travel into local travel: under a parent scaled
    // by 0.5, 10 world units give 20 here. It goes back before the resize, which works from the
    // snapshot.
    const Vector3 moved = transform->GetLocalPosition() - startLocalPosition;
    transform->SetLocalPosition(startLocalPosition);
    XeloMath::ResizeWidgetByHandle(target.Get(), UIWidgetPivot(pivot), moved.x, moved.y, minWidth, minHeight, maxWidth, maxHeight);
    if (updateAnchors)
        target->GetGameObject()->BroadcastMessage(System::String::New(XeloToolkitTexts::kRefreshAnchorsMessage).Get(), nullptr, VornaEngine::kSendMessageRequireReceiver);
}

VORNA_CLASS_BEGIN(UIDragResizeWidget, "", "UIDragResizeWidget", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Drag-Resize Widget");
    VORNA_FIELD(target).Public();
    VORNA_FIELD(pivot).Public();
    VORNA_FIELD(minWidth).Public();
    VORNA_FIELD(minHeight).Public();
    VORNA_FIELD(maxWidth).Public();
    VORNA_FIELD(maxHeight).Public();
    VORNA_FIELD(updateAnchors).Public();
    VORNA_FIELD(plane).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(startRayPoint).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(startLocalPosition).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(startWidth).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(startHeight).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(dragging).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(OnDragStart);
    VORNA_METHOD(OnDrag);
    VORNA_METHOD(OnDragEnd);
VORNA_CLASS_END
