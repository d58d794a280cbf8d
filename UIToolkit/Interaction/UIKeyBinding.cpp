/*
 * Enabled bindings enter one shared list that IsBound searches, while each polls its own key in
 * Update. A key press raises isKeyPressed and its release lowers it, so a release acts only if
 * this binding saw the press. On an input field, OnSubmit raises ignoreKeyUp to hold back the
 * selection on the next release. The current key is set in the event camera before press and click
 * messages go out, so receivers can ask which key caused them.
 */
#include "UIToolkit/Interaction/UIKeyBinding.h"

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIInput.h"

Managed::Ref<UIKeyBinding::List> UIKeyBinding::s_List;

// Created on first use, so IsBound finds an empty list, not null, before any binding was enabled.
UIKeyBinding::List& UIKeyBinding::GetList()
{
    if (!s_List)
        s_List = Managed::New<List>();
    return *s_List;
}

bool UIKeyBinding::IsBound(int32_t key)
{
    List& bindings = GetList();
    for (int32_t i = 0; i < bindings.size; ++i)
        if (UIKeyBinding* binding = bindings[i].Get(); VornaEngine::Object::OperatorBool(binding) && binding->keyCode == key)
            return true;
    return false;
}

void UIKeyBinding::OnEnable()
{
    GetList().Add(this);
}

void UIKeyBinding::OnDisable()
{
    GetList().Remove(this);
}

void UIKeyBinding::Start()
{
    Managed::Ref<UIInput> input = GetComponent<UIInput>();
    isInput = VornaEngine::Object::OperatorBool(input.Get());
    if (!isInput)
        return;
    // The method is found by name, so OnSubmit must stay registered in the class table at the end.
    Managed::Ref<EventDelegate::Handler> submit = Managed::Cast<EventDelegate::Handler>(
        System::MulticastDelegate::Create(EventDelegate::Handler::StaticClass(), this, *StaticClass().FindMethod("OnSubmit")).Get());
    EventDelegate::Add(input->onSubmit.Get(), submit.Get());
}

// A submit caused by another key leaves the flag down, so this binding's next release still
// selects the field.
void UIKeyBinding::OnSubmit()
{
    if (UICamera::GetCurrentKey() == keyCode && IsModifierActive())
        ignoreKeyUp = true;
}

// Either side's key counts. Shift, Control and Alt allow further modifiers, so Control with Shift
// satisfies both, while NoModifier fails if one of the six is held. An unknown value gives false,
// which stops Update.
bool UIKeyBinding::IsModifierActive()
{
    switch (modifier)
    {
    case Any:
        return true;
    case Shift:
        return UICamera::KeyHeld(UICamera::kKeyLeftShift) || UICamera::KeyHeld(UICamera::kKeyRightShift);
    case Control:
        return UICamera::KeyHeld(UICamera::kKeyLeftControl) || UICamera::KeyHeld(UICamera::kKeyRightControl);
    case Alt:
        return UICamera::KeyHeld(UICamera::kKeyLeftAlt) || UICamera::KeyHeld(UICamera::kKeyRightAlt);
    case NoModifier:
        for (int32_t key : {UICamera::kKeyLeftAlt, UICamera::kKeyRightAlt, UICamera::kKeyLeftControl, UICamera::kKeyRightControl,
                            UICamera::kKeyLeftShift, UICamera::kKeyRightShift})
            if (UICamera::KeyHeld(key))
                return false;
        return true;
    default:
        return false;
    }
}

void UIKeyBinding::Update()
{
    if (UICamera::GetTextInputFocused() || keyCode == 0 || !IsModifierActive())
        return;
    const bool keyDown = UICamera::KeyDown(keyCode);
    const bool keyUp = UICamera::KeyUp(keyCode);
    // Set before the blocks below, so a press and release within one frame still sends press,
    // release and click in that order.
    if (keyDown)
        isKeyPressed = true;
    if (action == PressAndClick || action == All)
    {
        if (keyDown)
        {
            UICamera::SetCurrentKey(keyCode);
            OnBindingPress(true);
        }
        if (isKeyPressed && keyUp)
        {
            UICamera::SetCurrentKey(keyCode);
            OnBindingPress(false);
            OnBindingClick();
        }
    }
    if (keyUp && (action == Select || action == All))
    {
        if (isInput)
        {
            // Text focus is tested again because the click sent above, under All, may have moved
            // it.
            if (!ignoreKeyUp && !UICamera::GetTextInputFocused() && isKeyPressed)
                UICamera::SetSelectedObject(GetGameObject().Get());
            // Lowered whether or not it was raised, so one submit holds back one release at most.
            ignoreKeyUp = false;
        }
        else if (isKeyPressed)
            UICamera::SetHoveredObject(GetGameObject().Get());
    }
    // Cleared last, since both blocks above read it.
    if (keyUp)
        isKeyPressed = false;
}

void UIKeyBinding::OnBindingPress(bool pressed)
{
    UICamera::NotifyByName(GetGameObject().Get(), "OnPress", Managed::Box(pressed).Get());
}

void UIKeyBinding::OnBindingClick()
{
    UICamera::NotifyByName(GetGameObject().Get(), "OnClick", nullptr);
}

VORNA_CLASS_BEGIN(UIKeyBinding, "", "UIKeyBinding", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Key Binding");
    c.Static("list", &s_List);
    VORNA_FIELD(keyCode).Public();
    VORNA_FIELD(modifier).Public();
    VORNA_FIELD(action).Public();
    VORNA_FIELD(isKeyPressed).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(ignoreKeyUp).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(isInput).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(IsBound);
    VORNA_METHOD(OnEnable).Virtual();
    VORNA_METHOD(OnDisable).Virtual();
    VORNA_METHOD(Start).Virtual();
    VORNA_METHOD(OnSubmit).Virtual();
    VORNA_METHOD(IsModifierActive).Virtual();
    VORNA_METHOD(Update).Virtual();
    VORNA_METHOD(OnBindingPress).Virtual();
    VORNA_METHOD(OnBindingClick).Virtual();
VORNA_CLASS_END
