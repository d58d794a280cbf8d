/*
 * Looks up a key in the localization table and hands the result to the widget on the same object.
 * Start, a later OnEnable and a language change all lead to OnLanguageChanged, which passes the
 * found text to SetShownValue. There the type of the widget decides whether a label, an input
 * field or a sprite receives it.
 */
#include "UIToolkit/UI/UILocalize.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Interaction/UIInput.h"
#include "UIToolkit/Internal/XeloStrings.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UISprite.h"

void UILocalize::SetShownValue(System::String* value)
{
    if (XeloStrings::IsEmpty(value))
        return;
    Managed::Ref<UIWidget> widget = GetComponent<UIWidget>();
    if (auto* label = Managed::As<UILabel>(widget.Get()))
    {
        // The label of an input field shows the field's default text while it is empty.
        Managed::Ref<UIInput> input = XeloTools::FindComponentUpward<UIInput>(GetGameObject().Get());
        // Only the input field that owns this very label takes the value; another label below the
        // same field is set directly.
        if (VornaEngine::Object::OperatorBool(input.Get()) && VornaEngine::Object::OperatorEquals(input->label.Get(), label))
            input->SetDefaultText(value);
        else
            label->SetText(value);
        return;
    }
    if (auto* sprite = Managed::As<UISprite>(widget.Get()))
    {
        Managed::Ref<UIButton> button = XeloTools::FindComponentUpward<UIButton>(GetGameObject().Get());
        // A button that colours this sprite's object has a normal sprite of its own, so it must
        // learn the new name too.
        if (VornaEngine::Object::OperatorBool(button.Get()) &&
            VornaEngine::Object::OperatorEquals(button->colorTarget.Get(), sprite->GetGameObject().Get()))
            button->SetNormalSprite(value);
        sprite->SetSpriteName(value);
        sprite->SnapToPixels();
    }
}

void UILocalize::OnLanguageChanged()
{
    if (XeloStrings::IsEmpty(key.Get()))
    {
        Managed::Ref<UILabel> label = GetComponent<UILabel>();
        // The key is stored before the label's text is replaced, so later language changes look up
        // the key and not an earlier translation.
        if (VornaEngine::Object::OperatorBool(label.Get()))
            key = label->GetText();
    }
    if (!XeloStrings::IsEmpty(key.Get()))
        SetShownValue(Localization::Get(key.Get()).Get());
}

void UILocalize::OnEnable()
{
    // The engine enables a component before its first Start, so this leaves the first lookup to
    // Start and acts only on later enabling.
    if (started)
        OnLanguageChanged();
}

void UILocalize::Start()
{
    started = true;
    OnLanguageChanged();
}

VORNA_CLASS_BEGIN(UILocalize, "", "UILocalize", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Localize");
    VORNA_FIELD(key).Public();
    VORNA_FIELD(started);
    VORNA_NAMED_METHOD("set_value", SetShownValue);
    VORNA_METHOD(OnLanguageChanged);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(Start);
VORNA_CLASS_END
