/*
 * Ends a run or opens the run menu. The public entry points start coroutines and raise flags on
 * the rider and UI, which block repeated requests while a routine is pending. FinishRunRoutine and
 * EndRunRoutine both pass through CloseRun, which settles challenges and achievements, then wait
 * and call Announce, which shows one result. OpenRunMenuRoutine closes nothing and only swaps the
 * controls for the side panel.
 */
#include "Game/Flow/LevelSelect.h"

#include <string>

#include "Game/GameText.h"
#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/Services/GameCenterBinding.h"
#include "Game/UI/UIController.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"

using Managed::Ref;
using System::String;
namespace RunEndNames = GameNames::RunEnd;

namespace levelselect
{
// Used by FinishRunRoutine only; EndRun's caller supplies its own delay.
constexpr float kAnnounceDelay = 0.75f;

Ref<String> Text(const char* text)
{
    return String::New(text);
}

Ref<String> Translate(const String* term)
{
    return TermLocalizer::GetTranslation(const_cast<String*>(term));
}

// Reports (float)(int)(count / goal × 100) while the count is at most the goal.
void ReportProgress(const char* identifier, int32_t count, int32_t goal)
{
    // The cast to float comes before the division, since whole numbers would give 0 until the
    // goal. A count of 7 towards 30 reports 23, and 30 reports 100; from 31 on nothing is sent.
    // The goal must not be 0.
    if (count <= goal)
        GameCenterBinding::ReportAchievement(Text(identifier).Get(), float(int32_t(float(count) / float(goal) * 100.0f)));
}

// A cloud-mirrored counter raised by one and stored back.
int32_t CountUp(const char* key)
{
    // Each call adds one, so a caller must make it once per event.
    const int32_t count = CloudPrefs::GetInt(Text(key).Get()) + 1;
    CloudPrefs::SetInt(Text(key).Get(), count);
    return count;
}
}

using namespace levelselect;

void LevelSelect::Start()
{
    // Must run before the entry points, which use rider and ui without a null test.
    riderObject = gamefind::FindObject(GameNames::Rider::kRiderObject);
    rider = riderObject->GetComponent<RiderController>();
    challenges = riderObject->GetComponent<ChallengeManager>();
    ui = gamefind::FindObject(GameNames::Scoring::kUIObjectName)->GetComponent<UIController>();
}

void LevelSelect::FinishRun()
{
    // A finish is accepted only from a running ride. The two flags raised below make a second call
    // return here.
    if (rider->get_IsStarting() || ui->get_IsWaitingToStart() || rider->get_IsHalted() || !rider->get_IsRiding())
        return;
    StartCoroutineByName(Text(RunEndNames::kFinishRunRoutine).Get());
    rider->set_IsStarting(true);
    ui->set_IsWaitingToStart(true);
}

void LevelSelect::EndRun(float delay)
{
    // The delay is boxed because the coroutine's argument is passed as a managed object. Unlike
    // FinishRun, this entry has no guard, so each call starts another routine.
    StartCoroutine(Text(RunEndNames::kEndRunRoutine).Get(), Managed::Box(delay).Get());
    rider->set_StartFromMenu(true);
    rider->set_IsStarting(true);
}

void LevelSelect::OpenRunMenu()
{
    if (rider->get_IsStarting() || ui->get_IsWaitingToStart())
        return;
    StartCoroutineByName(Text(RunEndNames::kOpenRunMenuRoutine).Get());
    rider->set_IsStarting(true);
}

bool LevelSelect::CanClose()
{
    // The closing routines stop quietly when either object is gone, for instance destroyed while
    // they were waiting. The rider is not tested.
    return VornaEngine::Object::OperatorBool(ui.Get()) && VornaEngine::Object::OperatorBool(challenges.Get());
}

void LevelSelect::CloseRun(bool hidePanels)
{
    ui->GetDataList();
    challenges->CheckCompletionChallenges();
    challenges->CheckRiderStateChallenges();
    UpdateRunAchievements();
    // The achievement service is optional; the rest of the closing goes on without it.
    if (VornaEngine::Object::OperatorBool(AchievementService::s_Instance.Get()))
        AchievementService::s_Instance->SyncAchievements();
    if (hidePanels)
    {
        ui->HideControls();
        ui->HideHudBar();
    }
}

Managed::Enumerator LevelSelect::FinishRunRoutine()
{
    // Two frames and the end of a further one pass before the run is closed, so changes made in
    // that time are counted.
    co_yield nullptr;
    co_yield nullptr;
    co_yield VornaEngine::WaitForEndOfFrame();
    if (!CanClose())
        co_return;
    CloseRun(true);
    co_yield VornaEngine::WaitForSeconds(kAnnounceDelay);
    Announce();
}

Managed::Enumerator LevelSelect::EndRunRoutine(float delay)
{
    if (!CanClose())
        co_return;
    // A halted rider leaves the controls and HUD bar in place; otherwise they are hidden as in a
    // normal finish. There is no frame wait before this, unlike FinishRunRoutine.
    CloseRun(!rider->get_IsHalted());
    co_yield VornaEngine::WaitForSeconds(delay);
    Announce();
}

