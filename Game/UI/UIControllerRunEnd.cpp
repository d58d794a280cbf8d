// The UI manager at the end of a run: the unlock popup and the run-end panel that hands over to
// the results panel.
#include "Game/Flow/ResultsScreen.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UILabel.h"

using gamerequire::Require;

namespace uicontrollerrunend
{
constexpr int32_t kAudioSilent = 3;
constexpr float kResultsDelay = 0.1f;
}

void UIController::ShowUnlockPopup(System::String* title, System::String* text)
{
    if (VornaEngine::PlayerPrefs::GetIntOrZero(System::String::New(GameNames::Audio::kSoundSettingKey).Get()) != uicontrollerrunend::kAudioSilent)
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
    isWaitingToStart = true;
    Require(Managed::Cast<TweenTransform>(noticeTween.Get())).to = noticeRunEndAnchor;
    if (rider->get_StateFlag38())
    {
        photoFrame->SetActive(true);
        photoFrame->GetTransform()->SetLocalPosition(useSavedPhotoPosition ? photoFramePosition
                                                                           : photoFrameAnchor->GetTransform()->GetLocalPosition());
        photoFrameTween->PlayForward();
    }
    co_yield VornaEngine::WaitForSeconds(uicontrollerrunend::kResultsDelay);
    resultsScreen->FinishRun();
    if (showBackdrop)
        ShowBackdrop();
}
