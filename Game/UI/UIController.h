// UIController: the game's UI manager, the one owner of the in-game interface. This is the part
// that scoring, the challenges and the run's close call: the HUD's score, multiplier, run score,
// objective label, trick popup and notices, and the waiting-to-start flag. Until the HUD's labels
// exist the manager keeps what each shows in plain fields (objectiveLabel says which content the
// objective label holds); the UI manager's own work (labels, popup text, the notice panel and its
// queue) builds on these members.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Game/Scoring/ComboRecord.h"
#include "Platform/ManagedRuntime/Coroutine.h"
#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
class String;
}

class UIController : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIController, VornaEngine::GameBehaviour)
public:
    static constexpr float kTrickPopupAlpha = 0.8f;

    enum ObjectiveLabel : int32_t
    {
        kObjectiveLabelEmpty = 0,
        kObjectiveLabelTime = 1,
        kObjectiveLabelCount = 2,
        kObjectiveLabelProgress = 3,
    };

    // The running combo score (0 empties the label) and the multiplier printed beside it.
    void ShowScore(int32_t value, bool force);
    void set_ScoreMultiplier(float value) { scoreMultiplier = value; }
    void ShowRunScore(int32_t value) { runScore = value; }
    void ShowObjectiveTime(float seconds);
    void ShowObjectiveCount(int32_t count);
    // The counted-event challenge's progress.
    void ShowObjectiveProgress(int32_t count);
    void ClearObjectiveLabel() { objectiveLabel = kObjectiveLabelEmpty; }
    // The popup of the running combo: the closed records, then the current one.
    void ShowTrickPopup(ComboRecord* current, ComboRecord::List* closed);
    // Cancels a running fade; the popup stands at its normal alpha.
    void KeepTrickPopup();
    // The popup stands 1 s of game time, then disappears.
    void FadeTrickPopup();
    Managed::Enumerator FadeTrickPopupRoutine();
    void ShowNotice(System::String* text, float seconds);
    // A goal or tier reached: a notice without a delay.
    void ShowUnlockNotice(System::String* text) { ShowNotice(text, 0.0f); }
    // The rate-the-app prompt of a level completed in full, and the plain first results tab.
    void AskForReview() { ++reviewRequests; }
    void ResetRateButtons() { ++firstResultsTabShows; }
    // Set while a finished run waits for its run-end screens; a new start waits for it to clear.
    bool get_IsWaitingToStart() const { return isWaitingToStart; }
    void set_IsWaitingToStart(bool value) { isWaitingToStart = value; }

    // --- What the bike and the level scripts call ---
    // Stops the showing rider notice and shows the named one.
    void ShowRiderNotice(System::String* name);
    bool get_StateFlag01() const { return stateFlag01; }
    // The end of a run: the on-screen reaction is the HUD's; here it is counted.
    void OnRunEnded() { ++runEndedCalls; }
    // The game data's list of the run, as an array (empty until the HUD keeps one).
    Managed::Ref<System::Array> GetDataList();
    void PlayIntroSequence() { ++introSequencePlays; }

    // --- What the player controls call ---
    // The run menu's ride button: the menu closes and the ride begins (counted until the menus exist).
    void CloseMenuAndRide() { ++rideStartRequests; }
    // The pause routine that readies a new run (counted until the pause screen exists).
    void ResetForNewRun() { ++newRunResets; }
    // The in-level menu slides away (at once or over 0.2 s), the controls shown again or not.
    void SlideMenuOut(bool instant, bool showControls) { menuSlideOuts.emplace_back(instant, showControls); }

    int32_t score = 0;
    bool scoreForced = false;
    float scoreMultiplier = 1.0f;
    int32_t runScore = 0;
    int32_t objectiveLabel = kObjectiveLabelEmpty;
    float objectiveSeconds = 0.0f;
    int32_t objectiveCount = 0;
    Managed::Ref<ComboRecord> popupCurrent;
    Managed::Ref<ComboRecord::List> popupClosed;
    float trickPopupAlpha = 0.0f;
    // The notices asked for, in order: text, seconds.
    std::vector<std::pair<core::string, float>> notices;
    int32_t reviewRequests = 0;
    int32_t firstResultsTabShows = 0;
    bool isWaitingToStart = false;
    bool stateFlag01 = false;
    // The rider notices asked for, in order; the last is the one showing.
    std::vector<core::string> riderNotices;
    int32_t runEndedCalls = 0;
    int32_t dataListRequests = 0;
    int32_t introSequencePlays = 0;
    int32_t rideStartRequests = 0;
    int32_t newRunResets = 0;
    // The menu slide-outs asked for, in order: instant, show controls.
    std::vector<std::pair<bool, bool>> menuSlideOuts;
};
