#include "UIToolkit/Interaction/UIDragAndDropItem.h"

#include <cmath>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIDragAndDropContainer.h"
#include "UIToolkit/Interaction/UIDragAndDropRoot.h"
#include "UIToolkit/Interaction/UIDragScrollView.h"
#include "UIToolkit/Interaction/UIGrid.h"
#include "UIToolkit/Interaction/UITable.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/SpringPosition.h"
#include "UIToolkit/Tween/TweenPosition.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UIButtonColor.h"
#include "UIToolkit/UI/UIRoot.h"

using VornaEngine::GameObject;
using VornaEngine::Object;
using VornaEngine::Transform;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

Managed::Ref<UIDragAndDropItem::List> UIDragAndDropItem::draggedItems;

namespace
{
bool IsLive(Object* object)
{
    return Object::OperatorBool(object);
}

void SetLocalZ(Transform& transform, float z)
{
    Vector3 position = transform.GetLocalPosition();
    position.z = z;
    transform.SetLocalPosition(position);
}

template<class T>
void DisableOn(GameObject& gameObject)
{
    Managed::Ref<T> component = gameObject.GetComponent<T>();
    if (IsLive(component.Get()))
        component->SetEnabled(false);
}
}

UIDragAndDropItem::List& UIDragAndDropItem::GetDraggedItems()
{
    if (!draggedItems)
        draggedItems = Managed::New<List>();
    return *draggedItems;
}

void UIDragAndDropItem::Awake()
{
    cachedTransform = GetTransform();
    collider = GetComponent<VornaEngine::Collider>();
    collider2D = GetComponent<VornaEngine::Collider2D>();
}

void UIDragAndDropItem::OnDisable()
{
    if (dragging)
        StopDragging(UICamera::GetHoveredObject().Get());
}

void UIDragAndDropItem::Start()
{
    button = GetComponent<UIButton>();
    dragScrollView = GetComponent<UIDragScrollView>();
}

bool UIDragAndDropItem::HearsCurrentTouch()
{
    return interactable && GetEnabled() && touch.Get() == UICamera::currentTouch.Get();
}

void UIDragAndDropItem::OnPress(bool isPressed)
{
    if (!interactable || UICamera::currentTouchID == -2 || UICamera::currentTouchID == -3)
        return;
    if (isPressed)
    {
        if (pressed)
            return;
        touch = UICamera::currentTouch;
        pickupTime = VornaEngine::Time::GetUnscaledTime() + pressAndHoldDelay;
        pressed = true;
        return;
    }
    if (pressed && touch.Get() == UICamera::currentTouch.Get())
    {
        pressed = false;
        touch = nullptr;
    }
}

void UIDragAndDropItem::Update()
{
    if (restriction == PressAndHold && pressed && !dragging && pickupTime < VornaEngine::Time::GetUnscaledTime())
        StartDragging();
}

void UIDragAndDropItem::OnDragStart()
{
    if (!HearsCurrentTouch() || restriction == PressAndHold)
        return;
    const Vector2 total = touch->totalDelta;
    if (restriction == Horizontal && std::fabs(total.x) < std::fabs(total.y))
        return;
    if (restriction == Vertical && std::fabs(total.x) > std::fabs(total.y))
        return;
    StartDragging();
}

void UIDragAndDropItem::StartDragging()
{
    if (!interactable || dragging)
        return;
    if (!cloneOnDrag)
    {
        dragging = true;
        OnDragDropStart();
        return;
    }
    pressed = false;
    Managed::Ref<GameObject> own = GetGameObject();
    Managed::Ref<Transform> parent = cachedTransform->GetParent();
    Managed::Ref<GameObject> copy = XeloTools::AddChildCopy(IsLive(parent.Get()) ? parent->GetGameObject().Get() : nullptr, own.Get());
    Managed::Ref<Transform> copyTransform = copy->GetTransform();
    copyTransform->SetLocalPosition(cachedTransform->GetLocalPosition());
    copyTransform->SetLocalRotation(cachedTransform->GetLocalRotation());
    copyTransform->SetLocalScale(cachedTransform->GetLocalScale());
    Managed::Ref<UIButtonColor> copyTint = copy->GetComponent<UIButtonColor>();
    Managed::Ref<UIButtonColor> ownTint = GetComponent<UIButtonColor>();
    if (IsLive(copyTint.Get()) && IsLive(ownTint.Get()))
        copyTint->SetNormalColor(ownTint->GetNormalColor());
    // The pointer goes on dragging the copy.
    if (touch && touch->pressedObject.Get() == own.Get())
    {
        touch->lastObject = copy;
        touch->currentObject = copy;
        touch->pressedObject = copy;
        touch->draggedObject = copy;
    }
    Managed::Ref<UIDragAndDropItem> carried = copy->GetComponent<UIDragAndDropItem>();
    carried->touch = touch;
    carried->pressed = true;
    carried->dragging = true;
    carried->Start();
    carried->OnClone(own.Get());
    carried->OnDragDropStart();
    if (!UICamera::currentTouch)
        UICamera::currentTouch = touch;
    touch = nullptr;
    UICamera::NotifyByName(own.Get(), "OnPress", Managed::Box(false).Get());
    UICamera::NotifyByName(own.Get(), "OnHover", Managed::Box(false).Get());
}

void UIDragAndDropItem::SetClickable(bool clickable)
{
    if (IsLive(button.Get()))
        button->SetIsEnabled(clickable);
    else if (IsLive(collider.Get()))
        collider->SetEnabled(clickable);
    else if (IsLive(collider2D.Get()))
        collider2D->SetEnabled(clickable);
}

