/*
 * ShowDialog is the single switch behind all three buttons, so the normal panel and the
 * confirmation objects are never switched separately. Confirm closes the dialog, clears the stores
 * and then refreshes whatever displays saved values; the refreshes must follow the deletion, or
 * they would show the old values again.
 */
#include "Game/Menus/ProgressReset.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Menus/AudioModeSetting.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Rider/BikeAppearance.h"
#include "Game/UI/MainMenu.h"
#include "Game/World/Interface/OptionToggleBinder.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "UIToolkit/Interaction/LanguageSelection.h"

using gamerequire::Require;

void ProgressReset::ShowDialog(bool confirming)
{
    // The panel gets the opposite state of the three objects: confirming hides it and shows them,
    // cancelling does the reverse.
    Require(normalPanel).SetActive(!confirming);
    for (VornaEngine::GameObject* object : {confirmObjectA.Get(), confirmObjectB.Get(), confirmObjectC.Get()})
        Require(object).SetActive(confirming);
}

void ProgressReset::ShowConfirm()
{
    ShowDialog(true);
}

void ProgressReset::Cancel()
{
    ShowDialog(false);
}

// Nothing asks again: the confirmation's button deletes every saved value at once.
void ProgressReset::Confirm()
{
    ShowDialog(false);
    // Both stores have to be emptied before the first refresh, since values are kept in plain
    // preferences and in the cloud-mirrored ones.
    VornaEngine::PlayerPrefs::DeleteAll();
    CloudPrefs::DeleteAll();
    // The menu is found by its object's name at the moment of the reset, while the other receivers
    // are references held in fields.
    Require(Require(gamefind::FindObject(GameNames::Controls::kMenuObject)).GetComponent<MainMenu>()).RefreshFromOutside();
    Require(appearance).ApplySelection();
    Require(audioMode).RefreshLabel();
    Require(languagePopup).Refresh();
    // A further option switch needs its own field and a place in this list, or it would keep
    // showing its state from before the reset.
    for (OptionToggleBinder* option : {switch1.Get(), switch2.Get(), switch3.Get(), switch4.Get(), switch5.Get(), switch6.Get(), switch7.Get()})
        Require(option).Refresh();
}

VORNA_CLASS_BEGIN(ProgressReset, "", "ProgressReset", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(normalPanel).Public();
    VORNA_FIELD(confirmObjectA).Public();
    VORNA_FIELD(confirmObjectB).Public();
    VORNA_FIELD(confirmObjectC).Public();
    VORNA_FIELD(appearance).Public();
    VORNA_FIELD(audioMode).Public();
    VORNA_FIELD(languagePopup).Public();
    VORNA_FIELD(switch1).Public();
    VORNA_FIELD(switch2).Public();
    VORNA_FIELD(switch3).Public();
    VORNA_FIELD(switch4).Public();
    VORNA_FIELD(switch5).Public();
    VORNA_FIELD(switch6).Public();
    VORNA_FIELD(switch7).Public();
    VORNA_METHOD(ShowConfirm);
    VORNA_METHOD(Cancel);
    VORNA_METHOD(Confirm);
VORNA_CLASS_END
