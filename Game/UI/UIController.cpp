#include "Game/UI/UIController.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/WaitInstruction.h"

namespace uicontroller
{
constexpr const char kFadeRoutine[] = "FadeTrickPopupRoutine";
}

void UIController::ShowScore(int32_t value, bool force)
{
    score = value;
    scoreForced = force;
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

void UIController::ShowTrickPopup(ComboRecord* current, ComboRecord::List* closed)
{
    popupCurrent = current;
    popupClosed = closed;
}

void UIController::KeepTrickPopup()
{
    StopCoroutine(System::String::New(uicontroller::kFadeRoutine).Get());
    trickPopupAlpha = kTrickPopupAlpha;
}

void UIController::FadeTrickPopup()
{
    StartCoroutineByName(System::String::New(uicontroller::kFadeRoutine).Get());
}

Managed::Enumerator UIController::FadeTrickPopupRoutine()
{
    co_yield VornaEngine::WaitForSeconds(1.0f);
    trickPopupAlpha = 0.0f;
}

void UIController::ShowNotice(System::String* text, float seconds)
{
    notices.emplace_back(System::String::ToUTF8(text), seconds);
}

void UIController::ShowRiderNotice(System::String* name)
{
    riderNotices.push_back(System::String::ToUTF8(name));
}

Managed::Ref<System::Array> UIController::GetDataList()
{
    ++dataListRequests;
    return System::Array::NewOf<System::Object>(0);
}

VORNA_CLASS_BEGIN(UIController, "", "UIController", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(popupCurrent);
    VORNA_FIELD(popupClosed);
    VORNA_METHOD(ShowScore);
    VORNA_METHOD(set_ScoreMultiplier);
    VORNA_METHOD(ShowRunScore);
    VORNA_METHOD(ShowObjectiveTime);
    VORNA_METHOD(ShowObjectiveCount);
    VORNA_METHOD(ShowObjectiveProgress);
    VORNA_METHOD(ClearObjectiveLabel);
    VORNA_METHOD(ShowTrickPopup);
    VORNA_METHOD(KeepTrickPopup);
    VORNA_METHOD(FadeTrickPopup);
    VORNA_METHOD(FadeTrickPopupRoutine);
    VORNA_METHOD(ShowNotice);
    VORNA_METHOD(ShowUnlockNotice);
    VORNA_METHOD(AskForReview);
    VORNA_METHOD(ResetRateButtons);
    VORNA_METHOD(get_IsWaitingToStart);
    VORNA_METHOD(set_IsWaitingToStart);
    VORNA_METHOD(ShowRiderNotice);
    VORNA_METHOD(get_StateFlag01);
    VORNA_METHOD(OnRunEnded);
    VORNA_METHOD(GetDataList);
    VORNA_METHOD(PlayIntroSequence);
    VORNA_METHOD(CloseMenuAndRide);
    VORNA_METHOD(ResetForNewRun);
    VORNA_METHOD(SlideMenuOut);
VORNA_CLASS_END
