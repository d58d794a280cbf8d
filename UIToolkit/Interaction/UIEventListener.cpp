/*
 * Turns each event message an object receives into a call of the matching delegate. The handlers
 * all go through Raise, which skips unset delegates, applies the collider check where asked and
 * packs the arguments for Invoke. The delegate types are registered as nested classes whose Invoke
 * signatures set what Raise has to pass. Callers get a listener through ForObject and then assign
 * the delegates they need.
 */
#include "UIToolkit/Interaction/UIEventListener.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloTools.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Vector2;

Ref<UIEventListener> UIEventListener::ForObject(GameObject* gameObject)
{
    // Checked first because the lookup below is called through this pointer.
    if (gameObject == nullptr)
        Managed::Raise<System::NullReferenceException>();
    Ref<UIEventListener> listener = gameObject->GetComponent<UIEventListener>();
    // An existing listener is returned as it is, so separate callers for one object share its
    // delegates, and a plain assignment replaces what another caller has set.
    if (!VornaEngine::Object::OperatorBool(listener.Get()))
        listener = gameObject->AddComponentOfType<UIEventListener>();
    return listener;
}

void UIEventListener::Raise(System::MulticastDelegate* callback, bool gated, void* argument)
{
    // Most messages may have no delegate set; leaving here spares them the collider lookup.
    if (callback == nullptr)
        return;
    Ref<GameObject> own = GetGameObject();
    if (gated && !XeloTools::IsColliderEnabled(own.Get()))
        return;
    // The slots follow the delegate's parameters: the object first, then the argument. For a
    // VoidCallback the second slot is null and has no parameter to match.
    void* values[] = {own.Get(), argument};
    callback->Invoke(values);
}

// Values are passed by the address of the handler's own parameter, which stays valid because Raise
// returns before the handler does. OnPress(true), for example, hands over the object and the
// address of a bool holding true.
void UIEventListener::OnSubmit() { Raise(onSubmit.Get(), true); }
void UIEventListener::OnClick() { Raise(onClick.Get(), true); }
void UIEventListener::OnDoubleClick() { Raise(onDoubleClick.Get(), true); }
void UIEventListener::OnHover(bool isOver) { Raise(onHover.Get(), true, &isOver); }
void UIEventListener::OnPress(bool isPressed) { Raise(onPress.Get(), true, &isPressed); }
void UIEventListener::OnSelect(bool selected) { Raise(onSelect.Get(), true, &selected); }
void UIEventListener::OnScroll(float delta) { Raise(onScroll.Get(), true, &delta); }
void UIEventListener::OnDragStart() { Raise(onDragStart.Get(), false); }
void UIEventListener::OnDrag(Vector2 delta) { Raise(onDrag.Get(), false, &delta); }
void UIEventListener::OnDragOver() { Raise(onDragOver.Get(), true); }
void UIEventListener::OnDragOut() { Raise(onDragOut.Get(), true); }
void UIEventListener::OnDragEnd() { Raise(onDragEnd.Get(), false); }
// The dropped object is already a reference, so it is passed itself and not by address.
void UIEventListener::OnDrop(GameObject* dropped) { Raise(onDrop.Get(), true, dropped); }
void UIEventListener::OnKey(int32_t key) { Raise(onKey.Get(), true, &key); }
void UIEventListener::OnTooltip(bool show) { Raise(onTooltip.Get(), true, &show); }

// Registers one sealed delegate class inside UIEventListener, with an abstract Invoke of the given
// signature.
#define UIEVENTLISTENER_DELEGATE_CLASS(Name, Signature)                                                                                    \
    VORNA_CLASS_BEGIN(UIEventListener::Name, "", #Name, GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)               \
        VORNA_NESTED_IN(UIEventListener);                                                                                                  \
        c.AbstractMethod<Signature>("Invoke");                                                                                             \
    VORNA_CLASS_END

// Every signature starts with the listener's object, which lets one Raise serve them all. A second
// parameter must agree in type with what the handlers pass: the key, for instance, travels as an
// int32_t.
UIEVENTLISTENER_DELEGATE_CLASS(VoidCallback, void(GameObject*))
UIEVENTLISTENER_DELEGATE_CLASS(BoolCallback, void(GameObject*, bool))
UIEVENTLISTENER_DELEGATE_CLASS(FloatCallback, void(GameObject*, float))
UIEVENTLISTENER_DELEGATE_CLASS(VectorCallback, void(GameObject*, Vector2))
UIEVENTLISTENER_DELEGATE_CLASS(ObjectCallback, void(GameObject*, GameObject*))
UIEVENTLISTENER_DELEGATE_CLASS(KeyCodeCallback, void(GameObject*, int32_t))
#undef UIEVENTLISTENER_DELEGATE_CLASS

VORNA_CLASS_BEGIN(UIEventListener, "", "UIEventListener", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Internal/Event Listener");
    // The listener's own code does not touch this field, so callers can keep an object of their
    // own here for their callbacks to read.
    VORNA_FIELD(parameter).Public();
    VORNA_FIELD(onSubmit).Public();
    VORNA_FIELD(onClick).Public();
    VORNA_FIELD(onDoubleClick).Public();
    VORNA_FIELD(onHover).Public();
    VORNA_FIELD(onPress).Public();
    VORNA_FIELD(onSelect).Public();
    VORNA_FIELD(onScroll).Public();
    VORNA_FIELD(onDragStart).Public();
    VORNA_FIELD(onDrag).Public();
    VORNA_FIELD(onDragOver).Public();
    VORNA_FIELD(onDragOut).Public();
    VORNA_FIELD(onDragEnd).Public();
    VORNA_FIELD(onDrop).Public();
    VORNA_FIELD(onKey).Public();
    VORNA_FIELD(onTooltip).Public();
    VORNA_METHOD(ForObject);
    VORNA_METHOD(OnSubmit);
    VORNA_METHOD(OnClick);
    VORNA_METHOD(OnDoubleClick);
    VORNA_METHOD(OnHover);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(OnSelect);
    VORNA_METHOD(OnScroll);
    VORNA_METHOD(OnDragStart);
    VORNA_METHOD(OnDrag);
    VORNA_METHOD(OnDragOver);
    VORNA_METHOD(OnDragOut);
    VORNA_METHOD(OnDragEnd);
    VORNA_METHOD(OnDrop);
    VORNA_METHOD(OnKey);
    VORNA_METHOD(OnTooltip);
VORNA_CLASS_END
