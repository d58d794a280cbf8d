// The set-up shared by the toggle-following components: an old single target joins activate
// (or deactivate when inverse) while both lists are empty and is dropped otherwise; then the
// component's Toggle joins the onChange list of the toggle on its object.
#pragma once

#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/Interaction/UIToggle.h"

namespace UIToggledTargets
{
// Construct's two empty lists.
template<class Follower>
void MakeLists(Follower& follower)
{
    follower.activate = Managed::New<typename Follower::List>();
    follower.deactivate = Managed::New<typename Follower::List>();
}

// The toggle's value reaches the targets: set(target, value) for each set target of activate,
// set(target, !value) for each of deactivate.
template<class Follower, class Set>
void Apply(Follower& follower, bool value, Set set)
{
    for (int32_t i = 0; i < follower.activate->GetCount(); ++i)
        if (auto* target = follower.activate->GetItem(i).Get(); VornaEngine::Object::OperatorBool(target))
            set(target, value);
    for (int32_t i = 0; i < follower.deactivate->GetCount(); ++i)
        if (auto* target = follower.deactivate->GetItem(i).Get(); VornaEngine::Object::OperatorBool(target))
            set(target, !value);
}

template<class Follower>
void Subscribe(Follower& follower)
{
    if (VornaEngine::Object::OperatorBool(follower.legacyTarget.Get()))
    {
        if (follower.activate->GetCount() == 0 && follower.deactivate->GetCount() == 0)
            (follower.legacyInverse ? follower.deactivate : follower.activate)->Add(follower.legacyTarget);
        else
            follower.legacyTarget = nullptr;
    }
    Managed::Ref<UIToggle> toggle = follower.template GetComponent<UIToggle>();
    if (!VornaEngine::Object::OperatorBool(toggle.Get()))
        Managed::Raise<System::NullReferenceException>();
    Managed::Ref<EventDelegate> entry = Managed::New<EventDelegate>();
    entry->ConstructWithTarget(&follower, System::String::New("Toggle").Get());
    EventDelegate::AddEntry(toggle->onChange.Get(), entry.Get());
}

// The value being announced; outside an announcement this raises NullReferenceException.
inline bool CurrentValue()
{
    UIToggle* toggle = UIToggle::GetCurrent();
    if (toggle == nullptr)
        Managed::Raise<System::NullReferenceException>();
    return toggle->GetValue();
}
}
