// Showing and hiding the on-screen controls: the panels' tweens, the colliders and button
// components switched 0.1 s after a show and one frame after a hide, the controls-shown flag, and
// the single controls' switches.
#include "Game/Controls/PlayerControls.h"
#include "Game/Controls/TouchControl.h"
#include "Game/Controls/TouchTracker.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/Game/Controls/ControlsTestRig.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UIWidget.h"

namespace
{
// Builds the full scene for each test, with every object under the name the controls look for. The
// controls start out enabled, so a test of a show has to disable them first.
class ControlsShowHideTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        MakeScene();
    }
    // How many of the five colliders and four button components are enabled.
    int EnabledColliders()
    {
        int count = 0;
        for (VornaEngine::Collider* collider : m_Colliders)
            count += collider->GetEnabled() ? 1 : 0;
        return count;
    }
    int EnabledButtons()
    {
        int count = 0;
        for (VornaEngine::Behaviour* button : m_ButtonComponents)
            count += button->GetEnabled() ? 1 : 0;
        return count;
    }
    static bool Shown() { return GameDataManager::GetInstance()->ControlsShown; }
};
}

TEST_F(ControlsShowHideTest, AShowPlaysThePanelsAndEnablesTheControlsATenthLater)
{
    m_Controls->DisableControls();
    ASSERT_EQ(EnabledColliders(), 0);
    ASSERT_EQ(EnabledButtons(), 0);
    // Cleared by hand, so that the check below can only pass if the show itself sets the flag.
    GameDataManager::GetInstance()->ControlsShown = false;
    m_Controls->ShowControls();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(m_PanelATween->GetEnabled());
    EXPECT_TRUE(m_PanelBTween->GetEnabled());
    EXPECT_EQ(m_PanelATween->GetDirection(), PlayDirection::Forward);
    // Four frames end before the 0.1 s are up, and eight end after them.
    RunFrames(4);
    EXPECT_EQ(EnabledColliders(), 0) << "not before 0.1 s";
    RunFrames(4);
    EXPECT_EQ(EnabledColliders(), 5);
    EXPECT_EQ(EnabledButtons(), 4);
}

TEST_F(ControlsShowHideTest, AShowWhileTheRiderIsHaltedChangesNothing)
{
    m_Controls->DisableControls();
    GameDataManager::GetInstance()->ControlsShown = false;
    m_Rider->IsHalted = true;
    m_Controls->ShowControls();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(m_PanelATween->GetEnabled());
    // Runs past the 0.1 s delay, to show that the refused show did not leave an enabling waiting.
    RunFrames(12);
    EXPECT_EQ(EnabledColliders(), 0);
    EXPECT_EQ(EnabledButtons(), 0);
}

TEST_F(ControlsShowHideTest, AHideWithinATenthOfAShowLeavesEverythingDisabled)
{
    m_Controls->DisableControls();
    m_Controls->ShowControls();
    // Only two frames, so the show's enabling is still to come when the hide is called. The hide
    // has to win, although its own disabling is due first.
    RunFrames(2);
    // Holds the button down, so that the hide can be seen to release it.
    Press(*m_Main, true);
    m_Controls->HideControls();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(m_Main->get_IsHeld());
    EXPECT_EQ(m_PanelATween->GetDirection(), PlayDirection::Reverse);
    RunFrames(12);
    EXPECT_EQ(EnabledColliders(), 0);
    EXPECT_EQ(EnabledButtons(), 0);
}

TEST_F(ControlsShowHideTest, AShowAfterAHideInTheSameFrameEndsEnabled)
{
    // The hide's disabling is due a frame later and the show's enabling after 0.1 s, so both are
    // pending at once. The later call must decide how it ends.
    m_Controls->HideControls();
    m_Controls->ShowControls();
    RunFrames(12);
    EXPECT_EQ(EnabledColliders(), 5);
    EXPECT_EQ(EnabledButtons(), 4);
}

TEST_F(ControlsShowHideTest, HidingForAMenuJumpsThePanelsToTheirStartUnlessPanelAIsTransparent)
{
    Press(*m_Rotate, true);
    // Puts the panel halfway, so that a jump to the start differs from a tween that was there
    // already.
    m_PanelATween->SetTweenFactor(0.5f);
    m_Controls->HideControlsForMenu();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(m_Rotate->get_IsHeld());
    EXPECT_EQ(m_PanelATween->GetTweenFactor(), 0.0f);
    EXPECT_FALSE(m_PanelATween->GetEnabled());
    EXPECT_FALSE(m_PanelBTween->GetEnabled());
    EXPECT_EQ(EnabledColliders(), 5) << "disabled one frame later";
    RunFrames(1);
    EXPECT_EQ(EnabledColliders(), 0);
    EXPECT_EQ(EnabledButtons(), 0);

    // Transparent: the tweens stay as they are.
    m_Controls->ShowControls();
    RunFrames(8);
    ASSERT_EQ(EnabledColliders(), 5);
    m_PanelAWidget->SetAlpha(0.0f);
    m_PanelATween->SetTweenFactor(0.5f);
    // The show's tween may still be running here, so its state is remembered and compared instead
    // of being expected to have a fixed value.
    const bool enabledA = m_PanelATween->GetEnabled();
    m_Controls->HideControlsForMenu();
    EXPECT_EQ(m_PanelATween->GetTweenFactor(), 0.5f);
    EXPECT_EQ(m_PanelATween->GetEnabled(), enabledA);
    // Transparency only spares the tweens: the colliders are still disabled one frame later.
    RunFrames(1);
    EXPECT_EQ(EnabledColliders(), 0);
}

