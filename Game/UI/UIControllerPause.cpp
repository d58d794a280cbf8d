// The UI manager's screens that stop the ride: the pause menu (pause box, side panel, backdrop),
// the options screen and the photo view over it, the ways back to riding, the recording panel
// and the rate prompt. The pause box pops
// in on real time, so it animates while the time scale is 0.
#include "Game/Controls/MenuPanelHelper.h"
#include "Game/Controls/PlayerControls.h"
#include "Game/Flow/PauseController.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/Services/DeviceUtilities.h"
#include "Game/UI/UIController.h"
#include "Game/World/Movers/CurveAnimator.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"

using gamerequire::Require;

namespace uicontrollerpause
{

// Stops and restarts the ride around the menu screens. OpenPauseMenu sets IsRideHeld on
// GameDataManager and waitingToStart but does not set the time scale itself; ClosePauseMenu,
// ContinueRide and CloseOptions clear both flags and put the scale back to 1. Screens move by
// replaying tweens, while delayed routines change a panel's static flag or deactivate its object.
// overlayScreen tells CloseOverlayScreen what lies on top: 1 for options, 2 for the photo view, 0
// once either is closed.
VornaEngine::Transform& TransformOf(VornaEngine::GameObject* object)
{
    return Require(Require(object).GetTransform());
}

VornaEngine::Transform& TransformOf(UITweenBase* tween)
{
    return Require(Require(tween).GetTransform());
}

// Delay, duration and curve, then forward or reverse from the start.
void Replay(UITweenBase& tween, float delay, float duration, VornaEngine::AnimationCurve* curve, bool forward)
{
    // The timing and curve go in before Play, and Play comes before ResetToStart so that the
    // direction is already set when the tween is rewound.
    tween.delay = delay;
    tween.duration = duration;
    tween.curve = curve;
    tween.Play(forward);
    tween.ResetToStart();
}

void PlayFromStart(UITweenBase& tween, bool forward)
{
    tween.Play(forward);
    tween.ResetToStart();
}
}

// Runs the routine on this object, so the StopAllCoroutines call in StopUICoroutines ends it if it
// is still waiting.
void UIController::StartRoutine(Managed::Enumerator routine)
{
    StartCoroutineFromEnumerator(Managed::AsObject(routine.Get()));
}

// True goes with riding (ClosePauseMenu, ResetForNewRunRoutine), false with the pause menu and the
// run's end.
void UIController::SetEffectFlag(bool riding)
{
    Require(Require(effectHost).GetComponent<CurveAnimator>()).set_MaterialToggle(riding);
}

// The wait runs on the PlayerControls object, not on this one, so StopUICoroutines does not cancel
// it.
void UIController::StartShowControlsAfter(float seconds)
{
    PlayerControls& c = Require(controls);
    c.StartCoroutineFromEnumerator(Managed::AsObject(c.ShowControlsAfter(seconds).Get()));
}

// The two objects only lend their transforms as end points. Callers swap the hidden and shown
// anchors to reverse the move, and a duration of 0 serves the instant close.
void UIController::MoveSidePanel(VornaEngine::GameObject* from, VornaEngine::GameObject* to, float duration, bool eased)
{
    Managed::Ref<TweenTransform> move = TweenTransform::BeginBetween(sidePanel.Get(), duration, &uicontrollerpause::TransformOf(from), &uicontrollerpause::TransformOf(to));
    if (eased)
        Require(move).easing = UITweenBase::EaseOut;
}

void UIController::OnApplicationPause(bool paused)
{
    // Coming back to the foreground changes nothing here: the menu stays up and the ride stays
    // held until one of the closing methods releases it.
    if (!paused)
        return;
    RiderController& r = Require(rider);
    GameDataManager& data = GameDataManager::Instance();
    // A ride that is starting, halted, already held or not under way is left alone, so an open
    // menu is not opened and animated a second time.
    if (r.get_IsStarting() || r.get_IsHalted() || data.IsRideHeld || !r.get_IsRiding())
        return;
    OpenPauseMenu();
    HideHudBar();
    // The freeze belongs to this path, since OpenPauseMenu only raises the flags and starts the
    // animations.
    VornaEngine::Time::SetTimeScale(0.0f);
    data.IsRideHeld = true;
    waitingToStart = true;
}

