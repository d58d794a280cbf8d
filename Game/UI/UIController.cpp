#include "Game/UI/UIController.h"

#include <iterator>

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Word.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
// The end of a run's fields.
#include "Game/Flow/ResultsScreen.h"
#include "Game/Rider/RiderController.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "UIToolkit/UI/UITexture.h"
// The pause menu's field types.
#include "Game/Controls/MenuPanelHelper.h"
#include "Game/Controls/PlayerControls.h"
#include "Game/Flow/PauseController.h"
#include "ScriptingAPI/Core/Component.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "Game/UI/UIStateTable.h"
#include "UIToolkit/UI/UISprite.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/UI/UIAnchoredRect.h"

namespace uicontroller
{
constexpr const char kFadeRoutine[] = "FadeTrickPopupRoutine";
}

namespace
{
void SetLabelText(UILabel* label, const core::string& text)
{
    if (label != nullptr)
        label->SetText(System::String::New(text).Get());
}

template<size_t N>
core::string FlipText(const char* const (&texts)[N], int32_t count, int32_t firstCount)
{
    if (count < firstCount)
        return core::string();
    const size_t index = size_t(count - firstCount);
    return texts[index < N ? index : N - 1];
}

void ReplaceAll(core::string& text, const core::string& from, const core::string& to)
{
    for (size_t at = text.find(from); at != core::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

template<size_t N>
void FillTerms(Managed::Ref<UIController::TermList>& list, const char* const (&terms)[N])
{
    list = Managed::New<UIController::TermList>();
    for (const char* term : terms)
        list->Add(System::String::New(term));
}

Managed::Ref<System::String> PickTerm(UIController::TermList* list)
{
    UIController::TermList& terms = gamerequire::Require(list);
    return terms.GetItem(VornaEngine::Random::RangeInt(0, terms.GetCount()));
}
}

void UIController::ShowScore(int32_t value, bool force)
{
    if (frameToggle && !force)
        return;
    if (value == 0)
    {
        SetLabelText(scoreLabel.Get(), core::string());
        return;
    }
    Managed::Ref<System::String> text = System::String::New(std::to_string(value).c_str());
    if (scoreMultiplier != 1.0f)
    {
        Managed::Ref<System::Array> args = System::Array::NewOf<System::Object>(2);
        args->SetRef(0, text.Get());
        args->SetRef(1, Managed::Box(scoreMultiplier).Get());
        text = System::String::Format(System::String::New(GameNames::Hud::kScoreFormat).Get(), args.Get());
    }
    if (scoreLabel)
        scoreLabel->SetText(text.Get());
}

void UIController::ShowRunScore(int32_t value)
{
    SetLabelText(runScoreLabel.Get(), value == 0 ? core::string(GameNames::Hud::kZeroRunScore) : std::to_string(value));
}

void UIController::ShowObjectiveTime(float seconds)
{
    objectiveLabel = kObjectiveLabelTime;
    objectiveSeconds = seconds;
}

void UIController::ShowObjectiveCount(int32_t count)
{
    objectiveLabel = kObjectiveLabelCount;
    objectiveCount = count;
}

void UIController::ShowObjectiveProgress(int32_t count)
{
    objectiveLabel = kObjectiveLabelProgress;
    objectiveCount = count;
}

core::string UIController::FlipTextA(int32_t count)
{
    return FlipText(GameNames::Hud::kFlipTextsA, count, 1);
}

core::string UIController::FlipTextB(int32_t count)
{
    return FlipText(GameNames::Hud::kFlipTextsB, count, 1);
}

core::string UIController::FlipTextC(int32_t count)
{
    return FlipText(GameNames::Hud::kFlipTextsC, count, 2);
}

void UIController::BuildTrickText(ComboRecord* current, ComboRecord::List* closed)
{
    const core::string gap = GameNames::Hud::kGap;
    const core::string joiner = GameNames::Hud::kJoiner;
    const int32_t closedCount = closed != nullptr ? closed->GetCount() : 0;
    // One record's spin, flips and names into the working texts; the separator is the caller's.
    auto printRecord = [&](ComboRecord& record) {
        namesText.clear();
        rotationText.clear();
        flipAText.clear();
        flipBText.clear();
        turnsPlus = record.turnsPlus;
        turnsMinus = record.turnsMinus;
        flipsA = record.flipsA;
        flipsB = record.flipsB;
        halfTurnsPlus = record.halfTurnsPlus;
        halfTurnsMinus = record.halfTurnsMinus;
        if (turnsPlus > 0 || halfTurnsPlus > 0)
            rotationText = std::to_string(turnsPlus * 360 + halfTurnsPlus * 180) + gap;
        else if (halfTurnsMinus > 0 || turnsMinus > 0)
            rotationText = oppositeWord + gap + std::to_string(turnsMinus * 360 + halfTurnsMinus * 180) + gap;
        if (flipsA > 0)
            flipAText = FlipTextA(flipsA) + gap;
        if (flipsB > 0)
            flipBText = FlipTextB(flipsB) + gap;
        const int32_t trickCount = record.tricks ? record.tricks->GetCount() : 0;
        for (int32_t j = 0; j < trickCount; ++j)
        {
            TrickInfo* trick = record.tricks->GetItem(j).Get();
            namesText += System::String::ToUTF8(trick != nullptr ? trick->DisplayName.Get() : nullptr);
            if (j + 1 < trickCount)
                namesText += joiner;
        }
        trickText += recordSeparator;
        trickText += rotationText;
        trickText += flipAText;
        trickText += flipBText;
        trickText += namesText;
    };

    trickText.clear();
    for (int32_t i = 0; i < closedCount; ++i)
    {
        recordSeparator = i > 0 ? joiner : core::string();
        printRecord(gamerequire::Require(closed->GetItem(i)));
    }
    recordSeparator = closedCount > 0 ? joiner : gap;
    printRecord(gamerequire::Require(current));
}

core::string UIController::FitTrickText(const core::string& wrapped)
{
    core::string text = wrapped;
    std::vector<core::string> lines;
    for (size_t start = 0;;)
    {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == core::string::npos ? core::string::npos : end - start));
        if (end == core::string::npos)
            break;
        start = end + 1;
    }
    if (lines.size() > 2)
        text = core::string(GameNames::Hud::kOverflowMark) + lines[lines.size() - 2] + GameNames::Hud::kGap + lines.back();
    ReplaceAll(text, GameNames::Hud::kCollapseText, GameNames::Hud::kGap);
    return ToLowerAscii(text);
}

