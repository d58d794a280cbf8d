/*
 * Carries out one of four actions on a press, chosen by mode flags that other scripts set
 * beforehand. Start collects the rider's and the UI's components that the branches call. OnPress
 * reads the flags but does not clear them, so a mode holds for later presses until its setter is
 * called.
 */
#include "Game/UI/RunMenuButton.h"

#include "Game/Controls/PlayerControls.h"
#include "Game/Flow/PauseController.h"
#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/Flow/LevelSelect.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using gamerequire::Require;

void RunMenuButton::Start()
{
    const Managed::Ref<VornaEngine::GameObject> riderObject = gamefind::FindObject(GameNames::Rider::kRiderObject);
    VornaEngine::GameObject& riding = Require(riderObject);
    rider = riding.GetComponent<RiderController>();
    riderBody = riding.GetComponent<VornaEngine::Rigidbody>();
    levelSelect = riding.GetComponent<LevelSelect>();
    controls = riding.GetComponent<PlayerControls>();
    challenges = riding.GetComponent<ChallengeManager>();
    const Managed::Ref<VornaEngine::GameObject> uiObject = gamefind::FindObject(GameNames::Scoring::kUIObjectName);
    pauseController = Require(uiObject).GetComponent<PauseController>();
    ui = uiObject->GetComponent<UIController>();
}

// The first flag set wins, in the order A, B, C: with both A and B set, the press only pauses and
// no progress is saved.
void RunMenuButton::OnPress()
{
    Require(ui).set_IsWaitingToStart(false);
    if (modeA)
        Require(pauseController).Pause();
    else if (modeB)
    {
        // The ui reference needs no further check in these branches, since Require at the top of
        // the method has already passed it.
        ui->UncountAttempt();
        Require(challenges).SaveChallengeProgress();
        Require(pauseController).Pause();
    }
    else if (modeC)
    {
        RiderController& r = Require(rider);
        // Set before the menu closes: ModeButtonPanel ignores mode choices and steps while this
        // flag is on.
        r.set_IsStarting(true);
        ui->CloseMenuAndRide();
        Require(levelSelect).EndRun(0.0f);
        // A kinematic body is not moved by forces or gravity, so the rider stays put; the start
        // request is raised only after that.
        Require(riderBody).SetIsKinematic(true);
        r.set_StartRequested(true);
    }
    else
        Require(controls).RequestStartRide();
}

// The freeze comes last so that two physics steps can still run; nothing here sets the time scale
// back.
Managed::Enumerator RunMenuButton::FreezeRoutine()
{
    co_yield VornaEngine::WaitForFixedUpdate();
    co_yield VornaEngine::WaitForFixedUpdate();
    VornaEngine::Time::SetTimeScale(0.0f);
}

VORNA_CLASS_BEGIN(RunMenuButton, "", "RunMenuButton", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(modeA);
    VORNA_FIELD(modeB);
    VORNA_FIELD(modeC);
    VORNA_FIELD(flagD);
    VORNA_FIELD(rider);
    VORNA_FIELD(riderBody);
    VORNA_FIELD(levelSelect);
    VORNA_FIELD(controls);
    VORNA_FIELD(challenges);
    VORNA_FIELD(pauseController);
    VORNA_FIELD(ui);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(FreezeRoutine);
    VORNA_METHOD(get_ModeA);
    VORNA_METHOD(set_ModeA);
    VORNA_METHOD(get_ModeB);
    VORNA_METHOD(set_ModeB);
    VORNA_METHOD(get_ModeC);
    VORNA_METHOD(set_ModeC);
    VORNA_METHOD(get_FlagD);
    VORNA_METHOD(set_FlagD);
VORNA_CLASS_END