void UIController::OpenPauseMenu()
{
    // The side panel has to stop being static before MoveSidePanel slides it in at the end of this
    // method.
    StartRoutine(SetPanelStaticAfter(sidePanel.Get(), false, 0.0f));
    Require(controls).HideControls();
    waitingToStart = true;
    Require(pauseOverlay).SetActive(true);
    Require(pauseExtra).SetActive(true);
    SetEffectFlag(false);
    GetDataList();
    HideNoticeNow();
    GameDataManager::Instance().IsRideHeld = true;
    AnimatePauseBoxIn();
    ShowBackdrop();
    MoveSidePanel(sidePanelHidden.Get(), sidePanelShown.Get(), 0.2f, true);
}

// Pops the pause box in by scaling it up from zero while it slides from its start anchor. With
// realTime set, both tweens ignore the time scale and last 0.4 s, so they run in a frozen game;
// otherwise they follow the scale and last 0.3 s.
void UIController::AnimatePauseBox(bool realTime)
{
    StartRoutine(SetPanelStaticAfter(pauseOverlay.Get(), false, 0.0f));
    if (!realTime)
        Require(Require(pauseOverlay).GetComponent<UIPanel>()).staticWidgets = false;
    UITweenBase& box = Require(pauseBoxTween);
    UITweenBase& scale = Require(pauseBoxScaleTween);
    // Both tweens are switched off before the transforms are set by hand, so neither can write an
    // old value over the new pose.
    box.SetEnabled(false);
    scale.SetEnabled(false);
    uicontrollerpause::TransformOf(pauseOverlay.Get()).SetLocalPosition(VornaEngine::Vector3::GetZero());
    uicontrollerpause::TransformOf(&scale).SetLocalScale(VornaEngine::Vector3::GetZero());
    uicontrollerpause::TransformOf(&box).SetLocalPosition(VornaEngine::Vector3::GetZero());
    const float duration = realTime ? 0.4f : 0.3f;
    VornaEngine::AnimationCurve* show = GameDataManager::Instance().showCurve.Get();
    scale.ignoreTimeScale = realTime;
    uicontrollerpause::Replay(scale, 0.0f, duration, show, true);
    TweenTransform& slide = Require(pauseBoxSlideTween);
    // Puts the box at the slide's start at once, so it does not show for a frame where the last
    // animation left it.
    uicontrollerpause::TransformOf(&slide).SetPosition(Require(slide.from).GetPosition());
    slide.ignoreTimeScale = realTime;
    uicontrollerpause::Replay(slide, 0.0f, duration, show, true);
}

// Plays the box's exit: its tween runs for 0.5 s and the slide goes backwards for 0.2 s in real
// time. The overlay turns static only after 0.5 s, when the longer of the two has had its time.
// The overlay stays active; ContinueRide deactivates it separately.
void UIController::AnimatePauseBoxOut()
{
    StartRoutine(SetPanelStaticAfter(pauseOverlay.Get(), true, 0.5f));
    VornaEngine::AnimationCurve* hide = GameDataManager::Instance().hideCurve.Get();
    uicontrollerpause::Replay(Require(pauseBoxTween), 0.0f, 0.5f, hide, true);
    TweenTransform& slide = Require(pauseBoxSlideTween);
    slide.ignoreTimeScale = true;
    uicontrollerpause::Replay(slide, 0.0f, 0.2f, hide, false);
}

// The instant counterpart of AnimatePauseBoxOut. Each tween is rewound and then disabled in the
// same call, so neither runs on, and the overlay is deactivated 0.2 s later.
void UIController::AnimatePauseBoxAway()
{
    StartRoutine(SetPanelStaticAfter(pauseOverlay.Get(), false, 0.5f));
    UITweenBase& box = Require(pauseBoxTween);
    uicontrollerpause::PlayFromStart(box, false);
    box.SetEnabled(false);
    TweenTransform& slide = Require(pauseBoxSlideTween);
    slide.ignoreTimeScale = true;
    uicontrollerpause::PlayFromStart(slide, true);
    slide.SetEnabled(false);
    StartRoutine(DeactivateAfter(pauseOverlay.Get(), 0.2f));
}

void UIController::ShowBackdrop()
{
    TweenTransform& backdrop = Require(backdropTween);
    // The show and hide methods share this one tween, so each sets the duration again; otherwise
    // the 0.01 s of HideBackdropFast would carry over to the next fade.
    backdrop.duration = 0.3f;
    backdrop.SetEnabled(true);
    uicontrollerpause::PlayFromStart(backdrop, true);
}

