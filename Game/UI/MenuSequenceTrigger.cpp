/*
 * Drives the guided sequence from two sides: the button's clicks step it forward, and the trigger
 * asks for the challenge to be evaluated. The trigger's contact handler only sets a flag; Update
 * does the evaluation once play runs freely. The button polls the controller and the UI each frame
 * and shows or hides itself to match.
 */
#include "Game/UI/MenuSequenceTrigger.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/MenuScreenController.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "UIToolkit/UI/UIWidget.h"

using gamerequire::Require;

namespace menusequence
{
Managed::Ref<UIController> FindUI()
{
    return Require(gamefind::FindObject(GameNames::Scoring::kUIObjectName)).GetComponent<UIController>();
}

// Play runs freely: not held for a screen, not halted, not waiting to start.
bool PlayRuns(RiderController& rider, UIController& ui)
{
    return !Require(GameDataManager::GetInstance()).IsRideHeld && !rider.get_IsHalted() && !ui.get_IsWaitingToStart();
}
}

void MenuSequenceTrigger::Start()
{
    ui = menusequence::FindUI();
    rider = Require(gamefind::FindObject(GameNames::Rider::kRiderObject)).GetComponent<RiderController>();
}

void MenuSequenceTrigger::OnTriggerEnter(VornaEngine::Collider* other)
{
    // A contact made while the rider is halted is dropped, not kept for later.
    if (Require(rider).get_IsHalted())
        return;
    if (Require(Require(Require(other).GetGameObject()).GetName()).Equals(GameNames::MenuSequence::kTriggerObject))
        armed = true;
}

void MenuSequenceTrigger::Update()
{
    RiderController& r = Require(rider);
    UIController& manager = Require(ui);
    // The flag outlasts frames in which play is held, so the contact is evaluated on the first
    // frame that runs.
    if (armed && menusequence::PlayRuns(r, manager))
    {
        Require(screen).Evaluate(false);
        armed = false;
    }
    // Evaluate returns at once while a run is starting, so testing that here keeps the objectives
    // flag for a later frame instead of using it up.
    if (r.get_ObjectivesStarted() && menusequence::PlayRuns(r, manager) && !r.get_Contact1() && !r.get_Contact2() && !r.get_IsStarting())
    {
        Require(screen).Evaluate(true);
        r.set_ObjectivesStarted(false);
    }
}

void MenuSequenceButton::Start()
{
    ui = menusequence::FindUI();
}

bool MenuSequenceButton::Blocked()
{
    return Require(screen).get_Waiting() || Require(ui).get_StateFlag01();
}

void MenuSequenceButton::OnClick()
{
    // Tested again here because the collider is switched off only at the next Update, so a click
    // could still arrive after the block began.
    if (!Blocked())
        Require(screen).Advance();
}

void MenuSequenceButton::Update()
{
    // The first two advances show the texts; later ones show nothing new.
    const bool show = !Blocked() && Require(screen).get_StepCounter() <= 2;
    // Touches the components only when the state changes, not on each frame.
    if (show == shown)
        return;
    shown = show;
    VornaEngine::GameObject& object = Require(GetGameObject());
    // Switches off the collider and widgets but not the object itself, whose Update must keep
    // running to show the button again.
    Require(object.GetComponent<VornaEngine::Collider>()).SetEnabled(show);
    Managed::Ref<System::Array> widgets = object.GetComponentsArrayRecursive<UIWidget>(true);
    for (int32_t i = 0; i < widgets->GetLength(); ++i)
        static_cast<UIWidget*>(widgets->GetRef(i))->SetEnabled(show);
}

VORNA_CLASS_BEGIN(MenuSequenceTrigger, "", "MenuSequenceTrigger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(ui);
    VORNA_FIELD(screen).Public();
    VORNA_FIELD(rider);
    VORNA_FIELD(armed);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_METHOD(Update);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(MenuSequenceButton, "", "MenuSequenceButton", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(screen).Public();
    VORNA_FIELD(ui);
    VORNA_FIELD(shown);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnClick);
    VORNA_METHOD(Update);
VORNA_CLASS_END
