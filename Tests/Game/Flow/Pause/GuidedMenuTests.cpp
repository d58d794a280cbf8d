// The guided menu sequence and the small menu scripts: the two advances and their button, the
// trigger's evaluations and the run button's arming by the challenge, the step hints, the level
// buttons (the training's lessons opening in turn), the tween speed slider and the results link.
#include <algorithm>
#include <iterator>
#include <string>

#include "Game/Flow/ResultsScreen.h"
#include "Game/GameNames.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/UI/LevelButton.h"
#include "Game/UI/MenuScreenController.h"
#include "Game/UI/MenuSequenceTrigger.h"
#include "Game/UI/ResultsScreenLink.h"
#include "Game/UI/RunMenuButton.h"
#include "Game/UI/StepHints.h"
#include "Game/UI/TweenSpeedSlider.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/Game/Flow/Pause/PauseTestScene.h"
#include "Tests/Game/SceneCallHooks.h"
#include "UIToolkit/Interaction/UISlider.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UISprite.h"

namespace Sequence = GameNames::MenuSequence;

namespace
{
Managed::Ref<System::String> Text(const std::string& text)
{
    return System::String::New(text);
}

// The training level's flag that keeps its challenge (the lesson of that number) passed.
std::string TrainingChallengeKey(int32_t lesson)
{
    // The key is the training level's own key, the challenge stem and the lesson number, so a test
    // that saves 1 under it makes that lesson count as passed. The std::string copy is taken while
    // the text returned by LevelKey is still alive.
    return std::string(GameDataManager::LevelKey(GameNames::Progress::kTrainingArea, GameNames::Progress::kTrainingLevel).c_str()) +
           GameNames::Progress::kChallengeStem + std::to_string(lesson);
}

// Wires one guided sequence by hand: the trigger and the sequence button both point at the same
// m_Screen, which in turn drives the scene's run button m_Button. A tap, a collision and a direct
// call therefore all move the same step counter.
class GuidedMenuTest : public PauseTest
{
protected:
    // The base set-up comes first because the rider, the run button and the UI used here are the
    // base scene's. The frame at the end runs before Ride(), so each test starts from a riding
    // state with the new components already started.
    void SetUp() override
    {
        PauseTest::SetUp();
        AttachMenuPanel();
        m_Challenges = m_Rider->GetGameObject()->GetComponent<ChallengeManager>().Get();
        m_RiderCollider = m_Rider->GetGameObject()->AddComponentOfType<VornaEngine::BoxCollider>().Get();
        // The sequence wakes with its scene fields set.
        VornaEngine::GameObject& sequence = MakeObject("GuidedSequence");
        sequence.SetActive(false);
        m_Screen = sequence.AddComponentOfType<MenuScreenController>().Get();
        m_Screen->runButton = m_Button;
        m_Screen->stateText1 = Text(Tag(1));
        m_Screen->stateText2 = Text(Tag(2));
        m_Screen->stateText3 = Text(Tag(3));
        m_Screen->stateText4 = Text(Tag(4));
        m_Screen->markerPosition = VornaEngine::Vector3{4.0f, 5.0f, 6.0f};
        // No field hands the marker to the screen; its name is the only link. It therefore has to
        // exist before the sequence object is switched on, when the screen moves it to
        // markerPosition.
        m_Marker = &MakeObject(Sequence::kGuideMarker);
        sequence.SetActive(true);
        m_Trigger = MakeObject("SequenceTrigger").AddComponentOfType<MenuSequenceTrigger>().Get();
        m_Trigger->screen = m_Screen;
        VornaEngine::GameObject& button = MakeObject("SequenceButton");
        m_SequenceCollider = button.AddComponentOfType<VornaEngine::BoxCollider>().Get();
        m_SequenceButton = button.AddComponentOfType<MenuSequenceButton>().Get();
        m_SequenceButton->screen = m_Screen;
        RunFrames(1);
        Ride();
    }
    // Two advances: the chain waits for the rider at step 3.
    void AdvanceTwice()
    {
        // Takes the counter from 1 to 2 and then to 3. Clearing stateFlag01 after each advance
        // plays the part of the card's OK, so no card is left open for the steps that follow.
        m_Screen->Advance();
        m_UI->stateFlag01 = false;
        m_Screen->Advance();
        m_UI->stateFlag01 = false;
    }
    bool AnyMode() const { return m_Button->modeA || m_Button->modeB || m_Button->modeC; }