void LevelSelect::Announce()
{
    // An entry is expected even when nothing was unlocked; an empty key marks that case.
    Ref<UnlockEntry> entry = challenges->CheckLevelChallenges();
    const char* const areaUnlocks[] = {GameNames::Progress::kUnlockArea2, GameNames::Progress::kUnlockArea3,
                                       GameNames::Progress::kUnlockArea4, GameNames::Progress::kUnlockArea5,
                                       GameNames::Progress::kUnlockArea6};
    // Area unlocks are tried first because their text gains a note with the points left to the
    // next unlock. The later test for a non-empty key would also match them, but without that
    // note.
    for (const char* area : areaUnlocks)
    {
        if (!entry->key->Equals(area))
            continue;
        Ref<String> note = gametext::ReplaceToken(Translate(Text(RunEndNames::kNextUnlockTerm).Get()).Get(), RunEndNames::kCountToken,
                                                    std::to_string(challenges->get_PointsToNextUnlock()));
        const core::string text = String::ToUTF8(Translate(entry->textTerm.Get()).Get()) + RunEndNames::kNoteSeparator + String::ToUTF8(note.Get());
        ui->ShowUnlockPopup(Translate(entry->titleTerm.Get()).Get(), String::New(text).Get());
        return;
    }
    // Any other unlock shows its translated text behind a fixed prefix.
    if (entry->key->GetLength() != 0)
    {
        const core::string text = RunEndNames::kUnlockTextPrefix + String::ToUTF8(Translate(entry->textTerm.Get()).Get());
        ui->ShowUnlockPopup(Translate(entry->titleTerm.Get()).Get(), String::New(text).Get());
        return;
    }
    // The run-end panel appears only when no unlock popup was shown, as both branches above
    // return.
    StartCoroutineFromEnumerator(Managed::AsObject(ui->ShowRunEndPanelRoutine(true, 0.0f).Get()));
}

Managed::Enumerator LevelSelect::OpenRunMenuRoutine()
{
    co_yield nullptr;
    co_yield nullptr;
    co_yield VornaEngine::WaitForEndOfFrame();
    // A missing manager counts as the ride not being held.
    const bool rideHeld = GameDataManager::GetInstance() != nullptr && GameDataManager::GetInstance()->IsRideHeld;
    // The state is tested again because it may have changed during the frames waited. If the UI is
    // now waiting to start, the menu stays closed and the flag set by OpenRunMenu is taken back,
    // so it no longer blocks later requests.
    if (!rider->get_IsHalted() && !ui->get_IsWaitingToStart() && !rideHeld)
    {
        ui->HideControls();
        ui->ShowSidePanel();
    }
    else if (!rider->get_IsHalted() && ui->get_IsWaitingToStart())
        rider->set_IsStarting(false);
}

void LevelSelect::UpdateRunAchievements()
{
    // The finished-run counter rises on every closed run, even past its goal, where ReportProgress
    // stays silent. The appearance counter rises only while its local flag is 1.
    ReportProgress(RunEndNames::kRunCountAchievement, CountUp(RunEndNames::kFinishedRunsKey), RunEndNames::kRunCountGoal);
    if (VornaEngine::PlayerPrefs::GetIntOrZero(Text(RunEndNames::kAppearanceFlagKey).Get()) == 1)
        ReportProgress(RunEndNames::kAppearanceAchievement, CountUp(RunEndNames::kAppearanceRunsKey), RunEndNames::kAppearanceGoal);
    // The counter must exceed the limit, not just equal it, and the stored done value must still
    // be 0.
    if (rider->get_RunCounter() > RunEndNames::kLongRunCounter && CloudPrefs::GetInt(Text(RunEndNames::kLongRunDoneKey).Get()) == 0)
        GameCenterBinding::ReportAchievement(Text(RunEndNames::kLongRunAchievement).Get(), 100.0f);
    GameCenterBinding::GetAchievements();
}

bool LevelSelect::IsSpecialLevelScene()
{
    const core::string scene = String::ToUTF8(VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName().Get());
    // Names must match in full and in case; the scene name is converted to UTF-8 once, before the
    // loop.
    for (const char* name : RunEndNames::kSpecialScenes)
        if (scene == name)
            return true;
    return false;
}

// The three routines are registered under the names by which they are started. CanClose, CloseRun
// and Announce are left out, being called directly from this class.
VORNA_CLASS_BEGIN(LevelSelect, "", "LevelSelect", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(riderObject);
    VORNA_FIELD(rider);
    VORNA_FIELD(challenges);
    VORNA_FIELD(ui);
    VORNA_METHOD(Start);
    VORNA_METHOD(FinishRun);
    VORNA_METHOD(EndRun);
    VORNA_METHOD(OpenRunMenu);
    VORNA_METHOD(FinishRunRoutine);
    VORNA_METHOD(EndRunRoutine);
    VORNA_METHOD(OpenRunMenuRoutine);
    VORNA_METHOD(UpdateRunAchievements);
    VORNA_METHOD(IsSpecialLevelScene);
VORNA_CLASS_END
