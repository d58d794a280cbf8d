// The UI manager at the end of a run: a failed run's side panel, the unlock popup, the run-end
// panel that hands over to the results panel, its retry and pulse buttons, and the reset of the
// interface for a new run.
#include "Game/Controls/PlayerControls.h"
#include "Game/Flow/PauseController.h"
#include "Game/Flow/ResultsScreen.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"
#include "UIToolkit/UI/UILabel.h"

using gamerequire::Require;

namespace uicontrollerrunend
{
// Takes the interface from the end of one run to the start of the next. OnRunEnded brings in the
// side panel alone, while ShowRunEndPanelRoutine brings in the side panel, the pause box and the
// results, either directly or after the unlock popup through PlayIntroSequence. Both swap the
// continue button for the retry button and aim the notice at its run-end anchor.
// ResetForNewRunRoutine undoes this and ends with an instant ClosePauseMenu, which releases the
// ride.
constexpr int32_t kAudioSilent = 3;
constexpr float kResultsDelay = 0.1f;
constexpr float kButtonSwapDelay = 0.3f;
// Longer than kRunEndAfterPopup, so the popup is still closing when the run-end panel begins to
// appear.
constexpr float kPopupCloseDelay = 0.5f;
constexpr float kRunEndAfterPopup = 0.2f;
constexpr float kSidePanelDelay = 0.3f;
constexpr float kResultsAfterReset = 0.3f;
constexpr float kHudPanelStaticDelay = 0.5f;
// These four texts are looked up as method names when the routines start, so renaming a routine
// means changing its string as well.
constexpr const char kRestoreContinueRoutine[] = "RestoreContinueButtonRoutine";
constexpr const char kShowSidePanelLaterRoutine[] = "ShowSidePanelLaterRoutine";
constexpr const char kResetForNewRunRoutine[] = "ResetForNewRunRoutine";
constexpr const char kPrepareResultsRoutine[] = "PrepareResultsRoutine";

Managed::Ref<System::String> RoutineName(const char* routine)
{
    return System::String::New(routine);
}


// A run-end button's collider, widget, button and first child's label.
void SetButtonParts(VornaEngine::GameObject& button, bool enabled)
{
    Require(button.GetComponent<VornaEngine::Collider>()).SetEnabled(enabled);
    Require(button.GetComponent<UIWidget>()).SetEnabled(enabled);
    Require(button.GetComponent<UIButton>()).SetEnabled(enabled);
    // The label is taken from child 0, so the order of the button's children matters.
    Require(Require(button.GetTransform()->GetChild(0)).GetComponent<UILabel>()).SetEnabled(enabled);
}

bool ColliderEnabled(VornaEngine::GameObject& button)
{
    return Require(button.GetComponent<VornaEngine::Collider>()).GetEnabled();
}
}

using namespace uicontrollerrunend;

// Retry and continue are swapped as a pair, so just one of them is enabled afterwards. retryShown
// records the swap for RestoreContinueButton.
void UIController::ShowRetryButton()
{
    retryShown = true;
    SetButtonParts(Require(retryButton), true);
    SetButtonParts(Require(continueButton), false);
}

void UIController::RestoreContinueButton()
{
    // Does nothing unless the retry button was shown, so a reset without a finished run leaves the
    // buttons alone.
    if (retryShown)
        StartCoroutineByName(RoutineName(kRestoreContinueRoutine).Get());
}

Managed::Enumerator UIController::RestoreContinueButtonRoutine()
{
    co_yield VornaEngine::WaitForSeconds(kButtonSwapDelay);
    SetButtonParts(Require(retryButton), false);
    SetButtonParts(Require(continueButton), true);
    // Cleared only after the 0.3 s wait. A second request within that time starts another routine,
    // which ends in the same state.
    retryShown = false;
}

// The enabled collider tells which of the two buttons is in use, and only that one's scale tween
// is stopped. A is tested first, so B is looked at only when A's collider is off.
void UIController::StopPulseButton()
{
    if (ColliderEnabled(Require(pulseButtonA)))
        Require(pulseButtonA->GetComponent<TweenScale>()).SetEnabled(false);
    else if (ColliderEnabled(Require(pulseButtonB)))
        Require(pulseButtonB->GetComponent<TweenScale>()).SetEnabled(false);
}

