// UIController: the game's UI manager, the one owner of the in-game interface. This is the part
// that scoring, the challenges and the run's close call: the HUD's score, multiplier, run score,
// objective label, trick popup and notices, and the waiting-to-start flag. The score, run-score
// and trick labels are the HUD's widgets; a scene without a HUD (the physics rigs) leaves them
// null and scores all the same. objectiveLabel says which content the objective label holds; the
// notice panel and its queue build on the members below.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Scoring/ComboRecord.h"
#include "Platform/ManagedRuntime/Coroutine.h"
#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
class String;
}

class UIAnchoredRect;
class UILabel;
class UIPanel;
class UITweenBase;
namespace VornaEngine
{
class Transform;
}
// The end of a run and the pause menu.
class MenuPanelHelper;
class PauseController;
class PlayerControls;
class ResultsScreen;
class RiderController;
class TweenTransform;
class UISprite;
class UIStateTable;
class UITexture;
namespace VornaEngine
{
class AudioSource;
class Component;
class GameObject;
class RenderTexture;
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

    // Shows the first queued notice when the notice slot is free, then flips frameToggle, so
    // non-forced score updates land on every second frame.
    void Update();

    // The running combo score (0 empties the label) and the multiplier printed beside it.
    void ShowScore(int32_t value, bool force);
    void set_ScoreMultiplier(float value) { scoreMultiplier = value; }
    void ShowRunScore(int32_t value);
    void ShowObjectiveTime(float seconds);
    void ShowObjectiveCount(int32_t count);
    // The counted-event challenge's progress.
    void ShowObjectiveProgress(int32_t count);
    void ClearObjectiveLabel() { objectiveLabel = kObjectiveLabelEmpty; }
    // The popup of the running combo: the closed records, then the current one.
    void ShowTrickPopup(ComboRecord* current, ComboRecord::List* closed);
    // The popup's whole combo text, closed records first; ShowTrickPopup then fits it to the label.
    void BuildTrickText(ComboRecord* current, ComboRecord::List* closed);
    // More than two wrapped lines keep the overflow mark and the last two; the collapse text
    // becomes the gap; all in lower case.
    static core::string FitTrickText(const core::string& wrapped);
    // The flip texts by count: 0 (1 for C) is empty, counts past the table take its last text.
    static core::string FlipTextA(int32_t count);
    static core::string FlipTextB(int32_t count);
    static core::string FlipTextC(int32_t count);
    void SetTrickPopupText(System::String* text);
    // Cancels a running fade; the popup stands at its normal alpha.
    void KeepTrickPopup();
    // The popup stands 1 s of game time, then disappears.
    void FadeTrickPopup();
    Managed::Enumerator FadeTrickPopupRoutine();
    // One notice in flight: it waits seconds of real time, slides in, stays 1 s, slides out and
    // frees the slot 0.5 s later; notices asked for meanwhile queue in the game data, first in,
    // first out. Nothing while suppressNotices is set.
    void ShowNotice(System::String* text, float seconds);
    void StartShowNoticeRoutine(System::String* text, float seconds);
    // args: {text, boxed seconds}.
    Managed::Enumerator ShowNoticeRoutine(System::Object* args);
    Managed::Enumerator HideNoticeLaterRoutine(float seconds);
    // Slides a showing notice out at once.
    void HideNoticeNow();
    Managed::Enumerator HideNoticeNowRoutine();
    // A goal or tier reached: a notice without a delay.
    void ShowUnlockNotice(System::String* text) { ShowNotice(text, 0.0f); }
    // The rate-the-app prompt of a level completed in full (only the phone shows it), then the run
    // menu's default highlight; or the plain first highlight.
    void AskForReview();
    void ResetRateButtons();
    // Set while a finished run waits for its run-end screens; a new start waits for it to clear.
    bool get_IsWaitingToStart() const { return isWaitingToStart; }
    void set_IsWaitingToStart(bool value) { isWaitingToStart = value; }

