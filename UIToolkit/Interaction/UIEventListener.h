// UIEventListener: one code delegate per event message of the event camera, so code can react
// to an object's pointer events without a component of its own (ForObject adds it on demand).
// Every callback gets the listener's object first. While the object's collider is off only the
// drag start, drag and drag end callbacks run, so a drag begun earlier finishes its notices.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Vector2.h"

class UIEventListener : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIEventListener, VornaEngine::GameBehaviour)
public:
    // (GameObject); (GameObject, bool); (GameObject, float); (GameObject, Vector2);
    // (GameObject, GameObject); (GameObject, key code).
#define UIEVENTLISTENER_DELEGATE(Name)                                                                                                     \
    class Name : public System::MulticastDelegate                                                                                          \
    {                                                                                                                                      \
        VORNA_CLASS(Name, System::MulticastDelegate)                                                                                       \
    };
    UIEVENTLISTENER_DELEGATE(VoidCallback)
    UIEVENTLISTENER_DELEGATE(BoolCallback)
    UIEVENTLISTENER_DELEGATE(FloatCallback)
    UIEVENTLISTENER_DELEGATE(VectorCallback)
    UIEVENTLISTENER_DELEGATE(ObjectCallback)
    UIEVENTLISTENER_DELEGATE(KeyCodeCallback)
#undef UIEVENTLISTENER_DELEGATE

    // The object's listener, added when it has none; a null object raises NullReferenceException.
    static Managed::Ref<UIEventListener> ForObject(VornaEngine::GameObject* gameObject);

    void OnSubmit();
    void OnClick();
    void OnDoubleClick();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnSelect(bool selected);
    void OnScroll(float delta);
    void OnDragStart();
    void OnDrag(VornaEngine::Vector2 delta);
    void OnDragOver();
    void OnDragOut();
    void OnDragEnd();
    void OnDrop(VornaEngine::GameObject* dropped);
    void OnKey(int32_t key);
    void OnTooltip(bool show);

    Managed::Ref<System::Object> parameter;
    Managed::Ref<VoidCallback> onSubmit;
    Managed::Ref<VoidCallback> onClick;
    Managed::Ref<VoidCallback> onDoubleClick;
    Managed::Ref<BoolCallback> onHover;
    Managed::Ref<BoolCallback> onPress;
    Managed::Ref<BoolCallback> onSelect;
    Managed::Ref<FloatCallback> onScroll;
    Managed::Ref<VoidCallback> onDragStart;
    Managed::Ref<VectorCallback> onDrag;
    Managed::Ref<VoidCallback> onDragOver;
    Managed::Ref<VoidCallback> onDragOut;
    Managed::Ref<VoidCallback> onDragEnd;
    Managed::Ref<ObjectCallback> onDrop;
    Managed::Ref<KeyCodeCallback> onKey;
    Managed::Ref<BoolCallback> onTooltip;

private:
    // Calls a set delegate with this object and the argument (a value's address or an object),
    // when gated only while the collider is on.
    void Raise(System::MulticastDelegate* callback, bool gated, void* argument = nullptr);
};
