/*
 * Keeps one user choice in PlayerPrefs and restores it when the object is enabled. Awake finds the
 * control on the same object, OnEnable subscribes a save method to its change callbacks and loads
 * the stored value, and OnDisable unsubscribes. With no popup list, toggle or progress bar
 * present, the toggles below the object act as a group: the name of the active one is stored, and
 * this happens on disable rather than on change. The load and save methods share the key from
 * GetKey.
 */
#include "UIToolkit/Interaction/UISavedOption.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/Interaction/UIPopupList.h"
#include "UIToolkit/Interaction/UIToggle.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/UI/UIProgressBar.h"

using Managed::Ref;
using System::String;
using VornaEngine::Object;
using VornaEngine::PlayerPrefs;

namespace uisavedoption
{
// Builds a new delegate on each call, so the removal in OnDisable depends on delegates being
// matched by target and method, not by identity.
Ref<EventDelegate::Handler> Callback(UISavedOption* option, const char* method)
{
    return Managed::Cast<EventDelegate::Handler>(System::MulticastDelegate::Create(
        EventDelegate::Handler::StaticClass(), option, *UISavedOption::StaticClass().FindMethod(method)).Get());
}

// The toggles below the object, inactive ones included.
Ref<System::Array> GroupToggles(UISavedOption* option)
{
    return option->GetGameObject()->GetComponentsArrayRecursive<UIToggle>(true);
}
}

// Without an explicit key name the object's name is part of the key. Renaming the object then
// loses sight of the stored value, and two objects of the same name share one.
Ref<String> UISavedOption::GetKey()
{
    if (keyName != nullptr && keyName->GetLength() > 0)
        return keyName;
    return String::Concat(String::New(kKeyPrefix).Get(), GetGameObject()->GetName().Get());
}

void UISavedOption::Awake()
{
    popupList = GetComponent<UIPopupList>();
    toggle = GetComponent<UIToggle>();
    progressBar = GetComponent<UIProgressBar>();
}

void UISavedOption::OnEnable()
{
    if (Object::OperatorBool(popupList.Get()))
    {
        // Subscribed before the stored text is applied, so restoring notifies SaveSelection too,
        // which writes the same text back.
        EventDelegate::Add(popupList->onChange.Get(), uisavedoption::Callback(this, "SaveSelection").Get());
        Ref<String> stored = PlayerPrefs::GetString(GetKey().Get(), String::New("").Get());
        if (stored != nullptr && stored->GetLength() > 0)
            popupList->SetValue(stored.Get());
    }
    else if (Object::OperatorBool(toggle.Get()))
    {
        EventDelegate::Add(toggle->onChange.Get(), uisavedoption::Callback(this, "SaveState").Get());
        // The toggle's own starting state is the default when nothing is stored. Any non-zero
        // number counts as on; SaveState writes 1 or 0.
        toggle->SetValue(PlayerPrefs::GetInt(GetKey().Get(), toggle->startsActive ? 1 : 0) != 0);
    }
    else if (Object::OperatorBool(progressBar.Get()))
    {
        EventDelegate::Add(progressBar->changeCallbacks.Get(), uisavedoption::Callback(this, "SaveProgress").Get());
        // The bar's present value is the default, so a first run leaves it as it was set up.
        progressBar->SetValue(PlayerPrefs::GetFloat(GetKey().Get(), progressBar->GetValue()));
    }
    else
    {
        Ref<String> stored = PlayerPrefs::GetString(GetKey().Get(), String::New("").Get());
        Ref<System::Array> toggles = uisavedoption::GroupToggles(this);
        for (int32_t i = 0; i < toggles->GetLength(); ++i)
        {
            UIToggle* member = toggles->At<Ref<UIToggle>>(i).Get();
            // The match is by object name, so the names within a group must differ; two toggles
            // with the stored name would both be switched on.
            member->SetValue(stored != nullptr && member->GetGameObject()->GetName()->Equals(stored.Get()));
        }
    }
}

void UISavedOption::OnDisable()
{
    if (Object::OperatorBool(toggle.Get()))
        EventDelegate::Remove(toggle->onChange.Get(), uisavedoption::Callback(this, "SaveState").Get());
    else if (Object::OperatorBool(popupList.Get()))
        EventDelegate::Remove(popupList->onChange.Get(), uisavedoption::Callback(this, "SaveSelection").Get());
    else if (Object::OperatorBool(progressBar.Get()))
        EventDelegate::Remove(progressBar->changeCallbacks.Get(), uisavedoption::Callback(this, "SaveProgress").Get());
    else
    {
        Ref<System::Array> toggles = uisavedoption::GroupToggles(this);
        for (int32_t i = 0; i < toggles->GetLength(); ++i)
        {
            UIToggle* member = toggles->At<Ref<UIToggle>>(i).Get();
            // The first active toggle found is stored and the search ends. If none is active
            // nothing is written, and the earlier choice stays stored.
            if (member->GetValue())
            {
                PlayerPrefs::SetStringChecked(GetKey().Get(), member->GetGameObject()->GetName().Get());
                return;
            }
        }
    }
}

void UISavedOption::SaveSelection()
{
    // The value comes from the list that is current while callbacks run, not from the popupList
    // field. With no current list nothing is saved.
    if (UIPopupList* popup = UIPopupList::current.Get())
        PlayerPrefs::SetStringChecked(GetKey().Get(), popup->GetValue().Get());
}

void UISavedOption::SaveState()
{
    if (UIToggle* changed = UIToggle::GetCurrent())
        PlayerPrefs::SetIntChecked(GetKey().Get(), changed->GetValue() ? 1 : 0);
}

void UISavedOption::SaveProgress()
{
    if (UIProgressBar* bar = UIProgressBar::GetCurrent())
        PlayerPrefs::SetFloatChecked(GetKey().Get(), bar->GetValue());
}

VORNA_CLASS_BEGIN(UISavedOption, "", "UISavedOption", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Saved Option");
    VORNA_FIELD(keyName).Public();
    // The three control references are not serialized; Awake fills them again from the object's
    // components.
    VORNA_FIELD(popupList).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(toggle).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(progressBar).Flags(Managed::kFieldNotSerialized);
    VORNA_NAMED_METHOD("get_key", GetKey);
    VORNA_METHOD(Awake);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(SaveSelection);
    VORNA_METHOD(SaveState);
    VORNA_METHOD(SaveProgress);
VORNA_CLASS_END
