// The UI manager's small routines and the HUD bar that its screens share: panels made static or
// deactivated after a wait, the time scale frozen for a screen, and leaving the level.
#include "Game/Controls/PlayerControls.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/KeepWaitingInstruction.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"

using gamerequire::Require;

namespace uicontrollerroutines
{
// Supplies the delayed steps that the other screens build on. The HUD bar's two methods are
// guarded by hudBarShown and clear the panel's static flag before moving it. The delayed routines
// wait on scaled time and then act on an object they have kept a reference to, so a time scale of
// 0 holds them back. Leaving the level stops this object's other routines and starts
// LeaveLevelRoutine by the name in this string, which has to match the method's name.
constexpr const char kLeaveLevelRoutine[] = "LeaveLevelRoutine";

void SetPanelStatic(VornaEngine::GameObject* object, bool flag)
{
    Require(Require(object).GetComponent<UIPanel>()).staticWidgets = flag;
}
}

void UIController::RestoreTimeScale()
{
    // Freezes scaled time; ClosePauseMenu, ContinueRide, CloseOptions and LeaveLevelRoutine are
    // what set it to 1 again.
    VornaEngine::Time::SetTimeScale(0.0f);
}

void UIController::ShowHudBar()
{
    // A bar that is already out is left alone, so a second call does not replay the slide.
    if (hudBarShown)
        return;
    uicontrollerroutines::SetPanelStatic(hudPanel.Get(), false);
    TweenTransform& bar = Require(hudBarTween);
    // The bar waits 0.2 s before sliding in, whereas HideHudBar starts at once. Both directions
    // use hideCurve.
    bar.delay = 0.2f;
    bar.curve = Require(GameDataManager::GetInstance()).hideCurve;
    bar.PlayForward();
    bar.ResetToStart();
    hudBarShown = true;
}

void UIController::HideHudBar()
{
    if (!hudBarShown)
        return;
    uicontrollerroutines::SetPanelStatic(hudPanel.Get(), false);
    TweenTransform& bar = Require(hudBarTween);
    bar.delay = 0.0f;
    bar.curve = Require(GameDataManager::GetInstance()).hideCurve;
    bar.PlayReverse();
    bar.ResetToStart();
    hudBarShown = false;
    // The panel turns static again only after 0.5 s, so the bar can slide out first.
    StartCoroutineFromEnumerator(Managed::AsObject(SetPanelStaticAfter(hudPanel.Get(), true, 0.5f).Get()));
}

void UIController::HideLevelBox()
{
    UITweenBase& box = Require(levelBoxTween);
    // Lets the box close even while the time scale is 0.
    box.ignoreTimeScale = true;
    box.delay = 0.0f;
    box.duration = 0.2f;
    box.curve = Require(GameDataManager::GetInstance()).hideCurve;
    box.PlayReverse();
}

void UIController::HideControls()
{
    Require(controls).HideControls();
}

void UIController::StopUICoroutines()
{
    // Stopping comes first; in the other order the leave routine would be stopped along with the
    // rest.
    StopAllCoroutines();
    StartCoroutineByName(System::String::New(uicontrollerroutines::kLeaveLevelRoutine).Get());
}

Managed::Enumerator UIController::LeaveLevelRoutine()
{
    Require(AchievementService::s_Instance).ClearPendingFlags();
    Require(Require(fadeOverlay).GetComponent<UIWidget>()).SetEnabled(true);
    TweenAlpha::Begin(fadeOverlay.Get(), 0.1f, 1.0f);
    GetDataList();
    // A pause may have left the scale at 0, so it is put back to 1 before the next scene loads.
    VornaEngine::Time::SetTimeScale(1.0f);
    // Matches the 0.1 s fade, so the screen is covered when loading begins. The hold on the ride
    // is dropped only after that.
    co_yield VornaEngine::RealtimeWait(0.1f);
    Require(GameDataManager::GetInstance()).IsRideHeld = false;
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(GameNames::Scenes::kLoading).Get());
}

Managed::Enumerator UIController::SetPanelStaticAfter(VornaEngine::GameObject* object, bool flag, float seconds)
{
    // The routine outlives the call that started it, so it holds its own reference instead of
    // relying on the raw pointer.
    const Managed::Ref<VornaEngine::GameObject> held = object;
    co_yield VornaEngine::WaitForSeconds(seconds);
    uicontrollerroutines::SetPanelStatic(held.Get(), flag);
}

Managed::Enumerator UIController::DeactivateAfter(VornaEngine::GameObject* object, float seconds)
{
    const Managed::Ref<VornaEngine::GameObject> held = object;
    co_yield VornaEngine::WaitForSeconds(seconds);
    XeloTools::SetActive(held.Get(), false);
}

Managed::Enumerator UIController::DeactivateUnlessHaltedAfter(VornaEngine::GameObject* object, float seconds)
{
    const Managed::Ref<VornaEngine::GameObject> held = object;
    co_yield VornaEngine::WaitForSeconds(seconds);
    // Checked after the wait, not when the routine starts: a rider halted in the meantime keeps
    // the object active. This matters for pauseExtra, which OnRunEnded switches on again.
    if (!Require(rider).get_IsHalted())
        XeloTools::SetActive(held.Get(), false);
}