void UIController::HideBackdrop()
{
    TweenTransform& backdrop = Require(backdropTween);
    backdrop.duration = 0.3f;
    uicontrollerpause::PlayFromStart(backdrop, false);
}

void UIController::HideBackdropFast()
{
    TweenTransform& backdrop = Require(backdropTween);
    backdrop.duration = 0.01f;
    uicontrollerpause::PlayFromStart(backdrop, false);
}

void UIController::ShowBackdropWidget()
{
    TweenTransform& backdrop = Require(backdropTween);
    backdrop.duration = 0.3f;
    // ShowBackdrop enables the tween component; this variant enables the widget on the same object
    // instead.
    Require(backdrop.GetComponent<UIWidget>()).SetEnabled(true);
    uicontrollerpause::PlayFromStart(backdrop, true);
}

void UIController::ClosePauseMenu(bool instant, bool showControls)
{
    HideNoticeNow();
    MoveSidePanel(sidePanelShown.Get(), sidePanelHidden.Get(), instant ? 0.0f : 0.2f, false);
    SetEffectFlag(true);
    if (instant)
    {
        AnimatePauseBoxAway();
        HideBackdropFast();
    }
    else
    {
        AnimatePauseBoxOut();
        HideBackdrop();
    }
    // The delayed routines started in this method wait on scaled time, so they need the scale back
    // at 1 to finish.
    VornaEngine::Time::SetTimeScale(1.0f);
    GameDataManager::Instance().IsRideHeld = false;
    if (showControls)
        StartShowControlsAfter(0.15f);
    // pauseExtra stays active if the rider is halted by the time the wait ends.
    StartRoutine(DeactivateUnlessHaltedAfter(pauseExtra.Get(), 0.2f));
    StartRoutine(SetPanelStaticAfter(sidePanel.Get(), true, 0.0f));
    waitingToStart = false;
}

// Releases the ride like ClosePauseMenu, but also brings back the HUD bar and hides the level box,
// and leaves the side panel, pauseExtra and the effect flag as they are.
void UIController::ContinueRide()
{
    ShowHudBar();
    // The notice is put straight at its hidden anchor without a tween, so noticeShowing has to be
    // cleared by hand to match.
    Require(Require(noticePanel).GetTransform()).SetPosition(Require(Require(noticeHiddenAnchor).GetTransform()).GetPosition());
    noticeShowing = false;
    // The 0.5 s equals the length of the box tween in AnimatePauseBoxOut, so the overlay is not
    // switched off halfway through it.
    StartRoutine(DeactivateAfter(pauseOverlay.Get(), 0.5f));
    HideLevelBox();
    AnimatePauseBoxOut();
    HideBackdrop();
    waitingToStart = false;
    VornaEngine::Time::SetTimeScale(1.0f);
    GameDataManager::Instance().IsRideHeld = false;
    StartShowControlsAfter(0.15f);
}

void UIController::ShowSidePanel()
{
    waitingToStart = true;
    Require(pauseExtra).SetActive(true);
    MoveSidePanel(sidePanelHidden.Get(), sidePanelShown.Get(), 0.3f, true);
}

// Only the panel moves: pauseExtra stays active and waitingToStart keeps its value, unlike in
// ClosePauseMenu.
void UIController::HideSidePanel()
{
    MoveSidePanel(sidePanelShown.Get(), sidePanelHidden.Get(), 0.2f, false);
}

void UIController::OpenOptions()
{
    ShowBackdrop();
    Require(optionsRoot).SetActive(true);
    Require(optionsMenu).Open();
    HideControls();
    waitingToStart = true;
    TweenTransform& frame = Require(overlayFrameTween);
    frame.SetEnabled(true);
    frame.PlayForward();
    overlayScreen = 1;
}

// Leads straight back to riding, not to the pause menu: it restores the time scale, drops the hold
// and brings the controls back after 0.15 s. The options root stays active for 0.4 s so that its
// closing animation can be seen.
void UIController::CloseOptions()
{
    HideBackdrop();
    Require(optionsMenu).Close();
    Require(overlayFrameTween).PlayReverse();
    overlayScreen = 0;
    VornaEngine::Time::SetTimeScale(1.0f);
    GameDataManager::Instance().IsRideHeld = false;
    StartShowControlsAfter(0.15f);
    StartRoutine(DeactivateAfter(optionsRoot.Get(), 0.4f));
    waitingToStart = false;
}

