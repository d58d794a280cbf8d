// The UI manager's notice panel: one notice in flight, the rest queued in the game data.
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/GameText.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/KeepWaitingInstruction.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIAnchoredRect.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"

using gamerequire::Require;

namespace
{
// The routines are started and stopped by these strings, so each must match its method's name
// exactly; renaming a method means changing its string too.
constexpr const char kShowRoutine[] = "ShowNoticeRoutine";
constexpr const char kHideLaterRoutine[] = "HideNoticeLaterRoutine";
constexpr const char kHideNowRoutine[] = "HideNoticeNowRoutine";
// The highlight tint: the 8-bit colour 221, 91, 77.
const VornaEngine::Color kHighlight{0.8666667f, 0.35686275f, 0.3019608f, 1.0f};
const VornaEngine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

Managed::Ref<System::String> Name(const char* routine)
{
    return System::String::New(routine);
}

}

// A routine started by name takes one argument, so the text and the delay travel in an array: slot
// 0 the text, slot 1 the boxed seconds. ShowNoticeRoutine unpacks them in the same order.
void UIController::StartShowNoticeRoutine(System::String* text, float seconds)
{
    Managed::Ref<System::Array> args = System::Array::NewOf<System::Object>(2);
    args->SetRef(0, text);
    args->SetRef(1, Managed::Box(seconds).Get());
    StartCoroutine(Name(kShowRoutine).Get(), args.Get());
}

// A notice is dropped while notices are suppressed, queued while another is in flight, and
// otherwise shown. The seconds are the delay before it slides in, not how long it stays: with 2,
// it slides in at 2 s, starts to leave at 3 s, and the panel is free at 3.5 s.
void UIController::ShowNotice(System::String* text, float seconds)
{
    if (suppressNotices)
        return;
    if (noticeShowing)
    {
        Require(GameDataManager::GetInstance()).PendingNotices.emplace_back(text, seconds);
        return;
    }
    // Set before the routines start, so that a second call during the delay is queued and does not
    // take over the panel.
    noticeShowing = true;
    Require(Require(noticePanel).GetTransform()).SetPosition(Require(Require(noticeHiddenAnchor).GetTransform()).GetPosition());
    StartShowNoticeRoutine(text, seconds);
    StartCoroutine(Name(kHideLaterRoutine).Get(), Managed::Box(seconds).Get());
}

Managed::Enumerator UIController::ShowNoticeRoutine(System::Object* args)
{
    System::Array& values = Require(Managed::Cast<System::Array>(args));
    // Held across the wait: the argument array dies with the caller's frame.
    const Managed::Ref<System::String> text = Managed::Cast<System::String>(values.GetRef(0));
    const float seconds = Managed::UnboxAs<float>(values.GetRef(1));
    GameDataManager& data = Require(GameDataManager::GetInstance());
    Require(noticeLabel).SetColor(data.PendingHighlight ? kHighlight : kWhite);
    // The highlight is used up by one notice; the next is white unless it is asked for again.
    data.PendingHighlight = false;
    co_yield VornaEngine::RealtimeWait(seconds);
    Require(noticePanelView).staticWidgets = false;
    // The order matters: the label is laid out with the new text before the background refreshes
    // its anchors, so the background fits this text and not the last one.
    noticeLabel->SetText(gametext::UpperCase(text.Get()).Get());
    noticeLabel->RebuildLayout();
    Require(noticeBackground).RefreshAnchorsNow();
    TweenTransform& tween = Require(noticeTween);
    // ReshowObjectiveHint leaves its own delay on this shared tween, which would hold the notice
    // back a second time after the wait above.
    tween.delay = 0.0f;
    noticePanelView->staticWidgets = true;
    tween.PlayForward();
    tween.ResetToStart();
    tween.PlayForward();
}

Managed::Enumerator UIController::HideNoticeLaterRoutine(float seconds)
{
    co_yield VornaEngine::RealtimeWait(seconds + 1.0f);
    Require(noticeTween).PlayReverse();
    co_yield VornaEngine::RealtimeWait(0.5f);
    Require(noticeLabel).SetColor(kWhite);
    noticeShowing = false;
    onceNoticeShown = false;
}