void UIController::ShowTrickPopup(ComboRecord* current, ComboRecord::List* closed)
{
    BuildTrickText(current, closed);
    if (!trickLabel)
        return;
    trickLabel->SetText(System::String::New(trickText).Get());
    const core::string fitted = FitTrickText(System::String::ToUTF8(trickLabel->GetWrappedText().Get()));
    trickLabel->SetText(System::String::New(fitted).Get());
}

void UIController::SetTrickPopupText(System::String* text)
{
    gamerequire::Require(trickLabel).SetText(text);
}

void UIController::KeepTrickPopup()
{
    StopCoroutine(System::String::New(uicontroller::kFadeRoutine).Get());
    if (trickLabel)
        trickLabel->SetAlpha(kTrickPopupAlpha);
}

void UIController::FadeTrickPopup()
{
    StartCoroutineByName(System::String::New(uicontroller::kFadeRoutine).Get());
}

Managed::Enumerator UIController::FadeTrickPopupRoutine()
{
    co_yield VornaEngine::WaitForSeconds(1.0f);
    if (trickLabel)
        trickLabel->SetAlpha(0.0f);
}

void UIController::BuildTermListA()
{
    FillTerms(termListA, GameNames::Hud::kTermListA);
}

void UIController::BuildTermListB()
{
    FillTerms(termListB, GameNames::Hud::kTermListB);
}

Managed::Ref<System::String> UIController::PickTermA()
{
    return PickTerm(termListA.Get());
}

Managed::Ref<System::String> UIController::PickTermB()
{
    return PickTerm(termListB.Get());
}

Managed::Ref<System::Array> UIController::GetDataList()
{
    ++dataListRequests;
    if (GameDataManager* data = GameDataManager::GetInstance())
        data->PendingNotices.clear();
    return System::Array::NewOf<System::Object>(0);
}

