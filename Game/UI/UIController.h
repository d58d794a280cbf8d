// UIController: the game's UI manager, the one owner of a riding scene's interface and of the
// engine's time scale while its screens are up. Awake finds the HUD's objects and sizes the
// on-screen controls; Initialise (the start message) wires the panels, the HUD bar, the trick
// popup and the control layout; Update gives the controls their looks and feeds the notice panel.
// Scoring, the challenges, the rider and the menus change what is shown only through its
// operations: the menu panel by mode (modes 0, 1 and 10 keep the clock running, the others freeze
// it), the HUD bar, the level-start screen, the time ramps and leaving the level; the HUD's score,
// run score, objective label, trick popup and notices; which controls a level shows and how.
// The score, run-score, trick and objective labels may be missing (the physics rigs score
// without a HUD); so may the player controls, whose looks Update then skips.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Scoring/ComboRecord.h"
#include "Platform/ManagedRuntime/Coroutine.h"
#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace System
{
class Array;
class String;
}

class PauseController;
class PlayerControls;
class ResultsScreen;
class RiderController;
class MenuPanelHelper;
class TweenAlpha;
class TweenScale;
class TweenTransform;
class UIAnchoredRect;
class UIButton;
class UILabel;
class UIPanel;
class UISprite;
class UIStateTable;
class UITexture;
class UITweenBase;
namespace VornaEngine
{
class AudioSource;
class Component;
class GameObject;
class RenderTexture;
class Transform;
}

