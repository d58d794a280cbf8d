// The UI manager's menu panel: opened for a mode, it shows the objects of the current UI state;
// the start notice leads into it.
#include "Game/Controls/PlayerControls.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/UI/MenuScreenController.h"
#include "Game/UI/UIController.h"
#include "Game/UI/UIStateTable.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"

using gamerequire::Require;

// OpenPanelRoutine reads this text after its wait for the end of the frame, so the value set last
// before that moment chooses the objects shown.
void UIController::set_StateText(System::String* value)
{
    stateText = value;
}

void UIController::ActivateObject(VornaEngine::GameObject* object)
{
    XeloTools::SetActive(object, true);
}

// Both halves are optional: without a guide root, without the mode panel object or without a
// MenuScreenController on it, that half is skipped.
void UIController::RestartGuidedSequence()
{
    if (VornaEngine::Object::OperatorBool(guideRoot.Get()))
        ActivateObject(guideRoot.Get());
    const Managed::Ref<VornaEngine::GameObject> guideObject = gamefind::FindObject(GameNames::LevelScripts::kModePanelObject);
    const Managed::Ref<MenuScreenController> guide = guideObject != nullptr ? guideObject->GetComponent<MenuScreenController>() : nullptr;
    if (VornaEngine::Object::OperatorBool(guide.Get()))
        guide->ResetOnEnable();
}

void UIController::HideControlsForMenu()
{
    Require(controls).HideControlsForMenu();
}

void UIController::HideHudBarNow()
{
    if (!hudBarShown)
        return;
    // The panel stops treating its widgets as static while the bar moves; the routine started at
    // the end makes it static again.
    Require(Require(hudPanel).GetComponent<UIPanel>()).staticWidgets = false;
    TweenTransform& bar = Require(hudBarTween);
    bar.delay = 0.0f;
    bar.curve = Require(GameDataManager::GetInstance()).hideCurve;
    // Played, put back to its start and switched off in one go, so the bar jumps to its start
    // instead of sliding there.
    bar.PlayForward();
    bar.ResetToStart();
    bar.SetEnabled(false);
    hudBarShown = false;
    StartCoroutineFromEnumerator(Managed::AsObject(SetPanelStaticAfter(hudPanel.Get(), true, 0.0f).Get()));
}

// The controls and the bar go at once, while the panel itself opens at the end of the frame.
// panelBusy stays set until CloseMenuAndRide clears it.
void UIController::OpenPanelForMode(int32_t mode)
{
    panelBusy = true;
    HideControlsForMenu();
    HideHudBarNow();
    if (noticeShowing)
        HideNoticeNow();
    StartCoroutineFromEnumerator(Managed::AsObject(OpenPanelRoutine(mode).Get()));
}

Managed::Enumerator UIController::OpenPanelRoutine(int32_t mode)
{
    co_yield VornaEngine::WaitForEndOfFrame();
    // Modes 0, 1 and 10 leave time running. The others stop it and hold the ride, which
    // CloseMenuAndRide undoes by ramping time up and clearing IsRideHeld.
    if (mode != 0 && mode != 1 && mode != 10)
    {
        VornaEngine::Time::SetTimeScale(0.0f);
        Require(GameDataManager::GetInstance()).IsRideHeld = true;
    }
    Require(menuRoot).SetActive(true);
    ActivateObject(guideRoot.Get());
    Require(stateTable).Show(stateText.Get());
    // Asked again after the wait, since a notice raised in between would otherwise stay up beside
    // the panel.
    HideNoticeNow();
    UITweenBase& tween = Require(menuPanelTween);
    tween.curve = Require(GameDataManager::GetInstance()).showCurve;
    tween.duration = 0.2f;
    if (firstMenuShow)
    {
        tween.delay = 0.2f;
        firstMenuShow = false;
    }
    else
    {
        tween.delay = 0.1f;
        // The modes that stop time need this, as a tween that follows the time scale would not
        // move at 0.
        tween.ignoreTimeScale = true;
    }
    tween.PlayForward();
}

void UIController::ShowStartNotice(int32_t kind, bool variant)
{
    panelBusy = true;
    waitingToStart = true;
    UISprite& sprite = Require(startNoticeSprite);
    sprite.SetSpriteName(System::String::New(variant ? GameNames::UIStates::kStartNoticeSpriteA : GameNames::UIStates::kStartNoticeSpriteB).Get());
    sprite.SetEnabled(true);
    // These tweens are not switched off after the reset, unlike the bar's in HideHudBarNow, so
    // they play from their start.
    for (UITweenBase* tween : {startNoticeTweenA.Get(), startNoticeTweenB.Get()})
    {
        Require(tween).PlayForward();
        tween->ResetToStart();
    }
    StartCoroutineFromEnumerator(Managed::AsObject(StartNoticeRoutine(kind).Get()));
}

Managed::Enumerator UIController::StartNoticeRoutine(int32_t kind)
{
    co_yield VornaEngine::WaitForSeconds(0.5f);
    // The notice's kind is passed on as the panel's mode, so kinds 0, 1 and 10 open the panel with
    // time still running.
    OpenPanelForMode(kind);
}