// Closes the unlock popup and hands over to the run end. The popup root goes off after 0.5 s,
// while the run-end panel starts at 0.2 s and its results follow at 0.3 s (0.2 plus
// kResultsDelay). The backdrop is passed as false because ShowUnlockPopup has already brought it
// in.
void UIController::PlayIntroSequence()
{
    UITweenBase& tween = Require(unlockPopupTween);
    tween.delay = 0.0f;
    tween.PlayReverse();
    StartCoroutineFromEnumerator(Managed::AsObject(DeactivateAfter(unlockPopupRoot.Get(), kPopupCloseDelay).Get()));
    pauseOverlay->SetActive(true);
    StartCoroutineFromEnumerator(Managed::AsObject(FinishRunAfterRoutine(kRunEndAfterPopup).Get()));
    StartCoroutineFromEnumerator(Managed::AsObject(ShowRunEndPanelRoutine(false, kRunEndAfterPopup).Get()));
}

Managed::Enumerator UIController::FinishRunAfterRoutine(float seconds)
{
    co_yield VornaEngine::WaitForSeconds(seconds);
    resultsScreen->FinishRun();
}

// Opens the popup that PlayIntroSequence later closes. A sound setting that was never stored reads
// as 0, which is not kAudioSilent, so the sound plays by default.
void UIController::ShowUnlockPopup(System::String* title, System::String* text)
{
    // A manager whose object carries no source of its own shows the popup silent rather than
    // leave the run's end half done (the results wait for the popup).
    if (uiAudio && VornaEngine::PlayerPrefs::GetIntOrZero(System::String::New(GameNames::Audio::kSoundSettingKey).Get()) != kAudioSilent)
        uiAudio->PlayNoDelay();
    unlockTitleLabel->SetText(title);
    unlockTextLabel->SetText(text);
    unlockPopupRoot->SetActive(true);
    ShowBackdrop();
    UITweenBase& tween = Require(unlockPopupTween);
    tween.PlayForward();
    tween.delay = 0.0f;
    tween.SetEnabled(true);
}

void UIController::OnRunEnded()
{
    StartRoutine(SetPanelStaticAfter(sidePanel.Get(), false, 0.0f));
    waitingToStart = true;
    Require(controls).HideControls();
    Require(pauseController).ShowAttempts(attempts);
    ShowRetryButton();
    Require(pauseExtra).SetActive(true);
    SetEffectFlag(false);
    // A visible notice is hidden at once. Otherwise only the tween's target changes, so that the
    // next notice slides to the run-end position.
    if (noticeShowing)
        HideNoticeNow();
    else
        Require(noticeTween).to = Require(noticeRunEndAnchor).GetTransform();
    HideHudBar();
    // Starting by name passes the argument as an object, so the 0.3 s is boxed.
    StartCoroutine(RoutineName(kShowSidePanelLaterRoutine).Get(), Managed::Box(kSidePanelDelay).Get());
}

Managed::Enumerator UIController::ShowSidePanelLaterRoutine(float seconds)
{
    co_yield VornaEngine::WaitForSeconds(seconds);
    MoveSidePanel(sidePanelHidden.Get(), sidePanelShown.Get(), 0.2f, true);
}

// Works in two steps: after the delay the overlay, buttons and photo are set up, and 0.1 s later
// the side panel, pause box and results come in. With a delay of 0.2 the results come at 0.3 s.
Managed::Enumerator UIController::ShowRunEndPanelRoutine(bool showBackdrop, float delay)
{
    StartRoutine(SetPanelStaticAfter(sidePanel.Get(), false, 0.0f));
    SetEffectFlag(false);
    co_yield VornaEngine::WaitForSeconds(delay);
    pauseOverlay->SetActive(true);
    waitingToStart = true;
    // A lasting notice (the training's objective hint) would stay behind the results panel.
    HideNoticeNow();
    Require(noticeTween).to = Require(noticeRunEndAnchor).GetTransform();
    pauseExtra->SetActive(true);
    ShowRetryButton();
    Require(pauseController).ShowAttempts(attempts);
    if (rider->get_StateFlag38())
    {
        photoFrame->SetActive(true);
        // Uses the local position stored by InitialisePhoto when useSavedPhotoPosition is set,
        // otherwise the anchor's. HidePhotoAnchor clears that flag.
        photoFrame->GetTransform()->SetLocalPosition(useSavedPhotoPosition ? photoFramePosition
                                                                           : photoFrameAnchor->GetTransform()->GetLocalPosition());
        photoFrameTween->PlayForward();
    }
    co_yield VornaEngine::WaitForSeconds(kResultsDelay);
    // The overlay and pauseExtra were activated before the short wait, so they are already active
    // when these animations start.
    MoveSidePanel(sidePanelHidden.Get(), sidePanelShown.Get(), 0.3f, true);
    AnimatePauseBoxIn();
    resultsScreen->FinishRun();
    // The results have saved the run: a first finish opens the area's next level.
    Require(pauseController).InitNextButton();
    if (showBackdrop)
        ShowBackdrop();
}

