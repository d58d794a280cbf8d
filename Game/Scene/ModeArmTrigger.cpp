/*
 * Works as a latch: the enter event sets armed, Update acts while it is set, and the exit event or
 * the panel's FlagQ clears it. The links found in Start are needed by all three.
 */
#include "Game/Scene/ModeArmTrigger.h"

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

namespace
{
bool IsRider(VornaEngine::Collider* other)
{
    return Require(other).GetName()->Equals(GameNames::Rider::kRiderObject);
}
}

void ModeArmTrigger::Start()
{
    guidedlevel::FindLinks(*this);
}

void ModeArmTrigger::OnTriggerEnter(VornaEngine::Collider* other)
{
    // These conditions are judged only at the enter event. A rider who is halted at that moment
    // does not arm the trigger by moving off later; it takes another enter event.
    if (!IsRider(other) || armed || Require(rider).get_IsHalted() || Require(ui).get_StateFlag01() || Require(modePanel).get_FlagQ())
        return;
    armed = true;
}

void ModeArmTrigger::Update()
{
    if (!armed)
        return;
    ModeButtonPanel& panel = Require(modePanel);
    // FlagQ is tested before stepping, so no step follows once it is set. A halted rider or
    // StateFlag01 only pauses the stepping and leaves armed as it is.
    if (panel.get_FlagQ())
        armed = false;
    else if (!Require(rider).get_IsHalted() && !Require(ui).get_StateFlag01())
        panel.StepB();
}

void ModeArmTrigger::OnTriggerExit(VornaEngine::Collider* other)
{
    if (!IsRider(other))
        return;
    armed = false;
    // Runs on every exit of the rider, even if this trigger was never armed.
    Require(GameDataManager::GetInstance()).MenuShown = false;
}

VORNA_CLASS_BEGIN(ModeArmTrigger, "", "ModeArmTrigger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(modePanel);
    VORNA_FIELD(rider);
    VORNA_FIELD(ui);
    VORNA_FIELD(armed);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_METHOD(OnTriggerExit);
VORNA_CLASS_END
