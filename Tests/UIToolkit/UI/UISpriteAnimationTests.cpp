// Frame sequences: sprites of an atlas by name prefix on unscaled time, and engine sprites on a
// sprite renderer or an engine-sprite widget.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Tests/UIToolkit/UI/UISpriteTestScene.h"
#include "UIToolkit/UI/UI2DSprite.h"
#include "UIToolkit/UI/UI2DSpriteFrameAnimator.h"
#include "UIToolkit/UI/UISpriteAnimation.h"

namespace
{
// Drives two frame players by a hand-set clock: a step moves the time on, calls Update once and
// leaves the shown frame to be read. The atlas player changes its sprite's name and catches up on
// several frames in one update, while the engine-sprite player moves at most one frame per update.
// The second writes to a sprite renderer, or to a widget as a pending sprite that the widget takes
// over in its next OnFrame. Both fixtures keep their own running time, since the clock takes
// absolute values.
class UISpriteAnimationTest : public UISpriteScene
{
protected:
    Managed::Ref<UISpriteAnimation> MakeAnimation(const char* prefix, int32_t rate)
    {
        Managed::Ref<UIAtlas> atlas = MakeAtlas(64, 64);
        // Listed out of order; the frames play by name.
        for (const char* name : {"walk3", "walk1", "idle", "walk0", "walk2", "walk4"})
            AddSprite(*atlas, name, 0, 0, 8, 8);
        Managed::Ref<UISprite> sprite = MakeSprite(atlas.Get(), "idle", 8, 8);
        Managed::Ref<UISpriteAnimation> animation = sprite->GetGameObject()->AddComponentOfType<UISpriteAnimation>();
        // Without this the animation could resize the widget to fit its frames.
        animation->snapSize = false;
        animation->SetPlayRate(rate);
        animation->SetNameStart(System::String::New(prefix).Get());
        animation->Start();
        return animation;
    }
    void Step(UISpriteAnimation& animation, float delta)
    {
        m_Time += delta;
        UIToolkitUITest::SetTestClock(m_Time, m_Time, delta);
        animation.Update();
    }
    // Reads the name from the target sprite rather than from the frame index, because the two can
    // differ after a one-shot run ends.
    static std::string Shown(UISpriteAnimation& animation) { return System::String::ToUTF8(animation.target->GetSpriteName().Get()); }

    float m_Time = 0.0f;
};
}

TEST_F(UISpriteAnimationTest, FramesAreTheSortedNamesWithThePrefix)
{
    Managed::Ref<UISpriteAnimation> animation = MakeAnimation("walk", 4);
    // Five of the six sprites match; "idle" lacks the prefix. The ASSERT also guards the indexing
    // below.
    ASSERT_EQ(5, animation->GetFrameCount());
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ("walk" + std::to_string(i), System::String::ToUTF8((*animation->frameNames)[i].Get()));
}

TEST_F(UISpriteAnimationTest, OneSecondAtFourFramesASecondStepsThreeFramesAndTwoSecondsCountAsOne)
{
    Managed::Ref<UISpriteAnimation> animation = MakeAnimation("walk", 4);
    // A frame lasts 0.25 s and is due only once more than that has piled up: 1.0 goes to 0.75, 0.5
    // and 0.25 in three steps, and the last 0.25 waits.
    Step(*animation, 1.0f);
    EXPECT_EQ(3, animation->frameIndex);
    EXPECT_EQ("walk3", Shown(*animation));
    EXPECT_NEAR(0.25f, animation->elapsed, 1e-6f);
    Step(*animation, 2.0f);
    // 1.25 s piled up: four more frames past the end wrap round to frame 2 with 0.25 s left.
    EXPECT_EQ(2, animation->frameIndex);
    EXPECT_NEAR(0.25f, animation->elapsed, 1e-6f);
}

TEST_F(UISpriteAnimationTest, AOneShotRunWrapsToTheFirstFrameWithoutShowingItAndStops)
{
    Managed::Ref<UISpriteAnimation> animation = MakeAnimation("walk", 10);
    animation->SetRepeat(false);
    // The index is set directly, which doesn't touch the sprite, so the matching name is set as
    // well.
    animation->frameIndex = 4;
    animation->target->SetSpriteName(System::String::New("walk4").Get());
    // 0.15 s is more than one frame of 0.1 s, so the index passes the last frame and returns to 0.
    // The run stops there, with walk4 still on screen.
    Step(*animation, 0.15f);
    EXPECT_EQ(0, animation->frameIndex);
    EXPECT_FALSE(animation->GetIsRunning());
    EXPECT_EQ("walk4", Shown(*animation));
    Step(*animation, 0.5f);
    EXPECT_EQ(0, animation->frameIndex);

    animation->ResetToStart();
    EXPECT_TRUE(animation->GetIsRunning());
    EXPECT_EQ("walk0", Shown(*animation));
}

TEST_F(UISpriteAnimationTest, ASingleMatchingSpriteNeverChangesTheSprite)
{
    Managed::Ref<UISpriteAnimation> animation = MakeAnimation("idle", 30);
    EXPECT_EQ(1, animation->GetFrameCount());
    // A sprite outside the frame list would reveal any write by the animation, which has nothing
    // to step through with one frame.
    animation->target->SetSpriteName(System::String::New("walk1").Get());
    Step(*animation, 1.0f);
    EXPECT_EQ("walk1", Shown(*animation));
    EXPECT_EQ(0, animation->frameIndex);
}

