// The UI manager's pause screens: the application pause opens the menu only mid-ride; the pause
// box pops in on real time while the clock is frozen; an instant close lands everything in the
// same frame and the overlay goes 0.2 s later; the photo view and the options screen over the
// menu, and back; the in-level close button; closing the run menu; the recording panel; the rate prompt and the device
// utilities.
#include "Game/Flow/PauseController.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scene/RunMenuCloser.h"
#include "Game/Services/DeviceUtilities.h"
#include "Game/UI/UIController.h"
#include "Platform/GameServices/DeviceUtilities.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/Game/Flow/Pause/PauseTestScene.h"
#include "Tests/Game/SceneCallHooks.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"

namespace
{
// Each case starts mid-ride with the pause overlay, photo view and options roots hidden, so a root
// found active later was opened by the calls of that case.
class PauseMenuTest : public PauseTest
{
protected:
    void SetUp() override
    {
        // The base builds the scene and one frame runs before the flags are set, so whatever the
        // scripts do on their first frame is over by the time Ride writes its values.
        PauseTest::SetUp();
        RunFrames(1);
        Ride();
        m_PauseOverlay->SetActive(false);
        m_PhotoViewRoot->SetActive(false);
        m_OptionsRoot->SetActive(false);
    }
    // The box tween runs from zero to one on all three axes alike, so x alone stands for the whole
    // scale.
    float BoxScale() const { return m_PauseBox->GetTransform()->GetLocalScale().x; }
    // The menu open and settled on a frozen clock.
    void OpenMenu()
    {
        // The clock stands at 0 after these two calls. Five frames are enough for the box to reach
        // full size and for the side panel to reach its shown place.
        m_UI->OpenPauseMenu();
        m_UI->RestoreTimeScale();
        RunFrames(5);
    }
};

TEST_F(PauseMenuTest, TheApplicationPauseOpensTheMenuOnlyMidRide)
{
    struct Row
    {
        const char* name;
        bool paused, starting, halted, held, riding;
        bool opens;
    };
    // The first five rows each differ from the mid-ride row in a single flag, so a failing row
    // names the condition that was missed. The opening row comes last because nothing in the loop
    // hides the overlay again: placed earlier, it would leave the overlay active for the rows
    // after it.
    const Row rows[] = {
        {"resumed", false, false, false, false, true, false},
        {"starting", true, true, false, false, true, false},
        {"halted", true, false, true, false, true, false},
        {"already held", true, false, false, true, true, false},
        {"not riding", true, false, false, false, false, false},
        {"mid-ride", true, false, false, false, true, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Ride();
        m_Rider->IsStarting = row.starting;
        m_Rider->IsHalted = row.halted;
        m_Data->IsRideHeld = row.held;
        m_Rider->IsRiding = row.riding;
        // Each row starts from a running clock, so a 0 read below was set by that row.
        VornaEngine::Time::SetTimeScale(1.0f);
        m_UI->OnApplicationPause(row.paused);
        EXPECT_EQ(row.opens, m_PauseOverlay->GetActiveSelf());
        EXPECT_EQ(row.opens ? 0.0f : 1.0f, VornaEngine::Time::GetTimeScale());
        EXPECT_EQ(row.opens, m_UI->waitingToStart);
        // In the "already held" row the menu stays closed but the hold remains: opens is false,
        // held is true, and true is expected.
        EXPECT_EQ(row.opens || row.held, m_Data->IsRideHeld);
    }
}

TEST_F(PauseMenuTest, ThePauseBoxPopsInFromNothingOnRealTimeWhileTheClockIsFrozen)
{
    m_UI->OpenPauseMenu();
    m_UI->RestoreTimeScale();
    // Opening writes the start scale at once, before a frame has run.
    EXPECT_EQ(0.0f, BoxScale());
    EXPECT_TRUE(m_PauseOverlay->GetActiveSelf());
    EXPECT_TRUE(m_PauseExtra->GetActiveSelf());
    // With a time scale of 0 no game time passes, so a scale between 0 and 1 here shows that the
    // tween counts real time.
    RunFrames(2);
    EXPECT_GT(BoxScale(), 0.0f);
    EXPECT_LT(BoxScale(), 1.0f);
    RunFrames(3);
    EXPECT_EQ(1.0f, BoxScale());
    // The side panel came in over 0.2 s, the controls went.
    EXPECT_EQ(kShownX, SidePanelX());
    EXPECT_FALSE(m_Data->ControlsShown);
    EXPECT_EQ(0.0f, VornaEngine::Time::GetTimeScale());
}

TEST_F(PauseMenuTest, AnInstantCloseLandsTheSidePanelAndResetsTheBoxInTheSameFrame)
{
    OpenMenu();
    // The first argument asks for the instant close, the second for the controls to come back.
    // Here they don't, so ControlsShown stays false although the ride is handed back.
    m_UI->ClosePauseMenu(true, false);
    EXPECT_EQ(kHiddenX, SidePanelX());
    EXPECT_FALSE(m_UI->pauseBoxTween->GetEnabled());
    EXPECT_FALSE(m_UI->pauseBoxSlideTween->GetEnabled());
    EXPECT_EQ(1.0f, VornaEngine::Time::GetTimeScale());
    EXPECT_FALSE(m_Data->IsRideHeld);
    EXPECT_FALSE(m_UI->waitingToStart);
    EXPECT_FALSE(m_Data->ControlsShown);
    // The overlay is switched off after a delay, not by the close itself: it is still up after one
    // frame and gone after three.
    RunFrames(1);
    EXPECT_TRUE(m_PauseOverlay->GetActiveSelf());
    RunFrames(2);
    EXPECT_FALSE(m_PauseOverlay->GetActiveSelf());
    EXPECT_FALSE(m_PauseExtra->GetActiveSelf());
}

TEST_F(PauseMenuTest, AClosedMenuSlidesOutOverAFifthOfASecondAndBringsTheControlsBack)
{
    OpenMenu();
    m_UI->ClosePauseMenu(false, true);
    EXPECT_EQ(kShownX, SidePanelX());
    // The move starts on the next frame.
    RunFrames(2);
    // The two strict bounds catch the panel on its way, and need kHiddenX to be less than kShownX.
    EXPECT_LT(SidePanelX(), kShownX);
    EXPECT_GT(SidePanelX(), kHiddenX);
    RunFrames(2);
    EXPECT_EQ(kHiddenX, SidePanelX());
    EXPECT_TRUE(m_Data->ControlsShown);
}

TEST_F(PauseMenuTest, CloseOverlayScreenWithNoneOpenDoesNothing)
{
    OpenMenu();
    m_UI->CloseOverlayScreen();
    // These frames give a tween or a delayed call time to show, had the close started one.
    RunFrames(5);
    EXPECT_EQ(0, m_UI->overlayScreen);
    EXPECT_EQ(kShownX, SidePanelX());
    EXPECT_FALSE(m_PhotoViewRoot->GetActiveSelf());
    EXPECT_EQ(0.0f, VornaEngine::Time::GetTimeScale());
    EXPECT_TRUE(m_UI->waitingToStart);
}

TEST_F(PauseMenuTest, ThePhotoViewTakesTheSidePanelAwayAndBackReturnsToTheMenu)
{
    OpenMenu();
    m_UI->OpenPhotoView();
    // overlayScreen is 0 with no screen open, 1 for the options and 2 for the photo view.
    EXPECT_EQ(2, m_UI->overlayScreen);
    EXPECT_TRUE(m_PhotoViewRoot->GetActiveSelf());
    RunFrames(4);
    EXPECT_EQ(kHiddenX, SidePanelX());
    m_UI->CloseOverlayScreen();
    EXPECT_EQ(0, m_UI->overlayScreen);
    // Going back plays the box's entrance again from zero, so it needs the same five frames as a
    // first opening.
    EXPECT_EQ(0.0f, BoxScale());
    RunFrames(5);
    EXPECT_EQ(kShownX, SidePanelX());
    EXPECT_EQ(1.0f, BoxScale());
    // Still paused: the photo view's root goes once the clock runs again.
    EXPECT_TRUE(m_PhotoViewRoot->GetActiveSelf());
    // The switch-off waits on game time: five frames at scale 0 left the root up, five at scale 1
    // take it down.
    VornaEngine::Time::SetTimeScale(1.0f);
    RunFrames(5);
    EXPECT_FALSE(m_PhotoViewRoot->GetActiveSelf());
}

TEST_F(PauseMenuTest, ClosingTheOptionsScreenResumesTheRide)
{
    // This call opens the options screen and stops the clock; the pause menu need not be open
    // first.
    m_Pause->ResumeFromMenu();
    EXPECT_EQ(1, m_UI->overlayScreen);
    EXPECT_TRUE(m_OptionsRoot->GetActiveSelf());
    EXPECT_TRUE(m_UI->waitingToStart);
    EXPECT_EQ(0.0f, VornaEngine::Time::GetTimeScale());
    // The pause controller's other choices wait while it is open.
    m_Pause->NextOrRetry();
    // The choice leaves no restart behind that could take effect once the options screen is
    // closed.
    EXPECT_FALSE(m_Data->RestartPending);
    m_Pause->BackFromPanel();
    EXPECT_EQ(0, m_UI->overlayScreen);
    EXPECT_EQ(1.0f, VornaEngine::Time::GetTimeScale());
    EXPECT_FALSE(m_Data->IsRideHeld);
    EXPECT_FALSE(m_UI->waitingToStart);
    // The ride resumed in the same frame as the close, but the root stays for its closing time: up
    // after three frames, gone after five.
    RunFrames(3);
    EXPECT_TRUE(m_OptionsRoot->GetActiveSelf());
    RunFrames(2);
    EXPECT_FALSE(m_OptionsRoot->GetActiveSelf());
    EXPECT_TRUE(m_Data->ControlsShown);
}

TEST_F(PauseMenuTest, TheInLevelCloseButtonClosesThePauseMenuWithoutTheControlsAndKeepsTheSelection)
{
    m_Data->SelectedLevel = System::String::New("scene_2_3");
    // The loader gets no setup beyond its object's name and the selected level, which must come
    // out unchanged.
    SceneLoader& close = *MakeObject(GameNames::Scenes::kCloseButton).AddComponentOfType<SceneLoader>();
    OpenMenu();
    close.OnClick();
    EXPECT_EQ(1.0f, VornaEngine::Time::GetTimeScale());
    EXPECT_FALSE(m_Data->IsRideHeld);
    EXPECT_FALSE(m_UI->waitingToStart);
    RunFrames(4);
    EXPECT_EQ(kHiddenX, SidePanelX());
    EXPECT_FALSE(m_Data->ControlsShown);
    EXPECT_EQ("scene_2_3", System::String::ToUTF8(m_Data->SelectedLevel.Get()));
    // The hooks record scene loads, so an empty list shows that the click closed the menu without
    // leaving the scene.
    EXPECT_TRUE(scenehooks::s_Loads.empty());
}

TEST_F(PauseMenuTest, ClosingTheRunMenuBringsTheHudBarBackAndHandsTheRideBackWithTheControls)
{
    // The run menu's close button on the UI object and the pause controller's close both go
    // through the UI manager.
    RunMenuCloser& closer = *m_UI->GetGameObject()->AddComponentOfType<RunMenuCloser>();
    for (bool byButton : {true, false})
    {
        SCOPED_TRACE(byButton ? "close button" : "pause controller");
        // Both passes share one scene, so the flags and the HUD bar are put back before each.
        // Without hiding the bar again, the second pass would find it shown from the first.
        Ride();
        m_UI->HideHudBar();
        OpenMenu();
        if (byButton)
            closer.Close();
        else
            m_Pause->CloseRunMenu();
        EXPECT_TRUE(m_UI->hudBarShown);
        EXPECT_EQ(1.0f, VornaEngine::Time::GetTimeScale());
        EXPECT_FALSE(m_Data->IsRideHeld);
        EXPECT_FALSE(m_UI->waitingToStart);
        RunFrames(4);
        EXPECT_EQ(kHiddenX, SidePanelX());
        EXPECT_TRUE(m_Data->ControlsShown);
    }
}

TEST_F(PauseMenuTest, TheRatePromptShowsOnlyOnThePhoneAndTheHighlightFollowsEverywhere)
{
    for (int32_t platform : {8, 13})
    {
        SCOPED_TRACE(platform);
        // Requests pile up in one list. Left in place, the one made under code 8 would be counted
        // under 13, where none is expected.
        ClearReviewPromptRequests();
        s_Platform = platform;
        m_Pause->EnableNextButton();
        m_Pause->HighlightFirstButton(true);
        m_UI->AskForReview();
        EXPECT_EQ(platform == 8 ? 1u : 0u, GetReviewPromptRequests().size());
        // Green alone tells the two tints apart: the scene gives the normal colour 0.2 and the
        // highlight 0.8.
        EXPECT_EQ(m_Pause->highlightButtonColor.g, m_NextButton->normalColor.g);
        // With the next button enabled the highlight moves on to it, so the first button's tween
        // stops.
        EXPECT_FALSE(m_ButtonTweens[0]->GetEnabled());
    }
    // The five values as the prompt gets them.
    s_Platform = 8;
    ClearReviewPromptRequests();
    m_UI->AskForReview();
    // The list was cleared just before, so entry 0 is the request made above; at() throws if there
    // is none.
    const ReviewPromptRequest& request = GetReviewPromptRequests().at(0);
    EXPECT_EQ(20, request.launchCount);
    EXPECT_EQ(5.0f, request.hoursBetweenPrompts);
    EXPECT_EQ(GameNames::Pause::kStoreIdentifier, request.storeIdentifier);
    EXPECT_EQ("", request.title);
    m_UI->ResetRateButtons();
    // The reset hands the highlight back to the first button, and its tween runs again.
    EXPECT_EQ(m_Pause->highlightButtonColor.g, m_FirstButton->normalColor.g);
    EXPECT_TRUE(m_ButtonTweens[0]->GetEnabled());
}

TEST_F(PauseMenuTest, TheBundleStringsAreAskedOnlyOnThePhone)
{
    const auto ask = [] {
        return System::String::ToUTF8(
            DeviceUtilities::GetLocalizedString(System::String::New("rate_title").Get(), System::String::New("Rate us").Get()).Get());
    };
    // Under code 8, the fixture's default, the second argument comes back for this key; under 13
    // the result is empty.
    EXPECT_EQ("Rate us", ask());
    s_Platform = 13;
    EXPECT_EQ("", ask());
}

TEST_F(PauseMenuTest, TheRecordingPanelComesAndGoesWithoutTouchingTheClock)
{
    VornaEngine::GameObject& panel = MakeObject("RecordingPanel");
    panel.SetActive(false);
    UISprite& panelWidget = *panel.AddComponentOfType<UISprite>();
    TweenScale& grow = *panel.AddComponentOfType<TweenScale>();
    grow.from = VornaEngine::Vector3::GetZero();
    grow.to = VornaEngine::Vector3::GetOne();
    m_UI->recordingPanel = &panelWidget;
    m_UI->recordingTween = &grow;
    VornaEngine::GameObject& button = MakeObject("RecordingButton");
    VornaEngine::Collider& buttonCollider = *button.AddComponentOfType<VornaEngine::BoxCollider>();
    m_UI->recordingButton = &button;
    // Half speed is neither the frozen nor the normal scale, so reading 0.5 at the end rules out
    // both a pause left on and a reset to 1.
    VornaEngine::Time::SetTimeScale(0.5f);
    m_UI->OpenRecordingPanel();
    EXPECT_TRUE(panel.GetActiveSelf());
    EXPECT_TRUE(m_UI->waitingToStart);
    EXPECT_EQ(0.0f, panel.GetTransform()->GetLocalScale().x);
    RunFrames(7);
    EXPECT_EQ(1.0f, panel.GetTransform()->GetLocalScale().x);
    // The hold is set by hand so that the false read below can only come from the close.
    m_Data->IsRideHeld = true;
    m_UI->CloseRecordingPanel();
    EXPECT_FALSE(m_UI->waitingToStart);
    EXPECT_FALSE(m_Data->IsRideHeld);
    EXPECT_EQ(0.5f, VornaEngine::Time::GetTimeScale());
    // 0.4 s of game time at half speed.
    RunFrames(7);
    EXPECT_TRUE(panel.GetActiveSelf());
    RunFrames(3);
    EXPECT_FALSE(panel.GetActiveSelf());
    m_UI->DisableRecordingButton();
    EXPECT_FALSE(buttonCollider.GetEnabled());
}

TEST_F(PauseMenuTest, TheLevelStartBoxPopsInOnGameTimeAndTheSidePanelComesBackForTheLevelSelect)
{
    // The flag is raised first so that the check after the call proves it was cleared.
    m_PauseOverlay->GetComponent<UIPanel>()->staticWidgets = true;
    m_UI->AnimatePauseBoxInScaled();
    EXPECT_FALSE(m_PauseOverlay->GetComponent<UIPanel>()->staticWidgets);
    // Frozen, the box waits; running, it is in after 0.3 s.
    VornaEngine::Time::SetTimeScale(0.0f);
    // Five frames would finish the pause menu's entrance, which counts real time; this one has not
    // moved from 0.
    RunFrames(5);
    EXPECT_EQ(0.0f, BoxScale());
    VornaEngine::Time::SetTimeScale(1.0f);
    // The box is on its way after two running frames and at full size after four.
    RunFrames(2);
    EXPECT_GT(BoxScale(), 0.0f);
    RunFrames(2);
    EXPECT_EQ(1.0f, BoxScale());

    // Switched off here so that finding it active again is the work of ShowSidePanel.
    m_PauseExtra->SetActive(false);
    m_UI->ShowSidePanel();
    EXPECT_TRUE(m_UI->waitingToStart);
    EXPECT_TRUE(m_PauseExtra->GetActiveSelf());
    RunFrames(5);
    EXPECT_EQ(kShownX, SidePanelX());
    m_UI->HideSidePanel();
    RunFrames(4);
    EXPECT_EQ(kHiddenX, SidePanelX());
}
}
