// Active animations over the legacy animation on the unscaled clock: backward from the start
// plays the whole clip back, forward from the end restarts it, toggling, a zero delta doing
// nothing, the end reported once with current set and the deactivation rule, the inactive-object
// rules; an animator state reversed without a restart; and the
// animation drivers copying into their widget and panel.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestEnvironment.h"
#include "Tests/UIToolkit/UI/UIToolkitAnimationScene.h"
#include "UIToolkit/Internal/ActiveAnimation.h"
#include "UIToolkit/Internal/AnimationDriver.h"

using Managed::Ref;

namespace ActiveAnimationTests
{
VORNA_DECLARE_ASSEMBLY(ActiveAnimationTestAssembly)
VORNA_ASSEMBLY(ActiveAnimationTestAssembly, "ActiveAnimationTests.dll")

class FinishListener : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(FinishListener, VornaEngine::GameBehaviour)
public:
    void Finished() { seen.push_back(ActiveAnimation::current.Get()); }
    std::vector<ActiveAnimation*> seen;
};
}

VORNA_CLASS_BEGIN(ActiveAnimationTests::FinishListener, "ActiveAnimationTests", "FinishListener",
                  ActiveAnimationTests::ActiveAnimationTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Finished);
VORNA_CLASS_END

namespace
{
using ActiveAnimationTests::FinishListener;

class ActiveAnimationTest : public UIToolkitAnimationScene
{
protected:
    // An object with a legacy animation holding one clip of a second, not playing.
    Ref<VornaEngine::Animation> Animated(const char* name) { return MakeAnimated(name, {{"open", 1.0f}}); }
    // One frame of the unscaled clock of that length.
    static void Step(ActiveAnimation& player, float delta)
    {
        UIToolkitUITest::SetTestClock(0.0f, 0.0f, delta);
        player.Update();
    }
    static float TimeOf(VornaEngine::Animation& animation)
    {
        return animation.GetState(System::String::New("open").Get())->GetTime();
    }
};
}

TEST_F(ActiveAnimationTest, BackwardFromTheStartPlaysTheWholeClipBackAndItsEndIsReportedOnce)
{
    UIToolkitUITest::SetTestClock(0.0f, 0.0f, 0.0f);
    Ref<VornaEngine::Animation> animation = Animated("panel");
    Ref<ActiveAnimation> player = ActiveAnimation::Play(animation.Get(), System::String::New("open").Get(), Reverse,
                                                        ActiveAnimation::SkipIfInactive, ActiveAnimation::DeactivateAfterReverse);
    ASSERT_TRUE(player);
    EXPECT_FALSE(animation->GetEnabled());
    EXPECT_FLOAT_EQ(1.0f, TimeOf(*animation));
    EXPECT_TRUE(player->GetIsPlaying());
    Ref<FinishListener> listener = MakeObject("listener")->AddComponentOfType<FinishListener>();
    Ref<EventDelegate> entry = Managed::New<EventDelegate>();
    entry->ConstructWithTarget(listener.Get(), System::String::New("Finished").Get());
    player->onFinished->Add(entry);

    // A frame without unscaled time does nothing.
    Step(*player, 0.0f);
    EXPECT_FLOAT_EQ(1.0f, TimeOf(*animation));
    Step(*player, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, TimeOf(*animation));
    EXPECT_TRUE(listener->seen.empty());
    Step(*player, 0.6f);
    EXPECT_FLOAT_EQ(0.0f, TimeOf(*animation));
    ASSERT_EQ(1u, listener->seen.size());
    EXPECT_EQ(player.Get(), listener->seen[0]);
    EXPECT_EQ(nullptr, ActiveAnimation::current.Get());
    EXPECT_FALSE(player->GetEnabled());
    // Ended backward: the object goes inactive; a further frame reports nothing more.
    EXPECT_FALSE(animation->GetGameObject()->GetActiveSelf());
    Step(*player, 0.5f);
    EXPECT_EQ(1u, listener->seen.size());
}

TEST_F(ActiveAnimationTest, ForwardFromTheEndRestartsAndToggleTurnsTheDirection)
{
    UIToolkitUITest::SetTestClock(0.0f, 0.0f, 0.0f);
    Ref<VornaEngine::Animation> animation = Animated("menu");
    Ref<System::String> open = System::String::New("open");
    // A fresh component toggles forward.
    Ref<ActiveAnimation> player = ActiveAnimation::PlayClipOf(animation.Get(), open.Get(), Toggle);
    EXPECT_EQ(Forward, player->lastDirection);
    player->JumpToEnd();
    EXPECT_FLOAT_EQ(1.0f, TimeOf(*animation));
    EXPECT_FALSE(player->GetIsPlaying());
    player->PlayClip(open.Get(), Forward);
    EXPECT_FLOAT_EQ(0.0f, TimeOf(*animation));
    Step(*player, 0.25f);
    EXPECT_FLOAT_EQ(0.25f, TimeOf(*animation));
    player->PlayClip(open.Get(), Toggle);
    EXPECT_EQ(Reverse, player->lastDirection);
    Step(*player, 0.125f);
    EXPECT_FLOAT_EQ(0.125f, TimeOf(*animation));
    player->JumpToStart();
    EXPECT_FLOAT_EQ(1.0f, TimeOf(*animation));
    // Never deactivated by default.
    Step(*player, 2.0f);
    EXPECT_TRUE(animation->GetGameObject()->GetActiveSelf());
}

