// The shared event state of the event camera that the controls read: scheme and hovered object.
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/UI/UICamera.h"

using VornaEngine::GameObject;

Managed::Ref<UICamera> UICamera::current;
Managed::Ref<UICameraTouchRecord> UICamera::currentTouch;
Managed::Ref<GameObject> UICamera::s_HoveredObject;

int32_t UICamera::GetCurrentScheme()
{
    // The order matters: no key means Touch and a controller button means Controller, whatever
    // scheme is stored.
    if (currentKey == 0)
        return Touch;
    if (currentKey >= 330)
        return Controller;
    // The submit keys belong to the current camera; without one they cannot be compared.
    if (!current)
        return Mouse;
    // With Controller stored and the default submit key 13 pressed, the scheme stays Controller,
    // while key 48 gives Mouse.
    if (storedScheme == Controller && (currentKey == current->submitKey0 || currentKey == current->submitKey1))
        return Controller;
    return Mouse;
}

void UICamera::SetCurrentScheme(int32_t scheme)
{
    SetCurrentKey(scheme == Mouse ? 323 : scheme == Touch ? 0 : scheme == Controller ? 330 : 48);
    // Must follow SetCurrentKey, which stores a scheme worked out from the key, or none if the key
    // is unchanged.
    storedScheme = scheme;
}

void UICamera::SetCurrentKey(int32_t key)
{
    if (key == currentKey)
        return;
    currentKey = key;
    // Worked out while storedScheme still holds the previous scheme, which is what lets a submit
    // key keep Controller.
    storedScheme = GetCurrentScheme();
}

Managed::Ref<GameObject> UICamera::GetHoveredObject()
{
    if (currentTouch && currentTouch->dragStarted)
        return currentTouch->currentObject;
    if (VornaEngine::Object::OperatorBool(s_HoveredObject.Get()) && s_HoveredObject->GetActiveInHierarchy())
        return s_HoveredObject;
    s_HoveredObject = nullptr;
    return nullptr;
}

void UICamera::SetHoveredObject(GameObject* gameObject)
{
    if (s_HoveredObject.Get() == gameObject)
        return;
    Managed::Ref<System::String> message = System::String::New("OnHover");
    // The old object is told while it is still the stored one.
    if (VornaEngine::Object::OperatorBool(s_HoveredObject.Get()))
        s_HoveredObject->SendMessage(message.Get(), Managed::Box(false).Get(), VornaEngine::kSendMessageDontRequireReceiver);
    // Stored before the new object is told, so its handler already finds itself stored as hovered.
    s_HoveredObject = gameObject;
    if (VornaEngine::Object::OperatorBool(gameObject))
        gameObject->SendMessage(message.Get(), Managed::Box(true).Get(), VornaEngine::kSendMessageDontRequireReceiver);
}

bool UICamera::IsHovered(GameObject* gameObject)
{
    // Asking with null answers whether nothing is hovered.
    return GetHoveredObject().Get() == gameObject;
}