TEST_F(ControlsShowHideTest, FadingOutPlaysThePanelsBackAndDisablesNextFrame)
{
    m_Controls->FadeOutControls();
    EXPECT_EQ(m_PanelBTween->GetDirection(), PlayDirection::Reverse);
    EXPECT_EQ(m_PanelATween->GetDirection(), PlayDirection::Reverse);
    EXPECT_TRUE(Shown()) << "the flag is the hides' business";
    RunFrames(1);
    EXPECT_EQ(EnabledColliders(), 0);
    EXPECT_EQ(EnabledButtons(), 0);
}

TEST_F(ControlsShowHideTest, ShowingAfterADelayMarksTheControlsShownAtOnce)
{
    m_Controls->HideControls();
    // Lets the hide's disabling take place first, so the colliders are off when the delayed show
    // begins.
    RunFrames(1);
    // The coroutine is started by name with a boxed delay. It runs up to its first wait inside
    // this call, which is why the flag is already set with no frame in between.
    m_Controls->StartCoroutine(System::String::New("ShowControlsAfter").Get(), Managed::Box<float>(0.5f).Get());
    EXPECT_TRUE(Shown());
    RunFrames(30);
    EXPECT_EQ(EnabledColliders(), 0);
    RunFrames(8);
    EXPECT_EQ(EnabledColliders(), 5);
}

TEST_F(ControlsShowHideTest, WithoutToggleBsLabelToggleAStopsClearingB)
{
    // A frame follows both the press and the release, so code that looks at the button once per
    // frame sees it held and then let go.
    const auto click = [&](TouchTracker& button) {
        Press(button, true);
        RunFrames(1);
        Press(button, false);
        RunFrames(1);
    };
    // Set by hand, so that it can be seen whether a click on toggle A clears it.
    m_Controls->TrickButtonB = true;
    m_Controls->DisableToggleButtonB();
    EXPECT_FALSE(m_ToggleB->GetEnabled());
    EXPECT_FALSE(m_Controls->toggleBLabelShown);
    click(*m_ToggleA);
    EXPECT_TRUE(m_Controls->TrickButtonA);
    EXPECT_TRUE(m_Controls->TrickButtonB);
    m_Controls->EnableToggleButtonB();
    EXPECT_TRUE(m_Controls->toggleBLabelShown);
    click(*m_ToggleA);
    // Toggle A is still on from the click above, so the first of these clicks turns it off and the
    // second turns it on again. With the label back, B ends up cleared.
    click(*m_ToggleA);
    EXPECT_TRUE(m_Controls->TrickButtonA);
    EXPECT_FALSE(m_Controls->TrickButtonB);
}

TEST_F(ControlsShowHideTest, TheSingleSwitchesActOnTheirOwnControl)
{
    // The rotate button, the toggles and the stick are switched by their touch components. The
    // main button is switched by its collider instead.
    m_Controls->DisableRotateButton();
    EXPECT_FALSE(m_Rotate->GetEnabled());
    m_Controls->EnableRotateButton();
    EXPECT_TRUE(m_Rotate->GetEnabled());
    m_Controls->DisableToggleButtonA();
    EXPECT_FALSE(m_ToggleA->GetEnabled());
    m_Controls->EnableToggleButtonA();
    EXPECT_TRUE(m_ToggleA->GetEnabled());
    m_Controls->DisableStick();
    EXPECT_FALSE(m_Stick->GetEnabled());
    m_Controls->EnableStick();
    EXPECT_TRUE(m_Stick->GetEnabled());
    m_Controls->DisableMainButtonCollider();
    // Index 1 is the main button and index 2 the rotate button, after the hit area at 0, in the
    // order in which MakeScene adds them.
    EXPECT_FALSE(m_Colliders[1]->GetEnabled());
    EXPECT_TRUE(m_Colliders[2]->GetEnabled());
    m_Controls->EnableMainButtonCollider();
    EXPECT_TRUE(m_Colliders[1]->GetEnabled());
    Press(*m_Main, true);
    // The held state ends without a release message from the touch.
    m_Controls->ReleaseMainButton();
    EXPECT_FALSE(m_Main->get_IsHeld());
}
