// The run menu's scripts: the mode panel's mode → state table and its panels, the guided steps and
// the automatic mode, nothing during the start sequence; the state table's slots by tag; the run
// button's three modes and its freeze routine.
#include <string>

#include "Game/Flow/PauseController.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/ModeButtonPanel.h"
#include "Game/UI/RunMenuButton.h"
#include "Game/UI/UIController.h"
#include "Game/UI/UIStateTable.h"
#include "Game/World/Interface/MenuToggleScript.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/Game/Flow/Pause/PauseTestScene.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/UI/UISprite.h"

namespace States = GameNames::UIStates;

namespace
{
class RunMenuTest : public PauseTest
{
protected:
    void SetUp() override
    {
        PauseTest::SetUp();
        m_Body = m_Rider->GetGameObject()->AddComponentOfType<VornaEngine::Rigidbody>().Get();
        AttachMenuPanel();
        VornaEngine::GameObject& hint = MakeObject(States::kHintObject);
        m_Hint = hint.AddComponentOfType<MenuToggleScript>().Get();
        m_Hint->SetEnabled(false);
        // The panel wakes with its run button set, as from the scene.
        VornaEngine::GameObject& panel = MakeObject(GameNames::LevelScripts::kModePanelObject);
        panel.SetActive(false);
        m_Panel = panel.AddComponentOfType<ModeButtonPanel>().Get();
        m_Panel->runButton = m_Button;
        panel.SetActive(true);
        RunFrames(1);
        Ride();
    }
    void ClearPanel()
    {
        m_UI->stateText = nullptr;
        m_UI->panelBusy = false;
        m_Data->IsRideHeld = false;
        VornaEngine::Time::SetTimeScale(1.0f);
    }