    ChallengeManager* m_Challenges = nullptr;
    VornaEngine::Collider* m_RiderCollider = nullptr;
    MenuScreenController* m_Screen = nullptr;
    VornaEngine::GameObject* m_Marker = nullptr;
    MenuSequenceTrigger* m_Trigger = nullptr;
    MenuSequenceButton* m_SequenceButton = nullptr;
    VornaEngine::Collider* m_SequenceCollider = nullptr;
};

TEST_F(GuidedMenuTest, TheButtonAdvancesTwiceAndTheChainThenWaitsForTheRider)
{
    // The counter starts at 1, not 0, and the marker already stands at markerPosition (x = 4)
    // before the first tap.
    EXPECT_EQ(1, m_Screen->stepCounter);
    EXPECT_EQ(4.0f, m_Marker->GetTransform()->GetPosition().x);
    m_SequenceButton->OnClick();
    EXPECT_EQ(Tag(1), State());
    EXPECT_EQ(2, m_Screen->stepCounter);
    EXPECT_TRUE(m_UI->stateFlag01);
    EXPECT_TRUE(m_Data->MenuShown);
    // Panel mode 10 keeps the clock.
    RunFrames(1);
    EXPECT_EQ(1.0f, VornaEngine::Time::GetTimeScale());
    EXPECT_TRUE(SlotShown(1));
    // The state flag holds the button.
    m_SequenceButton->OnClick();
    // The second tap came while stateFlag01 was still set by the first, so the counter stays at 2
    // until the flag is cleared.
    EXPECT_EQ(2, m_Screen->stepCounter);
    m_UI->stateFlag01 = false;
    m_SequenceButton->OnClick();
    EXPECT_EQ(Tag(2), State());
    EXPECT_EQ(3, m_Screen->stepCounter);
    EXPECT_TRUE(m_Screen->waiting);
    EXPECT_TRUE(m_UI->suppressNotices);
    EXPECT_FALSE(m_Data->MenuShown);
    // Waiting, the button does nothing.
    m_UI->stateFlag01 = false;
    m_SequenceButton->OnClick();
    EXPECT_EQ(3, m_Screen->stepCounter);
    // Nothing while a run starts.
    m_Screen->waiting = false;
    // Waiting has just been cleared so that it cannot be what keeps the counter at 3: both Advance
    // and Evaluate are to be held back by the starting run.
    m_Rider->IsStarting = true;
    m_Screen->Advance();
    m_Screen->Evaluate(false);
    EXPECT_EQ(3, m_Screen->stepCounter);
}

// The button takes taps only while a tap shows the next text: not under the card (the state
// flag), not while the chain waits for the rider nor once both texts are shown; enabling the
// chain starts it over with the button on.
TEST_F(GuidedMenuTest, TheButtonTakesTapsOnlyWhileATapShowsTheNextText)
{
    // The collider is brought up to date by the frame, not by the click, so a frame runs between
    // each change of state and the check that reads it.
    RunFrames(1);
    EXPECT_TRUE(m_SequenceCollider->GetEnabled());
    m_SequenceButton->OnClick();
    RunFrames(1);
    EXPECT_FALSE(m_SequenceCollider->GetEnabled()) << "under the first card";
    m_UI->stateFlag01 = false;
    RunFrames(1);
    EXPECT_TRUE(m_SequenceCollider->GetEnabled()) << "the first card's OK";
    m_SequenceButton->OnClick();
    m_UI->stateFlag01 = false;
    RunFrames(1);
    EXPECT_FALSE(m_SequenceCollider->GetEnabled()) << "waiting for the rider";
    m_Screen->waiting = false;
    RunFrames(1);
    EXPECT_FALSE(m_SequenceCollider->GetEnabled()) << "both texts shown";
    // Calls the restart directly, without toggling the component. The counter goes back from 3 to
    // 1, which gives the button a next text to show again.
    m_Screen->ResetOnEnable();
    RunFrames(1);
    EXPECT_TRUE(m_SequenceCollider->GetEnabled()) << "the chain started over";
}

// The argument matters here. With true and no met challenge the chain stays at step 3, still
// waiting and still showing the second text, whereas the trigger's evaluation in the same
// situation arms modeA and moves on to the fourth text.
TEST_F(GuidedMenuTest, EvaluatingFromTheObjectivesWithoutAMetChallengeChangesNothing)
{
    AdvanceTwice();
    m_Screen->Evaluate(true);
    EXPECT_EQ(3, m_Screen->stepCounter);
    EXPECT_FALSE(AnyMode());
    EXPECT_EQ(Tag(2), State());
    EXPECT_TRUE(m_Screen->waiting);
}

TEST_F(GuidedMenuTest, AChallengeMetThisRunArmsTheStartForFourAndTheSaveForTheOthers)
{
    // One row per challenge number, with the run button's mode it should arm: 1 to 3 arm modeB and
    // 4 arms modeC. modeA is expected off in every row.
    struct Row
    {
        int32_t challenge;
        bool modeB, modeC;
    };
    const Row rows[] = {{1, true, false}, {2, true, false}, {3, true, false}, {4, false, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.challenge);
        // Each row needs a fresh chain: the previous one ended at step 4, while AdvanceTwice
        // counts on starting from 1. Row 4 also expects modeB to be off although row 3 has just
        // armed it.
        m_Screen->ResetOnEnable();
        // Met during this run: the flag the run sets, not the one stored before it.
        for (int32_t k = 0; k < 4; ++k)
            m_Challenges->challengeStored[k] = m_Challenges->challengeDone[k] = false;
        // Challenge numbers start at 1 and the flags at 0, so challenge 4 sets challengeDone[3].
        // The stored flags stay false, which shows that this run's flag alone is enough.
        m_Challenges->challengeDone[row.challenge - 1] = true;
        m_Screen->challengeNumber = row.challenge;
        AdvanceTwice();
        m_Screen->Evaluate(true);
        EXPECT_EQ(row.modeB, m_Button->modeB);
        EXPECT_EQ(row.modeC, m_Button->modeC);
        EXPECT_FALSE(m_Button->modeA);
        EXPECT_EQ(Tag(3), State());
        EXPECT_EQ(4, m_Screen->stepCounter);
        EXPECT_FALSE(m_Screen->waiting);
        EXPECT_TRUE(m_UI->waitingToStart);
    }
    // A number outside 1-4 is never met.
    m_Screen->challengeNumber = 5;
    // The flag for challenge 4 was set by the last row, so the out-of-range number is what makes
    // the result false.
    m_Screen->CheckChallenge();
    EXPECT_FALSE(m_Screen->challengeMet);
}

TEST_F(GuidedMenuTest, TheTriggerEvaluatesOncePlayRunsAndTheObjectivesOnceBothWheelsAreDown)
{
    AdvanceTwice();
    // A collider that is not the rider's leaves the trigger unarmed; the rider's arms it without
    // evaluating yet.
    m_Trigger->OnTriggerEnter(m_PauseCollider);
    EXPECT_FALSE(m_Trigger->armed);
    m_Trigger->OnTriggerEnter(m_RiderCollider);
    EXPECT_TRUE(m_Trigger->armed);
    // While the ride is held the armed trigger waits: a frame passes and the counter stays at 3.
    // The evaluation comes on the first frame after the hold is released, and it disarms the
    // trigger.
    m_Data->IsRideHeld = true;
    RunFrames(1);
    EXPECT_EQ(3, m_Screen->stepCounter);
    m_Data->IsRideHeld = false;
    RunFrames(1);
    // Without a met challenge: the pause is armed and state 4 shows.
    EXPECT_FALSE(m_Trigger->armed);
    EXPECT_TRUE(m_Button->modeA);
    EXPECT_EQ(Tag(4), State());
    // From step 3 this path ends at 5, while a met challenge ends at 4, so the counter tells the
    // two outcomes apart.
    EXPECT_EQ(5, m_Screen->stepCounter);

    // The second half checks the objectives. ObjectivesStarted survives the frame in which
    // Contact1 is true and is cleared on the first frame in which it is false.
    m_UI->waitingToStart = false;
    m_Rider->ObjectivesStarted = true;
    m_Rider->Contact1 = true;
    RunFrames(1);
    EXPECT_TRUE(m_Rider->ObjectivesStarted);
    m_Rider->Contact1 = false;
    RunFrames(1);
    EXPECT_FALSE(m_Rider->ObjectivesStarted);
}

TEST_F(GuidedMenuTest, EnablingTheSequenceStartsItOver)
{
    AdvanceTwice();
    // Everything the restart has to clear is first set to the opposite value; otherwise the checks
    // below could pass without the restart doing anything. Switching the component off and on is
    // what triggers it.
    m_Button->modeA = m_Button->modeB = m_Button->modeC = true;
    m_UI->stateFlag01 = true;
    m_Screen->SetEnabled(false);
    m_Screen->SetEnabled(true);
    EXPECT_EQ(1, m_Screen->stepCounter);
    EXPECT_FALSE(m_Screen->waiting);
    EXPECT_FALSE(AnyMode());
    EXPECT_FALSE(m_UI->stateFlag01);
}

// The helpers are templates because StepHintPanel and StepHintDisplay are separate types with the
// same three parallel arrays: objects, keys and behaviours, where one index stands for one step.
class StepHintTest : public PauseTest
{
protected:
    // Four steps with their objects, keys and behaviours; the flags saved as given.
    template<class Hints>
    Hints& MakeHints(std::initializer_list<int32_t> flags)
    {
        VornaEngine::GameObject& object = MakeObject("StepHints");
        // Kept inactive until the arrays are filled, because the panel picks its step on
        // activation: the panel checks read the result without running a frame.
        object.SetActive(false);
        Hints& hints = *object.AddComponentOfType<Hints>();
        int32_t k = 0;
        // Pass exactly four flags, since Shown reads four slots. The keys are step_hint_1 to
        // step_hint_4 on every call, so a later call overwrites the flags of the hints made before
        // it; check one set before making the next.
        for (int32_t flag : flags)
        {
            const std::string key = "step_hint_" + std::to_string(k + 1);
            CloudPrefs::SetInt(Text(key).Get(), flag);
            VornaEngine::GameObject& step = MakeObject("Step");
            hints.stepObjects->SetRef(k, &step);
            hints.stepKeys->SetRef(k, Text(key).Get());
            hints.stepBehaviours->SetRef(k, step.AddComponentOfType<UISprite>().Get());
            ++k;
        }
        object.SetActive(true);
        return hints;
    }
    template<class Hints>
    static int32_t Shown(Hints& hints)
    {
        // Packs the visible steps into one number, a digit per step: step 2 alone gives 2, steps 2
        // and 4 give 24, none gives 0. Comparing with a single digit thus also proves that no
        // other step is showing.
        int32_t shown = 0;
        for (int32_t k = 0; k < 4; ++k)
        {
            auto* step = static_cast<VornaEngine::GameObject*>(hints.stepObjects->GetRef(k));
            const bool enabled = static_cast<VornaEngine::Behaviour*>(hints.stepBehaviours->GetRef(k))->GetEnabled();
            // A step's object and its behaviour have to be switched together; a mismatch fails
            // here with the step's index.
            EXPECT_EQ(step->GetActiveSelf(), enabled) << k;
            if (step->GetActiveSelf())
                shown = shown * 10 + k + 1;
        }
        return shown;
    }
};

TEST_F(StepHintTest, TheFirstUnfinishedStepShowsAndNoneOnceAllAreDone)
{
    // In the first set steps 2 and 4 are both unfinished and only 2 shows. In the last, the values
    // 2 and 5 count as done just as 1 does, so nothing shows.
    EXPECT_EQ(2, Shown(MakeHints<StepHintPanel>({1, 0, 1, 0})));
    EXPECT_EQ(1, Shown(MakeHints<StepHintPanel>({0, 0, 0, 0})));
    EXPECT_EQ(0, Shown(MakeHints<StepHintPanel>({1, 2, 1, 5})));
    // The display refreshes at start-up and then takes the marker away when all are done.
    VornaEngine::GameObject& marker = MakeObject(Sequence::kStepHintMarker);
    StepHintDisplay& open = MakeHints<StepHintDisplay>({1, 1, 1, 0});
    RunFrames(1);
    EXPECT_EQ(4, Shown(open));
    // Asks the engine whether the object is still alive. The address of marker stays the same
    // after a destroy, so comparing pointers would not notice it.
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(&marker));
    StepHintDisplay& done = MakeHints<StepHintDisplay>({1, 1, 1, 1});
    RunFrames(2);
    EXPECT_EQ(0, Shown(done));
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(&marker));
}

