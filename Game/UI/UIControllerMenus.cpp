// The UI manager's way back to the ride from its menu panel, the level-start screen, the time
// ramps and the music fade before a scene change, with the starters of its small timed routines.
// Every routine that is started by name is stopped by name.
#include "Game/Audio/VolumeManager.h"
#include "Game/Controls/PlayerControls.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/KeepWaitingInstruction.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"

using gamerequire::Require;

namespace uicontrollermenus
{
namespace Names = GameNames::UIManager;
constexpr float kRampUpStep = 0.09f;
constexpr float kRampDownRate = 30.0f;
constexpr float kRampEnd = 0.999f;


Managed::Ref<EventDelegate::Handler> MenuPanelHiddenHandler(UIController* ui)
{
    return Managed::Cast<EventDelegate::Handler>(System::MulticastDelegate::Create(
        EventDelegate::Handler::StaticClass(), ui, *UIController::StaticClass().FindMethod(Names::kOnMenuPanelHidden)).Get());
}
} // namespace uicontrollermenus

void UIController::HideStartNoticeSprite()
{
    Require(startNoticeSprite).SetEnabled(false);
}

void UIController::CloseMenuAndRide()
{
    panelBusy = false;
    GameDataManager& data = GameDataManager::Instance();
    UITweenBase& tween = Require(menuPanelTween);
    tween.delay = 0.01f;
    tween.curve = data.hideCurve;
    tween.PlayReverse();
    EventDelegate::AddWithMode(tween.onFinished.Get(), uicontrollermenus::MenuPanelHiddenHandler(this).Get(), true);
    tween.ignoreTimeScale = true;
    if (noticeShowing)
        HideNoticeNow();
    if (!data.MenuShown)
    {
        RampTimeUp();
        data.IsRideHeld = false;
        if (!Require(rider).get_IsStarting())
        {
            StartShowControlsAfter(0.0f);
            ShowHudBar();
        }
    }
    if (suppressNotices)
        ShowObjectiveHint();
}

void UIController::DetachMenuPanelHidden()
{
    EventDelegate::Remove(Require(menuPanelTween).onFinished.Get(), uicontrollermenus::MenuPanelHiddenHandler(this).Get());
}

void UIController::OnMenuPanelHidden()
{
    DetachMenuPanelHidden();
    if (!GameDataManager::Instance().MenuShown)
        DeactivateLater(guideRoot.Get(), 0.0f);
    waitingToStart = false;
    stateFlag01 = false;
}

void UIController::ShowLevelBox()
{
    UITweenBase& tween = Require(levelBoxTween);
    tween.delay = 0.0f;
    tween.duration = 0.3f;
    tween.curve = GameDataManager::Instance().showCurve;
    tween.PlayForward();
}

void UIController::ShowLevelStartBox()
{
    Require(Require(hudPanel).GetComponent<UIPanel>()).staticWidgets = false;
    UITweenBase& bar = Require(hudBarTween);
    bar.PlayForward();
    bar.ResetToStart();
    bar.SetEnabled(false);
    SetPanelStaticLater(hudPanel.Get(), true, 0.0f);
    hudBarShown = false;
    ShowLevelBox();
    Require(controls).FadeOutControls();
    waitingToStart = true;
    ActivateObject(pauseOverlay.Get());
    AnimatePauseBoxInScaled();
    // The side panel's column beside the level's box: its continue button starts the ride, its
    // run menu leaves for the level list or the title.
    ShowSidePanel();
    TweenTransform& backdrop = Require(backdropTween);
    Require(Require(backdrop.GetGameObject()).GetTransform()).SetPosition(Require(backdrop.to).GetPosition());
}

void UIController::RampTimeDown()
{
    StartCoroutineByName(System::String::New(uicontrollermenus::Names::kRampTimeDownRoutine).Get());
}

void UIController::RampTimeUp()
{
    StartCoroutineByName(System::String::New(uicontrollermenus::Names::kRampTimeUpRoutine).Get());
}

// The downward step follows the frame time, which itself shrinks with the scale.
Managed::Enumerator UIController::RampTimeDownRoutine()
{
    for (float x = 0.0f;; x += VornaEngine::Time::GetDeltaTime() * uicontrollermenus::kRampDownRate)
    {
        if (x >= uicontrollermenus::kRampEnd)
        {
            VornaEngine::Time::SetTimeScale(0.0f);
            StopCoroutine(System::String::New(uicontrollermenus::Names::kRampTimeDownRoutine).Get());
            co_return;
        }
        VornaEngine::Time::SetTimeScale(1.0f - x);
        co_yield nullptr;
    }
}

// A fixed step per frame: 0, 0.09, …, 0.99, then 1 on the twelfth frame after the start.
Managed::Enumerator UIController::RampTimeUpRoutine()
{
    for (float x = 0.0f;; x += uicontrollermenus::kRampUpStep)
    {
        if (x >= uicontrollermenus::kRampEnd)
        {
            VornaEngine::Time::SetTimeScale(1.0f);
            StopCoroutine(System::String::New(uicontrollermenus::Names::kRampTimeUpRoutine).Get());
            co_return;
        }
        VornaEngine::Time::SetTimeScale(x);
        co_yield nullptr;
    }
}

Managed::Enumerator UIController::FadeMusicAndLoadRoutine(System::String* sceneName)
{
    // Held across the wait: the caller's text may go.
    const Managed::Ref<System::String> scene = sceneName;
    Require(VornaEngine::Object::FindFirstObjectOfType<VolumeManager>()).FadeOutAll();
    co_yield VornaEngine::RealtimeWait(1.2f);
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(scene.Get());
}

void UIController::SetPanelStaticLater(VornaEngine::GameObject* object, bool flag, float seconds)
{
    StartRoutine(SetPanelStaticAfter(object, flag, seconds));
}

void UIController::DeactivateLater(VornaEngine::GameObject* object, float seconds)
{
    StartRoutine(DeactivateAfter(object, seconds));
}

void UIController::DeactivateUnlessHaltedLater(VornaEngine::GameObject* object, float seconds)
{
    StartRoutine(DeactivateUnlessHaltedAfter(object, seconds));
}