class UIController : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIController, VornaEngine::GameBehaviour)
public:
    static constexpr float kTrickPopupAlpha = 0.8f;
    using TermList = System::Collections::Generic::List<Managed::Ref<System::String>>;

    // --- Start-up and the frame ---
    void Awake();
    // The HUD's objects, the notice anchors and the on-screen controls' parts, found by name.
    void FindHudObjects();
    void Initialise();
    // The controls' looks, then the first queued notice when the notice slot is free and no
    // menu panel or unlock popup is up; then frameToggle flips, so non-forced score updates land
    // on every second frame.
    void Update();
    bool get_StateFlag01() const { return stateFlag01; }
    void set_StateFlag01(bool value) { stateFlag01 = value; }
    bool get_NoticeShowing() const { return noticeShowing; }
    void set_NoticeShowing(bool value) { noticeShowing = value; }
    // Set while a screen that stops the ride is up; starts and run ends wait for it to clear.
    bool get_IsWaitingToStart() const { return waitingToStart; }
    void set_IsWaitingToStart(bool value) { waitingToStart = value; }
    bool get_SuppressNotices() const { return suppressNotices; }
    void set_SuppressNotices(bool value) { suppressNotices = value; }
    void set_StateText(System::String* text);

    // --- Menu panels, the HUD bar, the level-start screen and the clock ---
    // Hides the controls, the HUD bar and a notice, then opens the menu panel at the end of the
    // frame; every mode but 0, 1 and 10 freezes the clock and holds the ride.
    void OpenPanelForMode(int32_t mode);
    Managed::Enumerator OpenPanelRoutine(int32_t mode);
    void ShowStartNotice(int32_t kind, bool variant);
    Managed::Enumerator StartNoticeRoutine(int32_t kind);
    void HideStartNoticeSprite();
    // Slides the menu panel out and, unless a menu is still shown, hands the ride back.
    void CloseMenuAndRide();
    // The menu panel's one-shot finish callback.
    void OnMenuPanelHidden();
    void ShowHudBar();
    void HideHudBar();
    void HideHudBarNow();
    void ShowLevelBox();
    void HideLevelBox();
    void ShowLevelStartBox();
    void RestoreTimeScale();
    void RampTimeDown();
    void RampTimeUp();
    Managed::Enumerator RampTimeDownRoutine();
    Managed::Enumerator RampTimeUpRoutine();
    // Stops every routine of the manager, then leaves the level through the loading scene.
    void StopUICoroutines();
    Managed::Enumerator LeaveLevelRoutine();
    Managed::Enumerator FadeMusicAndLoadRoutine(System::String* sceneName);
    void ActivateObject(VornaEngine::GameObject* object);
    // A training scene's new run starts its lesson over: the guide's button back and the scene's
    // guided sequence at its first step.
    void RestartGuidedSequence();
    // After the seconds of game time (a wait of 0 still resumes on a later frame): the panel's
    // static-widgets flag, the object deactivated, or deactivated unless the rider is halted.
    Managed::Enumerator SetPanelStaticAfter(VornaEngine::GameObject* object, bool flag, float seconds);
    Managed::Enumerator DeactivateAfter(VornaEngine::GameObject* object, float seconds);
    Managed::Enumerator DeactivateUnlessHaltedAfter(VornaEngine::GameObject* object, float seconds);
    void SetPanelStaticLater(VornaEngine::GameObject* object, bool flag, float seconds);
    void DeactivateLater(VornaEngine::GameObject* object, float seconds);
    void DeactivateUnlessHaltedLater(VornaEngine::GameObject* object, float seconds);
    void DeactivatePauseOverlay() { DeactivateLater(pauseOverlay.Get(), 0.0f); }
    void HideControlsForMenu();
    void HideControlsForMenuAlso() { HideControlsForMenu(); }
    void HideControls();

    // --- The HUD: score, trick popup, objective label ---
    // The running combo score (0 empties the label) and the multiplier printed beside it.
    void ShowScore(int32_t value, bool force);
    void set_ScoreMultiplier(float value) { scoreMultiplier = value; }
    void ShowRunScore(int32_t value);
    void ShowObjectiveTime(float seconds);
    void ShowObjectiveCount(int32_t count);
    // The counted-event challenge's progress.
    void ShowObjectiveProgress(int32_t count);
    void ClearObjectiveLabel();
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
    void PlaceTrickPopup();
    // Cancels a running fade; the popup stands at its normal alpha.
    void KeepTrickPopup();
    // The popup stands 1 s of game time, then disappears.
    void FadeTrickPopup();
    Managed::Enumerator FadeTrickPopupRoutine();
    // Shown while any of the stop-submission preferences is 1.
    void ShowFlagIndicator();
    void BuildTermListA();
    void BuildTermListB();
    // A uniformly random entry of the list (built first).
    Managed::Ref<System::String> PickTermA();
    Managed::Ref<System::String> PickTermB();

    // --- Notices ---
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
    // Empties the queued notices; the list of the run comes back as an array (empty until the
    // HUD keeps one).
    Managed::Ref<System::Array> GetDataList();

    // --- The on-screen controls: which a level shows, their size and looks ---
    // The training-scene flag and the first objective of the scene not yet met (0: none).
    void ReadObjectiveProgress();
    void ScaleControlsForDevice();
    void SetControlScale(float scale);
    // Trick buttons A and B by their unlocks.
    void ApplyControlOptions();
    // The training scenes' controls and the notice panel's target anchor.
    void ApplyControlLayout();
    void UpdateTrickButtons();
    // button: 1 A, 2 B; state: 1 released, 2 pressed.
    void SetTrickButtonLook(int32_t button, int32_t state);
    void UpdateDirectionButton();
    // Unless the debug unlock is on: trick button A's collider off and its label hidden.
    void DisableTrickButtonA();
    void ShowTrickButtonA();
    void HideTrickButtonA();
    void ShowTrickButtonB();
    void HideTrickButtonB();
    void ShowDirectionButton();
    void HideDirectionButton();
    void ShowTrickStick();
    void HideTrickStick();
    void ShowGuideExtra();
    void HideGuideExtra();

    // --- The end of a run: the unlock popup, the run-end panel and the photo
    //     (UIControllerRunEnd.cpp, UIControllerPhoto.cpp) ---
    // A failed run: the controls and the HUD bar go, the retry button stands in, the notice is
    // hidden (or aimed at the run-end anchor) and the side panel slides in 0.3 s later.
    void OnRunEnded();
    Managed::Enumerator ShowSidePanelLaterRoutine(float seconds);
    // At the end of the frame: a full managed collection, then the interface back to the start of
    // a ride (the pause panels gone, the notice idle, the HUD bar in or the guide primed again when
    // an objective is current); the results panel shows the level 0.3 s later.
    void ResetForNewRun();
    Managed::Enumerator ResetForNewRunRoutine();
    Managed::Enumerator PrepareResultsRoutine();
    // The popup of an unlocked item: the sound unless the audio mode is silent, the two texts, the
    // root and the backdrop shown, the tween played.
    void ShowUnlockPopup(System::String* title, System::String* text);
    // The run-end panel after delay seconds of game time: waiting to start, the notice aimed at the
    // run-end anchor, the retry button and the attempts, the photo frame when the run took a photo,
    // and 0.1 s later the side panel, the pause box and the results.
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

    // --- The pause menu and its overlay screens (UIControllerPause.cpp) ---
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
    // The run menu closed: the HUD bar back, then the pause panels closed with the controls
    // (UIControllerRunMenu.cpp).
    void CloseRunMenu();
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
    // The rate-the-app prompt of a level completed in full (only the phone shows it), then the run
    // menu's default highlight; or the plain first highlight.
    void AskForReview();
    void ResetRateButtons();

    // --- Fields in declaration order, by inspector group ---
    // "Panels"
    Managed::Ref<VornaEngine::Component> effectHost;
    Managed::Ref<VornaEngine::GameObject> guideRoot;
    Managed::Ref<VornaEngine::GameObject> unlockPopupRoot;
    Managed::Ref<VornaEngine::GameObject> optionsRoot;
    Managed::Ref<VornaEngine::GameObject> photoViewRoot;
    Managed::Ref<VornaEngine::GameObject> pauseOverlay;
    Managed::Ref<VornaEngine::GameObject> pauseExtra;
    Managed::Ref<VornaEngine::GameObject> hudPanel;
    Managed::Ref<UITweenBase> menuPanelTween;
    Managed::Ref<VornaEngine::GameObject> homeObject;
    Managed::Ref<VornaEngine::GameObject> menuRoot;
    VornaEngine::Vector3 homePosition {};
    // "Tutorials"
    Managed::Ref<UIStateTable> stateTable;
    Managed::Ref<System::String> stateText;
    bool firstMenuShow = true;
    // 1 to 4: the first of the level's objectives not yet met; 0: none, or objectives are off.
    int32_t currentObjective = 0;
    // Set while a menu panel is open or opening: queued notices wait.
    bool panelBusy = false;
    Managed::Ref<UISprite> startNoticeSprite;
    Managed::Ref<UITweenBase> startNoticeTweenA;
    Managed::Ref<UITweenBase> startNoticeTweenB;
    Managed::Ref<UILabel> noticeLabel;
    Managed::Ref<UIAnchoredRect> noticeBackground;
    Managed::Ref<VornaEngine::GameObject> guideExtra;
    // "In Game UI"
    Managed::Ref<UILabel> trickLabel;
    Managed::Ref<UILabel> scoreLabel;
    Managed::Ref<UILabel> runScoreLabel;
    Managed::Ref<VornaEngine::GameObject> noticePanel;
    Managed::Ref<UIPanel> noticePanelView;
    Managed::Ref<VornaEngine::GameObject> flagIndicator;
    Managed::Ref<TweenTransform> noticeTween;
    Managed::Ref<VornaEngine::GameObject> runScoreObject;
    Managed::Ref<VornaEngine::GameObject> trickPopupObject;
    Managed::Ref<VornaEngine::GameObject> scoreObject;
    Managed::Ref<UILabel> trickButtonALabel;
    Managed::Ref<UILabel> trickButtonBLabel;
    Managed::Ref<UIButton> trickButtonA;
    Managed::Ref<UIButton> trickButtonB;
    Managed::Ref<TweenScale> trickButtonAPulse;
    Managed::Ref<TweenScale> trickButtonBPulse;
    Managed::Ref<VornaEngine::GameObject> trickStickWidgetA;
    Managed::Ref<VornaEngine::GameObject> trickStickWidgetB;
    Managed::Ref<VornaEngine::GameObject> scaledControl;
    Managed::Ref<VornaEngine::GameObject> directionObject;
    Managed::Ref<VornaEngine::GameObject> trickButtonAObject;
    Managed::Ref<UILabel> directionLabel;
    Managed::Ref<TweenScale> directionPulse;
    Managed::Ref<UIButton> directionButton;
    // "Screenshots"
    Managed::Ref<TweenTransform> photoViewTween;
    Managed::Ref<VornaEngine::GameObject> photoCamera;
    Managed::Ref<VornaEngine::RenderTexture> photoTexture;
    Managed::Ref<VornaEngine::GameObject> photoFrame;
    VornaEngine::Vector3 photoFramePosition {};
    Managed::Ref<UITweenBase> photoFrameTween;
    Managed::Ref<UITexture> photoDisplay;
    // "Level Details"
    Managed::Ref<UITweenBase> pauseBoxScaleTween;
    Managed::Ref<UITweenBase> pauseBoxTween;
    Managed::Ref<TweenTransform> pauseBoxSlideTween;
    Managed::Ref<ResultsScreen> resultsScreen;
    Managed::Ref<UITweenBase> levelBoxTween;
    // "Challenge Unlocks"
    Managed::Ref<UITweenBase> unlockPopupTween;
    Managed::Ref<UILabel> unlockTitleLabel;
    Managed::Ref<UILabel> unlockTextLabel;
    // "Recording"
    Managed::Ref<VornaEngine::Component> recordingPanel;
    Managed::Ref<UITweenBase> recordingTween;
    Managed::Ref<VornaEngine::GameObject> recordingButton;
    // "Pause Menu"
    Managed::Ref<VornaEngine::GameObject> photoFrameAnchor;
    bool useSavedPhotoPosition = false;
    Managed::Ref<VornaEngine::GameObject> sidePanel;
    Managed::Ref<VornaEngine::GameObject> retryButton;
    Managed::Ref<VornaEngine::GameObject> continueButton;
    Managed::Ref<VornaEngine::GameObject> pulseButtonA;
    Managed::Ref<VornaEngine::GameObject> pulseButtonB;
    Managed::Ref<VornaEngine::GameObject> sidePanelHidden;
    Managed::Ref<VornaEngine::GameObject> sidePanelShown;
    // "Misc"
    Managed::Ref<UILabel> objectiveLabel;
    VornaEngine::Color directionReversedColor {};
    VornaEngine::Color trickButtonIdleColor {};
    VornaEngine::Color directionNormalColor {};
    VornaEngine::Color directionReversedPressedColor {};
    VornaEngine::Color trickButtonActiveColor {};
    VornaEngine::Color directionNormalPressedColor {};
    Managed::Ref<RiderController> rider;
    Managed::Ref<VornaEngine::GameObject> noticeHiddenAnchor;
    Managed::Ref<VornaEngine::GameObject> noticeAnchor;
    Managed::Ref<VornaEngine::GameObject> noticeGuideAnchor;
    Managed::Ref<VornaEngine::GameObject> noticeRunEndAnchor;
    Managed::Ref<MenuPanelHelper> optionsMenu;
    Managed::Ref<TweenTransform> overlayFrameTween;
    // 0 none, 1 the options screen, 2 the photo view.
    int32_t overlayScreen = 0;
    Managed::Ref<TermList> termListA;
    Managed::Ref<TermList> termListB;
    Managed::Ref<VornaEngine::GameObject> trickPopupAnchor;
    Managed::Ref<TweenTransform> backdropTween;
    bool retryShown = false;
    Managed::Ref<VornaEngine::GameObject> playerObject;
    Managed::Ref<PlayerControls> controls;
    Managed::Ref<PauseController> pauseController;
    Managed::Ref<TweenAlpha> trickLabelFade;
    Managed::Ref<TweenTransform> hudBarTween;
    bool hudBarShown = false;
    Managed::Ref<VornaEngine::AudioSource> uiAudio;
    float scoreMultiplier = 1.0f;
    Managed::Ref<VornaEngine::GameObject> fadeOverlay;
    // The popup's working texts and the counts of the record being printed.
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
    // 1 released, 2 pressed; the direction toggle 1 normal, 2 reversed.
    int32_t trickButtonAState = 1;
    int32_t trickButtonBState = 1;
    int32_t directionState = 1;
    bool onceNoticeShown = false;
    core::string oppositeWord;
    bool frameToggle = false;
    int32_t attempts = 0;
    bool stateFlag01 = false;
    bool noticeShowing = false;
    bool waitingToStart = false;
    bool suppressNotices = false;

private:
    void SetObjectiveText(const core::string& text);
    void AnimatePauseBox(bool realTime);
    // The side panel between its anchors; eased moves ease out.
    void MoveSidePanel(VornaEngine::GameObject* from, VornaEngine::GameObject* to, float duration, bool eased);
    void SetEffectFlag(bool riding);
    void StartShowControlsAfter(float seconds);
    void StartRoutine(Managed::Enumerator routine);
    // The notice routines stopped and the panel idle at its hidden anchor.
    void ResetNoticePanel();
    // The menu panel's finish callback taken off its tween.
    void DetachMenuPanelHidden();
};