TEST_F(PauseTest, ALevelButtonSelectsItsLevelAndEveryButtonLoadsTheGameScene)
{
    using Loads = std::vector<std::string>;
    // The third lesson counts once the first two are kept.
    for (int32_t lesson : {1, 2})
        CloudPrefs::SetInt(Text(TrainingChallengeKey(lesson)).Get(), 1);
    // The completion mark follows the value saved under the button's own name: 1 here shows it,
    // while the 2 saved for the unknown button leaves it hidden.
    CloudPrefs::SetInt(Text(Sequence::kLevelButtons[2]).Get(), 1);
    CloudPrefs::SetInt(Text("UnknownButton").Get(), 2);
    LevelButton* buttons[2] = {};
    const char* names[] = {Sequence::kLevelButtons[2], "UnknownButton"};
    for (int i = 0; i < 2; ++i)
    {
        VornaEngine::GameObject& object = MakeObject(names[i]);
        VornaEngine::GameObject& mark = MakeObject(Sequence::kCompletionMark);
        // Both marks carry the same name and no field is set, so each button has to find the one
        // parented under itself. They start disabled, which makes a visible mark the button's own
        // doing.
        mark.GetTransform()->SetParent(object.GetTransform().Get(), false);
        mark.AddComponentOfType<UISprite>()->SetEnabled(false);
        buttons[i] = object.AddComponentOfType<LevelButton>().Get();
    }
    RunFrames(1);
    EXPECT_TRUE(buttons[0]->completionMark->GetEnabled());
    EXPECT_FALSE(buttons[1]->completionMark->GetEnabled());
    // A sentinel: the unknown button must load the game scene yet leave the selected level as it
    // was. The recorded loads add up over both clicks, hence one entry after the first and two
    // after the second.
    m_Data->SelectedLevel = Text("unchanged");
    buttons[1]->OnClick();
    EXPECT_EQ("unchanged", System::String::ToUTF8(m_Data->SelectedLevel.Get()));
    EXPECT_EQ(scenehooks::s_Loads, (Loads{Sequence::kGameScene}));
    buttons[0]->OnClick();
    EXPECT_EQ(Sequence::kLevelTexts[2], System::String::ToUTF8(m_Data->SelectedLevel.Get()));
    EXPECT_EQ(scenehooks::s_Loads, (Loads{Sequence::kGameScene, Sequence::kGameScene}));
}