// Lies over the pause menu, so the side panel and the pause box move out while the hold and the
// time scale stay as they are. CloseOverlayScreen brings both back.
void UIController::OpenPhotoView()
{
    Require(photoViewRoot).SetActive(true);
    Require(photoViewTween).PlayForward();
    TweenTransform& frame = Require(overlayFrameTween);
    frame.SetEnabled(true);
    frame.PlayForward();
    overlayScreen = 2;
    MoveSidePanel(sidePanelShown.Get(), sidePanelHidden.Get(), 0.3f, true);
    AnimatePauseBoxOut();
}

// Closing the photo view returns to the pause menu, while closing the options returns to the ride.
// With overlayScreen at 0 nothing happens, so a repeated call is harmless.
void UIController::CloseOverlayScreen()
{
    if (overlayScreen == 2)
    {
        Require(photoViewTween).PlayReverse();
        StartRoutine(DeactivateAfter(photoViewRoot.Get(), 0.4f));
        TweenTransform& frame = Require(overlayFrameTween);
        frame.SetEnabled(true);
        frame.PlayReverse();
        overlayScreen = 0;
        MoveSidePanel(sidePanelHidden.Get(), sidePanelShown.Get(), 0.3f, true);
        Require(pauseOverlay).SetActive(true);
        AnimatePauseBoxIn();
    }
    else if (overlayScreen == 1)
    {
        ShowHudBar();
        CloseOptions();
    }
}

void UIController::OpenRecordingPanel()
{
    waitingToStart = true;
    HideHudBar();
    Require(controls).FadeOutControls();
    VornaEngine::Component& panel = Require(recordingPanel);
    // Shrunk to nothing before it is activated, so the panel does not flash at full size before
    // its tween starts.
    uicontrollerpause::TransformOf(panel.GetGameObject().Get()).SetLocalScale(VornaEngine::Vector3::GetZero());
    Require(panel.GetGameObject()).SetActive(true);
    UITweenBase& tween = Require(recordingTween);
    tween.curve = GameDataManager::Instance().showCurve;
    tween.PlayForward();
    tween.delay = 0.0f;
    tween.duration = 0.5f;
}

// Reverses the opening tween in 0.2 s and deactivates the panel after 0.4 s, which leaves the
// tween time to end. It also drops any hold on the ride, although OpenRecordingPanel does not set
// IsRideHeld itself.
void UIController::CloseRecordingPanel()
{
    UITweenBase& tween = Require(recordingTween);
    tween.curve = GameDataManager::Instance().hideCurve;
    tween.delay = 0.0f;
    tween.duration = 0.2f;
    tween.PlayReverse();
    StartRoutine(DeactivateAfter(Require(recordingPanel).GetGameObject().Get(), 0.4f));
    ShowHudBar();
    Require(controls).ShowControls();
    GameDataManager::Instance().IsRideHeld = false;
    waitingToStart = false;
}

void UIController::DisableRecordingButton()
{
    // Only the collider goes off, so the button no longer takes touches but its look is not
    // changed here.
    Require(Require(recordingButton).GetComponent<VornaEngine::Collider>()).SetEnabled(false);
}

void UIController::AskForReview()
{
    namespace Names = GameNames::Pause;
    const Managed::Ref<System::String> title = TermLocalizer::GetTranslation(System::String::New(Names::kReviewTitleTerm).Get());
    const Managed::Ref<System::String> message = TermLocalizer::GetTranslation(System::String::New(Names::kReviewMessageTerm).Get());
    DeviceUtilities::AskForReview(Names::kReviewLaunchCount, Names::kReviewHours, title.Get(), message.Get(),
                                  System::String::New(Names::kStoreIdentifier).Get());
    Require(pauseController).HighlightDefault();
}

void UIController::ResetRateButtons()
{
    Require(pauseController).HighlightFirstButton(true);
}

void UIController::CountAttempt()
{
    // Counted before it is shown: with attempts at 4, the pause controller is given 5. OnRunEnded
    // and ShowRunEndPanelRoutine show the same number without counting again.
    ++attempts;
    Require(pauseController).ShowAttempts(attempts);
}
