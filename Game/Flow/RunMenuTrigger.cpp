/*
 * Turns a trigger contact into a pending request and serves it from the frame update. Start looks
 * up the scene objects by name, OnTriggerEnter does no more than set the flag, and Update acts on
 * it, so the menu never opens from inside the physics callback.
 */
#include "Game/Flow/RunMenuTrigger.h"

#include "Game/Flow/LevelSelect.h"
#include "Game/UI/MenuScreenController.h"
#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"

namespace runmenutrigger
{
constexpr int32_t kRunMenuStep = 3;
}

void RunMenuTrigger::Start()
{
    Managed::Ref<VornaEngine::GameObject> riderObject = gamefind::FindObject(GameNames::Rider::kRiderObject);
    levelSelect = riderObject->GetComponent<LevelSelect>();
    rider = riderObject->GetComponent<RiderController>();
    ui = gamefind::FindObject(GameNames::Scoring::kUIObjectName)->GetComponent<UIController>();
}

void RunMenuTrigger::OnTriggerEnter(VornaEngine::Collider* other)
{
    if (pending || rider->get_IsHalted())
        return;
    if (!gamerequire::Require(other).GetName()->Equals(GameNames::RunEnd::kRunMenuEntrant) || rider->get_IsStarting())
        return;
    // An entry while the controller is not waiting is dropped, not remembered; it takes a new
    // entry to ask again.
    if (menuController->get_Waiting())
        pending = true;
}

void RunMenuTrigger::Update()
{
    if (!pending || ui->get_IsWaitingToStart() || rider->get_IsStarting())
        return;
    // The flag is cleared last, so a request whose calls raise stays pending.
    levelSelect->OpenRunMenu();
    menuController->ShowEndStep(runmenutrigger::kRunMenuStep, true);
    pending = false;
}

VORNA_CLASS_BEGIN(RunMenuTrigger, "", "RunMenuTrigger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(levelSelect);
    // Public because the scene supplies it; Start does not look it up.
    VORNA_FIELD(menuController).Public();
    VORNA_FIELD(ui);
    VORNA_FIELD(rider);
    VORNA_FIELD(pending);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnTriggerEnter);
    VORNA_METHOD(Update);
VORNA_CLASS_END