    // --- What the bike and the level scripts call ---
    // Ends the showing notice early and asks for this one, which follows once the old one is gone.
    void ShowRiderNotice(System::String* text);
    // One notice that cannot be repeated while it is up: empties the queue and replaces a showing one.
    void ShowNoticeOnce(System::String* text);
    void HideNoticeUnlessObjectives();
    // The hint of the first objective not yet met, as a notice that stays until hidden; nothing
    // when all four are met.
    void ShowObjectiveHint();
    // Slides the notice panel in again with its last text (objective levels with notices off).
    void ReshowObjectiveHint();
    bool get_StateFlag01() const { return stateFlag01; }
    // The end of a run: the on-screen reaction is the HUD's; here it is counted.
    void OnRunEnded() { ++runEndedCalls; }
    // Empties the queued notices; the list of the run comes back as an array (empty until the
    // HUD keeps one).
    Managed::Ref<System::Array> GetDataList();
    void BuildTermListA();
    void BuildTermListB();
    // A uniformly random entry of the list (built first).
    Managed::Ref<System::String> PickTermA();
    Managed::Ref<System::String> PickTermB();

    // --- What the player controls call ---
    // The run menu's ride button: the menu closes and the ride begins (counted until the menus exist).
    void CloseMenuAndRide() { ++rideStartRequests; }
    // The pause routine that readies a new run (counted until the pause screen exists).
    void ResetForNewRun() { ++newRunResets; }

    using TermList = System::Collections::Generic::List<Managed::Ref<System::String>>;

    Managed::Ref<UILabel> scoreLabel;
    Managed::Ref<UILabel> runScoreLabel;
    Managed::Ref<UILabel> trickLabel;
    float scoreMultiplier = 1.0f;
    bool frameToggle = false;
    // The popup's working texts and the counts of the record being printed.
    core::string oppositeWord = GameNames::Hud::kOppositeWord;
    core::string trickText;
    core::string namesText;
    core::string rotationText;
    core::string flipAText;
    core::string flipBText;
    core::string recordSeparator;
    int32_t turnsPlus = 0;
    int32_t turnsMinus = 0;
    int32_t flipsA = 0;
    int32_t flipsB = 0;
    int32_t halfTurnsPlus = 0;
    int32_t halfTurnsMinus = 0;
    Managed::Ref<TermList> termListA;
    Managed::Ref<TermList> termListB;
    int32_t objectiveLabel = kObjectiveLabelEmpty;
    float objectiveSeconds = 0.0f;
    int32_t objectiveCount = 0;
    bool isWaitingToStart = false;
    bool stateFlag01 = false;
    Managed::Ref<VornaEngine::Transform> noticePanel;
    Managed::Ref<UIPanel> noticePanelView;
    Managed::Ref<UITweenBase> noticeTween;
    Managed::Ref<UILabel> noticeLabel;
    Managed::Ref<UIAnchoredRect> noticeBackground;
    Managed::Ref<VornaEngine::Transform> noticeHiddenAnchor;
    bool noticeShowing = false;
    bool onceNoticeShown = false;
    bool suppressNotices = false;
    // Set while a menu panel is open: queued notices wait.
    bool panelBusy = false;
    // 1 to 4: the first of the level's objectives not yet met; 0: none, or objectives are off.
    int32_t currentObjective = 0;
    int32_t runEndedCalls = 0;
    int32_t dataListRequests = 0;
    int32_t rideStartRequests = 0;
    int32_t newRunResets = 0;
    // --- The end of a run: the unlock popup, the run-end panel and the photo
    //     (UIControllerRunEnd.cpp, UIControllerPhoto.cpp) ---
    // The popup of an unlocked item: the sound unless the audio mode is silent, the two texts, the
    // root and the backdrop shown, the tween played.
    void ShowUnlockPopup(System::String* title, System::String* text);
    // The run-end panel after delay seconds of game time: waiting to start, the notice aimed at the
    // run-end anchor, the photo frame when the run took a photo, and 0.1 s later the results.
    Managed::Enumerator ShowRunEndPanelRoutine(bool showBackdrop, float delay);
    // Photo start-up: the frame's position is kept and the photo camera's texture wired to the
    // display; without a photo camera the texture stays unset.
    void InitialisePhoto();
    void HidePhotoAnchor();
    void FollowPhotoAnchor();
    // The photo as a PNG file under the persistent data folder, kept out of backups, handed to
    // the share sheet. The active render texture is the same afterwards.
    void SaveScreenshot();
    // The run-end panel's retry button stands in for the continue button (collider, widget,
    // button and the first child's label switched together); restoring waits 0.3 s of game time
    // and does nothing unless the retry button is shown.
    void ShowRetryButton();
    void RestoreContinueButton();
    Managed::Enumerator RestoreContinueButtonRoutine();
    // The pulse of the first pulse button whose collider is enabled stops.
    void StopPulseButton();
    // Closing the unlock popup: it shrinks away, the pause overlay comes up, the results panel
    // finishes the run after 0.2 s and the run-end panel follows.
    void PlayIntroSequence();
    Managed::Enumerator FinishRunAfterRoutine(float seconds);