    VornaEngine::Rigidbody* m_Body = nullptr;
    MenuToggleScript* m_Hint = nullptr;
    ModeButtonPanel* m_Panel = nullptr;
};

TEST_F(RunMenuTest, ModesTurnIntoStatesAndOpenTheirPanel)
{
    struct Row
    {
        int32_t mode;
        int32_t tag;
        bool freezes;
    };
    const Row rows[] = {
        {0, 1, false}, {1, 2, false}, {2, 3, true},   {3, 4, true},   {4, 5, true},   {6, 8, true},  {7, 9, true},
        {8, 10, true}, {9, 7, true},  {10, 0, false}, {11, 0, true},  {12, 0, true},  {13, 11, true}, {14, 0, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mode);
        ClearPanel();
        m_Panel->SelectMode(row.mode);
        EXPECT_EQ(row.tag == 0 ? "none" : Tag(row.tag), State());
        EXPECT_TRUE(m_UI->panelBusy);
        RunFrames(1);
        EXPECT_EQ(row.freezes ? 0.0f : 1.0f, VornaEngine::Time::GetTimeScale());
        EXPECT_EQ(row.freezes, m_Data->IsRideHeld);
        // The panel shows the state's objects.
        if (row.tag != 0)
        {
            EXPECT_TRUE(SlotShown(row.tag));
        }
    }
    // Mode 0 marks the menu shown and sets state flag 1; mode 7 arms the pause; mode 1 clears Q.
    EXPECT_TRUE(m_Button->modeA);
    EXPECT_FALSE(m_Panel->flagQ);
}

TEST_F(RunMenuTest, ModeFiveShowsTheStartNoticeAndArmsTheSave)
{
    m_Panel->SelectMode(5);
    EXPECT_EQ(Tag(6), State());
    EXPECT_TRUE(m_UI->waitingToStart);
    EXPECT_EQ(States::kStartNoticeSpriteA, System::String::ToUTF8(m_UI->startNoticeSprite->GetSpriteName().Get()));
    EXPECT_TRUE(m_Button->modeB);
    // The panel for kind 5 follows 0.5 s later and freezes the clock.
    RunFrames(4);
    EXPECT_EQ(1.0f, VornaEngine::Time::GetTimeScale());
    RunFrames(3);
    EXPECT_EQ(0.0f, VornaEngine::Time::GetTimeScale());
    EXPECT_TRUE(SlotShown(6));
}

TEST_F(RunMenuTest, NothingHappensDuringTheStartSequence)
{
    m_Rider->IsStarting = true;
    m_Panel->SelectMode(9);
    m_Panel->StepA();
    m_Panel->StepB();
    EXPECT_EQ("none", State());
    EXPECT_FALSE(m_UI->panelBusy);
    EXPECT_EQ(0, m_Panel->stepCounterA);
    EXPECT_EQ(0, m_Panel->stepCounterB);
}

TEST_F(RunMenuTest, TheStepSequencesWalkTheirStates)
{
    m_Panel->StepB();
    EXPECT_EQ(Tag(3), State());
    EXPECT_TRUE(m_Hint->triggerMode);
    EXPECT_TRUE(m_Data->MenuShown);
    m_Panel->StepB();
    EXPECT_EQ(Tag(4), State());
    m_Panel->flagQ = false;
    m_Panel->StepB();
    EXPECT_EQ(Tag(5), State());
    EXPECT_TRUE(m_Panel->flagQ);
    EXPECT_FALSE(m_Data->MenuShown);
    EXPECT_TRUE(m_UI->stateFlag01);
    m_Panel->StepA();
    EXPECT_EQ(Tag(4), State());
    EXPECT_EQ(1, m_Panel->stepCounterA);
    EXPECT_TRUE(m_Data->MenuShown);
    m_Panel->StepA();
    EXPECT_EQ(Tag(5), State());
    EXPECT_TRUE(m_Panel->flagP);
    EXPECT_FALSE(m_Data->MenuShown);
}

TEST_F(RunMenuTest, TheArmedPanelPausesOnceTheRiderRidesFreely)
{
    m_Panel->isBusy = true;
    m_Rider->StateFlag07 = true;
    RunFrames(1);
    EXPECT_EQ("none", State());
    m_Rider->StateFlag07 = false;
    m_UI->waitingToStart = true;
    RunFrames(1);
    EXPECT_EQ("none", State());
    m_UI->waitingToStart = false;
    RunFrames(1);
    EXPECT_EQ(Tag(10), State());
    EXPECT_TRUE(m_Button->modeA);
    // Enabling the panel again disarms it and clears the run button's modes.
    m_Panel->SetEnabled(false);
    m_Panel->SetEnabled(true);
    EXPECT_FALSE(m_Panel->isBusy);
    EXPECT_FALSE(m_Button->modeA);
    EXPECT_TRUE(m_Panel->flagQ);
}

TEST_F(RunMenuTest, TheStateTableShowsEverySlotOfTheTextAndNothingElse)
{
    m_Table->Show(System::String::New(Tag(3)).Get());
    for (int32_t n = 1; n <= States::kSlotCount; ++n)
        EXPECT_EQ(Tag(n) == Tag(3), SlotShown(n)) << n;
    // Slot 3 and the later slots of the same tag.
    EXPECT_TRUE(SlotShown(25));
    for (System::String* text : {System::String::New("no such state").Get(), static_cast<System::String*>(nullptr)})
    {
        m_Table->Show(text);
        for (int32_t n = 1; n <= States::kSlotCount; ++n)
            EXPECT_FALSE(SlotShown(n)) << n;
    }
    // Ordinal: another case is another text.
    m_Table->Show(System::String::New("STATE_03").Get());
    EXPECT_FALSE(SlotShown(3));
}

TEST_F(RunMenuTest, TheRunButtonPausesSavesOrStartsByItsModes)
{
    m_UI->waitingToStart = true;
    m_Button->modeA = m_Button->modeC = true;
    m_Button->OnPress();
    EXPECT_FALSE(m_UI->waitingToStart);
    EXPECT_TRUE(m_Pause->paused);
    EXPECT_FALSE(m_Rider->StartRequested);
    EXPECT_EQ(1, m_UI->attempts);

    // Save and pause: the attempt is not counted.
    m_Pause->ClearGuards();
    Ride();
    m_Button->modeA = false;
    m_Button->modeB = true;
    m_Button->OnPress();
    EXPECT_TRUE(m_Pause->paused);
    EXPECT_EQ(1, m_UI->attempts);

    // Start: the run begins from the menu with the bike held.
    Ride();
    m_Button->modeB = false;
    m_UI->panelBusy = true;
    m_Button->OnPress();
    EXPECT_TRUE(m_Rider->IsStarting);
    EXPECT_TRUE(m_Rider->StartRequested);
    EXPECT_TRUE(m_Rider->StartFromMenu);
    EXPECT_TRUE(m_Body->GetIsKinematic());
    // The UI manager closed its menu panel.
    EXPECT_FALSE(m_UI->panelBusy);

    // No mode: the controls close the menu and ride.
    m_Button->modeC = false;
    m_UI->panelBusy = true;
    m_Button->OnPress();
    EXPECT_FALSE(m_UI->panelBusy);
}

TEST_F(RunMenuTest, TheFreezeRoutineStopsTheClockAfterTwoPhysicsSteps)
{
    m_Button->StartCoroutineByName(System::String::New(States::kFreezeRoutine).Get());
    EXPECT_EQ(1.0f, VornaEngine::Time::GetTimeScale());
    RunFrames(3);
    EXPECT_EQ(0.0f, VornaEngine::Time::GetTimeScale());
}
}
