/*
 * Closes a run in two ways that share CloseRun: a guarded finish and a menu-driven end with a
 * delay. Start must have filled the rider, challenge and UI references before either is called.
 * Both ways raise the rider's starting flag, and the guarded one also tests it, so a finish asked
 * for after either is turned away while the flag stands.
 */
#include "Game/UI/LevelSelect.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/WaitInstruction.h"

namespace levelselect
{
// Coroutines are started by these names, so each text has to equal the name of a method registered
// at the end of the file.
constexpr const char kFinishRunRoutine[] = "FinishRunRoutine";
constexpr const char kEndRunRoutine[] = "EndRunRoutine";
}

void LevelSelect::Start()
{
    riderObject = VornaEngine::GameObject::Find(System::String::New(GameNames::Rider::kRiderObject).Get());
    rider = riderObject->GetComponent<RiderController>();
    challenges = riderObject->GetComponent<ChallengeManager>();
    ui = VornaEngine::GameObject::Find(System::String::New(GameNames::Scoring::kUIObjectName).Get())->GetComponent<UIController>();
}

void LevelSelect::FinishRun()
{
    if (rider->get_IsStarting() || ui->get_IsWaitingToStart() || rider->get_IsHalted() || !rider->get_IsRiding())
        return;
    StartCoroutineByName(System::String::New(levelselect::kFinishRunRoutine).Get());
    rider->set_IsStarting(true);
    ui->set_IsWaitingToStart(true);
}

Managed::Enumerator LevelSelect::FinishRunRoutine()
{
    co_yield nullptr;
    co_yield nullptr;
    co_yield VornaEngine::WaitForEndOfFrame();
    // The routine has waited two frame changes and then for the end of that frame, and the UI or
    // the challenges may have been destroyed meanwhile; the run is then left unjudged.
    if (!VornaEngine::Object::OperatorBool(ui.Get()) || !VornaEngine::Object::OperatorBool(challenges.Get()))
        co_return;
    CloseRun();
    co_yield VornaEngine::WaitForSeconds(0.75f);
}

void LevelSelect::CloseRun()
{
    challenges->CheckCompletionChallenges();
    challenges->CheckRiderStateChallenges();
    if (VornaEngine::Object::OperatorBool(AchievementService::s_Instance.Get()))
        AchievementService::s_Instance->SyncAchievements();
}

void LevelSelect::EndRun(float delay)
{
    StartCoroutine(System::String::New(levelselect::kEndRunRoutine).Get(), Managed::Box(delay).Get());
    rider->set_StartFromMenu(true);
    rider->set_IsStarting(true);
}

Managed::Enumerator LevelSelect::EndRunRoutine(float delay)
{
    if (!VornaEngine::Object::OperatorBool(ui.Get()) || !VornaEngine::Object::OperatorBool(challenges.Get()))
        co_return;
    // The checks and the sync come before the wait, so the delay only holds the routine open after
    // them.
    CloseRun();
    co_yield VornaEngine::WaitForSeconds(delay);
}

VORNA_CLASS_BEGIN(LevelSelect, "", "LevelSelect", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(riderObject);
    VORNA_FIELD(rider);
    VORNA_FIELD(challenges);
    VORNA_FIELD(ui);
    VORNA_METHOD(Start);
    VORNA_METHOD(FinishRun);
    VORNA_METHOD(FinishRunRoutine);
    VORNA_METHOD(EndRun);
    VORNA_METHOD(EndRunRoutine);
VORNA_CLASS_END