    Managed::Ref<ResultsScreen> resultsScreen;
    Managed::Ref<VornaEngine::GameObject> unlockPopupRoot;
    Managed::Ref<UITweenBase> unlockPopupTween;
    Managed::Ref<UILabel> unlockTitleLabel;
    Managed::Ref<UILabel> unlockTextLabel;
    Managed::Ref<VornaEngine::AudioSource> uiAudio;
    Managed::Ref<VornaEngine::Transform> noticeRunEndAnchor;
    Managed::Ref<VornaEngine::GameObject> photoCamera;
    Managed::Ref<VornaEngine::RenderTexture> photoTexture;
    Managed::Ref<UITexture> photoDisplay;
    Managed::Ref<VornaEngine::GameObject> photoFrame;
    VornaEngine::Vector3 photoFramePosition;
    Managed::Ref<VornaEngine::GameObject> photoFrameAnchor;
    bool useSavedPhotoPosition = false;
    Managed::Ref<UITweenBase> photoFrameTween;
    Managed::Ref<VornaEngine::GameObject> retryButton;
    Managed::Ref<VornaEngine::GameObject> continueButton;
    Managed::Ref<VornaEngine::GameObject> pulseButtonA;
    Managed::Ref<VornaEngine::GameObject> pulseButtonB;
    bool retryShown = false;

    // --- The pause menu and its overlay screens ---
    // The pause menu opens when the application is paused mid-ride (not starting, halted or
    // already held).
    void OnApplicationPause(bool paused);
    // Pause overlay, pause box, backdrop and side panel in; the controls hidden; play held.
    void OpenPauseMenu();
    // The pause panels out, time scale 1, play released, the controls back after 0.15 s when
    // asked; an instant close lands the side panel and resets the pause box in the same frame.
    void ClosePauseMenu(bool instant, bool showControls);
    // Closes the pause or run-end panels and the ride goes on; the side panel stays.
    void ContinueRide();
    void ShowSidePanel();
    void HideSidePanel();
    void OpenOptions();
    // Closing the options screen resumes the ride directly.
    void CloseOptions();
    void OpenPhotoView();
    // Back from the photo view to the pause menu, or out of the options screen; nothing when
    // no overlay screen is open.
    void CloseOverlayScreen();
    void ShowBackdrop();
    void HideBackdrop();
    void HideBackdropFast();
    void ShowBackdropWidget();
    // The pause box pops in on real time (0.4 s) or, for the level-start screen whose clock
    // runs, on game time (0.3 s).
    void AnimatePauseBoxIn() { AnimatePauseBox(true); }
    void AnimatePauseBoxInScaled() { AnimatePauseBox(false); }
    void AnimatePauseBoxOut();
    // Takes the box away without animation.
    void AnimatePauseBoxAway();
    // The recording panel over the ride (the clock runs on); its button's collider off.
    void OpenRecordingPanel();
    void CloseRecordingPanel();
    void DisableRecordingButton();
    // The attempts of the scene's life; each counted one refreshes the run menu's label.
    void CountAttempt();
    void UncountAttempt() { --attempts; }