VORNA_CLASS_BEGIN(UIController, "", "UIController", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(scoreLabel);
    VORNA_FIELD(runScoreLabel);
    VORNA_FIELD(trickLabel);
    VORNA_FIELD(scoreMultiplier);
    VORNA_FIELD(frameToggle);
    VORNA_FIELD(termListA);
    VORNA_FIELD(termListB);
    VORNA_METHOD(Update);
    VORNA_METHOD(ShowScore);
    VORNA_METHOD(set_ScoreMultiplier);
    VORNA_METHOD(ShowRunScore);
    VORNA_METHOD(ShowObjectiveTime);
    VORNA_METHOD(ShowObjectiveCount);
    VORNA_METHOD(ShowObjectiveProgress);
    VORNA_METHOD(ClearObjectiveLabel);
    VORNA_METHOD(ShowTrickPopup);
    VORNA_METHOD(SetTrickPopupText);
    VORNA_METHOD(KeepTrickPopup);
    VORNA_METHOD(FadeTrickPopup);
    VORNA_METHOD(FadeTrickPopupRoutine);
    VORNA_FIELD(noticePanel);
    VORNA_FIELD(noticePanelView);
    VORNA_FIELD(noticeTween);
    VORNA_FIELD(noticeLabel);
    VORNA_FIELD(noticeBackground);
    VORNA_FIELD(noticeHiddenAnchor);
    VORNA_FIELD(noticeShowing);
    VORNA_FIELD(onceNoticeShown);
    VORNA_FIELD(suppressNotices);
    VORNA_FIELD(panelBusy);
    VORNA_METHOD(ShowNotice);
    VORNA_METHOD(ShowNoticeRoutine);
    VORNA_METHOD(HideNoticeLaterRoutine);
    VORNA_METHOD(HideNoticeNow);
    VORNA_METHOD(HideNoticeNowRoutine);
    VORNA_METHOD(ShowNoticeOnce);
    VORNA_METHOD(HideNoticeUnlessObjectives);
    VORNA_METHOD(ShowObjectiveHint);
    VORNA_METHOD(ReshowObjectiveHint);
    VORNA_FIELD(currentObjective);
    VORNA_METHOD(ShowUnlockNotice);
    VORNA_METHOD(AskForReview);
    VORNA_METHOD(ResetRateButtons);
    VORNA_METHOD(get_IsWaitingToStart);
    VORNA_METHOD(set_IsWaitingToStart);
    VORNA_METHOD(ShowRiderNotice);
    VORNA_METHOD(get_StateFlag01);
    VORNA_METHOD(OnRunEnded);
    VORNA_METHOD(GetDataList);
    VORNA_METHOD(BuildTermListA);
    VORNA_METHOD(BuildTermListB);
    VORNA_METHOD(PickTermA);
    VORNA_METHOD(PickTermB);
    VORNA_METHOD(CloseMenuAndRide);
    VORNA_METHOD(ResetForNewRun);
    // The end of a run.
    VORNA_FIELD(resultsScreen).Public();
    VORNA_FIELD(unlockPopupRoot).Public();
    VORNA_FIELD(unlockPopupTween).Public();
    VORNA_FIELD(unlockTitleLabel).Public();
    VORNA_FIELD(unlockTextLabel).Public();
    VORNA_FIELD(uiAudio).Public();
    VORNA_FIELD(noticeRunEndAnchor).Public();
    VORNA_FIELD(rider);
    VORNA_FIELD(photoCamera);
    VORNA_FIELD(photoTexture);
    VORNA_FIELD(photoDisplay).Public();
    VORNA_FIELD(photoFrame).Public();
    VORNA_FIELD(photoFramePosition);
    VORNA_FIELD(photoFrameAnchor).Public();
    VORNA_FIELD(useSavedPhotoPosition);
    VORNA_FIELD(photoFrameTween).Public();
    VORNA_FIELD(pauseOverlay).Public();
    VORNA_FIELD(pauseExtra).Public();
    VORNA_FIELD(retryButton).Public();
    VORNA_FIELD(continueButton).Public();
    VORNA_FIELD(pulseButtonA).Public();
    VORNA_FIELD(pulseButtonB).Public();
    VORNA_FIELD(retryShown);
    VORNA_METHOD(ShowRetryButton);
    VORNA_METHOD(RestoreContinueButton);
    VORNA_METHOD(RestoreContinueButtonRoutine);
    VORNA_METHOD(StopPulseButton);
    VORNA_METHOD(PlayIntroSequence);
    VORNA_METHOD(FinishRunAfterRoutine);
    VORNA_METHOD(DeactivateAfter);
    VORNA_METHOD(ShowUnlockPopup);
    VORNA_METHOD(ShowRunEndPanelRoutine);
    VORNA_METHOD(InitialisePhoto);
    VORNA_METHOD(HidePhotoAnchor);
    VORNA_METHOD(FollowPhotoAnchor);
    VORNA_METHOD(SaveScreenshot);
    VORNA_METHOD(HideControls);
    VORNA_METHOD(ShowSidePanel);
    VORNA_METHOD(ShowBackdrop);
    // The pause menu and its overlay screens.
    VORNA_FIELD(effectHost).Public();
    VORNA_FIELD(optionsRoot).Public();
    VORNA_FIELD(photoViewRoot).Public();
    VORNA_FIELD(hudPanel).Public();
    VORNA_FIELD(photoViewTween);
    VORNA_FIELD(pauseBoxScaleTween).Public();
    VORNA_FIELD(pauseBoxTween).Public();
    VORNA_FIELD(pauseBoxSlideTween).Public();
    VORNA_FIELD(levelBoxTween).Public();
    VORNA_FIELD(recordingPanel).Public();
    VORNA_FIELD(recordingTween).Public();
    VORNA_FIELD(recordingButton).Public();
    VORNA_METHOD(OpenRecordingPanel);
    VORNA_METHOD(CloseRecordingPanel);
    VORNA_METHOD(DisableRecordingButton);
    VORNA_FIELD(sidePanel).Public();
    VORNA_FIELD(sidePanelHidden);
    VORNA_FIELD(sidePanelShown);
    VORNA_FIELD(optionsMenu);
    VORNA_FIELD(overlayFrameTween);
    VORNA_FIELD(overlayScreen);
    VORNA_FIELD(backdropTween);
    VORNA_FIELD(controls);
    VORNA_FIELD(pauseController);
    VORNA_FIELD(hudBarTween);
    VORNA_FIELD(hudBarShown);
    VORNA_FIELD(fadeOverlay);
    VORNA_FIELD(attempts);
    VORNA_METHOD(OnApplicationPause);
    VORNA_METHOD(OpenPauseMenu);
    VORNA_METHOD(ClosePauseMenu);
    VORNA_METHOD(ContinueRide);
    VORNA_METHOD(HideSidePanel);
    VORNA_METHOD(OpenOptions);
    VORNA_METHOD(CloseOptions);
    VORNA_METHOD(OpenPhotoView);
    VORNA_METHOD(CloseOverlayScreen);
    VORNA_METHOD(HideBackdrop);
    VORNA_METHOD(HideBackdropFast);
    VORNA_METHOD(ShowBackdropWidget);
    VORNA_METHOD(AnimatePauseBoxIn);
    VORNA_METHOD(AnimatePauseBoxInScaled);
    VORNA_METHOD(AnimatePauseBoxOut);
    VORNA_METHOD(AnimatePauseBoxAway);
    VORNA_METHOD(CountAttempt);
    VORNA_METHOD(UncountAttempt);
    VORNA_METHOD(RestoreTimeScale);
    VORNA_METHOD(ShowHudBar);
    VORNA_METHOD(HideHudBar);
    VORNA_METHOD(HideLevelBox);
    VORNA_METHOD(StopUICoroutines);
    VORNA_METHOD(LeaveLevelRoutine);
    VORNA_METHOD(SetPanelStaticAfter);
    VORNA_METHOD(DeactivateUnlessHaltedAfter);
    // The menu panel and its UI states.
    VORNA_FIELD(guideRoot).Public();
    VORNA_FIELD(menuPanelTween).Public();
    VORNA_FIELD(menuRoot).Public();
    VORNA_FIELD(stateTable).Public();
    VORNA_FIELD(stateText);
    VORNA_FIELD(firstMenuShow);
    VORNA_FIELD(startNoticeSprite).Public();
    VORNA_FIELD(startNoticeTweenA).Public();
    VORNA_FIELD(startNoticeTweenB).Public();
    VORNA_METHOD(set_StateText);
    VORNA_METHOD(set_StateFlag01);
    VORNA_METHOD(get_SuppressNotices);
    VORNA_METHOD(set_SuppressNotices);
    VORNA_METHOD(OpenPanelForMode);
    VORNA_METHOD(OpenPanelRoutine);
    VORNA_METHOD(ShowStartNotice);
    VORNA_METHOD(StartNoticeRoutine);
    VORNA_METHOD(HideControlsForMenu);
    VORNA_METHOD(HideHudBarNow);
    VORNA_METHOD(ActivateObject);
VORNA_CLASS_END