TEST_F(ActiveAnimationTest, AnInactiveObjectPlaysOnlyWhenAskedToActivate)
{
    UIToolkitUITest::SetTestClock(0.0f, 0.0f, 0.0f);
    Ref<VornaEngine::Animation> animation = Animated("hidden");
    animation->GetGameObject()->SetActive(false);
    Ref<System::String> open = System::String::New("open");
    EXPECT_FALSE(ActiveAnimation::Play(animation.Get(), open.Get(), Forward, ActiveAnimation::SkipIfInactive, ActiveAnimation::NeverDeactivate));
    EXPECT_FALSE(ActiveAnimation::Play(animation.Get(), open.Get(), Forward, ActiveAnimation::IgnoreInactive, ActiveAnimation::NeverDeactivate));
    EXPECT_FALSE(animation->GetGameObject()->GetActiveSelf());
    Ref<ActiveAnimation> player =
        ActiveAnimation::Play(animation.Get(), open.Get(), Forward, ActiveAnimation::ActivateThenPlay, ActiveAnimation::DeactivateAfterForward);
    ASSERT_TRUE(player);
    EXPECT_TRUE(animation->GetGameObject()->GetActiveSelf());
    Step(*player, 1.5f);
    EXPECT_FALSE(animation->GetGameObject()->GetActiveSelf());
}

TEST_F(ActiveAnimationTest, DriversCopyTheirAnimatedFieldsIntoTheirWidgetAndPanelBeforeThePanelsDraw)
{
    Ref<UIWidget> widget = MakeWidget("animated widget", 40, 40);
    Ref<SizeAnimationDriver> size = widget->GetGameObject()->AddComponentOfType<SizeAnimationDriver>();
    size->size = VornaEngine::Vector2{10.5f, 11.5f};
    size->Start();
    EXPECT_EQ(10, widget->width);
    EXPECT_EQ(12, widget->height);

    Ref<AlphaAnimationDriver> alpha = widget->GetGameObject()->AddComponentOfType<AlphaAnimationDriver>();
    alpha->Start();
    Ref<ColorAnimationDriver> colour = widget->GetGameObject()->AddComponentOfType<ColorAnimationDriver>();
    colour->Start();
    alpha->alpha = 0.5f;
    colour->color = VornaEngine::Color{1.0f, 0.0f, 0.0f, 0.25f};
    size->size = VornaEngine::Vector2{20.0f, 30.0f};
    // The panels' pass of the frame copies first.
    UIToolkitUITest::NextFrame();
    ScenePanel().LateUpdate();
    EXPECT_EQ(20, widget->width);
    EXPECT_EQ(30, widget->height);
    // The colour driver copies after the alpha driver here, so its alpha stands.
    EXPECT_EQ(1.0f, widget->GetColor().r);
    EXPECT_EQ(0.0f, widget->GetColor().g);
    EXPECT_EQ(0.25f, widget->GetColor().a);

    Ref<AlphaAnimationDriver> panelAlpha = ScenePanel().GetGameObject()->AddComponentOfType<AlphaAnimationDriver>();
    panelAlpha->alpha = 0.75f;
    panelAlpha->Start();
    EXPECT_EQ(0.75f, ScenePanel().alpha);
    // Without a widget a colour driver changes nothing.
    Ref<ColorAnimationDriver> loose = MakeObject("loose")->AddComponentOfType<ColorAnimationDriver>();
    loose->Start();
    loose->Copy();
}

TEST_F(ActiveAnimationTest, AnAnimatorStatePlayingTheOtherWayIsOnlyReversed)
{
    UIToolkitUITest::SetTestClock(0.0f, 0.0f, 0.0f);
    Ref<VornaEngine::GameObject> animated = MakeObject("animated");
    Ref<VornaEngine::Animator> animator = m_Animations.AddAnimator(animated.Get(), {"slide", "fade"});
    Ref<ActiveAnimation> player = animated->AddComponentOfType<ActiveAnimation>();
    player->animator = animator;
    Ref<System::String> slide = System::String::New("slide");
    player->PlayClip(slide.Get(), Forward);
    EXPECT_EQ(0.0f, player->GetPlaybackTime());
    EXPECT_TRUE(player->GetIsPlaying());
    // The animator takes the play in its next update, which starts the state there.
    Step(*player, 0.25f);
    EXPECT_EQ(0.0f, player->GetPlaybackTime());
    Step(*player, 0.25f);
    EXPECT_FLOAT_EQ(0.25f, player->GetPlaybackTime());
    // The same state asked the other way turns round where it is.
    player->PlayClip(slide.Get(), Reverse);
    EXPECT_EQ(Reverse, player->lastDirection);
    Step(*player, 0.125f);
    EXPECT_FLOAT_EQ(0.125f, player->GetPlaybackTime()) << "not played again";
    EXPECT_TRUE(player->GetIsPlaying());
    // Another state starts over.
    player->PlayClip(System::String::New("fade").Get(), Forward);
    animator->Update(0.0f);
    EXPECT_EQ(0.0f, player->GetPlaybackTime());
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).GetShortNameHash(), VornaEngine::Animator::StringToHash(System::String::New("fade").Get()));
}
