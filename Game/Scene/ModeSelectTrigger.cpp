/*
 * Follows one of two paths set by waitForUnlock: either the enter event selects the mode itself,
 * or it only sets pending and Update selects a different mode on a later frame. Start must have
 * found the links first.
 */
#include "Game/Scene/ModeSelectTrigger.h"

#include "Game/Controls/PlayerControls.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scene/GuidedLevelLinks.h"
#include "Game/UI/ModeButtonPanel.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"

using gamerequire::Require;

void ModeSelectTrigger::Start()
{
    guidedlevel::FindLinks(*this);
}

void ModeSelectTrigger::OnTriggerEnter(VornaEngine::Collider* other)
{
    if (!Require(other).GetName()->Equals(GameNames::Rider::kRiderObject) || Require(rider).get_IsHalted())
        return;
    // The lock is read at entry only. With waitForUnlock set and the controls not locked, the
    // entry has no effect at all.
    if (!waitForUnlock)
        Require(modePanel).SelectMode(kEnterMode);
    else if (Require(controls).get_IsLocked())
        pending = true;
}

void ModeSelectTrigger::Update()
{
    // The ride-hold flag is the play state the UI manager holds while a screen freezes play.
    if (!pending || Require(GameDataManager::GetInstance()).IsRideHeld || Require(rider).get_IsHalted() || Require(ui).get_IsWaitingToStart())
        return;
    Require(modePanel).SelectMode(kUnlockedMode);
    // Frames that return early keep pending, so the request waits as long as it must; clearing it
    // here stops the selection from repeating every frame.
    pending = false;
}

VORNA_CLASS_BEGIN(ModeSelectTrigger, "", "ModeSelectTrigger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(waitForUnlock).Public();
    VORNA_FIELD(modePanel);
    VORNA_FIELD(ui);
    VORNA_FIELD(rider);
    VORNA_FIELD(controls);
    VORNA_FIELD(pending);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(OnTriggerEnter);
VORNA_CLASS_END
