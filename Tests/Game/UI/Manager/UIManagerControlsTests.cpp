// The UI manager's side of the on-screen controls on the riding-scene UI: the device scale, the
// trick buttons' and direction toggle's looks, the training layouts and the unlocks.
#include <gtest/gtest.h>

#include <string>

#include "Game/Controls/PlayerControls.h"
#include "Game/GameNames.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/DeviceInfo.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/Game/UI/HudLabelsForTests.h"
#include "Tests/Game/UI/Manager/UIManagerTestScene.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"

namespace
{
namespace Names = GameNames::UIManager;
// Index into the data manager's debugUnlocks; setting it shows both trick buttons without their
// unlocks.
constexpr int32_t kDebugControlsSwitch = 3;

Managed::Ref<System::String> Str(const std::string& text)
{
    return System::String::New(text.c_str());
}

// Compares exactly, which suits colours that are handed over unchanged and not computed.
bool SameColor(const VornaEngine::Color& a, const VornaEngine::Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class UIControlsTest : public UIManagerTest
{
protected:
    // Drops the device override on top of the base teardown. Several tests call this and SetUp
    // between their rows, so the pair has to work repeatedly within one test.
    void TearDown() override
    {
        SetDeviceGenerationForTests(-1);
        UIManagerTest::TearDown();
    }

    // Marks the first metCount objectives as met and writes 0 for the others, so flags of an
    // earlier row do not linger. A count of 2 stores 1, 1, 0, 0, which makes objective 3 the
    // current one.
    void SetObjectiveFlags(const char* scene, int32_t metCount)
    {
        for (int32_t n = 0; n < 4; ++n)
            CloudPrefs::SetInt(Str(std::string(Names::kObjectiveKeyPrefix) + scene + GameNames::Hud::kObjectiveFlagSuffixes[n]).Get(), n < metCount ? 1 : 0);
    }

    // Reads x alone, which is enough for controls scaled evenly.
    float LocalScale(VornaEngine::GameObject* object) { return object->GetTransform()->GetLocalScale().x; }
};

TEST_F(UIControlsTest, TheDeviceGenerationPicksTheControlScale)
{
    struct Row
    {
        int32_t generation;
        bool reduced;
        float scale;
    };
    // 1 stands for the scene's own scale.
    const Row rows[] = {{10, false, 0.7f}, {30, false, 0.7f}, {26, false, 0.9f}, {20, false, 0.8f}, {23, false, 0.8f},
                        {10002, false, 0.75f}, {40, true, 0.75f}, {40, false, 1.0f}, {10001, false, 1.0f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.generation);
        // Generation and flag have to be in place before StartScene, since the scale is chosen
        // while the UI starts.
        SetDeviceGenerationForTests(row.generation);
        m_Data->ReducedQuality = row.reduced;
        StartScene();
        for (VornaEngine::GameObject* object : {m_UI->trickStickWidgetA.Get(), m_UI->scaledControl.Get(), m_UI->directionObject.Get()})
            EXPECT_EQ(row.scale, LocalScale(object));
        if (row.scale != 1.0f)
        {
            // The pulse is scaled along with the control: at 0.7 it runs from 0.77, a tenth
            // larger, to 0.7. Rows at the scene's own scale skip this check.
            EXPECT_FLOAT_EQ(1.1f * row.scale, m_UI->directionPulse->from.x);
            EXPECT_EQ(row.scale, m_UI->directionPulse->to.z);
        }
        // Rebuilds the scene for the next row. The set-up after the last row is undone by the
        // framework's own teardown.
        TearDown();
        SetUp();
    }
}

TEST_F(UIControlsTest, BothTrickButtonsHeldAlternateTheHighlightEveryFrameAFirst)
{
    StartScene();
    UIController& ui = *m_UI;
    // Two clearly different colours, so that the checks below can tell the idle look from the
    // active one.
    ui.trickButtonIdleColor = VornaEngine::Color {0.2f, 0.2f, 0.2f, 1.0f};
    ui.trickButtonActiveColor = VornaEngine::Color {1.0f, 0.5f, 0.0f, 1.0f};
    // The input state is set by hand.
    m_Scene.controls->SetEnabled(false);
    m_Scene.controls->TrickButtonA = true;
    m_Scene.controls->TrickButtonB = true;
    for (int frame = 0; frame < 4; ++frame)
    {
        SCOPED_TRACE(frame);
        RunFrames(1);
        // State 2 goes with the active colour and state 1 with the idle one. Frame 0 lights A,
        // frame 1 lights B, and so on.
        const bool aLit = frame % 2 == 0;
        EXPECT_EQ(aLit ? 2 : 1, ui.trickButtonAState);
        EXPECT_EQ(aLit ? 1 : 2, ui.trickButtonBState);
        EXPECT_TRUE(SameColor(aLit ? ui.trickButtonActiveColor : ui.trickButtonIdleColor, ui.trickButtonA->GetNormalColor()));
        EXPECT_TRUE(SameColor(aLit ? ui.trickButtonIdleColor : ui.trickButtonActiveColor, ui.trickButtonB->GetNormalColor()));
        EXPECT_TRUE((aLit ? ui.trickButtonAPulse : ui.trickButtonBPulse)->GetEnabled());
    }
    // Both released: B goes back first, then A, one change a frame.
    m_Scene.controls->TrickButtonA = false;
    m_Scene.controls->TrickButtonB = false;
    // Frame 3 left B lit at state 2, and this frame takes it back to 1.
    RunFrames(1);
    EXPECT_EQ(1, ui.trickButtonBState);
    RunFrames(1);
    EXPECT_EQ(1, ui.trickButtonAState);
    EXPECT_TRUE(SameColor(ui.trickButtonIdleColor, ui.trickButtonA->GetNormalColor()));
}

TEST_F(UIControlsTest, TheDirectionLookChangesOncePerChangeOfTheReversedFlag)
{
    // Fixed texts are set before the scene starts, so the label checks do not depend on real
    // translations.
    Localization::Set(Str("English").Get(), Str(Names::kDirectionReversedTerm).Get(), Str("REV").Get());
    Localization::Set(Str("English").Get(), Str(Names::kDirectionNormalTerm).Get(), Str("FWD").Get());
    StartScene();
    UIController& ui = *m_UI;
    ui.directionReversedColor = VornaEngine::Color {1.0f, 0.0f, 0.0f, 1.0f};
    ui.directionNormalColor = VornaEngine::Color {0.0f, 1.0f, 0.0f, 1.0f};
    ui.directionReversedPressedColor = VornaEngine::Color {0.5f, 0.0f, 0.0f, 1.0f};
    m_Scene.rider->ControlsReversed = true;
    RunFrames(1);
    EXPECT_EQ(2, ui.directionState);
    EXPECT_EQ("REV", LabelText(ui.directionLabel.Get()));
    EXPECT_TRUE(SameColor(ui.directionReversedColor, ui.directionButton->GetNormalColor()));
    EXPECT_TRUE(SameColor(ui.directionReversedPressedColor, ui.directionButton->pressedColor));
    // Held: the look is not applied again.
    ui.directionLabel->SetText(Str("changed elsewhere").Get());
    // The marker text shows whether the look is applied again: any repeat during these three
    // frames would write "REV" over it.
    RunFrames(3);
    EXPECT_EQ("changed elsewhere", LabelText(ui.directionLabel.Get()));
    m_Scene.rider->ControlsReversed = false;
    RunFrames(1);
    EXPECT_EQ(1, ui.directionState);
    EXPECT_EQ("FWD", LabelText(ui.directionLabel.Get()));
    EXPECT_TRUE(SameColor(ui.directionNormalColor, ui.directionButton->GetNormalColor()));
}

TEST_F(UIControlsTest, TrainingSceneOneAimsNoticesByTheObjective)
{
    const char* scene = Names::kTrainingScenes[0];
    for (int32_t objective = 1; objective <= 4; ++objective)
    {
        SCOPED_TRACE(objective);
        m_Data->ObjectivesEnabled = true;
        SetObjectiveFlags(scene, objective - 1);
        StartScene(scene);
        EXPECT_TRUE(m_Data->ObjectiveScene);
        EXPECT_EQ(objective, m_UI->currentObjective);
        // Objectives 1 to 3 send notices to the guide's anchor, and the fourth to the ordinary
        // one.
        VornaEngine::GameObject* target = objective == 4 ? m_UI->noticeAnchor.Get() : m_UI->noticeGuideAnchor.Get();
        EXPECT_EQ(target->GetTransform().Get(), m_UI->noticeTween->to.Get());
        EXPECT_EQ(objective == 4, m_UI->guideExtra->GetActiveSelf());
        // The direction toggle stays hidden through objective 2 and appears dimmed at 0.35 from
        // the third on; the second stick widget waits for the fourth.
        EXPECT_EQ(objective >= 3 ? 0.35f : 0.0f, m_UI->directionLabel->GetAlpha());
        EXPECT_EQ(objective == 4 ? 1.0f : 0.0f, m_UI->trickStickWidgetB->GetComponent<UIAnchoredRect>()->GetAlpha());
        // An objective is current: the guide overlay stays.
        EXPECT_TRUE(m_UI->guideRoot);
        TearDown();
        SetUp();
    }
}

TEST_F(UIControlsTest, TrainingSceneTwoIntroducesTrickButtonAAndADoneAreaShowsEverything)
{
    struct Row
    {
        int32_t scene;
        int32_t objective;
        bool areaDone;
        float trickAAlpha;
        float directionAlpha;
    };
    // Training scene 2 leaves the direction toggle as the scene has it (alpha 1).
    const Row rows[] = {{2, 1, false, 0.0f, 1.0f}, {2, 2, false, 0.0f, 1.0f}, {2, 3, false, 1.0f, 1.0f}, {2, 1, true, 1.0f, 1.0f},
                        {1, 1, true, 1.0f, 0.35f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.scene << " " << row.objective << " " << row.areaDone);
        const char* scene = Names::kTrainingScenes[row.scene - 1];
        m_Data->ObjectivesEnabled = true;
        // The index has to match the "1" at the end of the key below, or the done flag would be
        // stored for another area. That key is written for undone rows too, which clears the value
        // of an earlier row.
        m_Data->AreaIndex = 1;
        CloudPrefs::SetInt(Str(std::string(GameNames::RunEnd::kAreaKeyPrefix) + "1").Get(), row.areaDone ? 1 : 0);
        SetObjectiveFlags(scene, row.objective - 1);
        StartScene(scene);
        EXPECT_EQ(row.trickAAlpha, m_UI->trickButtonALabel->GetAlpha());
        EXPECT_EQ(row.directionAlpha, m_UI->directionLabel->GetAlpha());
        // The only row for scene 1 has its area done, so the extra guide shows although objective
        // 1 is current.
        if (row.scene == 1)
        {
            EXPECT_TRUE(m_UI->guideExtra->GetActiveSelf());
        }
        // A done area ends the layout before the notice target.
        else if (!row.areaDone)
        {
            EXPECT_EQ(m_UI->noticeAnchor->GetTransform().Get(), m_UI->noticeTween->to.Get());
        }
        // An objective is current: the controls wait for the menu and the HUD bar stays out.
        EXPECT_FALSE(m_UI->hudBarShown);
        EXPECT_FALSE(m_Data->ControlsShown);
        TearDown();
        SetUp();
    }
}

TEST_F(UIControlsTest, TheTrickButtonsShowByUnlockOrDebugUnlock)
{
    struct Row
    {
        bool debug;
        bool unlockA;
        bool unlockB;
    };
    // No row sets both unlocks, so each unlock is also shown to leave the other button hidden.
    for (const Row& row : {Row {true, false, false}, Row {false, false, false}, Row {false, true, false}, Row {false, false, true}})
    {
        SCOPED_TRACE(testing::Message() << row.debug << row.unlockA << row.unlockB);
        // The switch and both unlocks are written before StartScene, which decides what the
        // buttons show; writing all three for each row keeps earlier values out.
        m_Data->debugUnlocks->At<bool>(kDebugControlsSwitch) = row.debug;
        CloudPrefs::SetInt(Str(Names::kTrickButtonAUnlock).Get(), row.unlockA ? 1 : 0);
        CloudPrefs::SetInt(Str(Names::kTrickButtonBUnlock).Get(), row.unlockB ? 1 : 0);
        StartScene();
        // The || binds tighter than the conditional, so either flag alone gives alpha 1.
        EXPECT_EQ(row.debug || row.unlockA ? 1.0f : 0.0f, m_UI->trickButtonALabel->GetAlpha());
        EXPECT_EQ(row.debug || row.unlockB ? 1.0f : 0.0f, m_UI->trickButtonBLabel->GetAlpha());
        // The scene event that switches trick button A off does nothing while debug-unlocked.
        m_UI->DisableTrickButtonA();
        // Checked in every row: a button A shown by its own unlock is still switched off and
        // hidden, and just the debug switch keeps its collider and alpha.
        EXPECT_EQ(row.debug, m_UI->trickButtonAObject->GetComponent<VornaEngine::Collider>()->GetEnabled());
        EXPECT_EQ(row.debug ? 1.0f : 0.0f, m_UI->trickButtonALabel->GetAlpha());
        TearDown();
        SetUp();
    }
}
}
