// The UI manager at the end of a run: the unlock popup, the run-end panel that hands over to the
// results panel, and its retry and pulse buttons.
#include "Game/Flow/ResultsScreen.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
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
#include "UIToolkit/UI/UIWidget.h"
#include "UIToolkit/UI/UILabel.h"

using gamerequire::Require;

namespace uicontrollerrunend
{
constexpr int32_t kAudioSilent = 3;
constexpr float kResultsDelay = 0.1f;
constexpr float kButtonSwapDelay = 0.3f;
constexpr float kPopupCloseDelay = 0.5f;
constexpr float kRunEndAfterPopup = 0.2f;
constexpr const char kRestoreContinueRoutine[] = "RestoreContinueButtonRoutine";

// A run-end button's collider, widget, button and first child's label.
void SetButtonParts(VornaEngine::GameObject& button, bool enabled)
{
    Require(button.GetComponent<VornaEngine::Collider>()).SetEnabled(enabled);
    Require(button.GetComponent<UIWidget>()).SetEnabled(enabled);
    Require(button.GetComponent<UIButton>()).SetEnabled(enabled);
    Require(Require(button.GetTransform()->GetChild(0)).GetComponent<UILabel>()).SetEnabled(enabled);
}

bool ColliderEnabled(VornaEngine::GameObject& button)
{
    return Require(button.GetComponent<VornaEngine::Collider>()).GetEnabled();
}
}

using namespace uicontrollerrunend;

void UIController::ShowRetryButton()
{
    retryShown = true;
    SetButtonParts(Require(retryButton), true);
    SetButtonParts(Require(continueButton), false);
}

void UIController::RestoreContinueButton()
{
    if (retryShown)
        StartCoroutineByName(System::String::New(kRestoreContinueRoutine).Get());
}

Managed::Enumerator UIController::RestoreContinueButtonRoutine()
{
    co_yield VornaEngine::WaitForSeconds(kButtonSwapDelay);
    SetButtonParts(Require(retryButton), false);
    SetButtonParts(Require(continueButton), true);
    retryShown = false;
}

void UIController::StopPulseButton()
{
    if (ColliderEnabled(Require(pulseButtonA)))
        Require(pulseButtonA->GetComponent<TweenScale>()).SetEnabled(false);
    else if (ColliderEnabled(Require(pulseButtonB)))
        Require(pulseButtonB->GetComponent<TweenScale>()).SetEnabled(false);
}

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

void UIController::ShowUnlockPopup(System::String* title, System::String* text)
{
    if (VornaEngine::PlayerPrefs::GetIntOrZero(System::String::New(GameNames::Audio::kSoundSettingKey).Get()) != kAudioSilent)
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

Managed::Enumerator UIController::ShowRunEndPanelRoutine(bool showBackdrop, float delay)
{
    co_yield VornaEngine::WaitForSeconds(delay);
    pauseOverlay->SetActive(true);
    waitingToStart = true;
    Require(noticeTween).to = Require(noticeRunEndAnchor).GetTransform();
    pauseExtra->SetActive(true);
    ShowRetryButton();
    if (rider->get_StateFlag38())
    {
        photoFrame->SetActive(true);
        photoFrame->GetTransform()->SetLocalPosition(useSavedPhotoPosition ? photoFramePosition
                                                                           : photoFrameAnchor->GetTransform()->GetLocalPosition());
        photoFrameTween->PlayForward();
    }
    co_yield VornaEngine::WaitForSeconds(kResultsDelay);
    resultsScreen->FinishRun();
    if (showBackdrop)
        ShowBackdrop();
}