void UIController::ResetForNewRun()
{
    StartCoroutineByName(RoutineName(kResetForNewRunRoutine).Get());
}

Managed::Enumerator UIController::ResetForNewRunRoutine()
{
    // Lets the current frame finish before the interface is reset. The garbage collection that
    // follows then falls between runs, where a hitch disturbs less than during riding.
    co_yield VornaEngine::WaitForEndOfFrame();
    Managed::CollectGarbage();
    SetEffectFlag(true);
    // Runs alongside this routine, so its 0.3 s wait does not hold up the rest of the reset.
    StartCoroutineByName(RoutineName(kPrepareResultsRoutine).Get());
    ReadObjectiveProgress();
    ClearObjectiveLabel();
    Require(Require(hudPanel).GetComponent<UIPanel>()).staticWidgets = false;
    TweenTransform& bar = Require(hudBarTween);
    // The tween is stopped before the bar is placed at its start position, or it could move the
    // bar on. hudBarShown is then cleared, since ShowHudBar would return early if it were still
    // set.
    bar.SetEnabled(false);
    Require(bar.GetTransform()).SetPosition(Require(bar.from).GetPosition());
    hudBarShown = false;
    if (currentObjective == 0)
        ShowHudBar();
    GetDataList();
    Require(rider).set_IsStarting(false);
    ResetNoticePanel();
    GameDataManager& data = GameDataManager::Instance();
    // A non-zero objective means the guided sequence is active: the menu state and the home object
    // go back to their starting values and the sequence restarts. With 0 the controls are applied
    // and the notice is aimed at its riding anchor again, undoing the change made at the run's
    // end.
    if (currentObjective != 0)
    {
        firstMenuShow = true;
        Require(menuPanelTween).ignoreTimeScale = false;
        data.MenuShown = false;
        DetachMenuPanelHidden();
        stateFlag01 = false;
        Require(Require(homeObject).GetTransform()).SetPosition(homePosition);
        ApplyControlOptions();
        ApplyControlLayout();
        RestartGuidedSequence();
    }
    else
    {
        ApplyControlLayout();
        ApplyControlOptions();
        Require(noticeTween).to = Require(noticeAnchor).GetTransform();
    }
    data.ControlsShown = true;
    Require(photoFrame).SetActive(false);
    Require(pauseController).HighlightFirstButton(false);
    StopPulseButton();
    RestoreContinueButton();
    SetTrickPopupText(System::String::New("").Get());
    directionState = 1;
    UpdateDirectionButton();
    // The instant close sets the time scale to 1 and clears IsRideHeld. With currentObjective at 0
    // the controls return after 0.15 s; with 2, for example, they are not brought back here.
    ClosePauseMenu(true, currentObjective == 0);
    waitingToStart = false;
    suppressNotices = false;
    StartRoutine(SetPanelStaticAfter(sidePanel.Get(), true, 0.0f));
    // The HUD panel turns static later than the side panel because ShowHudBar may just have
    // started the bar, which itself waits 0.2 s before moving.
    StartRoutine(SetPanelStaticAfter(hudPanel.Get(), true, kHudPanelStaticDelay));
}

Managed::Enumerator UIController::PrepareResultsRoutine()
{
    co_yield VornaEngine::WaitForSeconds(kResultsAfterReset);
    // The level key is read after the wait, so the results are for the level that is active at
    // that moment.
    Require(resultsScreen).ShowResults(GameDataManager::Instance().ActiveLevelKey.Get(), false);
}