void UIDragAndDropItem::FindContainers()
{
    root = XeloTools::FindComponentUpwardFromTransform<UIRoot>(pickupParent.Get());
    grid = XeloTools::FindComponentUpwardFromTransform<UIGrid>(pickupParent.Get());
    table = XeloTools::FindComponentUpwardFromTransform<UITable>(pickupParent.Get());
}

void UIDragAndDropItem::RepositionContainers()
{
    XeloTools::FlagParentChanged(GetGameObject().Get());
    if (IsLive(table.Get()))
        table->RequestReposition(true);
    if (IsLive(grid.Get()))
        grid->SetRepositionNow(true);
}

void UIDragAndDropItem::OnDragDropStart()
{
    List& items = GetDraggedItems();
    if (items.IndexOf(Managed::Ref<UIDragAndDropItem>(this)) < 0)
        items.Add(Managed::Ref<UIDragAndDropItem>(this));
    if (IsLive(dragScrollView.Get()))
        dragScrollView->SetEnabled(false);
    SetClickable(false);
    pickupParent = cachedTransform->GetParent();
    FindContainers();
    if (IsLive(UIDragAndDropRoot::root.Get()))
        cachedTransform->SetParentWithDefaults(UIDragAndDropRoot::root.Get());
    SetLocalZ(*cachedTransform, 0.0f);
    GameObject& own = *GetGameObject();
    DisableOn<TweenPosition>(own);
    DisableOn<SpringPosition>(own);
    RepositionContainers();
}

void UIDragAndDropItem::OnDrag(Vector2 delta)
{
    if (!dragging || !HearsCurrentTouch())
        return;
    // Decided: without a root above the pick-up parent the pointer's pixels are used as they are.
    const float adjustment = IsLive(root.Get()) ? root->GetPixelSizeAdjustment() : 1.0f;
    OnDragDropMove(Vector2{delta.x * adjustment, delta.y * adjustment});
}

void UIDragAndDropItem::OnDragDropMove(Vector2 delta)
{
    cachedTransform->SetLocalPosition(cachedTransform->GetLocalPosition() + Vector3{delta.x, delta.y, 0.0f});
}

void UIDragAndDropItem::OnDragEnd()
{
    if (HearsCurrentTouch())
        StopDragging(UICamera::GetHoveredObject().Get());
}

void UIDragAndDropItem::StopDragging(GameObject* surface)
{
    if (!dragging)
        return;
    dragging = false;
    FinishDrag(surface);
}

void UIDragAndDropItem::FinishDrag(GameObject* surface)
{
    if (cloneOnDrag)
        XeloTools::DestroyDetached(GetGameObject().Get());
    else
    {
        SetClickable(true);
        Managed::Ref<UIDragAndDropContainer> container = IsLive(surface) ? XeloTools::FindComponentUpward<UIDragAndDropContainer>(surface) : nullptr;
        if (IsLive(container.Get()))
        {
            Managed::Ref<Transform> into = IsLive(container->reparentTarget.Get()) ? container->reparentTarget : container->GetTransform();
            cachedTransform->SetParentWithDefaults(into.Get());
            SetLocalZ(*cachedTransform, 0.0f);
        }
        else
            cachedTransform->SetParentWithDefaults(pickupParent.Get());
        pickupParent = cachedTransform->GetParent();
        FindContainers();
        if (IsLive(dragScrollView.Get()))
            Invoke(System::String::New(kRestoreScrollForwarding).Get(), kScrollForwardingDelay);
        RepositionContainers();
    }
    OnDragDropEnd();
}

void UIDragAndDropItem::OnDragDropEnd()
{
    GetDraggedItems().Remove(Managed::Ref<UIDragAndDropItem>(this));
}

void UIDragAndDropItem::RestoreScrollForwarding()
{
    if (IsLive(dragScrollView.Get()))
        dragScrollView->SetEnabled(true);
}

VORNA_CLASS_BEGIN(UIDragAndDropItem, "", "UIDragAndDropItem", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Drag and Drop Item");
    VORNA_FIELD(restriction).Public();
    VORNA_FIELD(cloneOnDrag).Public();
    VORNA_FIELD(pressAndHoldDelay).Public();
    VORNA_FIELD(interactable).Public();
    VORNA_FIELD(cachedTransform).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(pickupParent).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(collider).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(collider2D).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(button).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(root).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(grid).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(table).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(pickupTime).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(dragScrollView).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(pressed).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(dragging).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(touch).Flags(Managed::kFieldNotSerialized);
    c.Static("draggedItems", &draggedItems);
    VORNA_METHOD(Awake).Virtual();
    VORNA_METHOD(OnEnable).Virtual();
    VORNA_METHOD(OnDisable).Virtual();
    VORNA_METHOD(Start).Virtual();
    VORNA_METHOD(OnPress).Virtual();
    VORNA_METHOD(Update).Virtual();
    VORNA_METHOD(OnDragStart).Virtual();
    VORNA_METHOD(StartDragging).Virtual();
    VORNA_METHOD(OnClone).Virtual();
    VORNA_METHOD(OnDrag).Virtual();
    VORNA_METHOD(OnDragEnd).Virtual();
    VORNA_METHOD(OnDragDropStart).Virtual();
    VORNA_METHOD(OnDragDropMove).Virtual();
    VORNA_METHOD(FinishDrag).Virtual();
    VORNA_METHOD(OnDragDropEnd).Virtual();
    VORNA_METHOD(StopDragging);
    VORNA_METHOD(RestoreScrollForwarding);
VORNA_CLASS_END
