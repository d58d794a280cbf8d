/*
 * Requests are flags: MakeRequest and OnTriggerEnter raise them, and RunRequest carries them out
 * once IsSafe agrees, so one raised at a bad moment waits instead of being lost. The panel's busy
 * flag links the two halves: request B sets it, which stops MakeRequest, and leaving the trigger
 * clears it.
 */
#include "Game/World/Interface/MenuToggleScript.h"

#include "Game/Controls/PlayerControls.h"
#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/ModeButtonPanel.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"

using gamerequire::Require;

void MenuToggleScript::Start()
{
    modePanel = Require(gamefind::FindObject(GameNames::LevelScripts::kModePanelObject)).GetComponent<ModeButtonPanel>();
    ui = Require(gamefind::FindObject(GameNames::Scoring::kUIObjectName)).GetComponent<UIController>();
    VornaEngine::GameObject& riderObject = Require(gamefind::FindObject(GameNames::Rider::kRiderObject));
    rider = riderObject.GetComponent<RiderController>();
    controls = riderObject.GetComponent<PlayerControls>();
}

bool MenuToggleScript::IsSafe()
{
    return !Require(GameDataManager::GetInstance()).IsRideHeld && !Require(rider).get_IsHalted() &&
           !Require(ui).get_IsWaitingToStart() && !Require(controls).get_IsLocked();
}

void MenuToggleScript::Update()
{
    // Running comes before making, so a request made in this frame is carried out in the next one
    // at the earliest. With an idle rider and a safe state, frame 1 raises C, frame 2 selects mode
    // 0 and raises B, and frame 3 selects mode 1.
    RunRequest();
    MakeRequest();
}

void MenuToggleScript::RunRequest()
{
    ModeButtonPanel& panel = Require(modePanel);
    // The chain handles at most one request a frame, with A ahead of B and B ahead of C.
    if (requestA && IsSafe())
    {
        panel.SelectMode(kModeA);
        requestA = false;
    }
    else if (requestB && IsSafe())
    {
        panel.set_IsBusy(true);
        panel.SelectMode(kModeB);
        requestB = false;
    }
    else if (requestC && IsSafe() && !requestCDone)
    {
        // requestC stays set after this; requestCDone is what keeps C from running twice and lets
        // B requests begin.
        panel.SelectMode(kModeC);
        requestCDone = true;
    }
}

void MenuToggleScript::MakeRequest()
{
    RiderController& r = Require(rider);
    const bool open = !r.get_IsHalted() && !Require(modePanel).get_IsBusy() && !triggerMode && !r.get_IsRiding();
    if (open && !requestC && !requestCDone)
        requestC = true;
    else if (open && !requestB && requestCDone && !Require(ui).get_StateFlag01())
        requestB = true;
}

bool MenuToggleScript::IsTriggerObject(VornaEngine::Collider* other)
{
    return Require(Require(Require(other).GetGameObject()).GetName()).Equals(GameNames::LevelScripts::kMenuTriggerObject);
}

void MenuToggleScript::OnTriggerEnter(VornaEngine::Collider* other)
{
    if (!IsTriggerObject(other))
        return;
    RiderController& r = Require(rider);
    // A request already pending is not raised again, and it stays pending until RunRequest finds a
    // safe state.
    if (triggerMode && !r.get_IsHalted() && !Require(controls).get_IsLocked() && !requestA && !r.get_Contact1() && !r.get_Contact2())
        requestA = true;
}

void MenuToggleScript::OnTriggerExit(VornaEngine::Collider* other)
{
    // Clearing busy lets MakeRequest ask for B again.
    if (IsTriggerObject(other) && !Require(rider).get_IsHalted() && Require(modePanel).get_IsBusy())
        modePanel->set_IsBusy(false);
}

VORNA_CLASS_BEGIN(MenuToggleScript, "", "MenuToggleScript", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(modePanel);
    VORNA_FIELD(ui);
    VORNA_FIELD(rider);
    VORNA_FIELD(controls);
    VORNA_FIELD(triggerMode).Public();
    VORNA_FIELD(requestA);
    VORNA_FIELD(requestB);
    VORNA_FIELD(requestC);
    VORNA_FIELD(requestCDone);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_METHOD(OnTriggerExit);
VORNA_CLASS_END
