/*
 * Fills the popup list on the same object with the available languages in Awake, then subscribes
 * to its changes in Start. A change runs the static SelectCurrentValue, which takes the value from
 * the popup that is notifying, so it needs no instance.
 */
#include "UIToolkit/Interaction/LanguageSelection.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Interaction/UIPopupList.h"
#include "UIToolkit/Internal/Localization.h"

using Managed::Ref;

Ref<EventDelegate::Handler> LanguageSelection::s_Callback;

void LanguageSelection::Awake()
{
    list = GetComponent<UIPopupList>();
    Refresh();
}

void LanguageSelection::Refresh()
{
    if (!VornaEngine::Object::OperatorBool(list.Get()))
        return;
    Ref<System::Array> languages = Localization::get_languageList();
    if (!languages)
        return;
    // Emptied first so that a repeated Refresh does not list languages twice. With no language
    // list the method has already returned and the old items stay.
    list->Clear();
    for (int32_t i = 0; i < languages->GetLength(); ++i)
        list->items->Add(static_cast<System::String*>(languages->GetRef(i)));
    list->SetValue(Localization::get_language().Get());
}

void LanguageSelection::Start()
{
    if (!VornaEngine::Object::OperatorBool(list.Get()))
        return;
    // Created by the first instance to start and reused by later ones. The method is found by its
    // registered name, so renaming it means changing this string too.
    if (!s_Callback)
        s_Callback = Managed::Cast<EventDelegate::Handler>(System::MulticastDelegate::Create(
            EventDelegate::Handler::StaticClass(), nullptr, *StaticClass().FindMethod("SelectCurrentValue")).Get());
    EventDelegate::Add(list->onChange.Get(), s_Callback.Get());
}

void LanguageSelection::SelectCurrentValue()
{
    // Without a notifying popup the language stays as it is.
    if (UIPopupList* popup = UIPopupList::current.Get())
        Localization::set_language(popup->GetValue().Get());
}

VORNA_CLASS_BEGIN(LanguageSelection, "", "LanguageSelection", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Language Selection");
    VORNA_FIELD(list).Flags(Managed::kFieldNotSerialized);
    c.Static("changeCallback", &s_Callback);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(Refresh);
    VORNA_METHOD(SelectCurrentValue);
VORNA_CLASS_END
