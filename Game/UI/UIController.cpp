/*
 * Writes the texts shown during a run and registers the UI manager's fields and methods with the
 * managed runtime. The trick popup has the longest path: ShowTrickPopup has BuildTrickText join
 * the combo records, lets the label wrap the result, and has FitTrickText cut it to two lines.
 * FadeTrickPopup and KeepTrickPopup start and cancel the delayed hiding by one shared routine
 * name. The objective methods write to a single label, so the last call wins. The term lists have
 * to be built before a term is picked.
 */
#include "Game/UI/UIController.h"

#include <iterator>

#include "Game/Controls/MenuPanelHelper.h"
#include "Game/Controls/PlayerControls.h"
#include "Game/Flow/PauseController.h"
#include "Game/Flow/ResultsScreen.h"
#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/GameNames.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIStateTable.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Runtime/Utilities/Word.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UITexture.h"

namespace uicontroller
{
// Starting and stopping the fade both go by this name, so it has to equal the method name
// registered for FadeTrickPopupRoutine.
constexpr const char kFadeRoutine[] = "FadeTrickPopupRoutine";
}

namespace
{
// A missing label is passed over silently, so a scene may leave out the score, run score or
// objective label.
void SetLabelText(UILabel* label, const core::string& text)
{
    if (label != nullptr)
        label->SetText(System::String::New(text).Get());
}

// Looks up the text for a flip count; counts past the table reuse its last entry. With three texts
// and firstCount 2, count 1 gives an empty text, 2 gives the first, 4 the third and 9 the third
// again.
template<size_t N>
core::string FlipText(const char* const (&texts)[N], int32_t count, int32_t firstCount)
{
    if (count < firstCount)
        return core::string();
    // The check above keeps the difference at 0 or more, so the cast to an unsigned type cannot
    // wrap.
    const size_t index = size_t(count - firstCount);
    return texts[index < N ? index : N - 1];
}

// Edits the text in place; from must not be empty, since an empty pattern matches everywhere and
// the loop would not end.
void ReplaceAll(core::string& text, const core::string& from, const core::string& to)
{
    // The search goes on behind the inserted text, so a replacement that contains the pattern is
    // not replaced again: a to ab turns aa into abab.
    for (size_t at = text.find(from); at != core::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Puts a new list in place of the old one, so building twice does not double the terms.
template<size_t N>
void FillTerms(Managed::Ref<UIController::TermList>& list, const char* const (&terms)[N])
{
    list = Managed::New<UIController::TermList>();
    for (const char* term : terms)
        list->Add(System::String::New(term));
}

// Draws an index from the list's count; the list must have been built and hold at least one term,
// and a null list raises an error.
Managed::Ref<System::String> PickTerm(UIController::TermList* list)
{
    UIController::TermList& terms = gamerequire::Require(list);
    return terms.GetItem(VornaEngine::Random::RangeInt(0, terms.GetCount()));
}
}

// Shows the bare number at a multiplier of exactly 1; with any other multiplier both go through
// the score format.
void UIController::ShowScore(int32_t value, bool force)
{
    // While frameToggle is set, a call without force is dropped and the label keeps its earlier
    // text; callers use force for a value that must appear.
    if (frameToggle && !force)
        return;
    if (value == 0)
    {
        // A score of 0 blanks the label, while ShowRunScore has a text of its own for 0.
        SetLabelText(scoreLabel.Get(), core::string());
        return;
    }
    Managed::Ref<System::String> text = System::String::New(std::to_string(value).c_str());
    if (scoreMultiplier != 1.0f)
    {
        Managed::Ref<System::Array> args = System::Array::NewOf<System::Object>(2);
        // The score goes in as text and the multiplier as a boxed float, so number formatting in
        // the format string can only act on the multiplier.
        args->SetRef(0, text.Get());
        args->SetRef(1, Managed::Box(scoreMultiplier).Get());
        text = System::String::Format(System::String::New(GameNames::Hud::kScoreFormat).Get(), args.Get());
    }
    if (scoreLabel)
        scoreLabel->SetText(text.Get());
}

// Unlike ShowScore, this one has no skip flag and ignores the multiplier, so each call reaches the
// label.
void UIController::ShowRunScore(int32_t value)
{
    SetLabelText(runScoreLabel.Get(), value == 0 ? core::string(GameNames::Hud::kZeroRunScore) : std::to_string(value));
}

// The one way to the objective label for the time, count, progress and clear methods below; each
// call replaces the whole text.
void UIController::SetObjectiveText(const core::string& text)
{
    SetLabelText(objectiveLabel.Get(), text);
}

// The seconds are passed unrounded as a boxed float, so the number of digits shown is up to the
// format string.
void UIController::ShowObjectiveTime(float seconds)
{
    Managed::Ref<System::Array> args = System::Array::NewOf<System::Object>(1);
    args->SetRef(0, Managed::Box(seconds).Get());
    SetObjectiveText(System::String::ToUTF8(
        System::String::Format(System::String::New(GameNames::UIManager::kObjectiveTimeFormat).Get(), args.Get()).Get()));
}

// The count replaces a token inside the translated sentence, so each language can place the number
// where it belongs. A translation without the token shows no number.
void UIController::ShowObjectiveCount(int32_t count)
{
    core::string text =
        System::String::ToUTF8(TermLocalizer::GetTranslation(System::String::New(GameNames::UIManager::kObjectiveCountTerm).Get()).Get());
    ReplaceAll(text, GameNames::UIManager::kObjectiveCountToken, std::to_string(count));
    SetObjectiveText(text);
}

// Here the translated word is argument 0 and the count argument 1 of a fixed format, so their
// order is the same in each language unless the format changes.
void UIController::ShowObjectiveProgress(int32_t count)
{
    Managed::Ref<System::Array> args = System::Array::NewOf<System::Object>(2);
    args->SetRef(0, TermLocalizer::GetTranslation(System::String::New(GameNames::UIManager::kObjectiveProgressTerm).Get()).Get());
    args->SetRef(1, Managed::Box(count).Get());
    SetObjectiveText(System::String::ToUTF8(
        System::String::Format(System::String::New(GameNames::UIManager::kObjectiveProgressFormat).Get(), args.Get()).Get()));
}

void UIController::ClearObjectiveLabel()
{
    SetObjectiveText(core::string());
}

// The first text belongs to a count of 1; 0 gives an empty text.
core::string UIController::FlipTextA(int32_t count)
{
    return FlipText(GameNames::Hud::kFlipTextsA, count, 1);
}

core::string UIController::FlipTextB(int32_t count)
{
    return FlipText(GameNames::Hud::kFlipTextsB, count, 1);
}

// This table starts at 2, so a single flip gives an empty text.
core::string UIController::FlipTextC(int32_t count)
{
    return FlipText(GameNames::Hud::kFlipTextsC, count, 2);
}

// Joins the closed records in list order and then the current one into trickText. Closed records X
// and Y with current Z give X, joiner, Y, joiner, Z. The closed list may be null, which counts as
// empty, but the current record is required.
void UIController::BuildTrickText(ComboRecord* current, ComboRecord::List* closed)
{
    const core::string gap = GameNames::Hud::kGap;
    const core::string joiner = GameNames::Hud::kJoiner;
    const int32_t closedCount = closed != nullptr ? closed->GetCount() : 0;
    // One record's spin, flips and names into the working texts; the separator is the caller's.
    auto printRecord = [&](ComboRecord& record) {
        // The working texts are members and outlive the call, so they are emptied for each record;
        // otherwise a record without flips would repeat those of the one before.
        namesText.clear();
        rotationText.clear();
        flipAText.clear();
        flipBText.clear();
        // The counts are copied to members too, so after a build they describe the current record,
        // which is printed last.
        turnsPlus = record.turnsPlus;
        turnsMinus = record.turnsMinus;
        flipsA = record.flipsA;
        flipsB = record.flipsB;
        halfTurnsPlus = record.halfTurnsPlus;
        halfTurnsMinus = record.halfTurnsMinus;
        // Whole turns count 360 and half turns 180: one of each gives 540. The plus direction
        // wins, so a record with turns both ways shows only the plus sum; a minus sum is preceded
        // by oppositeWord.
        if (turnsPlus > 0 || halfTurnsPlus > 0)
            rotationText = std::to_string(turnsPlus * 360 + halfTurnsPlus * 180) + gap;
        else if (halfTurnsMinus > 0 || turnsMinus > 0)
            rotationText = oppositeWord + gap + std::to_string(turnsMinus * 360 + halfTurnsMinus * 180) + gap;
        // Each part brings its own trailing gap, so a part that is left out leaves no double
        // space.
        if (flipsA > 0)
            flipAText = FlipTextA(flipsA) + gap;
        if (flipsB > 0)
            flipBText = FlipTextB(flipsB) + gap;
        // A record without a trick list counts as having no names and still prints its spin and
        // flips.
        const int32_t trickCount = record.tricks ? record.tricks->GetCount() : 0;
        for (int32_t j = 0; j < trickCount; ++j)
        {
            TrickInfo* trick = record.tricks->GetItem(j).Get();
            // A null trick adds no name, but the joiner after it is still written.
            System::String::AppendUTF8(trick != nullptr ? trick->DisplayName.Get() : nullptr, namesText);
            if (j + 1 < trickCount)
                namesText += joiner;
        }
        // Fixed order: separator, spin, flips A, flips B, names. The separator is set by the
        // caller, since only the caller knows the record's place in the sequence.
        trickText += recordSeparator;
        trickText += rotationText;
        trickText += flipAText;
        trickText += flipBText;
        trickText += namesText;
    };

    // Emptied once per build, not per record, because printRecord appends to it.
    trickText.clear();
    for (int32_t i = 0; i < closedCount; ++i)
    {
        // The first closed record gets no separator, so the text does not begin with a joiner.
        recordSeparator = i > 0 ? joiner : core::string();
        printRecord(gamerequire::Require(closed->GetItem(i)));
    }
    // With no closed records the current one stands alone and is led by a gap instead of a joiner.
    recordSeparator = closedCount > 0 ? joiner : gap;
    printRecord(gamerequire::Require(current));
}

// Works on text the label has already wrapped, where line breaks mark the visible lines. Three
// lines a, b, c become the overflow mark, b, a gap and c; one or two lines are not cut.
core::string UIController::FitTrickText(const core::string& wrapped)
{
    core::string text = wrapped;
    // Past two lines only the last two stay, behind the overflow mark.
    const size_t lastBreak = text.rfind('\n');
    // A break at position 0 has nothing before it. Without that test, lastBreak - 1 would wrap to
    // the largest value and the search would find the same break again.
    const size_t previousBreak = lastBreak == core::string::npos || lastBreak == 0 ? core::string::npos : text.rfind('\n', lastBreak - 1);
    if (previousBreak != core::string::npos)
        text = core::string(GameNames::Hud::kOverflowMark) + text.substr(previousBreak + 1, lastBreak - previousBreak - 1) +
               GameNames::Hud::kGap + text.substr(lastBreak + 1);
    // Runs after the cut, so it also covers the places where the kept lines were joined.
    ReplaceAll(text, GameNames::Hud::kCollapseText, GameNames::Hud::kGap);
    // Lower-casing comes last and so applies to the overflow mark as well as the names.
    return ToLowerAscii(text);
}

// Sets the label twice: the first text is there to be wrapped by the label, the second is the cut
// version that stays.
void UIController::ShowTrickPopup(ComboRecord* current, ComboRecord::List* closed)
{
    BuildTrickText(current, closed);
    // The text is built before this test, so trickText and the counts are up to date even without
    // a label.
    if (!trickLabel)
        return;
    trickLabel->SetText(System::String::New(trickText).Get());
    // The wrapped text has to be read after the full text is set, because the wrapping is the
    // label's own.
    const core::string fitted = FitTrickText(System::String::ToUTF8(trickLabel->GetWrappedText().Get()));
    trickLabel->SetText(System::String::New(fitted).Get());
}

// Writes the given text as it is, without building or fitting, and unlike ShowTrickPopup it raises
// an error when the label is missing.
void UIController::SetTrickPopupText(System::String* text)
{
    gamerequire::Require(trickLabel).SetText(text);
}

// Copies the anchor's position once; the popup does not follow, so this has to be called again
// after the anchor moves. Both objects are required.
void UIController::PlaceTrickPopup()
{
    gamerequire::Require(gamerequire::Require(trickPopupObject).GetTransform())
        .SetPosition(gamerequire::Require(gamerequire::Require(trickPopupAnchor).GetTransform()).GetPosition());
}

// Makes the popup visible again and keeps it so until the next FadeTrickPopup.
void UIController::KeepTrickPopup()
{
    // Stopped before the alpha is set; a fade still waiting would otherwise hide the popup a
    // moment later.
    StopCoroutine(System::String::New(uicontroller::kFadeRoutine).Get());
    if (trickLabel)
        trickLabel->SetAlpha(kTrickPopupAlpha);
}

// Started by name because KeepTrickPopup stops it by the same name.
void UIController::FadeTrickPopup()
{
    StartCoroutineByName(System::String::New(uicontroller::kFadeRoutine).Get());
}

// Waits one second and then hides the label in a single step, without a gradual change.
Managed::Enumerator UIController::FadeTrickPopupRoutine()
{
    co_yield VornaEngine::WaitForSeconds(1.0f);
    // Tested after the wait, since the label may have gone in the meantime.
    if (trickLabel)
        trickLabel->SetAlpha(0.0f);
}

// Shows the indicator if at least one of the stop keys is stored as exactly 1; saved values 0, 1,
// 0 switch it on, while a missing key or a 2 does not count.
void UIController::ShowFlagIndicator()
{
    bool stopped = false;
    // Once a key has matched, the short-circuit skips reading the remaining ones.
    for (const char* key : GameNames::UIManager::kStopSubmissionKeys)
        stopped = stopped || VornaEngine::PlayerPrefs::GetIntOrZero(System::String::New(key).Get()) == 1;
    gamerequire::Require(flagIndicator).SetActive(stopped);
}

// Has to run before PickTermA, which raises an error on a list that was not built.
void UIController::BuildTermListA()
{
    FillTerms(termListA, GameNames::Hud::kTermListA);
}

// The same rule holds for PickTermB and this list.
void UIController::BuildTermListB()
{
    FillTerms(termListB, GameNames::Hud::kTermListB);
}

// Each call draws afresh, so the same term can come up twice in a row.
Managed::Ref<System::String> UIController::PickTermA()
{
    return PickTerm(termListA.Get());
}

Managed::Ref<System::String> UIController::PickTermB()
{
    return PickTerm(termListB.Get());
}

// Despite its name this changes state: it discards the pending notices and hands back a new array
// of length 0. Without game data there is nothing to clear, and the caller still gets an array,
// not null.
Managed::Ref<System::Array> UIController::GetDataList()
{
    if (GameDataManager* data = GameDataManager::GetInstance())
        data->PendingNotices.clear();
    return System::Array::NewOf<System::Object>(0);
}

// Registers members under the names the runtime knows them by. A header attribute on a field
// starts a titled group, so a field's place in the list decides the group it falls under.
VORNA_CLASS_BEGIN(UIController, "", "UIController", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(effectHost).Public().Attribute<VornaEngine::HeaderAttribute>("Panels");
    VORNA_FIELD(guideRoot).Public();
    VORNA_FIELD(unlockPopupRoot).Public();
    VORNA_FIELD(optionsRoot).Public();
    VORNA_FIELD(photoViewRoot).Public();
    VORNA_FIELD(pauseOverlay).Public();
    VORNA_FIELD(pauseExtra).Public();
    VORNA_FIELD(hudPanel).Public();
    VORNA_FIELD(menuPanelTween).Public();
    VORNA_FIELD(homeObject).Public();
    VORNA_FIELD(menuRoot).Public();
    VORNA_FIELD(homePosition).Public();
    VORNA_FIELD(stateTable).Public().Attribute<VornaEngine::HeaderAttribute>("Tutorials");
    VORNA_FIELD(stateText).Public();
    VORNA_FIELD(firstMenuShow).Public();
    VORNA_FIELD(currentObjective).Public();
    VORNA_FIELD(panelBusy).Public();
    VORNA_FIELD(startNoticeSprite).Public();
    VORNA_FIELD(startNoticeTweenA).Public();
    VORNA_FIELD(startNoticeTweenB).Public();
    VORNA_FIELD(noticeLabel).Public();
    VORNA_FIELD(noticeBackground).Public();
    VORNA_FIELD(guideExtra).Public();
    // Optional for ShowTrickPopup, KeepTrickPopup and the fade, but required by SetTrickPopupText.
    VORNA_FIELD(trickLabel).Public().Attribute<VornaEngine::HeaderAttribute>("In Game UI");
    VORNA_FIELD(scoreLabel).Public();
    VORNA_FIELD(runScoreLabel).Public();
    VORNA_FIELD(noticePanel).Public();
    VORNA_FIELD(noticePanelView).Public();
    // Required by ShowFlagIndicator, which has no fallback for a scene without it.
    VORNA_FIELD(flagIndicator).Public();
    VORNA_FIELD(noticeTween).Public();
    VORNA_FIELD(runScoreObject).Public();
    VORNA_FIELD(trickPopupObject).Public();
    VORNA_FIELD(scoreObject).Public();
    VORNA_FIELD(trickButtonALabel).Public();
    VORNA_FIELD(trickButtonBLabel).Public();
    VORNA_FIELD(trickButtonA).Public();
    VORNA_FIELD(trickButtonB).Public();
    VORNA_FIELD(trickButtonAPulse).Public();
    VORNA_FIELD(trickButtonBPulse).Public();
    VORNA_FIELD(trickStickWidgetA).Public();
    VORNA_FIELD(trickStickWidgetB).Public();
    VORNA_FIELD(scaledControl).Public();
    VORNA_FIELD(directionObject).Public();
    VORNA_FIELD(trickButtonAObject).Public();
    VORNA_FIELD(directionLabel).Public();
    VORNA_FIELD(directionPulse).Public();
    VORNA_FIELD(directionButton).Public();
    VORNA_FIELD(photoViewTween).Public().Attribute<VornaEngine::HeaderAttribute>("Screenshots");
    VORNA_FIELD(photoCamera).Public();
    VORNA_FIELD(photoTexture).Public();
    VORNA_FIELD(photoFrame).Public();
    VORNA_FIELD(photoFramePosition).Public();
    VORNA_FIELD(photoFrameTween).Public();
    VORNA_FIELD(photoDisplay).Public();
    VORNA_FIELD(pauseBoxScaleTween).Public().Attribute<VornaEngine::HeaderAttribute>("Level Details");
    VORNA_FIELD(pauseBoxTween).Public();
    VORNA_FIELD(pauseBoxSlideTween).Public();
    VORNA_FIELD(resultsScreen).Public();
    VORNA_FIELD(levelBoxTween).Public();
    VORNA_FIELD(unlockPopupTween).Public().Attribute<VornaEngine::HeaderAttribute>("Challenge Unlocks");
    VORNA_FIELD(unlockTitleLabel).Public();
    VORNA_FIELD(unlockTextLabel).Public();
    VORNA_FIELD(recordingPanel).Public().Attribute<VornaEngine::HeaderAttribute>("Recording");
    VORNA_FIELD(recordingTween).Public();
    VORNA_FIELD(recordingButton).Public();
    VORNA_FIELD(photoFrameAnchor).Public().Attribute<VornaEngine::HeaderAttribute>("Pause Menu");
    VORNA_FIELD(useSavedPhotoPosition).Public();
    VORNA_FIELD(sidePanel).Public();
    VORNA_FIELD(retryButton).Public();
    VORNA_FIELD(continueButton).Public();
    VORNA_FIELD(pulseButtonA).Public();
    VORNA_FIELD(pulseButtonB).Public();
    VORNA_FIELD(sidePanelHidden).Public();
    VORNA_FIELD(sidePanelShown).Public();
    VORNA_FIELD(objectiveLabel).Public().Attribute<VornaEngine::HeaderAttribute>("Misc");
    VORNA_FIELD(directionReversedColor).Public();
    VORNA_FIELD(trickButtonIdleColor).Public();
    VORNA_FIELD(directionNormalColor).Public();
    VORNA_FIELD(directionReversedPressedColor).Public();
    VORNA_FIELD(trickButtonActiveColor).Public();
    VORNA_FIELD(directionNormalPressedColor).Public();
    VORNA_FIELD(rider).Public();
    VORNA_FIELD(noticeHiddenAnchor).Public();
    VORNA_FIELD(noticeAnchor).Public();
    VORNA_FIELD(noticeGuideAnchor).Public();
    VORNA_FIELD(noticeRunEndAnchor).Public();
    VORNA_FIELD(optionsMenu).Public();
    VORNA_FIELD(overlayFrameTween).Public();
    VORNA_FIELD(overlayScreen).Public();
    // Filled by BuildTermListA and its counterpart, which replace whatever list was there.
    VORNA_FIELD(termListA).Public();
    VORNA_FIELD(termListB).Public();
    VORNA_FIELD(trickPopupAnchor).Public();
    VORNA_FIELD(backdropTween).Public();
    VORNA_FIELD(retryShown).Public();
    VORNA_FIELD(playerObject).Public();
    VORNA_FIELD(controls).Public();
    VORNA_FIELD(pauseController).Public();
    VORNA_FIELD(trickLabelFade).Public();
    VORNA_FIELD(hudBarTween).Public();
    VORNA_FIELD(hudBarShown).Public();
    VORNA_FIELD(uiAudio).Public();
    // Compared with exactly 1 in ShowScore to decide between the bare number and the format.
    VORNA_FIELD(scoreMultiplier).Public();
    VORNA_FIELD(fadeOverlay).Public();
    // The six turn and flip counts from here on are overwritten by each BuildTrickText, so a value
    // set by hand lasts only until the next popup.
    VORNA_FIELD(turnsPlus).Public();
    VORNA_FIELD(turnsMinus).Public();
    VORNA_FIELD(flipsA).Public();
    VORNA_FIELD(flipsB).Public();
    VORNA_FIELD(halfTurnsPlus).Public();
    VORNA_FIELD(halfTurnsMinus).Public();
    VORNA_FIELD(trickButtonAState).Public();
    VORNA_FIELD(trickButtonBState).Public();
    VORNA_FIELD(directionState).Public();
    VORNA_FIELD(onceNoticeShown).Public();
    // While true, it holds back ShowScore calls made without force.
    VORNA_FIELD(frameToggle).Public();
    VORNA_FIELD(attempts).Public();
    VORNA_FIELD(stateFlag01).Public();
    VORNA_FIELD(noticeShowing).Public();
    VORNA_FIELD(waitingToStart).Public();
    VORNA_FIELD(suppressNotices).Public();
    VORNA_METHOD(Awake);
    // The runtime finds this method under the name Start, although the C++ method is called
    // Initialise; renaming one does not rename the other.
    VORNA_NAMED_METHOD("Start", Initialise);
    VORNA_METHOD(Update);
    VORNA_METHOD(get_StateFlag01);
    // ModeButtonPanel raises this flag for mode 0 and for each guided step, after the panel has
    // been opened.
    VORNA_METHOD(set_StateFlag01);
    VORNA_METHOD(get_NoticeShowing);
    VORNA_METHOD(set_NoticeShowing);
    VORNA_METHOD(get_IsWaitingToStart);
    // RunMenuButton clears this at each press, whatever its mode; while it is set, ModeButtonPanel
    // holds back the automatic mode 8.
    VORNA_METHOD(set_IsWaitingToStart);
    VORNA_METHOD(get_SuppressNotices);
    VORNA_METHOD(set_SuppressNotices);
    // Receives the tag text that ModeButtonPanel looks up for a mode; modes without a tag make no
    // call.
    VORNA_METHOD(set_StateText);
    VORNA_METHOD(OpenPanelForMode);
    VORNA_METHOD(OpenPanelRoutine);
    // ModeButtonPanel calls this for mode 5 in place of OpenPanelForMode.
    VORNA_METHOD(ShowStartNotice);
    VORNA_METHOD(StartNoticeRoutine);
    VORNA_METHOD(HideStartNoticeSprite);
    // RunMenuButton calls this in mode C, after marking the rider as starting and before ending
    // the old run.
    VORNA_METHOD(CloseMenuAndRide);
    VORNA_METHOD(OnMenuPanelHidden);
    VORNA_METHOD(ShowHudBar);
    VORNA_METHOD(HideHudBar);
    VORNA_METHOD(HideHudBarNow);
    VORNA_METHOD(ShowLevelBox);
    VORNA_METHOD(HideLevelBox);
    VORNA_METHOD(ShowLevelStartBox);
    VORNA_METHOD(AnimatePauseBoxInScaled);
    VORNA_METHOD(RestoreTimeScale);
    VORNA_METHOD(RampTimeDown);
    VORNA_METHOD(RampTimeUp);
    VORNA_METHOD(RampTimeDownRoutine);
    VORNA_METHOD(RampTimeUpRoutine);
    VORNA_METHOD(StopUICoroutines);
    VORNA_METHOD(LeaveLevelRoutine);
    VORNA_METHOD(FadeMusicAndLoadRoutine);
    VORNA_METHOD(ActivateObject);
    VORNA_METHOD(SetPanelStaticAfter);
    VORNA_METHOD(DeactivateAfter);
    VORNA_METHOD(DeactivateUnlessHaltedAfter);
    VORNA_METHOD(SetPanelStaticLater);
    VORNA_METHOD(DeactivateLater);
    VORNA_METHOD(DeactivateUnlessHaltedLater);
    VORNA_METHOD(DeactivatePauseOverlay);
    VORNA_METHOD(HideControlsForMenu);
    VORNA_METHOD(HideControlsForMenuAlso);
    VORNA_METHOD(HideControls);
    VORNA_METHOD(ShowScore);
    VORNA_METHOD(set_ScoreMultiplier);
    VORNA_METHOD(ShowRunScore);
    VORNA_METHOD(ShowObjectiveTime);
    VORNA_METHOD(ShowObjectiveCount);
    VORNA_METHOD(ShowObjectiveProgress);
    VORNA_METHOD(ClearObjectiveLabel);
    VORNA_METHOD(ShowTrickPopup);
    VORNA_METHOD(SetTrickPopupText);
    VORNA_METHOD(PlaceTrickPopup);
    VORNA_METHOD(KeepTrickPopup);
    VORNA_METHOD(FadeTrickPopup);
    // Started by its text name, so a rename here has to be made in kFadeRoutine too.
    VORNA_METHOD(FadeTrickPopupRoutine);
    VORNA_METHOD(ShowFlagIndicator);
    VORNA_METHOD(BuildTermListA);
    VORNA_METHOD(BuildTermListB);
    VORNA_METHOD(PickTermA);
    VORNA_METHOD(PickTermB);
    VORNA_METHOD(ShowNotice);
    VORNA_METHOD(ShowNoticeRoutine);
    VORNA_METHOD(HideNoticeLaterRoutine);
    VORNA_METHOD(HideNoticeNow);
    VORNA_METHOD(HideNoticeNowRoutine);
    VORNA_METHOD(ShowUnlockNotice);
    VORNA_METHOD(ShowRiderNotice);
    VORNA_METHOD(ShowNoticeOnce);
    VORNA_METHOD(HideNoticeUnlessObjectives);
    VORNA_METHOD(ShowObjectiveHint);
    VORNA_METHOD(ReshowObjectiveHint);
    VORNA_METHOD(GetDataList);
    VORNA_METHOD(ReadObjectiveProgress);
    VORNA_METHOD(ScaleControlsForDevice);
    VORNA_METHOD(SetControlScale);
    VORNA_METHOD(ApplyControlOptions);
    VORNA_METHOD(ApplyControlLayout);
    VORNA_METHOD(UpdateTrickButtons);
    VORNA_METHOD(SetTrickButtonLook);
    VORNA_METHOD(UpdateDirectionButton);
    VORNA_METHOD(DisableTrickButtonA);
    VORNA_METHOD(ShowTrickButtonA);
    VORNA_METHOD(HideTrickButtonA);
    VORNA_METHOD(ShowTrickButtonB);
    VORNA_METHOD(HideTrickButtonB);
    VORNA_METHOD(ShowDirectionButton);
    VORNA_METHOD(HideDirectionButton);
    VORNA_METHOD(ShowTrickStick);
    VORNA_METHOD(HideTrickStick);
    VORNA_METHOD(ShowGuideExtra);
    VORNA_METHOD(HideGuideExtra);
    VORNA_METHOD(AskForReview);
    VORNA_METHOD(ResetRateButtons);
    VORNA_METHOD(OnRunEnded);
    VORNA_METHOD(PlayIntroSequence);
    VORNA_METHOD(ResetForNewRun);
    VORNA_METHOD(ShowSidePanelLaterRoutine);
    VORNA_METHOD(ResetForNewRunRoutine);
    VORNA_METHOD(PrepareResultsRoutine);
    // The end of a run and the pause menu.
    VORNA_METHOD(ShowRetryButton);
    VORNA_METHOD(RestoreContinueButton);
    VORNA_METHOD(RestoreContinueButtonRoutine);
    VORNA_METHOD(StopPulseButton);
    VORNA_METHOD(FinishRunAfterRoutine);
    VORNA_METHOD(ShowUnlockPopup);
    VORNA_METHOD(ShowRunEndPanelRoutine);
    VORNA_METHOD(InitialisePhoto);
    VORNA_METHOD(HidePhotoAnchor);
    VORNA_METHOD(FollowPhotoAnchor);
    VORNA_METHOD(SaveScreenshot);
    VORNA_METHOD(ShowSidePanel);
    VORNA_METHOD(ShowBackdrop);
    VORNA_METHOD(OpenRecordingPanel);
    VORNA_METHOD(CloseRecordingPanel);
    VORNA_METHOD(DisableRecordingButton);
    VORNA_METHOD(OnApplicationPause);
    VORNA_METHOD(OpenPauseMenu);
    VORNA_METHOD(ClosePauseMenu);
    VORNA_METHOD(CloseRunMenu);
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
    VORNA_METHOD(AnimatePauseBoxOut);
    VORNA_METHOD(AnimatePauseBoxAway);
    VORNA_METHOD(CountAttempt);
    // RunMenuButton calls this in mode B before saving the challenges' progress and pausing.
    VORNA_METHOD(UncountAttempt);
VORNA_CLASS_END