// The lessons open in turn: each stored progress of the training level's four challenges gives
// each of the five buttons its state (open, or locked with the lesson to pass first) and the row's
// hint; a locked button's click starts nothing.
TEST_F(PauseTest, TheLessonButtonsOpenInTurnAndTheHintNamesTheLessonToPassFirst)
{
    // In first, 0 means open and any other number is the lesson to pass first. With only lesson 1
    // stored, button 2 is open and buttons 3 and 4 both name lesson 2. With lessons 2 and 3 stored
    // but not 1, buttons 2 to 4 all name lesson 1. The first and fifth buttons are open in every
    // case.
    const struct
    {
        const char* stored;
        int32_t first[5];
        const char* hint;
    } kCases[] = {
        {"none", {0, 1, 1, 1, 0}, "Pass lesson 1 to open lesson 2"},
        {"lesson 1", {0, 0, 2, 2, 0}, "Pass lesson 2 to open lesson 3"},
        {"lessons 1, 2", {0, 0, 0, 3, 0}, "Pass lesson 3 to open lesson 4"},
        {"lessons 1-3", {0, 0, 0, 0, 0}, ""},
        {"lessons 1-4", {0, 0, 0, 0, 0}, ""},
        {"lessons 2, 3", {0, 1, 1, 1, 0}, "Pass lesson 1 to open lesson 2"},
    };
    // The saved flags for the cases above, matched by position: row c here belongs to kCases[c],
    // so a case added or moved there needs the same change here.
    const bool kept[][4] = {{false, false, false, false}, {true, false, false, false}, {true, true, false, false},
                            {true, true, true, false},    {true, true, true, true},     {false, true, true, false}};
    for (size_t c = 0; c < std::size(kCases); ++c)
    {
        SCOPED_TRACE(kCases[c].stored);
        // Writes the zeros as well, because saves carry over between cases: "lessons 2, 3" follows
        // "lessons 1-4" and needs lessons 1 and 4 taken back.
        for (int32_t lesson = 1; lesson <= 4; ++lesson)
            CloudPrefs::SetInt(Text(TrainingChallengeKey(lesson)).Get(), kept[c][lesson - 1] ? 1 : 0);
        UILabel& hint = *MakeObject(Sequence::kLessonHint).AddComponentOfType<UILabel>();
        LevelButton* buttons[5] = {};
        UIButton* faces[5] = {};
        UISprite* locks[5] = {};
        for (int32_t i = 0; i < 5; ++i)
        {
            VornaEngine::GameObject& object = MakeObject(Sequence::kLevelButtons[i]);
            object.AddComponentOfType<VornaEngine::BoxCollider>();
            faces[i] = object.AddComponentOfType<UIButton>().Get();
            // Makes a named child with a hidden sprite, so that a lock seen later was switched on
            // by the button's own start-up.
            auto part = [&](const char* name) {
                VornaEngine::GameObject& child = MakeObject(name);
                child.GetTransform()->SetParent(object.GetTransform().Get(), false);
                UISprite* sprite = child.AddComponentOfType<UISprite>().Get();
                sprite->SetEnabled(false);
                return sprite;
            };
            part(Sequence::kCompletionMark);
            locks[i] = part(Sequence::kLessonLock);
            // Added last, once the collider, the face, the mark and the lock it works with are in
            // place.
            buttons[i] = object.AddComponentOfType<LevelButton>().Get();
        }
        RunFrames(1);
        for (int32_t i = 0; i < 5; ++i)
        {
            SCOPED_TRACE(i + 1);
            const bool locked = kCases[c].first[i] > 0;
            EXPECT_EQ(kCases[c].first[i], buttons[i]->lessonFirst);
            // The static lookup by button name must agree with the value the button stored when it
            // started.
            EXPECT_EQ(kCases[c].first[i], LevelButton::LessonFirst(Text(Sequence::kLevelButtons[i]).Get()));
            EXPECT_EQ(!locked, faces[i]->GetIsEnabled());
            EXPECT_EQ(locked, locks[i]->GetEnabled());
        }
        EXPECT_EQ(kCases[c].hint, System::String::ToUTF8(hint.GetText().Get()));
        // Every button is clicked through OnClick directly, past the disabled face, so a locked
        // button has to refuse by itself.
        scenehooks::s_Loads.clear();
        for (int32_t i = 0; i < 5; ++i)
            buttons[i]->OnClick();
        // Each open button loads once, so the zeros in the row give the expected count: {0, 0, 2,
        // 2, 0} expects 3 loads.
        const size_t open = size_t(std::count(std::begin(kCases[c].first), std::end(kCases[c].first), 0));
        EXPECT_EQ(open, scenehooks::s_Loads.size());
        // Destroyed at once, because the next case makes objects with the same names and a
        // leftover could be found in their place.
        for (int32_t i = 0; i < 5; ++i)
            VornaEngine::Object::DestroyImmediateDefault(buttons[i]->GetGameObject().Get());
        VornaEngine::Object::DestroyImmediateDefault(hint.GetGameObject().Get());
    }
}

