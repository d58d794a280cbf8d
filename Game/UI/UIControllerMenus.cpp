// The UI manager's menu panel, start notice, HUD bar, level-start screen, time ramps and the
// way out of the level, with the small timed routines the other screens share. Every routine
// that is started by name is stopped by name.
#include "Game/Audio/VolumeManager.h"
#include "Game/Controls/PlayerControls.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIController.h"
#include "Game/UI/UIStateTable.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/KeepWaitingInstruction.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UIWidget.h"

using gamerequire::Require;
namespace Names = GameNames::UIManager;

namespace
{
constexpr float kRampUpStep = 0.09f;
constexpr float kRampDownRate = 30.0f;
constexpr float kRampEnd = 0.999f;

GameDataManager& Data()
{
    return Require(GameDataManager::GetInstance());
}

// The show curve goes with forward plays, the hide curve with reverse plays.
void Play(UITweenBase& tween, float delay, VornaEngine::AnimationCurve* curve, bool forward)
{
    tween.delay = delay;
    tween.curve = curve;
    tween.Play(forward);
}

void SetPanelStatic(VornaEngine::GameObject* object, bool flag)
{
    Require(Require(object).GetComponent<UIPanel>()).staticWidgets = flag;
}

// {object, more...} of a routine's argument array.
Managed::Ref<System::Array> Arguments(VornaEngine::GameObject* object, std::initializer_list<Managed::Ref<System::Object>> rest)
{
    Managed::Ref<System::Array> args = System::Array::NewOf<System::Object>(int32_t(rest.size() + 1));
    args->SetRef(0, object);
    int32_t i = 1;
    for (const Managed::Ref<System::Object>& value : rest)
        args->SetRef(i++, value.Get());
    return args;
}

Managed::Ref<EventDelegate::Handler> MenuPanelHiddenHandler(UIController* ui)
{
    return Managed::Cast<EventDelegate::Handler>(System::MulticastDelegate::Create(
        EventDelegate::Handler::StaticClass(), ui, *UIController::StaticClass().FindMethod(Names::kOnMenuPanelHidden)).Get());
}
}

void UIController::OpenPanelForMode(int32_t mode)
{
    panelBusy = true;
    HideControlsForMenu();
    HideHudBarNow();
    if (noticeShowing)
        HideNoticeNow();
    StartCoroutine(System::String::New(Names::kOpenPanelRoutine).Get(), Managed::Box(mode).Get());
}

Managed::Enumerator UIController::OpenPanelRoutine(int32_t mode)
{
    co_yield VornaEngine::WaitForEndOfFrame();
    GameDataManager& data = Data();
    if (mode != 0 && mode != 1 && mode != 10)
    {
        VornaEngine::Time::SetTimeScale(0.0f);
        data.IsRideHeld = true;
    }
    Require(menuRoot).SetActive(true);
    ActivateObject(guideRoot.Get());
    Require(stateTable).Show(stateText.Get());
    HideNoticeNow();
    UITweenBase& tween = Require(menuPanelTween);
    tween.curve = data.curveA;
    tween.duration = 0.2f;
    if (firstMenuShow)
    {
        tween.delay = 0.2f;
        firstMenuShow = false;
    }
    else
    {
        tween.delay = 0.1f;
        tween.ignoreTimeScale = true;
    }
    tween.PlayForward();
}

void UIController::ShowStartNotice(int32_t kind, bool variant)
{
    panelBusy = true;
    waitingToStart = true;
    UISprite& sprite = Require(startNoticeSprite);
    sprite.SetSpriteName(System::String::New(variant ? Names::kStartNoticeSpriteVariant : Names::kStartNoticeSprite).Get());
    sprite.SetEnabled(true);
    for (UITweenBase* tween : {startNoticeTweenA.Get(), startNoticeTweenB.Get()})
    {
        Require(tween).PlayForward();
        tween->ResetToStart();
    }
    StartCoroutine(System::String::New(Names::kStartNoticeRoutine).Get(), Managed::Box(kind).Get());
}

Managed::Enumerator UIController::StartNoticeRoutine(int32_t kind)
{
    co_yield VornaEngine::WaitForSeconds(0.5f);
    OpenPanelForMode(kind);
}

void UIController::HideStartNoticeSprite()
{
    Require(startNoticeSprite).SetEnabled(false);
}

