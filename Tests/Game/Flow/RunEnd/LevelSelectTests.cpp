// The level flow's closing routines (their guards, the waits, the run achievements, the unlock
// announcement or the run-end panel), the run menu and mode triggers, and the UI manager's unlock
// popup and run-end panel, over the scoring level.
#include <gtest/gtest.h>

#include <string>

#include "Game/Controls/PlayerControls.h"
#include "Game/Flow/PauseController.h"
#include "Game/World/Movers/CurveAnimator.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/UI/MenuScreenController.h"
#include "Game/Flow/RunMenuTrigger.h"
#include "Game/Flow/RunModeSelectTrigger.h"
#include "Game/Services/GameCenterBinding.h"
#include "Game/UI/ModeButtonPanel.h"
#include "Platform/GameServices/GameCenterService.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "Tests/Game/Flow/RunEnd/RunEndTestRig.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIPanel.h"

namespace
{
// Builds by hand the part of the UI that a run's close touches. The unlock popup and the photo
// frame start inactive with their tweens disabled, so a check that finds one of them on proves
// that a routine switched it. A frame here is 0.25 s, so a wait of 0.1 or 0.2 s ends within one
// frame and a wait of 0.3 s within two.
class LevelSelectTest : public RunEndTest
{
protected:
    void SetUp() override
    {
        RunEndTest::SetUp();
        GameCenterBinding::SetPlatformForTests(8);
        m_Flow = m_Rider->GetGameObject()->AddComponentOfType<LevelSelect>().Get();
        UIController& ui = *m_UI;
        ui.resultsScreen = m_Results;
        ui.rider = m_Rider;
        VornaEngine::GameObject& uiObject = *ui.GetGameObject();
        ui.noticeTween = uiObject.AddComponentOfType<TweenTransform>();
        ui.noticeTween->SetEnabled(false);
        ui.noticeRunEndAnchor = &Make("NoticeRunEndAnchor");
        ui.unlockPopupRoot = &Make("UnlockPopup");
        ui.unlockPopupRoot->SetActive(false);
        ui.unlockPopupTween = ui.unlockPopupRoot->AddComponentOfType<TweenScale>();
        ui.unlockPopupTween->SetEnabled(false);
        // Not zero, so the announcement test can see that opening the popup sets the delay to 0.
        ui.unlockPopupTween->delay = 1.0f;
        ui.unlockTitleLabel = Make("UnlockTitle").AddComponentOfType<UILabel>();
        ui.unlockTitleLabel->SetEnabled(false);
        ui.unlockTextLabel = Make("UnlockText").AddComponentOfType<UILabel>();
        ui.unlockTextLabel->SetEnabled(false);
        ui.uiAudio = uiObject.AddComponentOfType<VornaEngine::AudioSource>();
        ui.photoFrame = &Make("PhotoFrame");
        ui.photoFrame->SetActive(false);
        ui.photoFrameTween = ui.photoFrame->AddComponentOfType<TweenScale>();
        ui.photoFrameTween->SetEnabled(false);
        ui.photoFrameAnchor = &Make("PhotoFrameAnchor");
        ui.photoFrameAnchor->GetTransform()->SetLocalPosition(VornaEngine::Vector3{12.0f, -30.0f, 0.0f});
        ui.pauseOverlay = &Make("PauseOverlay");
        ui.pauseOverlay->SetActive(false);
        ui.pauseExtra = &Make("PauseExtra");
        ui.pauseExtra->SetActive(false);
        // The retry button starts off and the continue button on, which is the state before the
        // run-end panel swaps them; RestoreContinueButton brings it back.
        ui.retryButton = &MakeButton("RetryButton", false);
        ui.continueButton = &MakeButton("ContinueButton", true);
        ui.pulseButtonA = &MakeButton("PulseButtonA", false);
        ui.pulseButtonA->AddComponentOfType<TweenScale>();
        ui.pulseButtonB = &MakeButton("PulseButtonB", false);
        ui.pulseButtonB->AddComponentOfType<TweenScale>();
        // What the run's close hides and shows: the controls (disabled, driven by hand), the HUD
        // bar, the backdrop, the side panel between its anchors and the start notice.
        m_Controls = m_Rider->GetGameObject()->AddComponentOfType<PlayerControls>().Get();
        m_Controls->SetEnabled(false);
        m_Controls->rider = m_Rider;
        m_Controls->uiController = m_UI;
        ui.controls = m_Controls;
        VornaEngine::GameObject& hidden = Make("PanelHidden");
        VornaEngine::GameObject& shown = Make("PanelShown");
        // Gives an object a disabled slide between the two shared anchors. The anchors are locals
        // captured by reference, so the helper is usable only inside SetUp.
        const auto slide = [&](VornaEngine::GameObject& object) {
            TweenTransform& tween = *object.AddComponentOfType<TweenTransform>();
            tween.from = hidden.GetTransform();
            tween.to = shown.GetTransform();
            tween.SetEnabled(false);
            return &tween;
        };
        ui.hudPanel = &Make("HudBar");
        ui.hudPanel->AddComponentOfType<UIPanel>();
        ui.hudBarTween = slide(*ui.hudPanel);
        ui.backdropTween = slide(Make("Backdrop"));
        // The side panel gets no TweenTransform here. It receives one when the run-end panel
        // slides it in, and a test uses the missing component to see that the slide has not begun
        // yet.
        ui.sidePanel = &Make("SidePanel");
        ui.sidePanel->AddComponentOfType<UIPanel>();
        ui.sidePanelHidden = &hidden;
        ui.sidePanelShown = &shown;
        // The run-end panel's pause box and the effect camera it flags (inactive: no start-up).
        ui.pauseOverlay->AddComponentOfType<UIPanel>();
        ui.pauseBoxTween = Make("PauseBox").AddComponentOfType<TweenScale>();
        ui.pauseBoxScaleTween = Make("PauseBoxScale").AddComponentOfType<TweenScale>();
        ui.pauseBoxScaleTween->SetEnabled(false);
        ui.pauseBoxSlideTween = slide(Make("PauseBoxSlide"));
        VornaEngine::GameObject& camera = Make("EffectCamera");
        camera.SetActive(false);
        ui.effectHost = camera.AddComponentOfType<CurveAnimator>();
        ui.startNoticeSprite = Make("StartNotice").AddComponentOfType<UISprite>();
        ui.startNoticeSprite->SetEnabled(false);
        ui.startNoticeTweenA = Make("StartNoticeA").AddComponentOfType<TweenScale>();
        ui.startNoticeTweenB = Make("StartNoticeB").AddComponentOfType<TweenScale>();
        AttachRunMenu();
        // The run menu's attempts label, which the run-end panel refreshes.
        VornaEngine::GameObject& attempts = Make("AttemptsLabel");
        m_Pause->nextLabel = attempts.AddComponentOfType<UILabel>();
        m_Pause->nextLabel->SetEnabled(false);
        attempts.AddComponentOfType<LocalizedTerm>();
        m_Pause->attemptsPanel = Make("AttemptsPanel").AddComponentOfType<UIPanel>();
        m_Results->ShowResults(Text(kLevelKey).Get(), false);
        RunFrames(1);
    }
    // The tests' main sign of a close: the controls go off when a closing routine makes its run
    // checks, unless the rider is halted.
    bool ControlsShown() const { return GameDataManager::GetInstance()->ControlsShown; }
    // A run-end button: collider, widget, button and a child label, all enabled or not.
    VornaEngine::GameObject& MakeButton(const char* name, bool enabled)
    {
        VornaEngine::GameObject& button = Make(name);
        button.AddComponentOfType<VornaEngine::BoxCollider>()->SetEnabled(enabled);
        button.AddComponentOfType<UISprite>()->SetEnabled(enabled);
        button.AddComponentOfType<UIButton>()->SetEnabled(enabled);
        VornaEngine::GameObject& label = Make("Label");
        label.GetTransform()->SetParent(button.GetTransform().Get(), false);
        label.AddComponentOfType<UILabel>()->SetEnabled(enabled);
        return button;
    }
    // The four parts' enabled flags agree and are this.
    static bool PartsEnabled(VornaEngine::GameObject& button)
    {
        // The collider's flag is the reference the other three are compared with. A mismatch is
        // reported as a failure but does not stop the case, and the collider's value is returned
        // either way.
        const bool collider = button.GetComponent<VornaEngine::Collider>()->GetEnabled();
        EXPECT_EQ(collider, button.GetComponent<UISprite>()->GetEnabled());
        EXPECT_EQ(collider, button.GetComponent<UIButton>()->GetEnabled());
        EXPECT_EQ(collider, button.GetTransform()->GetChild(0)->GetComponent<UILabel>()->GetEnabled());
        return collider;
    }
    // Levels 1–4 of area 2 fully done: 48 items, so the next close opens area 3's predecessor
    // unlock (area 2, 40) and leaves 60 to the next one (100).
    void CompleteAreaTwoLevels()
    {
        for (int32_t level = 1; level <= 4; ++level)
            for (int32_t flag = 0; flag < GameDataManager::kFlagsPerLevel; ++flag)
                SetFlag(GameDataManager::LevelKey(2, level) + GameDataManager::FlagSuffix(flag), 1);
    }
    // Counts the recorded reports with this exact identifier and, if asked, hands back the
    // percentage of the latest one. With no match, last is left as it was, so a caller should
    // start it at a value no report has, such as the -1 in the achievements case.
    int32_t ReportsOf(const char* identifier, float* last = nullptr) const
    {
        int32_t count = 0;
        for (const GameCenterAchievementRecord& report : GetGameCenterRecord().reports)
            if (report.identifier == identifier)
            {
                ++count;
                if (last != nullptr)
                    *last = report.percentComplete;
            }
        return count;
    }
    // Restores the state FinishRun asks for: riding, not halted, not starting and the UI not
    // waiting. The controls and the HUD bar are set to shown as well, so that a test can see them
    // go off.
    void Ride()
    {
        GameDataManager::GetInstance()->ControlsShown = true;
        m_UI->hudBarShown = true;
        m_Rider->set_IsRiding(true);
        m_Rider->set_IsHalted(false);
        m_Rider->set_IsStarting(false);
        m_UI->set_IsWaitingToStart(false);
    }

