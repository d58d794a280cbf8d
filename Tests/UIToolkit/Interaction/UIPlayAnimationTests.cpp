// The animation player through the event camera: the hover trigger playing only on a change,
// the right button refused, a reversed click, a clip rewound on play, the end reported once with
// current naming the player, the animation found below the object at start, drags, drops and
// selections, the toggle trigger, an animator's state (its engine calls scripted), and nothing at
// all without an animation or animator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/UIToolkit/Interaction/PointerScene.h"
#include "Tests/UIToolkit/UI/UIToolkitTestAnimations.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestEnvironment.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIPlayAnimation.h"
#include "UIToolkit/Interaction/UIToggle.h"
#include "UIToolkit/Internal/ActiveAnimation.h"

using Managed::Ref;
using VornaEngine::GameObject;

namespace
{
// The player sits on m_Own, the object under the pointer, while the animation sits on its child
// panel, so Start has to search downward to find it. SetUp stops short of calling Start: each test
// first changes the player's fields, then starts it.
class UIPlayAnimationTest : public PointerScene
{
protected:
    void SetUp() override
    {
        // The scene comes first because m_A, taken below, belongs to it. The clip "open" is one
        // second long, so the times in the tests read directly as fractions of the clip.
        PointerScene::SetUp();
        m_Animations.Open();
        m_Own = m_A->GetGameObject();
        m_Panel = MakeObject("panel", m_Own.Get());
        m_Animation = m_Animations.Add(m_Panel.Get(), {{"open", 1.0f}});
        m_Sink = MakeObject("sink");
        InteractionTest::AddReceiver(m_Sink.Get());
        m_Player = m_Own->AddComponentOfType<UIPlayAnimation>();
        m_Player->clipName = System::String::New("open");
    }
    void TearDown() override
    {
        // current is static, so a player left in it by a failed test would still be there for the
        // next one.
        UIPlayAnimation::current = nullptr;
        PointerScene::TearDown();
        m_Animations.Close();
    }
    // Call this after setting the player's fields, since the search for the animation happens
    // here. The trace is dropped so that a later TakeTrace holds only what the test itself caused.
    void Start()
    {
        m_Player->Start();
        TakeTrace();
    }
    // The panel's active animation, none before its first play.
    Ref<ActiveAnimation> Played() { return m_Panel->GetComponent<ActiveAnimation>(); }
    // Reads the clip's own state rather than the ActiveAnimation, so it shows where the clip
    // really stands.
    float Time() { return m_Animation->GetState(System::String::New("open").Get())->GetTime(); }
    // Moves the clip by hand: the clock's delta is set, then the active animation updated once. It
    // dereferences Played(), so something must have played before the first call.
    void Step(float delta)
    {
        UIToolkitUITest::SetTestClock(0.0f, 0.0f, delta);
        Played()->Update();
    }

    UIToolkitTestAnimations m_Animations;
    Ref<GameObject> m_Own;
    Ref<GameObject> m_Panel;
    Ref<GameObject> m_Sink;
    Ref<VornaEngine::Animation> m_Animation;
    Ref<UIPlayAnimation> m_Player;
};
}

TEST_F(UIPlayAnimationTest, StartFindsTheAnimationBelowAndTakesItsClockAway)
{
    // Switched on first, so that finding it off after Start proves that Start did it.
    m_Animation->SetEnabled(true);
    Start();
    EXPECT_EQ(m_Animation.Get(), m_Player->targetAnimation.Get());
    EXPECT_FALSE(m_Player->animator);
    EXPECT_FALSE(m_Animation->GetEnabled());
    EXPECT_TRUE(m_Player->isStarted);
}

