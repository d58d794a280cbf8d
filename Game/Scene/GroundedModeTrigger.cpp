/*
 * Splits the reaction to the rider into two stages: the enter event only sets a latch, and the
 * per-frame check selects the mode later, when its conditions hold together. SetUp has to fill the
 * links before either stage runs, since both read the rider through Require.
 */
#include "Game/Scene/GroundedModeTrigger.h"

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

void GroundedModeTrigger::SetUp()
{
    guidedlevel::FindLinks(*this);
}

void GroundedModeTrigger::OnTriggerEnter(VornaEngine::Collider* other)
{
    if (Require(Require(other).GetGameObject()).GetName()->Equals(GameNames::Rider::kRiderObject) && !Require(rider).get_IsHalted())
        armed = true;
}

void GroundedModeTrigger::Poll()
{
    if (!armed)
        return;
    RiderController& state = Require(rider);
    // A failed test leaves armed set, so the check repeats next frame. A rider who enters in
    // mid-air gets the mode on the first later frame with both contacts true.
    if (state.get_IsHalted() || Require(controls).get_IsLocked() || Require(GameDataManager::GetInstance()).IsRideHeld ||
        Require(ui).get_IsWaitingToStart() || !(state.get_Contact1() && state.get_Contact2()))
        return;
    Require(modePanel).SelectMode(kMode);
    // Clearing the latch makes one entry select the mode once.
    armed = false;
}

VORNA_CLASS_BEGIN(GroundedModeTrigger, "", "GroundedModeTrigger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(modePanel);
    VORNA_FIELD(ui);
    VORNA_FIELD(rider);
    VORNA_FIELD(controls);
    VORNA_FIELD(armed);
    VORNA_METHOD(Start);
    VORNA_METHOD(SetUp);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_METHOD(Update);
    VORNA_METHOD(Poll);
    VORNA_METHOD(Disarm);
VORNA_CLASS_END