    LevelSelect* m_Flow = nullptr;
    PlayerControls* m_Controls = nullptr;
};

TEST_F(LevelSelectTest, FinishRunIsRefusedWhileHaltedNotRidingStartingOrWaiting)
{
    struct Case
    {
        const char* name;
        void (*set)(RiderController&, UIController&);
    };
    const Case cases[] = {
        {"halted", [](RiderController& r, UIController&) { r.set_IsHalted(true); }},
        {"not riding", [](RiderController& r, UIController&) { r.set_IsRiding(false); }},
        {"starting", [](RiderController& r, UIController&) { r.set_IsStarting(true); }},
        {"waiting", [](RiderController&, UIController& u) { u.set_IsWaitingToStart(true); }},
    };
    for (const Case& c : cases)
    {
        // Puts all four conditions right, so that the row then breaks exactly one of them. Without
        // this call a flag set by the row before would still be on and could be the real cause of
        // the refusal.
        Ride();
        c.set(*m_Rider, *m_UI);
        // Read after the row's change, because two rows set one of these flags themselves. The
        // check is that FinishRun leaves them as they were, not that they are off.
        const bool starting = m_Rider->get_IsStarting();
        const bool waiting = m_UI->get_IsWaitingToStart();
        m_Flow->FinishRun();
        // Six frames are 1.5 s, well past the two frames after which an accepted run has its
        // controls hidden.
        RunFrames(6);
        EXPECT_EQ(starting, m_Rider->get_IsStarting()) << c.name;
        EXPECT_EQ(waiting, m_UI->get_IsWaitingToStart()) << c.name;
        EXPECT_TRUE(ControlsShown()) << c.name << ": no closing routine ran";
    }
    // The accepted run as the counterpart. Starting and waiting are set before any frame passes,
    // so a second FinishRun during the wait would meet the same guards and be refused.
    Ride();
    m_Flow->FinishRun();
    EXPECT_TRUE(m_Rider->get_IsStarting());
    EXPECT_TRUE(m_UI->get_IsWaitingToStart());
    RunFrames(1);
    EXPECT_TRUE(ControlsShown()) << "two frames and the end of the second";
    RunFrames(1);
    EXPECT_FALSE(ControlsShown());
    EXPECT_FALSE(m_UI->hudBarShown);
}

TEST_F(LevelSelectTest, EndRunWithNoDelayStillWaitsAFrameAndHalfASecondWaitsThatLong)
{
    // Without an unlock due, the close would open the run-end panel instead, and the popup could
    // not serve as the sign that the wait is over.
    CompleteAreaTwoLevels();
    m_Flow->EndRun(0.0f);
    EXPECT_TRUE(m_Rider->get_StartFromMenu());
    EXPECT_TRUE(m_Rider->get_IsStarting());
    EXPECT_FALSE(ControlsShown()) << "the run's checks come at once";
    EXPECT_FALSE(m_UI->unlockPopupRoot->GetActiveSelf()) << "the announcement waits one frame";
    RunFrames(1);
    EXPECT_TRUE(m_UI->unlockPopupRoot->GetActiveSelf());

    // Popup and unlock flag are both reset so that the same unlock is announced a second time;
    // announcing it has set the flag to 1, which marks the area as already opened.
    m_UI->unlockPopupRoot->SetActive(false);
    CloudPrefs::SetInt(Text(GameNames::Progress::kUnlockArea2).Get(), 0);
    m_Flow->EndRun(0.5f);
    RunFrames(1);
    EXPECT_FALSE(m_UI->unlockPopupRoot->GetActiveSelf()) << "0.25 s";
    RunFrames(1);
    EXPECT_TRUE(m_UI->unlockPopupRoot->GetActiveSelf()) << "0.5 s";
}

TEST_F(LevelSelectTest, WithTheRiderHaltedEndRunLeavesTheControlsAndTheInfoPanel)
{
    Ride();
    // Being halted blocks FinishRun completely but only narrows EndRun: the controls and the HUD
    // bar stay, while StartFromMenu is still set.
    m_Rider->set_IsHalted(true);
    m_Flow->EndRun(0.0f);
    RunFrames(2);
    EXPECT_TRUE(ControlsShown());
    EXPECT_TRUE(m_UI->hudBarShown);
    EXPECT_TRUE(m_Rider->get_StartFromMenu()) << "the rest of the close runs";
}

TEST_F(LevelSelectTest, AnAreaUnlockIsAnnouncedWithTheCountStillNeeded)
{
    // Title and text are the area's own terms. The third term is shared, with {count} marking the
    // place for the number, and is joined to the area's text by the separator; here the number
    // filled in is 60.
    Localization::Set(Text("English").Get(), Text("unlock_area2_open_title").Get(), Text("Area 2").Get());
    Localization::Set(Text("English").Get(), Text("unlock_area2_open_text").Get(), Text("The docks are open.").Get());
    Localization::Set(Text("English").Get(), Text(RunEnd::kNextUnlockTerm).Get(), Text("Next unlock in {count}").Get());
    VornaEngine::PlayerPrefs::SetIntChecked(Text(GameNames::Audio::kSoundSettingKey).Get(), 3);
    CompleteAreaTwoLevels();
    m_Flow->EndRun(0.0f);
    RunFrames(1);
    EXPECT_EQ("Area 2", TextOf(m_UI->unlockTitleLabel.Get()));
    EXPECT_EQ(std::string("The docks are open.") + RunEnd::kNoteSeparator + "Next unlock in 60", TextOf(m_UI->unlockTextLabel.Get()));
    EXPECT_EQ(1, Flag(GameNames::Progress::kUnlockArea2));
    EXPECT_TRUE(m_UI->unlockPopupTween->GetEnabled());
    EXPECT_EQ(0.0f, m_UI->unlockPopupTween->delay);
    EXPECT_TRUE(m_UI->backdropTween->GetEnabled());
    EXPECT_FALSE(m_UI->get_IsWaitingToStart()) << "the run-end panel waits for the popup to close";
}

TEST_F(LevelSelectTest, WithNothingUnlockedTheRunEndPanelOpensAndHandsOverToTheResults)
{
    // The area's levels are not completed here, so nothing unlocks. After one frame there is no
    // popup, after two the run-end panel is open and the UI waits, and after three the results
    // panel has finished the run, because its 0.1 s delay ends within the third frame's 0.25 s.
    m_Flow->EndRun(0.0f);
    RunFrames(1);
    EXPECT_FALSE(m_UI->unlockPopupRoot->GetActiveSelf());
    RunFrames(1);
    EXPECT_TRUE(m_UI->get_IsWaitingToStart());
    EXPECT_EQ(m_UI->noticeRunEndAnchor->GetTransform().Get(), m_UI->noticeTween->to.Get());
    EXPECT_FALSE(m_UI->photoFrame->GetActiveSelf()) << "no photo this run";
    EXPECT_EQ(0, Flag(Key(RunEnd::kFinishedSuffix)));
    RunFrames(1);
    EXPECT_EQ(1, Flag(Key(RunEnd::kFinishedSuffix))) << "the results panel finished the run 0.1 s later";
    EXPECT_TRUE(m_UI->backdropTween->GetEnabled());
}

TEST_F(LevelSelectTest, TheRunEndPanelHidesAShowingNoticeThatWouldStayBehindTheResults)
{
    m_UI->set_NoticeShowing(true);  // as the training's lasting objective hint is
    m_Flow->EndRun(0.0f);
    RunFrames(2);
    EXPECT_EQ(m_UI->noticeRunEndAnchor->GetTransform().Get(), m_UI->noticeTween->to.Get()) << "later notices go beside the results";
    RunFrames(5);
    EXPECT_FALSE(m_UI->get_NoticeShowing());
}

TEST_F(LevelSelectTest, TheRunEndPanelRefreshesTheAttemptsAndBringsTheSidePanelAndPauseBoxWithTheResults)
{
    m_Data->ObjectivesEnabled = true;
    m_UI->attempts = 2;
    CurveAnimator& effect = *Managed::Cast<CurveAnimator>(m_UI->effectHost.Get());
    effect.set_MaterialToggle(true);
    m_Flow->EndRun(0.0f);
    RunFrames(2);
    EXPECT_FALSE(effect.get_MaterialToggle());
    const std::string attempts = TextOf(m_Pause->nextLabel.Get());
    // Guards the next line: with fewer than four characters, size() - 4 would wrap round to a huge
    // position and substr would throw. Only the number in brackets is compared; the wording before
    // it is left open.
    ASSERT_GE(attempts.size(), 4u);
    EXPECT_EQ(" (3)", attempts.substr(attempts.size() - 4)) << "three attempts left";
    EXPECT_FALSE(m_UI->sidePanel->GetComponent<UIPanel>()->staticWidgets);
    EXPECT_FALSE(m_UI->sidePanel->GetComponent<TweenTransform>()) << "the side panel waits 0.1 s";
    EXPECT_FALSE(m_UI->pauseBoxScaleTween->GetEnabled());
    RunFrames(1);
    TweenTransform* slide = m_UI->sidePanel->GetComponent<TweenTransform>().Get();
    ASSERT_NE(nullptr, slide);
    EXPECT_EQ(m_UI->sidePanelShown->GetTransform().Get(), slide->to.Get());
    EXPECT_EQ(0.3f, slide->duration);
    EXPECT_TRUE(m_UI->pauseBoxScaleTween->GetEnabled()) << "the pause box pops in with the results";
    EXPECT_EQ(1, Flag(Key(RunEnd::kFinishedSuffix)));
}

TEST_F(LevelSelectTest, ARunWithAPhotoShowsTheFrameAtItsAnchor)
{
    // This flag decides whether the frame appears. The case with nothing unlocked leaves it alone
    // and finds the frame hidden after the same two frames.
    m_Rider->set_StateFlag38(true);
    m_Flow->EndRun(0.0f);
    RunFrames(2);
    ASSERT_TRUE(m_UI->photoFrame->GetActiveSelf());
    EXPECT_FLOAT_EQ(12.0f, m_UI->photoFrame->GetTransform()->GetLocalPosition().x);
    EXPECT_FLOAT_EQ(-30.0f, m_UI->photoFrame->GetTransform()->GetLocalPosition().y);
    EXPECT_TRUE(m_UI->photoFrameTween->GetEnabled());
}

TEST_F(LevelSelectTest, RunAchievementsCountRunsAndTheAppearanceAndTheLongRun)
{
    struct Case
    {
        int32_t appearanceRunsBefore;
        int32_t runCounter;
        int32_t appearanceReports;
        float appearancePercent;
        int32_t longRunReports;
    };
    VornaEngine::PlayerPrefs::SetIntChecked(Text(RunEnd::kAppearanceFlagKey).Get(), 1);
    // The appearance counts are those before the call: 24 becomes 25 of 50 and reports 50 %, 49
    // becomes 50 and reports 100 %, and 50 becomes 51 and reports nothing more. The run counter's
    // edge lies between 20, which gives no long-run report, and 21, which gives one.
    for (const Case& c : {Case{24, 0, 1, 50.0f, 0}, Case{49, 20, 1, 100.0f, 0}, Case{50, 21, 0, 0.0f, 1}})
    {
        ResetGameCenterSession();
        SetFlag(RunEnd::kAppearanceRunsKey, c.appearanceRunsBefore);
        // Set back for each row because the call adds one; 249 becomes 250 of 500, which is 50 %.
        SetFlag(RunEnd::kFinishedRunsKey, 249);
        m_Rider->set_RunCounter(c.runCounter);
        m_Flow->UpdateRunAchievements();
        float percent = -1.0f;
        EXPECT_EQ(c.appearanceReports, ReportsOf(RunEnd::kAppearanceAchievement, &percent)) << c.appearanceRunsBefore + 1;
        if (c.appearanceReports != 0)
        {
            EXPECT_EQ(c.appearancePercent, percent);
        }
        EXPECT_EQ(c.appearanceRunsBefore + 1, Flag(RunEnd::kAppearanceRunsKey));
        EXPECT_EQ(c.longRunReports, ReportsOf(RunEnd::kLongRunAchievement)) << c.runCounter;
        EXPECT_EQ(250, Flag(RunEnd::kFinishedRunsKey));
        ASSERT_EQ(1, ReportsOf(RunEnd::kRunCountAchievement, &percent));
        EXPECT_EQ(50.0f, percent) << "250 of 500 runs";
        EXPECT_EQ(1, GetGameCenterRecord().loads);
    }
    // 500 becomes 501, one past the goal, so the call still counts the run but has nothing left to
    // report.
    SetFlag(RunEnd::kFinishedRunsKey, 500);
    ResetGameCenterSession();
    m_Flow->UpdateRunAchievements();
    EXPECT_EQ(0, ReportsOf(RunEnd::kRunCountAchievement)) << "from the 501st run on nothing";
}

TEST_F(LevelSelectTest, TheRunMenuTriggerEnteredTwiceOpensTheMenuOnce)
{
    VornaEngine::GameObject& zone = Make("RunMenuZone");
    RunMenuTrigger& trigger = *zone.AddComponentOfType<RunMenuTrigger>();
    MenuScreenController& menu = *zone.AddComponentOfType<MenuScreenController>();
    trigger.menuController = &menu;
    VornaEngine::GameObject& sensor = Make(RunEnd::kRunMenuEntrant);
    Managed::Ref<VornaEngine::Collider> collider = sensor.AddComponentOfType<VornaEngine::BoxCollider>();
    // Both colliders are plain boxes; what tells them apart is the name of their object, so the
    // stranger shows that the trigger checks who enters.
    VornaEngine::GameObject& stranger = Make("Stranger");
    Managed::Ref<VornaEngine::Collider> other = stranger.AddComponentOfType<VornaEngine::BoxCollider>();
    RunFrames(1);
    Ride();
    const int32_t step = menu.get_StepCounter();
    trigger.OnTriggerEnter(collider.Get());
    EXPECT_FALSE(trigger.pending) << "the sequence is not waiting for the ride";
    menu.set_Waiting(true);
    trigger.OnTriggerEnter(other.Get());
    EXPECT_FALSE(trigger.pending) << "another collider";
    // The second entry comes before a frame has run, while the first is still pending. A step
    // counter raised by 1 and not by 2 shows that the repeat started nothing.
    trigger.OnTriggerEnter(collider.Get());
    trigger.OnTriggerEnter(collider.Get());
    RunFrames(1);
    EXPECT_TRUE(m_Rider->get_IsStarting()) << "the run menu routine is under way";
    EXPECT_EQ(step + 1, menu.get_StepCounter()) << "the third step's notice, once";
    EXPECT_TRUE(m_UI->startNoticeSprite->GetEnabled());
    RunFrames(2);
    // The step's notice makes the UI wait to start, so the run menu stands down.
    EXPECT_FALSE(m_Rider->get_IsStarting());
    EXPECT_FALSE(m_UI->pauseExtra->GetActiveSelf()) << "no side panel";
}

TEST_F(LevelSelectTest, TheModeTriggerSelectsTheStartModeOnceTheRiderIsFree)
{
    VornaEngine::GameObject& panelObject = Make(GameNames::LevelScripts::kModePanelObject);
    panelObject.AddComponentOfType<ModeButtonPanel>();
    RunModeSelectTrigger& trigger = *Make("ModeZone").AddComponentOfType<RunModeSelectTrigger>();
    Managed::Ref<VornaEngine::Collider> sensor = Make(RunEnd::kModeSelectEntrant).AddComponentOfType<VornaEngine::BoxCollider>();
    RunFrames(1);
    Ride();
    // The entry comes while the UI waits and is held rather than dropped: no second OnTriggerEnter
    // follows, yet the notice appears once the flag is cleared.
    m_UI->set_IsWaitingToStart(true);
    trigger.OnTriggerEnter(sensor.Get());
    RunFrames(1);
    EXPECT_FALSE(m_UI->startNoticeSprite->GetEnabled()) << "waits while the UI waits to start";
    m_UI->set_IsWaitingToStart(false);
    RunFrames(2);
    EXPECT_TRUE(m_UI->startNoticeSprite->GetEnabled()) << "the start mode shows the start notice";
}

TEST_F(LevelSelectTest, TheRunEndPanelShowsTheRetryButtonAndRestoringSwapsBack0point3sLater)
{
    // Restoring while the retry button is not shown. Four frames are 1 s, more than the 0.3 s a
    // swap needs, so an unwanted swap would be seen.
    m_UI->RestoreContinueButton();
    RunFrames(4);
    EXPECT_FALSE(PartsEnabled(*m_UI->retryButton)) << "no retry button shown: nothing to restore";
    EXPECT_TRUE(PartsEnabled(*m_UI->continueButton));
    m_Flow->EndRun(0.0f);
    RunFrames(2);
    EXPECT_TRUE(m_UI->pauseOverlay->GetActiveSelf());
    EXPECT_TRUE(m_UI->pauseExtra->GetActiveSelf());
    EXPECT_TRUE(m_UI->retryShown);
    EXPECT_TRUE(PartsEnabled(*m_UI->retryButton));
    EXPECT_FALSE(PartsEnabled(*m_UI->continueButton));
    // The swap comes 0.3 s after the call: not yet at the first frame's 0.25 s, but done by the
    // second's 0.5 s.
    m_UI->RestoreContinueButton();
    RunFrames(1);
    EXPECT_TRUE(PartsEnabled(*m_UI->retryButton)) << "0.25 s";
    RunFrames(1);
    EXPECT_FALSE(PartsEnabled(*m_UI->retryButton)) << "0.5 s";
    EXPECT_TRUE(PartsEnabled(*m_UI->continueButton));
    EXPECT_FALSE(m_UI->retryShown);
}

TEST_F(LevelSelectTest, StopPulseButtonStopsTheFirstPulseWhoseColliderIsEnabled)
{
    TweenScale& pulseA = *m_UI->pulseButtonA->GetComponent<TweenScale>();
    TweenScale& pulseB = *m_UI->pulseButtonB->GetComponent<TweenScale>();
    m_UI->StopPulseButton();
    EXPECT_TRUE(pulseA.GetEnabled());
    EXPECT_TRUE(pulseB.GetEnabled()) << "neither collider enabled: nothing changes";
    // With only B's collider enabled, A is passed over although its tween is running, and B is
    // stopped.
    m_UI->pulseButtonB->GetComponent<VornaEngine::Collider>()->SetEnabled(true);
    m_UI->StopPulseButton();
    EXPECT_TRUE(pulseA.GetEnabled());
    EXPECT_FALSE(pulseB.GetEnabled());
    // B's tween is switched on again and both colliders are now enabled. A is stopped and B keeps
    // running, so one call stops one pulse and A comes first.
    pulseB.SetEnabled(true);
    m_UI->pulseButtonA->GetComponent<VornaEngine::Collider>()->SetEnabled(true);
    m_UI->StopPulseButton();
    EXPECT_FALSE(pulseA.GetEnabled());
    EXPECT_TRUE(pulseB.GetEnabled());
}

// The results panel finishes the run from the popup's close and again
// from the run-end panel about 0.1 s after that.
TEST_F(LevelSelectTest, ClosingTheUnlockPopupFinishesTheRunAfter0point2sAndAgainFromTheRunEndPanel)
{
    CompleteAreaTwoLevels();
    m_Flow->EndRun(0.0f);
    RunFrames(1);
    ASSERT_TRUE(m_UI->unlockPopupRoot->GetActiveSelf());
    m_Score->runScore = 10;
    m_Data->ActiveLevelKey = Text(kLevelKey);
    // This call closes the popup: its tween plays backwards while the overlay already shows. Two
    // finishes follow, the popup's at 0.2 s and the run-end panel's about 0.1 s later. They fall
    // on different frames, at 0.25 s and 0.5 s, which lets the test tell them apart.
    m_UI->PlayIntroSequence();
    EXPECT_TRUE(m_UI->pauseOverlay->GetActiveSelf());
    EXPECT_EQ(Reverse, m_UI->unlockPopupTween->GetDirection());
    EXPECT_EQ(0, Flag(Key(RunEnd::kFinishedSuffix)));
    RunFrames(1);
    EXPECT_EQ(1, Flag(Key(RunEnd::kFinishedSuffix))) << "0.25 s: the popup's own finish";
    EXPECT_TRUE(m_UI->unlockPopupRoot->GetActiveSelf());
    const size_t scoresBefore = GetGameCenterRecord().scores.size();
    // The first finish has already set the flag, so it is cleared by hand; finding it at 1 again
    // proves that the second finish ran.
    SetFlag(Key(RunEnd::kFinishedSuffix), 0);
    RunFrames(1);
    EXPECT_EQ(1, Flag(Key(RunEnd::kFinishedSuffix))) << "0.5 s: the run-end panel's finish";
    EXPECT_FALSE(m_UI->unlockPopupRoot->GetActiveSelf()) << "the popup is gone 0.5 s after closing";
    EXPECT_TRUE(m_UI->retryShown);
    EXPECT_GE(GetGameCenterRecord().scores.size(), scoresBefore);
}

TEST_F(LevelSelectTest, AnUnnamedSceneIsNotSpecial)
{
    // The check is a static member and takes nothing from m_Flow, so the case needs neither a
    // close nor a frame.
    EXPECT_FALSE(LevelSelect::IsSpecialLevelScene());
}
}