TEST_F(UIPlayAnimationTest, HoverPlaysForwardOnceInAndBackwardOut)
{
    m_Player->trigger = PlayTrigger::Hover;
    // A rewind on every play shows whether a second hover-in played again.
    m_Player->resetOnPlay = true;
    Start();
    Point(400.0f, 300.0f);
    ASSERT_TRUE(Played());
    EXPECT_EQ(Forward, Played()->lastDirection);
    EXPECT_TRUE(m_Player->isActivated);
    // Half a second in is the mark for the next check: a second forward play would rewind the clip
    // to 0 because of resetOnPlay. Still reading 0.5 after the repeated hover-in means that
    // nothing was replayed.
    Step(0.5f);
    EXPECT_FLOAT_EQ(0.5f, Time());
    SendBool(m_Own.Get(), "OnHover", true);
    EXPECT_FLOAT_EQ(0.5f, Time());
    Point(10.0f, 10.0f);
    EXPECT_EQ(Reverse, Played()->lastDirection);
    EXPECT_FALSE(m_Player->isActivated);
}

TEST_F(UIPlayAnimationTest, TheRightButtonStartsNoPressAnimationAndTheLeftDoes)
{
    m_Player->trigger = PlayTrigger::Press;
    Start();
    Point(400.0f, 300.0f);
    // Button 1 is the right button. The pointer already rests on the object, so only the choice of
    // button can keep the animation from starting, and with no play there is no ActiveAnimation on
    // the panel at all.
    MouseButton(1, true);
    Frame();
    MouseButton(1, false);
    Frame();
    EXPECT_FALSE(Played());
    Down(400.0f, 300.0f);
    ASSERT_TRUE(Played());
    EXPECT_EQ(Forward, Played()->lastDirection);
    Up(400.0f, 300.0f);
    EXPECT_EQ(Reverse, Played()->lastDirection);
}

TEST_F(UIPlayAnimationTest, AReversedClickPlaysTheClipBackwardAndItsEndRunsOnFinishedOnce)
{
    // A click asks for a forward play and this setting turns it round, so the clip starts at its
    // end: 1.0, not 0.
    m_Player->playDirection = Reverse;
    InteractionTest::AddEntry(m_Player->onFinished.Get(), m_Sink.Get(), "Entry");
    m_Player->legacyReceiver = m_Sink;
    m_Player->legacyFunctionName = System::String::New("Legacy");
    Start();
    ClickA();
    ASSERT_TRUE(Played());
    EXPECT_EQ(Reverse, Played()->lastDirection);
    // Backward from the start plays the whole clip back.
    EXPECT_FLOAT_EQ(1.0f, Time());
    // The step is longer than the clip, 1.0 - 1.1 = -0.1, and the time stops at 0, which ends the
    // play and runs the finish callbacks.
    Step(1.1f);
    EXPECT_FLOAT_EQ(0.0f, Time());
    std::vector<std::string> trace = TakeTrace();
    // Counts the one line of interest, so other calls recorded during the click do not matter.
    EXPECT_EQ(1, std::count(trace.begin(), trace.end(), "Entry(sink)"));
    // The legacy receiver is dropped once the finish has been reported.
    EXPECT_FALSE(m_Player->legacyReceiver);
    EXPECT_EQ(nullptr, UIPlayAnimation::current.Get());
    // The finish entry was one-shot: a play by hand ends without the player.
    ActiveAnimation::Play(m_Animation.Get(), m_Player->clipName.Get(), Forward, ActiveAnimation::SkipIfInactive,
                          ActiveAnimation::NeverDeactivate);
    // Forward from 0 past the end at 1.0, so this play does finish; only the player's entry must
    // stay silent.
    Step(1.1f);
    trace = TakeTrace();
    EXPECT_EQ(0, std::count(trace.begin(), trace.end(), "Entry(sink)"));
}

TEST_F(UIPlayAnimationTest, ResetOnPlayRewindsARunningClip)
{
    m_Player->resetOnPlay = true;
    Start();
    ClickA();
    Step(0.5f);
    EXPECT_FLOAT_EQ(0.5f, Time());
    // No step follows this click, so the 0 read next comes from the rewind itself and not from
    // playing.
    ClickA();
    EXPECT_FLOAT_EQ(0.0f, Time());
}

