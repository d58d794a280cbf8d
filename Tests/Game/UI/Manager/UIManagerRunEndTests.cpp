// The UI manager at the end of a run on the riding-scene UI: a failed run's side panel and notice,
// and the reset for a new run with and without a current objective.
#include <gtest/gtest.h>

#include <string>

#include "Game/Controls/PlayerControls.h"
#include "Game/Flow/ResultsScreen.h"
#include "Game/GameNames.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIController.h"
#include "Game/World/Movers/CurveAnimator.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Game/UI/Manager/UIManagerTestScene.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UIPanel.h"

namespace
{
namespace Names = GameNames::UIManager;

Managed::Ref<System::String> RunEndText(const std::string& text)
{
    return System::String::New(text.c_str());
}

class UIRunEndTest : public UIManagerTest
{
protected:
    // A ride under way in a scene of this name, its level known to the results panel.
    void StartRiding(const char* sceneName = "level_for_tests")
    {
        StartScene(sceneName);
        // The scene's anchors all stand at the origin: set the shown ones apart.
        m_UI->sidePanelShown->GetTransform()->SetPosition(VornaEngine::Vector3{200.0f, 0.0f, 0.0f});
        m_UI->noticeHiddenAnchor->GetTransform()->SetPosition(VornaEngine::Vector3{0.0f, 300.0f, 0.0f});
        // The results panel has started once, as under the level-start screen.
        m_UI->pauseOverlay->SetActive(true);
        RunFrames(1);
        m_UI->pauseOverlay->SetActive(false);
        m_Data->ActiveLevelKey = RunEndText("lvl_1_1");
        m_Data->CurrentLevelData = Managed::New<LevelRecord>();
        m_Data->menuColors = Managed::New<MenuColorSet>();
        RunFrames(10);
        m_Scene.rider->set_IsRiding(true);
        m_Scene.rider->set_IsStarting(false);
    }
    float DistanceTo(VornaEngine::GameObject* object, VornaEngine::GameObject* anchor) const
    {
        const VornaEngine::Vector3 a = object->GetTransform()->GetPosition();
        const VornaEngine::Vector3 b = anchor->GetTransform()->GetPosition();
        return (a - b).GetMagnitude();
    }
    float SidePanelFromShown() const { return DistanceTo(m_UI->sidePanel.Get(), m_UI->sidePanelShown.Get()); }
    bool EffectFlag() const { return Managed::Cast<CurveAnimator>(m_UI->effectHost.Get())->get_MaterialToggle(); }
    bool ControlPanelsShown() const { return m_Scene.controls->panelATween->GetEnabled(); }
    void SetObjectiveFlags(const char* scene, int32_t metCount)
    {
        for (int32_t n = 0; n < 4; ++n)
            CloudPrefs::SetInt(RunEndText(std::string(Names::kObjectiveKeyPrefix) + scene + GameNames::Hud::kObjectiveFlagSuffixes[n]).Get(), n < metCount ? 1 : 0);
    }
};

TEST_F(UIRunEndTest, AFailedRunAimsTheNoticeAtTheRunEndAnchorAndSlidesTheSidePanelIn0point3sLater)
{
    StartRiding();
    UIController& ui = *m_UI;
    ASSERT_TRUE(ui.hudBarShown);
    ASSERT_FALSE(ui.noticeShowing);
    ui.OnRunEnded();
    EXPECT_TRUE(ui.waitingToStart);
    EXPECT_FALSE(m_Data->ControlsShown);
    EXPECT_TRUE(ui.retryShown);
    EXPECT_TRUE(ui.pauseExtra->GetActiveSelf());
    EXPECT_FALSE(EffectFlag());
    EXPECT_FALSE(ui.hudBarShown);
    EXPECT_EQ(ui.noticeRunEndAnchor->GetTransform().Get(), ui.noticeTween->to.Get());
    const float away = SidePanelFromShown();
    ASSERT_GT(away, 1.0f);
    RunFrames(5);
    EXPECT_EQ(away, SidePanelFromShown()) << "0.25 s: the side panel still waits";
    EXPECT_FALSE(ui.sidePanel->GetComponent<UIPanel>()->staticWidgets);
    RunFrames(6);
    EXPECT_NEAR(0.0f, SidePanelFromShown(), 1e-3f) << "in 0.2 s after the 0.3 s wait";
}

TEST_F(UIRunEndTest, AFailedRunHidesAShowingNoticeAndKeepsItsTarget)
{
    StartRiding();
    UIController& ui = *m_UI;
    ui.ShowNotice(RunEndText("hello").Get(), 0.0f);
    RunFrames(2);
    ASSERT_TRUE(ui.noticeShowing);
    VornaEngine::Transform* target = ui.noticeTween->to.Get();
    ASSERT_NE(ui.noticeRunEndAnchor->GetTransform().Get(), target);
    ui.OnRunEnded();
    EXPECT_EQ(target, ui.noticeTween->to.Get());
    RunFrames(6);
    EXPECT_FALSE(ui.noticeShowing);
    EXPECT_EQ(target, ui.noticeTween->to.Get());
}

TEST_F(UIRunEndTest, TheResetWithoutAnObjectiveRestoresTheRideAndBringsTheHudBarAndControls)
{
    StartRiding();
    UIController& ui = *m_UI;
    ui.OnRunEnded();
    ui.photoFrame->SetActive(true);
    ui.suppressNotices = true;
    ui.directionState = 2;
    RunFrames(12);
    ASSERT_FALSE(ControlPanelsShown());
    ui.resultsScreen->levelKey = nullptr;
    ui.ResetForNewRun();
    EXPECT_TRUE(ui.waitingToStart) << "nothing before the end of the frame";
    RunFrames(1);
    EXPECT_EQ(0, ui.currentObjective);
    EXPECT_FALSE(ui.waitingToStart);
    EXPECT_FALSE(ui.suppressNotices);
    EXPECT_TRUE(EffectFlag());
    EXPECT_TRUE(ui.hudBarShown);
    EXPECT_TRUE(m_Data->ControlsShown);
    EXPECT_FALSE(ui.photoFrame->GetActiveSelf());
    EXPECT_FALSE(ui.noticeShowing);
    EXPECT_FALSE(ui.noticeTween->GetEnabled());
    EXPECT_NEAR(0.0f, DistanceTo(ui.noticePanel.Get(), ui.noticeHiddenAnchor.Get()), 1e-3f);
    EXPECT_EQ(ui.noticeAnchor->GetTransform().Get(), ui.noticeTween->to.Get());
    EXPECT_EQ(1, ui.directionState);
    EXPECT_NEAR(0.0f, DistanceTo(ui.sidePanel.Get(), ui.sidePanelHidden.Get()), 1e-3f) << "the pause panels go at once";
    EXPECT_TRUE(ui.retryShown) << "the continue button returns 0.3 s later";
    RunFrames(4);
    EXPECT_TRUE(ControlPanelsShown()) << "the controls are back 0.15 s later";
    EXPECT_TRUE(ui.retryShown);
    RunFrames(3);
    EXPECT_FALSE(ui.retryShown);
    ASSERT_TRUE(ui.resultsScreen->levelKey) << "the results panel shows the level 0.3 s after the reset";
    EXPECT_EQ("lvl_1_1", System::String::ToUTF8(ui.resultsScreen->levelKey.Get()));
    EXPECT_EQ(0, ui.attempts) << "the reset counts no attempt";
}

TEST_F(UIRunEndTest, TheResetWithAnObjectiveCurrentPrimesTheGuideAndBringsNeitherTheBarNorTheControls)
{
    const char* scene = Names::kTrainingScenes[0];
    m_Data->ObjectivesEnabled = true;
    SetObjectiveFlags(scene, 1);
    StartRiding(scene);
    UIController& ui = *m_UI;
    ui.OnRunEnded();
    RunFrames(12);
    ui.firstMenuShow = false;
    ui.stateFlag01 = true;
    m_Data->MenuShown = true;
    ui.menuPanelTween->ignoreTimeScale = true;
    ui.homeObject->GetTransform()->SetPosition(ui.homePosition + VornaEngine::Vector3{50.0f, 0.0f, 0.0f});
    ui.ResetForNewRun();
    RunFrames(1);
    EXPECT_EQ(2, ui.currentObjective);
    EXPECT_TRUE(ui.firstMenuShow);
    EXPECT_FALSE(ui.stateFlag01);
    EXPECT_FALSE(m_Data->MenuShown);
    EXPECT_FALSE(ui.menuPanelTween->ignoreTimeScale);
    EXPECT_NEAR(0.0f, (ui.homeObject->GetTransform()->GetPosition() - ui.homePosition).GetMagnitude(), 1e-3f);
    EXPECT_FALSE(ui.hudBarShown);
    EXPECT_EQ(ui.noticeGuideAnchor->GetTransform().Get(), ui.noticeTween->to.Get());
    RunFrames(10);
    EXPECT_FALSE(ControlPanelsShown());
    EXPECT_FALSE(ui.hudBarShown);
}
}