// Stops a show that is still waiting, then slides the panel out. noticeShowing stays true for
// another 0.2 s, so a ShowNotice call right after this one is queued.
void UIController::HideNoticeNow()
{
    if (!noticeShowing)
        return;
    StopCoroutine(Name(kShowRoutine).Get());
    StartCoroutineByName(Name(kHideNowRoutine).Get());
}

Managed::Enumerator UIController::HideNoticeNowRoutine()
{
    // A delayed hide left running would later slide out the next notice and clear its flags early.
    StopCoroutine(Name(kHideLaterRoutine).Get());
    Require(noticeTween).PlayReverse();
    co_yield VornaEngine::RealtimeWait(0.2f);
    noticeShowing = false;
    onceNoticeShown = false;
}

void UIController::ResetNoticePanel()
{
    // All three are stopped before the panel is moved, since one left waiting could still play the
    // tween or change noticeShowing afterwards.
    for (const char* routine : {kShowRoutine, kHideLaterRoutine, kHideNowRoutine})
        StopCoroutine(Name(routine).Get());
    Require(noticeTween).SetEnabled(false);
    Require(Require(noticePanel).GetTransform()).SetPosition(Require(Require(noticeHiddenAnchor).GetTransform()).GetPosition());
    noticeShowing = false;
}

void UIController::ShowRiderNotice(System::String* text)
{
    if (suppressNotices)
        return;
    HideNoticeNow();
    ShowNotice(text, 0.0f);
}

void UIController::ShowNoticeOnce(System::String* text)
{
    if (onceNoticeShown)
        return;
    // Emptied first, so that if the new text has to be queued below, it is the only one waiting.
    Require(GameDataManager::GetInstance()).PendingNotices.clear();
    if (noticeShowing)
        StartCoroutineByName(Name(kHideNowRoutine).Get());
    ShowNotice(text, 0.0f);
    onceNoticeShown = true;
}

void UIController::HideNoticeUnlessObjectives()
{
    if (!Require(GameDataManager::GetInstance()).ObjectivesEnabled)
        HideNoticeNow();
}

// Shows the hint for the first objective not yet done. It goes round ShowNotice, so
// suppressNotices does not stop it; CloseMenuAndRide calls it just when that flag is set. No
// delayed hide is started, so the hint stays until something else hides it.
void UIController::ShowObjectiveHint()
{
    noticeShowing = false;
    GameDataManager& data = Require(GameDataManager::GetInstance());
    const core::string levelKey = System::String::ToUTF8(data.ActiveLevelKey.Get());
    int32_t step = 0;
    // Counts the flags set in a row from the first. With flags 1 and 2 set, step ends at 2 and
    // picks the third suffix; the bound is tested first, so index 4 is never read.
    while (step < 4 && CloudPrefs::GetIntWithDefault(System::String::New(levelKey + GameNames::Hud::kObjectiveFlagSuffixes[step]).Get(), 0) != 0)
        ++step;
    if (step == 4)
        return;
    const LevelRecord& level = Require(data.CurrentLevelData);
    const core::string term = core::string(GameNames::Hud::kHintPrefix) + std::to_string(level.areaNumber) + GameNames::Hud::kHintMiddle +
                              std::to_string(level.levelNumber) + GameNames::Hud::kHintStepSuffixes[step];
    StartShowNoticeRoutine(TermLocalizer::GetTranslationRtl(System::String::New(term).Get()).Get(), GameNames::Hud::kHintDelay);
    noticeShowing = true;
}

// Slides the hint in again with the text the label already holds. The delay sits on the tween
// here, where ShowNoticeRoutine waits before playing. It does nothing when currentObjective is 0,
// as no objective is left to hint at.
void UIController::ReshowObjectiveHint()
{
    if (!suppressNotices || currentObjective == 0)
        return;
    noticeShowing = true;
    TweenTransform& tween = Require(noticeTween);
    tween.delay = GameNames::Hud::kHintDelay;
    tween.PlayForward();
    tween.ResetToStart();
    tween.PlayForward();
}
