/*
 * Turns a mode number into UI actions: StateSlot picks the tag for the manager's state text, and
 * the manager opens the panel for the number. Start finds the collaborating scripts by object
 * name, while runButton has to be assigned from outside. SelectMode serves direct choices, StepA
 * and StepB walk their own counters through Step, and Update makes the automatic choice of mode 8.
 * The run button's modes set here decide what its next press does.
 */
#include "Game/UI/ModeButtonPanel.h"

#include "Game/Controls/PlayerControls.h"
#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/UI/RunMenuButton.h"
#include "Game/UI/UIController.h"
#include "Game/World/Interface/MenuToggleScript.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"

using gamerequire::Require;

namespace modebuttonpanel
{
// Mode → state slot (1-based tag number); 0: the mode has no state.
int32_t StateSlot(int32_t mode)
{
    // The index is the mode and the entry is the slot, and the order is not regular: mode 5 gives
    // slot 6, mode 6 gives slot 8 and mode 9 gives slot 7. Modes 10 to 12 have no state.
    static constexpr int32_t kSlots[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 7, 0, 0, 0, 11};
    // Negative modes and modes past the table count as having no state, so callers need no range
    // check.
    return mode >= 0 && mode < int32_t(std::size(kSlots)) ? kSlots[mode] : 0;
}

}

void ModeButtonPanel::Start()
{
    const Managed::Ref<VornaEngine::GameObject> uiObject = gamefind::FindObject(GameNames::Scoring::kUIObjectName);
    ui = Require(uiObject).GetComponent<UIController>();
    const Managed::Ref<VornaEngine::GameObject> riderObject = gamefind::FindObject(GameNames::Rider::kRiderObject);
    VornaEngine::GameObject& riding = Require(riderObject);
    controls = riding.GetComponent<PlayerControls>();
    rider = riding.GetComponent<RiderController>();
    challenges = riding.GetComponent<ChallengeManager>();
    const Managed::Ref<VornaEngine::GameObject> hintObject = gamefind::FindObject(GameNames::UIStates::kHintObject);
    // The hint object is optional at this point, but the first two steps of StepB require the
    // toggle found on it.
    if (hintObject != nullptr)
        hint = hintObject->GetComponent<MenuToggleScript>();
    flagR = false;
}

// Touches only runButton and the game data, not the references that Start looks up, so it does not
// depend on Start having run.
void ModeButtonPanel::ResetOnEnable()
{
    if (!GetEnabled())
        return;
    isBusy = false;
    flagP = false;
    // Only StepA's counter goes back to 0; stepCounterB keeps its value, so StepB goes on from the
    // step it had reached.
    stepCounterA = 0;
    GameDataManager::Instance().MenuShown = false;
    RunMenuButton& button = Require(runButton);
    button.set_ModeA(false);
    button.set_ModeB(false);
    button.set_FlagD(false);
    flagQ = true;
}

bool ModeButtonPanel::Starting()
{
    return Require(rider).get_IsStarting();
}

void ModeButtonPanel::SetStateForMode(int32_t mode)
{
    const int32_t slot = modebuttonpanel::StateSlot(mode);
    // Slots count from 1 and the tag array from 0: mode 8 has slot 10 and so takes kTags[9].
    if (slot != 0)
        Require(ui).set_StateText(System::String::New(GameNames::UIStates::kTags[slot - 1]).Get());
}

// The state text is set first, then the panel or the start notice, then the run button's modes.
// Mode 5 shows the start notice instead of opening a panel.
void ModeButtonPanel::SelectMode(int32_t mode)
{
    if (Starting())
        return;
    SetStateForMode(mode);
    if (mode == 1)
        flagQ = false;
    UIController& manager = Require(ui);
    if (mode == 5)
        manager.ShowStartNotice(5, true);
    else
    {
        manager.OpenPanelForMode(mode);
        if (mode == 0)
        {
            // Mode 0 raises the state flag and reports the menu as shown; the cases below concern
            // other modes, so it can leave here.
            manager.set_StateFlag01(true);
            GameDataManager::Instance().MenuShown = true;
            return;
        }
    }
    if (mode == 1)
        GameDataManager::Instance().MenuShown = false;
    if (mode == 7)
        Require(runButton).set_ModeA(true);
    if (mode == 5)
    {
        // The stored flags are loaded before mode B is set, because a run button press in mode B
        // saves the challenges' progress.
        Require(challenges).LoadStoredFlags();
        Require(runButton).set_ModeB(true);
    }
}

