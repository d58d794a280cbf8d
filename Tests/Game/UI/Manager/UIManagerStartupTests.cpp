// The UI manager's start-up on the riding-scene UI: what Awake and Initialise find and set, the
// inspector groups, the menu panel by mode and its clock, the HUD bar, closing the menu, the time
// ramps and the notice that waited for a menu panel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Game/Controls/PlayerControls.h"
#include "Game/Flow/PauseController.h"
#include "Game/Flow/ResultsScreen.h"
#include "Game/GameNames.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIController.h"
#include "Game/UI/UIStateTable.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Misc/TimeManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "Tests/Game/UI/HudLabelsForTests.h"
#include "Tests/Game/UI/Manager/UIManagerTestScene.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"

namespace
{
namespace Names = GameNames::UIManager;

Managed::Ref<System::String> Str(const char* text)
{
    return System::String::New(text);
}

std::string NameOf(VornaEngine::GameObject* object)
{
    return object != nullptr ? System::String::ToUTF8(object->GetName().Get()) : std::string("(none)");
}

bool Alive(VornaEngine::Object* object)
{
    return VornaEngine::Object::OperatorBool(object);
}

TEST_F(UIManagerTest, ConstructionDefaultsAndTheNineInspectorGroupsInDeclarationOrder)
{
    Managed::Ref<UIController> fresh = Managed::New<UIController>();
    EXPECT_TRUE(fresh->firstMenuShow);
    EXPECT_EQ(1.0f, fresh->scoreMultiplier);
    EXPECT_EQ(1, fresh->trickButtonAState);
    EXPECT_EQ(1, fresh->trickButtonBState);
    EXPECT_EQ(1, fresh->directionState);
    EXPECT_TRUE(fresh->trickText.empty() && fresh->recordSeparator.empty() && fresh->oppositeWord.empty());
    EXPECT_FALSE(fresh->hudBarShown || fresh->panelBusy || fresh->waitingToStart || fresh->noticeShowing);

    std::vector<std::string> headers;
    std::vector<std::string> fields;
    int32_t lastOffset = -1;
    for (const Managed::Field* field : UIController::StaticClass().GetFields())
    {
        fields.push_back(field->GetName());
        EXPECT_LT(lastOffset, field->GetOffset()) << field->GetName() << " is out of declaration order";
        lastOffset = field->GetOffset();
        const Managed::AttributeData* header = Managed::FindAttributeOf(field->GetAttributes(), VornaEngine::HeaderAttribute::StaticClass());
        if (header != nullptr)
            headers.push_back(header->arguments[0].text);
    }
    EXPECT_EQ((std::vector<std::string> {"Panels", "Tutorials", "In Game UI", "Screenshots", "Level Details", "Challenge Unlocks", "Recording",
                                         "Pause Menu", "Misc"}),
              headers);
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ("effectHost", fields.front());
    EXPECT_EQ("suppressNotices", fields.back());
}

TEST_F(UIManagerTest, StartUpFindsTheTreeWiresThePanelsAndShowsTheHudBar)
{
    Localization::Set(Str("English").Get(), Str(Names::kOppositeWordTerm).Get(), Str("switch").Get());
    m_Data->ActiveLevelKey = Str("lvl_2_3");
    m_Data->menuColors = Managed::New<MenuColorSet>();
    StartScene();
    UIController& ui = *m_UI;
    // Awake's lookups, in their order.
    EXPECT_EQ(Names::kNoticePanel, NameOf(ui.noticePanel.Get()));
    EXPECT_EQ(Names::kNoticeHiddenAnchor, NameOf(ui.noticeHiddenAnchor.Get()));
    EXPECT_EQ(Names::kNoticeAnchor, NameOf(ui.noticeAnchor.Get()));
    EXPECT_EQ(Names::kNoticeGuideAnchor, NameOf(ui.noticeGuideAnchor.Get()));
    EXPECT_EQ(Names::kNoticeRunEndAnchor, NameOf(ui.noticeRunEndAnchor.Get()));
    EXPECT_EQ(Names::kRunScore, NameOf(ui.runScoreObject.Get()));
    EXPECT_EQ(GameNames::PlayerInput::kRotateButton, NameOf(ui.directionObject.Get()));
    EXPECT_EQ(GameNames::PlayerInput::kToggleButtonA, NameOf(ui.trickButtonAObject.Get()));
    EXPECT_TRUE(ui.trickButtonALabel && ui.trickButtonBLabel && ui.trickButtonA && ui.trickButtonB && ui.trickButtonAPulse &&
                ui.trickButtonBPulse && ui.directionLabel && ui.directionPulse && ui.directionButton);
    EXPECT_EQ(ui.GetComponent<PauseController>().Get(), ui.pauseController.Get());
    // Initialise's.
    EXPECT_EQ(m_Scene.controls, ui.controls.Get());
    EXPECT_EQ(m_Scene.rider, ui.rider.Get());
    EXPECT_EQ(Names::kTrickPopup, NameOf(ui.trickPopupObject.Get()));
    EXPECT_EQ(ui.trickPopupObject->GetComponent<UILabel>().Get(), ui.trickLabel.Get());
    EXPECT_EQ(ui.noticePanel->GetComponent<TweenTransform>().Get(), ui.noticeTween.Get());
    EXPECT_EQ(ui.noticePanel->GetComponent<UIPanel>().Get(), ui.noticePanelView.Get());
    EXPECT_TRUE(ui.photoViewTween && ui.optionsMenu && ui.overlayFrameTween && ui.backdropTween && ui.sidePanelHidden && ui.sidePanelShown);
    EXPECT_FALSE(ui.photoCamera);
    EXPECT_EQ(0.0f, ui.trickLabelFade->from);
    EXPECT_EQ(UIController::kTrickPopupAlpha, ui.trickLabelFade->to);
    EXPECT_EQ(0.0f, ui.fadeOverlay->GetComponent<UIAnchoredRect>()->GetAlpha());
    EXPECT_EQ(21, ui.termListA->GetCount());
    EXPECT_EQ(29, ui.termListB->GetCount());
    EXPECT_FALSE(ui.photoFrameAnchor->GetActiveSelf());
    EXPECT_FALSE(ui.flagIndicator->GetActiveSelf());
    EXPECT_EQ("switch", ui.oppositeWord);
    EXPECT_EQ("lvl_2_3", System::String::ToUTF8(ui.resultsScreen->levelKey.Get()));
    // No objective: the bar comes in on real time, and the guide overlay goes.
    EXPECT_TRUE(ui.hudBarShown);
    EXPECT_TRUE(ui.hudBarTween->ignoreTimeScale);
    EXPECT_EQ(0.2f, ui.hudBarTween->delay);
    RunFrames(1);
    EXPECT_FALSE(Alive(ui.guideRoot.Get()));
    // The pause overlay is switched off one frame later (a wait of 0 s).
    EXPECT_FALSE(ui.pauseOverlay->GetActiveSelf());

    // Any of the stop-submission flags shows the indicator.
    VornaEngine::PlayerPrefs::SetIntChecked(Str(Names::kStopSubmissionKeys[2]).Get(), 1);
    ui.ShowFlagIndicator();
    EXPECT_TRUE(ui.flagIndicator->GetActiveSelf());
    VornaEngine::PlayerPrefs::DeleteAll();
}

TEST_F(UIManagerTest, AMissingObjectStopsTheStartUpWhereItIsUsed)
{
    // The backdrop is looked up in step 7; the popup's objects (step 9) are never reached.
    m_ExpectedErrors = 1;
    StartScene("level_for_tests", Names::kMenuBackdrop);
    EXPECT_TRUE(m_UI->overlayFrameTween);
    EXPECT_FALSE(m_UI->backdropTween);
    EXPECT_FALSE(m_UI->noticePanelView);
    EXPECT_FALSE(m_UI->trickLabel);
    EXPECT_FALSE(m_UI->termListA);
}

TEST_F(UIManagerTest, TheStartNoticeOpensTheMenuPanelHalfASecondLater)
{
    StartScene();
    m_UI->ShowStartNotice(2, true);
    EXPECT_TRUE(m_UI->panelBusy);
    EXPECT_TRUE(m_UI->waitingToStart);
    EXPECT_EQ(GameNames::UIStates::kStartNoticeSpriteA, System::String::ToUTF8(m_UI->startNoticeSprite->GetSpriteName().Get()));
    EXPECT_TRUE(m_UI->startNoticeSprite->GetEnabled());
    m_UI->ShowStartNotice(2, false);
    EXPECT_EQ(GameNames::UIStates::kStartNoticeSpriteB, System::String::ToUTF8(m_UI->startNoticeSprite->GetSpriteName().Get()));
    RunFrames(9);
    EXPECT_EQ(1.0f, TimeScale());
    RunFrames(2);
    EXPECT_EQ(0.0f, TimeScale());
    EXPECT_TRUE(m_UI->menuRoot->GetActiveSelf());
    m_UI->HideStartNoticeSprite();
    EXPECT_FALSE(m_UI->startNoticeSprite->GetEnabled());
}

TEST_F(UIManagerTest, ThePopupMovesToItsAnchor)
{
    StartScene();
    m_UI->trickPopupAnchor->GetTransform()->SetPosition(VornaEngine::Vector3 {3.0f, -2.0f, 1.0f});
    m_UI->PlaceTrickPopup();
    const VornaEngine::Vector3 at = m_UI->trickPopupObject->GetTransform()->GetPosition();
    EXPECT_EQ(3.0f, at.x);
    EXPECT_EQ(-2.0f, at.y);
    EXPECT_EQ(1.0f, at.z);
}

TEST_F(UIManagerTest, AStartUpAfterTheNextLevelChoiceShowsTheLevelStartScreen)
{
    m_Data->RestartPending = true;
    StartScene();
    UIController& ui = *m_UI;
    EXPECT_FALSE(m_Data->RestartPending);
    EXPECT_TRUE(m_Data->IsRideHeld);
    EXPECT_TRUE(ui.waitingToStart);
    EXPECT_FALSE(ui.hudBarShown);
    EXPECT_FALSE(ui.hudBarTween->GetEnabled());
    EXPECT_EQ(0.3f, ui.levelBoxTween->duration);
    EXPECT_FALSE(ui.pauseBoxSlideTween->ignoreTimeScale);
    // The backdrop stands at its tween's end pose; the overlay stays up.
    const VornaEngine::Vector3 backdrop = ui.backdropTween->GetTransform()->GetPosition();
    const VornaEngine::Vector3 end = ui.backdropTween->to->GetPosition();
    EXPECT_EQ(end.x, backdrop.x);
    EXPECT_EQ(end.y, backdrop.y);
    RunFrames(2);
    EXPECT_TRUE(ui.pauseOverlay->GetActiveSelf());
    EXPECT_EQ(1.0f, TimeScale());
}

TEST_F(UIManagerTest, OnlyModes0And1And10KeepTheClockRunning)
{
    StartScene();
    m_UI->set_StateText(Str(GameNames::UIStates::kTags[1]).Get());
    for (int32_t mode : {0, 1, 10, 2, 5, 11})
    {
        SCOPED_TRACE(mode);
        GetTimeManager().SetTimeScale(1.0f);
        m_Data->IsRideHeld = false;
        m_UI->OpenPanelForMode(mode);
        EXPECT_TRUE(m_UI->panelBusy);
        EXPECT_FALSE(m_UI->hudBarShown);
        RunFrames(1);
        const bool keeps = mode == 0 || mode == 1 || mode == 10;
        EXPECT_EQ(keeps ? 1.0f : 0.0f, TimeScale());
        EXPECT_EQ(!keeps, m_Data->IsRideHeld);
        EXPECT_TRUE(m_UI->menuRoot->GetActiveSelf());
        // The state table shows the slots of the state text.
        EXPECT_FALSE(static_cast<VornaEngine::GameObject*>(m_UI->stateTable->slots->GetRef(0))->GetActiveSelf());
        EXPECT_TRUE(static_cast<VornaEngine::GameObject*>(m_UI->stateTable->slots->GetRef(1))->GetActiveSelf());
    }
}

TEST_F(UIManagerTest, TheFirstMenuPanelWaitsLongerOnItsOwnClockAndLaterOnesRunOnRealTime)
{
    m_Data->showCurve = Managed::New<VornaEngine::AnimationCurve>();
    StartScene();
    UITweenBase& tween = *m_UI->menuPanelTween;
    tween.ignoreTimeScale = false;
    m_UI->OpenPanelForMode(2);
    RunFrames(1);
    EXPECT_EQ(0.2f, tween.delay);
    EXPECT_EQ(0.2f, tween.duration);
    EXPECT_FALSE(tween.ignoreTimeScale);
    EXPECT_FALSE(m_UI->firstMenuShow);
    EXPECT_EQ(m_Data->showCurve.Get(), tween.curve.Get());
    m_UI->OpenPanelForMode(2);
    RunFrames(1);
    EXPECT_EQ(0.1f, tween.delay);
    EXPECT_TRUE(tween.ignoreTimeScale);
}

TEST_F(UIManagerTest, TheHudBarPlaysInOnceAndAHiddenBarStaysPut)
{
    StartScene();
    UIController& ui = *m_UI;
    UIPanel& hud = *ui.hudPanel->GetComponent<UIPanel>();
    RunFrames(10);
    const float settled = ui.hudBarTween->GetTweenFactor();
    // Shown already: a second show restarts nothing.
    ui.ShowHudBar();
    EXPECT_EQ(settled, ui.hudBarTween->GetTweenFactor());
    ui.HideHudBar();
    EXPECT_FALSE(ui.hudBarShown);
    EXPECT_FALSE(hud.staticWidgets);
    RunFrames(30);
    EXPECT_TRUE(hud.staticWidgets);
    // Hidden: hiding again neither moves the bar nor touches the panel.
    const float hidden = ui.hudBarTween->GetTweenFactor();
    hud.staticWidgets = false;
    ui.HideHudBar();
    ui.HideHudBarNow();
    RunFrames(12);
    EXPECT_EQ(hidden, ui.hudBarTween->GetTweenFactor());
    EXPECT_FALSE(hud.staticWidgets);
}

TEST_F(UIManagerTest, ClosingWhileAMenuIsShownKeepsTheClockControlsBarAndGuide)
{
    StartScene();
    m_UI->guideRoot = m_UI->menuRoot;
    m_UI->OpenPanelForMode(2);
    RunFrames(1);
    m_Data->MenuShown = true;
    m_Data->ControlsShown = false;
    m_UI->CloseMenuAndRide();
    EXPECT_FALSE(m_UI->panelBusy);
    RunFrames(20);
    EXPECT_EQ(0.0f, TimeScale());
    EXPECT_TRUE(m_Data->IsRideHeld);
    EXPECT_FALSE(m_Data->ControlsShown);
    EXPECT_FALSE(m_UI->hudBarShown);
    EXPECT_TRUE(m_UI->guideRoot->GetActiveSelf());

    // Without the menu flag the ride comes back: the clock ramps up, the controls and bar return.
    m_Data->MenuShown = false;
    m_UI->OpenPanelForMode(2);
    RunFrames(1);
    m_UI->CloseMenuAndRide();
    EXPECT_FALSE(m_Data->IsRideHeld);
    EXPECT_TRUE(m_Data->ControlsShown);
    EXPECT_TRUE(m_UI->hudBarShown);
    RunFrames(20);
    EXPECT_EQ(1.0f, TimeScale());
    EXPECT_FALSE(m_UI->guideRoot->GetActiveSelf());
    EXPECT_FALSE(m_UI->waitingToStart);

    // With notices off the close brings the objective hint (a lasting notice).
    m_Data->ActiveLevelKey = Str("lvl_1_1");
    m_Data->CurrentLevelData = Managed::New<LevelRecord>();
    m_UI->suppressNotices = true;
    m_UI->OpenPanelForMode(0);
    RunFrames(1);
    m_UI->CloseMenuAndRide();
    EXPECT_TRUE(m_UI->noticeShowing);
}

TEST_F(UIManagerTest, TheMenuPanelsCloseCallbackRunsOnceAndLeavesTheTweensList)
{
    StartScene();
    m_UI->OpenPanelForMode(0);
    RunFrames(1);
    m_UI->stateFlag01 = true;
    m_UI->CloseMenuAndRide();
    EXPECT_EQ(1, m_UI->menuPanelTween->onFinished->GetCount());
    RunFrames(20);
    EXPECT_EQ(0, m_UI->menuPanelTween->onFinished->GetCount());
    EXPECT_FALSE(m_UI->stateFlag01);
    // A later finish of the same tween (played again by hand) calls nothing.
    m_UI->stateFlag01 = true;
    m_UI->menuPanelTween->PlayForward();
    RunFrames(20);
    EXPECT_TRUE(m_UI->stateFlag01);
}

TEST_F(UIManagerTest, TheTimedRoutinesActAfterTheirWaitAndSpareAHaltedRidersObject)
{
    StartScene();
    VornaEngine::GameObject& object = *m_UI->pauseExtra;
    m_UI->pauseOverlay->SetActive(true);
    m_Scene.rider->IsHalted = true;
    m_UI->DeactivateUnlessHaltedLater(&object, 0.2f);
    RunFrames(6);
    EXPECT_TRUE(object.GetActiveSelf());
    m_Scene.rider->IsHalted = false;
    m_UI->DeactivateUnlessHaltedLater(&object, 0.2f);
    RunFrames(2);
    EXPECT_TRUE(object.GetActiveSelf());
    RunFrames(3);
    EXPECT_FALSE(object.GetActiveSelf());
    UIPanel& hud = *m_UI->hudPanel->GetComponent<UIPanel>();
    hud.staticWidgets = false;
    m_UI->SetPanelStaticLater(m_UI->hudPanel.Get(), true, 0.0f);
    EXPECT_FALSE(hud.staticWidgets);
    RunFrames(1);
    EXPECT_TRUE(hud.staticWidgets);
    m_UI->HideLevelBox();
    EXPECT_EQ(0.2f, m_UI->levelBoxTween->duration);
    EXPECT_TRUE(m_UI->levelBoxTween->ignoreTimeScale);
    EXPECT_EQ(Reverse, m_UI->levelBoxTween->GetDirection());
}

TEST_F(UIManagerTest, FadingTheMusicWithoutAVolumeManagerStopsBeforeTheSceneLoad)
{
    StartScene();
    // The null-reference error, and no scene-load error after it.
    m_ExpectedErrors = 1;
    m_UI->StartCoroutine(Str("FadeMusicAndLoadRoutine").Get(), Str("level_next").Get());
    RunFrames(40);
}

TEST_F(UIManagerTest, TheUpwardRampStepsByNineHundredthsAndReachesOneOnTheTwelfthFrame)
{
    StartScene();
    GetTimeManager().SetTimeScale(0.0f);
    m_UI->RampTimeUp();
    EXPECT_EQ(0.0f, TimeScale());
    float expected = 0.0f;
    for (int frame = 1; frame <= 11; ++frame)
    {
        RunFrames(1);
        expected += 0.09f;
        EXPECT_FLOAT_EQ(expected, TimeScale()) << "frame " << frame;
    }
    RunFrames(1);
    EXPECT_EQ(1.0f, TimeScale());
    RunFrames(3);
    EXPECT_EQ(1.0f, TimeScale());

    // The downward ramp ends at 0, its steps shrinking with the scale.
    m_UI->RampTimeDown();
    RunFrames(40);
    EXPECT_EQ(0.0f, TimeScale());
}

TEST_F(UIManagerTest, ANoticeQueuedDuringAMenuPanelShowsTheFirstFrameAfterTheClose)
{
    StartScene();
    m_UI->OpenPanelForMode(0);
    RunFrames(2);
    m_Data->PendingNotices.emplace_back(Str("queued"), 0.0f);
    RunFrames(5);
    EXPECT_FALSE(m_UI->noticeShowing);
    EXPECT_EQ(1u, m_Data->PendingNotices.size());
    m_UI->CloseMenuAndRide();
    RunFrames(1);
    EXPECT_TRUE(m_UI->noticeShowing);
    EXPECT_TRUE(m_Data->PendingNotices.empty());
}

TEST_F(UIManagerTest, LeavingTheLevelStopsTheRoutinesAndFadesOutOnRealTime)
{
    StartScene();
    m_Data->PendingNotices.emplace_back(Str("dropped"), 0.0f);
    GetTimeManager().SetTimeScale(0.0f);
    m_Data->IsRideHeld = true;
    m_UI->RampTimeUp();
    m_UI->StopUICoroutines();
    EXPECT_TRUE(m_Data->PendingNotices.empty());
    EXPECT_EQ(1.0f, TimeScale());
    EXPECT_TRUE(m_UI->fadeOverlay->GetComponent<TweenAlpha>());
    EXPECT_TRUE(m_Data->IsRideHeld);
    RunFrames(4);
    EXPECT_FALSE(m_Data->IsRideHeld);
    // The loading scene is not part of the tests' build.
    m_ExpectedErrors = 1;
}
}
