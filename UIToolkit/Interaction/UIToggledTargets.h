// The set-up shared by the toggle-following components: an old single target joins activate
// (or deactivate when inverse) while both lists are empty and is dropped otherwise; then the
// component's Toggle joins the onChange list of the toggle on its object.
#pragma once

#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/Interaction/UIToggle.h"

namespace UIToggledTargets
{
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
