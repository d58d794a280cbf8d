// OptionToggleBinder: binds a settings toggle to an integer preference (1 on, 0 off). A change
// stores the value, makes the game data re-read its options and shows the on or the off part;
// a refresh reads the preference back into the toggle, and while the option's unlock (a
// cloud-mirrored progress flag) is missing greys it out and shows the extra part instead. The
// storage-hungry option is only stored once its guard has created its preference, and every
// refresh lets that guard judge the device again.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Behaviour;
}
class UIToggle;

class OptionToggleBinder : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(OptionToggleBinder, VornaEngine::GameBehaviour)
public:
    // A switch the scene gave its preference starts at the stored value (the toggle's start
    // announces the value it starts with, which would otherwise overwrite the preference).
    void Awake()
    {
        if (PrefKey != nullptr)
            Refresh();
    }
    // The toggle's change callback (or its engine message).
    void OnToggleChanged();
    // Takes the sibling toggle, locks or unlocks it and sets its value from the preference.
    void Refresh();

    // --- Fields, in declaration order ---
    Managed::Ref<System::String> UnlockKey;
    Managed::Ref<System::String> PrefKey;
    Managed::Ref<UIToggle> Toggle;
    Managed::Ref<VornaEngine::Behaviour> OnPart;
    Managed::Ref<VornaEngine::Behaviour> OffPart;
    Managed::Ref<VornaEngine::Behaviour> ExtraPart;

private:
    bool IsStorageGuarded() const;
    // The second behaviour on this object, switched with the toggle.
    Managed::Ref<VornaEngine::Behaviour> SecondSiblingBehaviour();
};