TEST_F(UIPlayAnimationTest, TheToggleOnTheObjectPlaysItsValue)
{
    Ref<UIToggle> toggle = m_Own->AddComponentOfType<UIToggle>();
    m_Player->trigger = PlayTrigger::ToggleChanged;
    // The player was added in SetUp, before this toggle existed. Switching it off and on runs its
    // enable again, now with a toggle to find and the trigger already set.
    m_Player->SetEnabled(false);
    m_Player->SetEnabled(true);
    Start();
    // The toggle's start reports its initial value, off, which plays in reverse; the click then
    // turns it on and plays forward.
    toggle->Start();
    ASSERT_TRUE(Played());
    EXPECT_EQ(Reverse, Played()->lastDirection);
    ClickA();
    EXPECT_TRUE(toggle->GetValue());
    EXPECT_EQ(Forward, Played()->lastDirection);
}

TEST_F(UIPlayAnimationTest, WithoutAnyAnimationNothingHappens)
{
    GameObject* bare = MakeButton("bare", 100.0f, 100.0f)->GetGameObject().Get();
    Ref<UIPlayAnimation> player = bare->AddComponentOfType<UIPlayAnimation>();
    player->trigger = PlayTrigger::Hover;
    player->Start();
    EXPECT_FALSE(player->targetAnimation);
    EXPECT_FALSE(player->animator);
    // A hover, a press and a release on an object with neither kind of animation: the player must
    // not mark itself activated or add an ActiveAnimation.
    Point(100.0f, 100.0f);
    Down(100.0f, 100.0f);
    Up(100.0f, 100.0f);
    EXPECT_FALSE(player->isActivated);
    EXPECT_FALSE(bare->GetComponent<ActiveAnimation>());
}

TEST_F(UIPlayAnimationTest, AnAnimatorIsTakenOverAtStartAndPlaysItsStateBackward)
{
    // The panel still carries the animation from SetUp. That targetAnimation stays null after
    // Start shows that a given animator stops the search.
    m_Player->targetAnimation = nullptr;
    m_Player->playDirection = Reverse;
    Ref<VornaEngine::Animator> animator = m_Animations.AddAnimator(m_Panel.Get(), {"open"});
    animator->SetEnabled(true);
    m_Player->animator = animator;
    Start();
    EXPECT_FALSE(m_Player->targetAnimation);
    EXPECT_FALSE(animator->GetEnabled());
    ClickA();
    ASSERT_TRUE(Played());
    EXPECT_EQ(Reverse, Played()->lastDirection);
    EXPECT_EQ(1.0f, UIToolkitTestAnimations::StateTime(*animator));
    // From the end, 1.0 - 0.25 = 0.75.
    Step(0.25f);
    EXPECT_FLOAT_EQ(0.75f, UIToolkitTestAnimations::StateTime(*animator));
}

TEST_F(UIPlayAnimationTest, APressAnimationFollowsDragsAndDropsAndASelectionIsClearedOnPlay)
{
    m_Player->trigger = PlayTrigger::Press;
    m_Player->dragHighlight = true;
    Start();
    GameObject* own = m_Own.Get();
    // With dragHighlight set, dragging over the object counts as a press for this trigger.
    SendTo(own, "OnDragOver", own);
    ASSERT_TRUE(Played());
    EXPECT_EQ(Forward, Played()->lastDirection);
    // Still hovered: a drag out keeps the clip forward; a drop of another object plays it back.
    Point(400.0f, 300.0f);
    SendTo(own, "OnDragOut", own);
    EXPECT_EQ(Forward, Played()->lastDirection);
    SendTo(own, "OnDrop", m_Sink.Get());
    EXPECT_EQ(Reverse, Played()->lastDirection);
    EXPECT_FALSE(m_Player->isActivated);

    // The trigger is changed without another Start, as it is looked up when an event arrives. The
    // last play was in reverse, so Forward after the selection proves a new one.
    m_Player->trigger = PlayTrigger::SelectOn;
    m_Player->clearSelection = true;
    UICamera::SetSelectedObject(own);
    SendBool(own, "OnSelect", true);
    EXPECT_EQ(Forward, Played()->lastDirection);
    EXPECT_NE(own, UICamera::GetSelectedObject().Get());
    // SelectOn answers only to gaining the selection; losing it leaves the direction alone.
    SendBool(own, "OnSelect", false);
    EXPECT_EQ(Forward, Played()->lastDirection);
}