// The two numbers are separate because a step can change the state text and keep its panel:
// Step(4, 3) shows the state of mode 4 on the panel of mode 3.
void ModeButtonPanel::Step(int32_t stateMode, int32_t panelMode)
{
    SetStateForMode(stateMode);
    UIController& manager = Require(ui);
    manager.OpenPanelForMode(panelMode);
    manager.set_StateFlag01(true);
}

void ModeButtonPanel::StepA()
{
    if (Starting())
        return;
    if (stepCounterA == 0)
    {
        Step(3, 3);
        stepCounterA = 1;
        GameDataManager::Instance().MenuShown = true;
    }
    else if (stepCounterA == 1)
    {
        // The counter stays at 1, so further calls repeat this last step until ResetOnEnable sets
        // it to 0.
        Step(4, 3);
        flagP = true;
        GameDataManager::Instance().MenuShown = false;
    }
}

void ModeButtonPanel::StepB()
{
    if (Starting())
        return;
    if (stepCounterB == 0 || stepCounterB == 1)
    {
        // Counter 0 gives mode 2 and counter 1 gives mode 3; the third call, at counter 2, shows
        // mode 4 and leaves the counter there.
        const int32_t mode = stepCounterB == 0 ? 2 : 3;
        Step(mode, mode);
        ++stepCounterB;
        GameDataManager::Instance().MenuShown = true;
        Require(hint).triggerMode = true;
    }
    else if (stepCounterB == 2)
    {
        Step(4, 4);
        flagQ = true;
        GameDataManager::Instance().MenuShown = false;
    }
}

void ModeButtonPanel::Update()
{
    RiderController& r = Require(rider);
    if (r.get_StateFlag07() || !r.get_IsRiding() || r.get_IsHalted() || !isBusy || Require(controls).get_IsLocked() ||
        Require(ui).get_IsWaitingToStart())
        return;
    // SelectMode returns early while a run is starting; the state text here and mode A below are
    // set even then.
    SetStateForMode(8);
    SelectMode(8);
    Require(runButton).set_ModeA(true);
}

VORNA_CLASS_BEGIN(ModeButtonPanel, "", "ModeButtonPanel", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(ui);
    VORNA_FIELD(controls);
    VORNA_FIELD(rider);
    VORNA_FIELD(challenges);
    VORNA_FIELD(hint);
    // Start does not look this one up, and it is required by ResetOnEnable, Update and
    // SelectMode's modes 5 and 7.
    VORNA_FIELD(runButton).Public();
    VORNA_FIELD(stepCounterA);
    VORNA_FIELD(stepCounterB);
    VORNA_FIELD(flagP);
    VORNA_FIELD(flagQ);
    VORNA_FIELD(isBusy);
    VORNA_FIELD(flagR);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(ResetOnEnable);
    VORNA_METHOD(Update);
    VORNA_METHOD(SelectMode);
    VORNA_METHOD(SetStateForMode);
    VORNA_METHOD(StepA);
    VORNA_METHOD(StepB);
    VORNA_METHOD(get_IsBusy);
    VORNA_METHOD(set_IsBusy);
    VORNA_METHOD(get_FlagP);
    VORNA_METHOD(set_FlagP);
    VORNA_METHOD(get_FlagQ);
    VORNA_METHOD(set_FlagQ);
    VORNA_METHOD(get_FlagR);
    VORNA_METHOD(set_FlagR);
VORNA_CLASS_END