void UIController::CloseMenuAndRide()
{
    panelBusy = false;
    GameDataManager& data = Data();
    UITweenBase& tween = Require(menuPanelTween);
    Play(tween, 0.01f, data.curveB.Get(), false);
    EventDelegate::AddWithMode(tween.onFinished.Get(), MenuPanelHiddenHandler(this).Get(), true);
    tween.ignoreTimeScale = true;
    if (noticeShowing)
        HideNoticeNow();
    if (!data.MenuShown)
    {
        RampTimeUp();
        data.IsRideHeld = false;
        if (!Require(rider).get_IsStarting())
        {
            Require(controls).StartCoroutine(System::String::New(Names::kShowControlsAfter).Get(), Managed::Box(0.0f).Get());
            ShowHudBar();
        }
    }
    if (suppressNotices)
        ShowObjectiveHint();
}

void UIController::OnMenuPanelHidden()
{
    EventDelegate::Remove(Require(menuPanelTween).onFinished.Get(), MenuPanelHiddenHandler(this).Get());
    if (!Data().MenuShown)
        DeactivateLater(guideRoot.Get(), 0.0f);
    waitingToStart = false;
    stateFlag01 = false;
}

void UIController::ShowHudBar()
{
    if (hudBarShown)
        return;
    SetPanelStatic(hudPanel.Get(), false);
    UITweenBase& tween = Require(hudBarTween);
    Play(tween, 0.2f, Data().curveB.Get(), true);
    tween.ResetToStart();
    hudBarShown = true;
}

void UIController::HideHudBar()
{
    if (!hudBarShown)
        return;
    SetPanelStatic(hudPanel.Get(), false);
    UITweenBase& tween = Require(hudBarTween);
    Play(tween, 0.0f, Data().curveB.Get(), false);
    tween.ResetToStart();
    hudBarShown = false;
    SetPanelStaticLater(hudPanel.Get(), true, 0.5f);
}

void UIController::HideHudBarNow()
{
    if (!hudBarShown)
        return;
    SetPanelStatic(hudPanel.Get(), false);
    UITweenBase& tween = Require(hudBarTween);
    Play(tween, 0.0f, Data().curveB.Get(), true);
    tween.ResetToStart();
    tween.SetEnabled(false);
    hudBarShown = false;
    SetPanelStaticLater(hudPanel.Get(), true, 0.0f);
}

void UIController::ShowLevelBox()
{
    UITweenBase& tween = Require(levelBoxTween);
    tween.duration = 0.3f;
    Play(tween, 0.0f, Data().curveA.Get(), true);
}

void UIController::HideLevelBox()
{
    UITweenBase& tween = Require(levelBoxTween);
    tween.ignoreTimeScale = true;
    tween.duration = 0.2f;
    Play(tween, 0.0f, Data().curveB.Get(), false);
}

void UIController::ShowLevelStartBox()
{
    SetPanelStatic(hudPanel.Get(), false);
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
    TweenTransform& backdrop = Require(backdropTween);
    Require(Require(backdrop.GetGameObject()).GetTransform()).SetPosition(Require(backdrop.to).GetPosition());
}

void UIController::AnimatePauseBoxInScaled()
{
    SetPanelStaticLater(pauseOverlay.Get(), false, 0.0f);
    SetPanelStatic(pauseOverlay.Get(), false);
    UITweenBase& box = Require(pauseBoxTween);
    UITweenBase& scale = Require(pauseBoxScaleTween);
    box.SetEnabled(false);
    scale.SetEnabled(false);
    const VornaEngine::Vector3 zero {0.0f, 0.0f, 0.0f};
    Require(pauseOverlay->GetTransform()).SetLocalPosition(zero);
    Require(scale.GetTransform()).SetLocalScale(zero);
    Require(box.GetTransform()).SetLocalPosition(zero);
    VornaEngine::AnimationCurve* show = Data().curveA.Get();
    scale.ignoreTimeScale = false;
    scale.duration = 0.3f;
    Play(scale, 0.0f, show, true);
    scale.ResetToStart();
    TweenTransform& slide = Require(pauseBoxSlideTween);
    Require(slide.GetTransform()).SetPosition(Require(slide.from).GetPosition());
    slide.ignoreTimeScale = false;
    slide.duration = 0.3f;
    Play(slide, 0.0f, show, true);
    slide.ResetToStart();
}

void UIController::RestoreTimeScale()
{
    VornaEngine::Time::SetTimeScale(0.0f);
}

void UIController::RampTimeDown()
{
    StartCoroutineByName(System::String::New(Names::kRampTimeDownRoutine).Get());
}

void UIController::RampTimeUp()
{
    StartCoroutineByName(System::String::New(Names::kRampTimeUpRoutine).Get());
}

