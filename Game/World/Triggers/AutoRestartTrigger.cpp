/*
 * Polls the rider's state every frame and asks the level flow to finish the run when all the
 * conditions hold together. Start must have found both components on the rider object before the
 * first Update, which uses them directly.
 */
#include "Game/World/Triggers/AutoRestartTrigger.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/Rider/RiderController.h"
#include "Game/Flow/LevelSelect.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"

void AutoRestartTrigger::Start()
{
    Managed::Ref<VornaEngine::GameObject> riderObject =
        VornaEngine::GameObject::Find(System::String::New(GameNames::Rider::kRiderObject).Get());
    levelFlow = riderObject->GetComponent<LevelSelect>();
    riderState = riderObject->GetComponent<RiderController>();
}

void AutoRestartTrigger::Update()
{
    RiderController& rider = *riderState;
    // The wheel flags are set while their wheel touches nothing.
    const bool wheelDown = !(rider.get_Contact1() && rider.get_Contact2());
    // One wheel down is enough: with Contact1 set and Contact2 clear, wheelDown is true. The call
    // is repeated each frame while the conditions last.
    if (wheelDown && rider.get_IsRiding() && !rider.get_IsStarting() && !rider.get_IsHalted() && rider.get_StateFlag03() &&
        rider.get_GroundSettled())
        levelFlow->FinishRun();
}

VORNA_CLASS_BEGIN(AutoRestartTrigger, "", "AutoRestartTrigger", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(levelFlow);
    VORNA_FIELD(riderState);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
