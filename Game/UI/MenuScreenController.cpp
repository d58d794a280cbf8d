/*
 * Runs a guided sequence on one counter that both the text steps and the ending read. Start looks
 * up the rider, UI and challenge scripts the other methods need. Advance takes the counter from 1
 * to 3 in two calls and sets the waiting flag on the second. Evaluate can end the sequence only at
 * 3: it arms one mode of the run button and hands over to ShowEndStep, which leaves the counter
 * past 3 so the ending shows once. ResetOnEnable puts the counter back to 1.
 */
#include "Game/UI/MenuScreenController.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/UI/RunMenuButton.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

using gamerequire::Require;

void MenuScreenController::Start()
{
    const Managed::Ref<VornaEngine::GameObject> riderObject = gamefind::FindObject(GameNames::Rider::kRiderObject);
    rider = Require(riderObject).GetComponent<RiderController>();
    const Managed::Ref<VornaEngine::GameObject> uiObject = gamefind::FindObject(GameNames::Scoring::kUIObjectName);
    ui = Require(uiObject).GetComponent<UIController>();
    challenges = riderObject->GetComponent<ChallengeManager>();
    stepCounter = 1;
    waiting = false;
    const Managed::Ref<VornaEngine::GameObject> marker = gamefind::FindObject(GameNames::MenuSequence::kGuideMarker);
    // The marker is optional and comes last, so a scene without one still has its scripts and
    // counter set.
    if (marker == nullptr)
        return;
    VornaEngine::Transform& place = gamefind::TransformOf(marker);
    place.SetPosition(markerPosition);
    place.SetEulerAngles(markerRotation);
}

void MenuScreenController::ResetOnEnable()
{
    if (!GetEnabled())
        return;
    stepCounter = 1;
    waiting = challengeMet = false;
    Require(GameDataManager::GetInstance()).MenuShown = false;
    // The scene's first enable comes before Start has found the UI manager; the run button's
    // modes are still clear then.
    if (ui == nullptr)
        return;
    ui->set_StateFlag01(false);
    RunMenuButton& button = Require(runButton);
    // Clears all three modes, because Evaluate sets one and leaves the others as they are.
    button.set_ModeA(false);
    button.set_ModeB(false);
    button.set_ModeC(false);
}

void MenuScreenController::Advance()
{
    if (Require(rider).get_IsStarting())
        return;
    GameDataManager& data = Require(GameDataManager::GetInstance());
    data.MenuShown = true;
    UIController& manager = Require(ui);
    if (stepCounter == 1)
        manager.set_StateText(stateText1.Get());
    else if (stepCounter == 2)
    {
        manager.set_StateText(stateText2.Get());
        manager.set_SuppressNotices(true);
        // Waiting blocks the sequence button, and the increment below takes the counter from 2 to
        // 3, the value Evaluate needs.
        waiting = true;
        data.MenuShown = false;
    }
    ++stepCounter;
    manager.set_StateFlag01(true);
    manager.OpenPanelForMode(10);
}

void MenuScreenController::CheckChallenge()
{
    challengeMet = Require(challenges).IsChallengeMet(challengeNumber);
}

// With fromObjectives true only a met challenge ends the sequence, so an unmet one leaves the
// counter at 3 for another try. With false, step 3 ends either way, and a halted rider counts as
// not having met the challenge.
void MenuScreenController::Evaluate(bool fromObjectives)
{
    RiderController& r = Require(rider);
    if (r.get_IsStarting())
        return;
    CheckChallenge();
    if (!r.get_IsHalted() && challengeMet && stepCounter == 3)
    {
        if (challengeNumber == 4)
            Require(runButton).set_ModeC(true);
        else
            Require(runButton).set_ModeB(true);
        ShowEndStep(3, true);
    }
    else if (stepCounter == 3 && !fromObjectives)
    {
        // ShowEndStep adds one more, so the counter ends at 5 here and at 4 after a met challenge;
        // neither is 3, so no second ending can show.
        stepCounter = 4;
        Require(runButton).set_ModeA(true);
        ShowEndStep(4, false);
    }
}

void MenuScreenController::ShowEndStep(int32_t kind, bool variant)
{
    if (kind != 3 && kind != 4)
        return;
    UIController& manager = Require(ui);
    manager.set_StateText((kind == 3 ? stateText3 : stateText4).Get());
    manager.ShowStartNotice(11, variant);
    waiting = challengeMet = false;
    ++stepCounter;
}

// Fields without Public() are filled in by the methods above; the public ones are only read there,
// so their values must come from outside.
VORNA_CLASS_BEGIN(MenuScreenController, "", "MenuScreenController", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(rider);
    VORNA_FIELD(ui);
    VORNA_FIELD(challengeNumber).Public();
    VORNA_FIELD(stateText1).Public();
    VORNA_FIELD(stateText2).Public();
    VORNA_FIELD(stateText3).Public();
    VORNA_FIELD(stateText4).Public();
    VORNA_FIELD(runButton).Public();
    VORNA_FIELD(challenges);
    VORNA_FIELD(markerPosition).Public();
    VORNA_FIELD(markerRotation).Public();
    VORNA_FIELD(stepCounter);
    VORNA_FIELD(waiting);
    VORNA_FIELD(challengeMet);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(ResetOnEnable);
    VORNA_METHOD(Advance);
    VORNA_METHOD(Evaluate);
    VORNA_METHOD(ShowEndStep);
    VORNA_METHOD(CheckChallenge);
    VORNA_METHOD(get_StepCounter);
    VORNA_METHOD(set_StepCounter);
    VORNA_METHOD(get_Waiting);
    VORNA_METHOD(set_Waiting);
    VORNA_METHOD(get_ChallengeMet);
    VORNA_METHOD(set_ChallengeMet);
VORNA_CLASS_END