    // --- Manager members the pause menu uses ---
    void RestoreTimeScale();
    void ShowHudBar();
    void HideHudBar();
    void HideLevelBox();
    void HideControls();
    // Stops every routine of the manager, then leaves the level through the loading scene.
    void StopUICoroutines();
    Managed::Enumerator LeaveLevelRoutine();
    // After the seconds of game time (a wait of 0 still resumes on a later frame): the panel's
    // static-widgets flag, the object deactivated, or deactivated unless the rider is halted.
    Managed::Enumerator SetPanelStaticAfter(VornaEngine::GameObject* object, bool flag, float seconds);
    Managed::Enumerator DeactivateAfter(VornaEngine::GameObject* object, float seconds);
    Managed::Enumerator DeactivateUnlessHaltedAfter(VornaEngine::GameObject* object, float seconds);

    Managed::Ref<VornaEngine::Component> effectHost;
    Managed::Ref<VornaEngine::GameObject> optionsRoot;
    Managed::Ref<VornaEngine::GameObject> photoViewRoot;
    Managed::Ref<VornaEngine::GameObject> pauseOverlay;
    Managed::Ref<VornaEngine::GameObject> pauseExtra;
    Managed::Ref<VornaEngine::GameObject> hudPanel;
    Managed::Ref<TweenTransform> photoViewTween;
    Managed::Ref<UITweenBase> pauseBoxScaleTween;
    Managed::Ref<UITweenBase> pauseBoxTween;
    Managed::Ref<TweenTransform> pauseBoxSlideTween;
    Managed::Ref<UITweenBase> levelBoxTween;
    Managed::Ref<VornaEngine::Component> recordingPanel;
    Managed::Ref<UITweenBase> recordingTween;
    Managed::Ref<VornaEngine::GameObject> recordingButton;
    Managed::Ref<VornaEngine::GameObject> sidePanel;
    Managed::Ref<VornaEngine::GameObject> sidePanelHidden;
    Managed::Ref<VornaEngine::GameObject> sidePanelShown;
    Managed::Ref<MenuPanelHelper> optionsMenu;
    Managed::Ref<TweenTransform> overlayFrameTween;
    // 0 none, 1 the options screen, 2 the photo view.
    int32_t overlayScreen = 0;
    Managed::Ref<TweenTransform> backdropTween;
    Managed::Ref<PlayerControls> controls;
    Managed::Ref<PauseController> pauseController;
    Managed::Ref<RiderController> rider;
    Managed::Ref<TweenTransform> hudBarTween;
    bool hudBarShown = false;
    Managed::Ref<VornaEngine::GameObject> fadeOverlay;
    int32_t attempts = 0;

    // --- The menu panel and its UI states ---
    void set_StateText(System::String* value);
    void set_StateFlag01(bool value) { stateFlag01 = value; }
    bool get_SuppressNotices() const { return suppressNotices; }
    void set_SuppressNotices(bool value) { suppressNotices = value; }
    // Opens the menu panel for a mode after the end of the frame; modes other than 0, 1 and 10
    // freeze the clock and hold play.
    void OpenPanelForMode(int32_t mode);
    Managed::Enumerator OpenPanelRoutine(int32_t mode);
    // The start-notice transition (its sprite by the variant), then the panel for the kind
    // 0.5 s of game time later.
    void ShowStartNotice(int32_t kind, bool variant);
    Managed::Enumerator StartNoticeRoutine(int32_t kind);
    void HideControlsForMenu();
    // The HUD bar snapped out.
    void HideHudBarNow();
    void ActivateObject(VornaEngine::GameObject* object);

    Managed::Ref<VornaEngine::GameObject> guideRoot;
    Managed::Ref<UITweenBase> menuPanelTween;
    Managed::Ref<VornaEngine::GameObject> menuRoot;
    Managed::Ref<UIStateTable> stateTable;
    Managed::Ref<System::String> stateText;
    bool firstMenuShow = true;
    Managed::Ref<UISprite> startNoticeSprite;
    Managed::Ref<UITweenBase> startNoticeTweenA;
    Managed::Ref<UITweenBase> startNoticeTweenB;

private:
    void AnimatePauseBox(bool realTime);
    // The side panel between its anchors; eased moves ease out.
    void MoveSidePanel(VornaEngine::GameObject* from, VornaEngine::GameObject* to, float duration, bool eased);
    void SetEffectFlag(bool riding);
    void StartShowControlsAfter(float seconds);
    void StartRoutine(Managed::Enumerator routine);
};