// The downward step follows the frame time, which itself shrinks with the scale.
Managed::Enumerator UIController::RampTimeDownRoutine()
{
    for (float x = 0.0f;; x += VornaEngine::Time::GetDeltaTime() * kRampDownRate)
    {
        if (x >= kRampEnd)
        {
            VornaEngine::Time::SetTimeScale(0.0f);
            StopCoroutine(System::String::New(Names::kRampTimeDownRoutine).Get());
            co_return;
        }
        VornaEngine::Time::SetTimeScale(1.0f - x);
        co_yield nullptr;
    }
}

// A fixed step per frame: 0, 0.09, …, 0.99, then 1 on the twelfth frame after the start.
Managed::Enumerator UIController::RampTimeUpRoutine()
{
    for (float x = 0.0f;; x += kRampUpStep)
    {
        if (x >= kRampEnd)
        {
            VornaEngine::Time::SetTimeScale(1.0f);
            StopCoroutine(System::String::New(Names::kRampTimeUpRoutine).Get());
            co_return;
        }
        VornaEngine::Time::SetTimeScale(x);
        co_yield nullptr;
    }
}

void UIController::StopUICoroutines()
{
    StopAllCoroutines();
    StartCoroutineByName(System::String::New(Names::kLeaveLevelRoutine).Get());
}

Managed::Enumerator UIController::LeaveLevelRoutine()
{
    Require(AchievementService::s_Instance).ClearPendingFlags();
    Require(Require(fadeOverlay).GetComponent<UIWidget>()).SetEnabled(true);
    TweenAlpha::Begin(fadeOverlay.Get(), 0.1f, 1.0f);
    GetDataList();
    VornaEngine::Time::SetTimeScale(1.0f);
    co_yield VornaEngine::RealtimeWait(0.1f);
    Data().IsRideHeld = false;
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(GameNames::Scenes::kLoading).Get());
}

Managed::Enumerator UIController::FadeMusicAndLoadRoutine(System::String* sceneName)
{
    // Held across the wait: the caller's text may go.
    const Managed::Ref<System::String> scene = sceneName;
    Require(VornaEngine::Object::FindFirstObjectOfType<VolumeManager>()).FadeOutAll();
    co_yield VornaEngine::RealtimeWait(1.2f);
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(scene.Get());
}

void UIController::ActivateObject(VornaEngine::GameObject* object)
{
    XeloTools::SetActive(object, true);
}

Managed::Enumerator UIController::SetPanelStaticAfter(System::Object* args)
{
    System::Array& values = Require(Managed::Cast<System::Array>(args));
    const Managed::Ref<VornaEngine::GameObject> object = Managed::Cast<VornaEngine::GameObject>(values.GetRef(0));
    const bool flag = Managed::UnboxAs<bool>(values.GetRef(1));
    co_yield VornaEngine::WaitForSeconds(Managed::UnboxAs<float>(values.GetRef(2)));
    SetPanelStatic(object.Get(), flag);
}

Managed::Enumerator UIController::DeactivateAfter(System::Object* args)
{
    System::Array& values = Require(Managed::Cast<System::Array>(args));
    const Managed::Ref<VornaEngine::GameObject> object = Managed::Cast<VornaEngine::GameObject>(values.GetRef(0));
    co_yield VornaEngine::WaitForSeconds(Managed::UnboxAs<float>(values.GetRef(1)));
    XeloTools::SetActive(object.Get(), false);
}

Managed::Enumerator UIController::DeactivateUnlessHaltedAfter(System::Object* args)
{
    System::Array& values = Require(Managed::Cast<System::Array>(args));
    const Managed::Ref<VornaEngine::GameObject> object = Managed::Cast<VornaEngine::GameObject>(values.GetRef(0));
    co_yield VornaEngine::WaitForSeconds(Managed::UnboxAs<float>(values.GetRef(1)));
    if (!Require(rider).get_IsHalted())
        XeloTools::SetActive(object.Get(), false);
}

void UIController::SetPanelStaticLater(VornaEngine::GameObject* object, bool flag, float seconds)
{
    StartCoroutine(System::String::New(Names::kSetPanelStaticAfter).Get(), Arguments(object, {Managed::Box(flag), Managed::Box(seconds)}).Get());
}

void UIController::DeactivateLater(VornaEngine::GameObject* object, float seconds)
{
    StartCoroutine(System::String::New(Names::kDeactivateAfter).Get(), Arguments(object, {Managed::Box(seconds)}).Get());
}

void UIController::DeactivateUnlessHaltedLater(VornaEngine::GameObject* object, float seconds)
{
    StartCoroutine(System::String::New(Names::kDeactivateUnlessHaltedAfter).Get(), Arguments(object, {Managed::Box(seconds)}).Get());
}

void UIController::HideControlsForMenu()
{
    Require(controls).HideControlsForMenu();
}

void UIController::HideControls()
{
    Require(controls).HideControls();
}