TEST_F(PauseTest, TheTweenSpeedSliderSetsEveryTweenUnderItFromItsValue)
{
    VornaEngine::GameObject& object = MakeObject("SpeedSlider");
    UISlider& slider = *object.AddComponentOfType<UISlider>();
    TweenSpeedSlider& speed = *object.AddComponentOfType<TweenSpeedSlider>();
    // Three tweens mark out the reach: one on the slider's own object, one on a child and one
    // outside the hierarchy, which must keep its duration of 1.0.
    UITweenBase* own = object.AddComponentOfType<TweenScale>().Get();
    VornaEngine::GameObject& child = MakeObject("SpeedSliderChild");
    child.GetTransform()->SetParent(object.GetTransform().Get(), false);
    UITweenBase* nested = child.AddComponentOfType<TweenScale>().Get();
    UITweenBase* outside = MakeObject("Elsewhere").AddComponentOfType<TweenScale>().Get();
    Managed::Ref<EventDelegate> callback = Managed::New<EventDelegate>();
    // The callback names its method as text, so renaming OnValueChange breaks this link without a
    // compile error.
    callback->ConstructWithTarget(&speed, System::String::New("OnValueChange").Get());
    EventDelegate::AddEntry(slider.changeCallbacks.Get(), callback.Get());
    // The expected durations fit 2 - 1.5 * value: 0.25 gives 2 - 0.375 = 1.625 and 1 gives 0.5. A
    // value below the range is held at 0, so -1 gives 2.0 and not 3.5.
    slider.SetValue(0.25f);
    EXPECT_FLOAT_EQ(1.625f, own->duration);
    EXPECT_FLOAT_EQ(1.625f, nested->duration);
    EXPECT_FLOAT_EQ(1.0f, outside->duration);
    EXPECT_EQ(2.0f, TweenSpeedSlider::DurationFor(-1.0f));
    EXPECT_EQ(0.5f, TweenSpeedSlider::DurationFor(1.0f));
}

