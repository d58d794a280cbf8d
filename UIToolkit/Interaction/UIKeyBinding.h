// UIKeyBinding: a keyboard or controller key acting on the object it sits on: its press and
// release send the press and click messages a pointer would (through the event camera's
// Notify), and its release can hover the object. A modifier rule must hold, and nothing happens
// while a text field has the keyboard.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "UIToolkit/Internal/GrowList.h"

class UIKeyBinding : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIKeyBinding, VornaEngine::GameBehaviour)
public:
    enum Modifier : int32_t
    {
        Any = 0,
        Shift = 1,
        Control = 2,
        Alt = 3,
        NoModifier = 4,
    };
    enum Action : int32_t
    {
        PressAndClick = 0,
        Select = 1,
        All = 2,
    };
    using List = GrowList<Managed::Ref<UIKeyBinding>>;

    static List& GetList();
    // Some enabled binding has the key (destroyed entries skipped).
    static bool IsBound(int32_t key);

    virtual void OnEnable();
    virtual void OnDisable();
    // On an input field the binding listens to its submit, so the key that submitted the text
    // does not select the field again on its release.
    virtual void Start();
    virtual void OnSubmit();
    virtual bool IsModifierActive();
    virtual void Update();
    virtual void OnBindingPress(bool pressed);
    virtual void OnBindingClick();

    int32_t keyCode = 0;
    int32_t modifier = Any;
    int32_t action = PressAndClick;
    bool isKeyPressed = false;
    bool ignoreKeyUp = false;
    bool isInput = false;

private:
    static Managed::Ref<List> s_List;
};