namespace
{
class UIFrameAnimatorTest : public UISpriteScene
{
protected:
    void SetUp() override
    {
        for (int32_t i = 0; i < 3; ++i)
        {
            m_Records[i].texture = UIToolkitSpriteFixtures::MakeTexture(8, 8);
            m_Records[i].rect = m_Records[i].textureRect = VornaEngine::Rect{0, 0, 8, 8};
            m_Frames[i] = UIToolkitSpriteFixtures::MakeSprite(m_Records[i]);
        }
        Managed::Ref<VornaEngine::GameObject> object = MakeObject("animated", ScenePanel().GetGameObject().Get());
        m_Widget = object->AddComponentOfType<UI2DSprite>();
        m_Animator = object->AddComponentOfType<UI2DSpriteFrameAnimator>();
        m_Animator->frameAssets = System::Array::NewOf<Managed::Ref<VornaEngine::Sprite>>(3);
        for (int32_t i = 0; i < 3; ++i)
            m_Animator->frameAssets->SetRef(i, m_Frames[i].Get());
        UIToolkitUITest::SetTestClock(0.0f, 0.0f, 0.0f);
    }
    // Real time moves on by the seconds and the animator updates once.
    void Step(float seconds)
    {
        m_Time += seconds;
        // The scaled time stays at 0, so the frames advance on real time alone.
        UIToolkitUITest::SetTestClock(0.0f, m_Time, seconds);
        m_Animator->Update();
    }
    // Gives the index of the frame waiting in the widget, or -1 when none of the three is waiting.
    int32_t Pending()
    {
        for (int32_t i = 0; i < 3; ++i)
            if (m_Widget->pendingSpriteAsset.Get() == m_Frames[i].Get())
                return i;
        return -1;
    }

    // The records back the sprites, so they are declared first and, members being destroyed in
    // reverse order, outlive the references to them.
    UIToolkitSpriteFixtures::SpriteRecord m_Records[3];
    Managed::Ref<VornaEngine::Sprite> m_Frames[3];
    Managed::Ref<UI2DSprite> m_Widget;
    Managed::Ref<UI2DSpriteFrameAnimator> m_Animator;
    float m_Time = 0.0f;
};
}

TEST_F(UIFrameAnimatorTest, PlaysForwardOneFramePerDueUpdateEvenWhenLate)
{
    m_Animator->SetPlayRate(10);
    m_Animator->Start();
    EXPECT_EQ(0, Pending());
    // Taking the pending sprite over empties the slot, so the -1 after the next step means that
    // nothing new was set.
    m_Widget->OnFrame();
    EXPECT_EQ(m_Frames[0].Get(), m_Widget->GetSpriteAsset().Get());
    Step(0.05f);
    EXPECT_EQ(-1, Pending());
    // Ten frames' worth of time has passed, yet only one frame is taken; the missed ones are not
    // made up.
    Step(1.0f);
    EXPECT_EQ(1, Pending());
    Step(0.11f);
    EXPECT_EQ(2, Pending());
    Step(0.11f);
    EXPECT_EQ(0, Pending());
    EXPECT_TRUE(m_Animator->GetIsRunning());
}

TEST_F(UIFrameAnimatorTest, AFinishedBackwardOneShotRestartsAtItsLastFrameAndStopsAfterTheFirst)
{
    m_Animator->SetPlayRate(-10);
    m_Animator->repeat = false;
    m_Animator->SetEnabled(false);
    // Going backward from index 0 leads to -1, which counts as finished, so Play starts over from
    // the last frame, 2. It also enables the component and shows the frame at once.
    m_Animator->Play();
    EXPECT_TRUE(m_Animator->GetIsRunning());
    EXPECT_EQ(2, m_Animator->frameIndex);
    EXPECT_EQ(2, Pending());
    Step(0.2f);
    EXPECT_EQ(1, Pending());
    Step(0.2f);
    EXPECT_EQ(0, Pending());
    // The step below index 0 ends the run, and the index stays on the first frame.
    Step(0.2f);
    EXPECT_FALSE(m_Animator->GetIsRunning());
    EXPECT_EQ(0, m_Animator->frameIndex);
}

TEST_F(UIFrameAnimatorTest, ASpriteRendererIsPreferredToTheEngineSpriteWidget)
{
    UIToolkitSpriteFixtures::RendererRecord record;
    m_Animator->rendererTarget = UIToolkitSpriteFixtures::MakeRenderer(record);
    m_Animator->widgetTarget = m_Widget;
    m_Animator->SetPlayRate(10);
    m_Animator->Start();
    EXPECT_EQ(m_Frames[0].Get(), record.sprite.Get());
    Step(0.2f);
    EXPECT_EQ(m_Frames[1].Get(), record.sprite.Get());
    // One write comes from Start and one from the step; the widget gets none, although it is set
    // as a target too.
    EXPECT_EQ(2, record.setCount);
    EXPECT_EQ(-1, Pending());
}

TEST_F(UIFrameAnimatorTest, WithoutFramesTheAnimatorDisablesItself)
{
    m_Animator->frameAssets = nullptr;
    m_Animator->Start();
    // Start leaves the component enabled; the first Update finds no frames and switches it off.
    EXPECT_TRUE(m_Animator->GetIsRunning());
    Step(0.1f);
    EXPECT_FALSE(m_Animator->GetIsRunning());
}