TEST_F(PauseTest, TheResultsLinkCyclesTheScoreGoalThroughTheFourThresholds)
{
    // The link gets no reference to this screen, so the object's name is what connects them, and
    // it is made before the link starts.
    ResultsScreen& results = *MakeObject(GameNames::ResultsScreenTexts::kResultsObject).AddComponentOfType<ResultsScreen>();
    results.levelRecord = Managed::New<LevelRecord>();
    results.levelRecord->scoreTiers = System::Array::NewOf<int32_t>(4);
    for (int32_t k = 0; k < 4; ++k)
        results.levelRecord->scoreTiers->At<int32_t>(k) = 100 * (k + 1);
    results.goalLabelA = MakeObject("GoalLabel").AddComponentOfType<UILabel>();
    ResultsScreenLink& link = *MakeObject("ResultsLink").AddComponentOfType<ResultsScreenLink>();
    RunFrames(1);
    // Builds the label expected for a step counted from 1: step 3 takes the text at index 2 and
    // the threshold 300.
    const auto goal = [](int step) {
        return std::string(GameNames::RunEnd::kGoalStepTexts[step - 1]) + std::to_string(100 * step) + GameNames::RunEnd::kGoalClosing;
    };
    // The screen starts at the first goal, so the first click shows step 2; after step 4 the cycle
    // wraps to 1, not to 0.
    for (const int step : {2, 3, 4, 1, 2})
    {
        link.OnClick();
        EXPECT_EQ(goal(step), System::String::ToUTF8(results.goalLabelA->GetText().Get()));
    }
    EXPECT_EQ(2, results.goalStepA);
    // With every goal reached the label stays.
    results.goalStepA = 0;
    // Step 0 stands for no goal left: the click neither restarts the cycle nor rewrites the label,
    // which still shows the text of step 2.
    link.OnClick();
    EXPECT_EQ(goal(2), System::String::ToUTF8(results.goalLabelA->GetText().Get()));
    EXPECT_EQ(0, results.goalStepA);
}
}
