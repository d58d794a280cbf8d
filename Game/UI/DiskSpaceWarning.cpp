/*
 * Decides once per Check call whether the storage-hungry option may be offered. It logs the free
 * space, then takes one of three ways: shut the switch and save 0, save 0 as a first default, or
 * leave everything alone. Nothing here switches the widgets back on, so a shut switch stays shut
 * until other code reopens it.
 */
#include "Game/UI/DiskSpaceWarning.h"

#include <string>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/Services/DiskSpaceQuery.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/iOS/Device.h"
#include "UIToolkit/Interaction/UIToggle.h"

namespace diskspacewarning
{
// Generations 13 and 16 are left out on purpose: Check gives them a default, not a ban.
bool IsTooWeak(int32_t generation)
{
    switch (generation)
    {
        case 7: case 8: case 9: case 10: case 11: case 12: case 14: case 15:
            return true;
    }
    return false;
}
}

void DiskSpaceWarning::Check()
{
    using namespace GameNames::SceneWidgets;
    const int32_t freeMegabytes = DiskSpaceQuery::FreeDiskSpaceMegabytes(false);
    VornaEngine::Debug::LogMessage(System::String::New((kFreeSpaceLog + std::to_string(freeMegabytes)).c_str()).Get());
    const int32_t generation = VornaEngine::iOS::Device::GetGeneration();
    Managed::Ref<System::String> key = System::String::New(kStorageGuardedOption);
    // Either reason is enough; 249 free megabytes shut the switch, 250 do not.
    if (diskspacewarning::IsTooWeak(generation) || freeMegabytes < kMinimumFreeMegabytes)
    {
        // Written without a HasKey test, so it also replaces a choice saved earlier.
        VornaEngine::PlayerPrefs::SetIntChecked(key.Get(), 0);
        GetComponent<UIToggle>()->SetEnabled(false);
        GetComponent<VornaEngine::Collider>()->SetEnabled(false);
        hiddenA->SetEnabled(false);
        hiddenB->SetEnabled(false);
        hiddenC->SetEnabled(false);
        unavailableLook->SetEnabled(true);
    }
    else if ((generation == 13 || generation == 16) && !VornaEngine::PlayerPrefs::HasKey(key.Get()))
    {
        VornaEngine::PlayerPrefs::SetIntChecked(key.Get(), 0);
    }
}

VORNA_CLASS_BEGIN(DiskSpaceWarning, "", "DiskSpaceWarning", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(hiddenA).Public();
    VORNA_FIELD(hiddenB).Public();
    VORNA_FIELD(hiddenC).Public();
    VORNA_FIELD(unavailableLook).Public();
    VORNA_METHOD(Check);
VORNA_CLASS_END
