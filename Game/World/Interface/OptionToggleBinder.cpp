/*
 * The preference is the lasting state and the toggle its view: OnToggleChanged writes from toggle
 * to preference, Refresh reads the other way. Both use PrefKey, while the lock depends on
 * UnlockKey alone.
 */
#include "Game/World/Interface/OptionToggleBinder.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/UI/DiskSpaceWarning.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "UIToolkit/Interaction/UIToggle.h"

void OptionToggleBinder::OnToggleChanged()
{
    const bool on = Toggle->GetValue();
    // The guarded option is not written while its key is absent; other options are written on each
    // change.
    if (!IsStorageGuarded() || VornaEngine::PlayerPrefs::HasKey(PrefKey.Get()))
        VornaEngine::PlayerPrefs::SetIntChecked(PrefKey.Get(), on ? 1 : 0);
    // The options are loaded after the store, so that they pick up the new value.
    GameDataManager::s_Instance->LoadOptions();
    OnPart->SetEnabled(on);
    OffPart->SetEnabled(!on);
    ExtraPart->SetEnabled(false);
}

void OptionToggleBinder::Refresh()
{
    Toggle = GetComponent<UIToggle>();
    // A null or zero-length key means the option needs no unlock. With a key, a stored value other
    // than 1 locks it.
    const bool locked = UnlockKey != nullptr && UnlockKey->GetLength() > 0 && CloudPrefs::GetInt(UnlockKey.Get()) != 1;
    Toggle->SetEnabled(!locked);
    SecondSiblingBehaviour()->SetEnabled(!locked);
    if (locked)
    {
        OnPart->SetEnabled(false);
        OffPart->SetEnabled(false);
        ExtraPart->SetEnabled(true);
    }
    // A preference that was never stored reads as 0 and shows as off.
    Toggle->SetValue(VornaEngine::PlayerPrefs::GetInt(PrefKey.Get(), 0) == 1);
    if (IsStorageGuarded())
        GetComponent<DiskSpaceWarning>()->Check();
}

bool OptionToggleBinder::IsStorageGuarded() const
{
    return PrefKey != nullptr && PrefKey->Equals(GameNames::SceneWidgets::kStorageGuardedOption);
}

Managed::Ref<VornaEngine::Behaviour> OptionToggleBinder::SecondSiblingBehaviour()
{
    Managed::Ref<System::Array> behaviours = GetGameObject()->GetComponentsArray<VornaEngine::Behaviour>();
    // Index 1 depends on the order of the components on this object, so adding or reordering
    // behaviours can change which one is switched.
    return Managed::Cast<VornaEngine::Behaviour>(behaviours->GetRef(1));
}

VORNA_CLASS_BEGIN(OptionToggleBinder, "", "OptionToggleBinder", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(UnlockKey).Public();
    VORNA_FIELD(PrefKey).Public();
    VORNA_FIELD(Toggle).Public();
    VORNA_FIELD(OnPart).Public();
    VORNA_FIELD(OffPart).Public();
    VORNA_FIELD(ExtraPart).Public();
    VORNA_METHOD(Awake);
    VORNA_METHOD(OnToggleChanged);
    VORNA_METHOD(Refresh);
VORNA_CLASS_END
