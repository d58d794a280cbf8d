/*
 * Separates noticing the rider from changing the mode: OnTriggerEnter filters the contact and sets
 * a flag, and Update selects the mode once the rider and the UI are both ready. Start must have
 * found all three components first, since both callbacks use them unchecked.
 */
#include "Game/Flow/RunModeSelectTrigger.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/ModeButtonPanel.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"

void RunModeSelectTrigger::Start()
{
    ui = gamefind::FindObject(GameNames::Scoring::kUIObjectName)->GetComponent<UIController>();
    modePanel = gamefind::FindObject(GameNames::LevelScripts::kModePanelObject)->GetComponent<ModeButtonPanel>();
    rider = gamefind::FindObject(GameNames::Rider::kRiderObject)->GetComponent<RiderController>();
}

void RunModeSelectTrigger::OnTriggerEnter(VornaEngine::Collider* other)
{
    if (rider->get_IsHalted() || !gamerequire::Require(other).GetName()->Equals(GameNames::RunEnd::kModeSelectEntrant))
        return;
    // An entry during a start is ignored, whereas a start that begins after this point merely
    // delays the request in Update.
    if (!rider->get_IsStarting())
        pending = true;
}

void RunModeSelectTrigger::Update()
{
    if (!pending || rider->get_IsStarting() || ui->get_IsWaitingToStart())
        return;
    SelectMode();
    // Several entries before this point share the one flag and cause a single selection.
    pending = false;
}

void RunModeSelectTrigger::SelectMode()
{
    modePanel->SelectMode(kStartMode);
}

VORNA_CLASS_BEGIN(RunModeSelectTrigger, "", "RunModeSelectTrigger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(ui);
    VORNA_FIELD(modePanel);
    VORNA_FIELD(rider);
    VORNA_FIELD(pending);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_METHOD(Update);
    VORNA_METHOD(SelectMode);
VORNA_CLASS_END
