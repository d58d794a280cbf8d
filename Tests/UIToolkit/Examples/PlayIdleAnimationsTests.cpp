// The idle player: the idle clip loops, the clips named after it become breaks that are
// cross-faded in when their time comes and never twice in a row; without breaks or without an
// animation the component goes away.
#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/UIToolkit/UI/UIToolkitAnimationScene.h"
#include "UIToolkit/Examples/PlayIdleAnimations.h"

using Managed::Ref;

namespace
{
using PlayIdleAnimationsTest = UIToolkitAnimationScene;
}

TEST_F(PlayIdleAnimationsTest, TheIdleLoopsAndTheBreaksTakeTurnsWhenTheirTimeComes)
{
    UIToolkitUITest::SetTestClock(0.0f, 0.0f, 0.0f);
    Ref<VornaEngine::Animation> animation = MakeAnimated("rider", {{"idle", 2.0f}, {"idleStretch", 1.0f}, {"idleLook", 1.0f}, {"wave", 1.0f}});
    Ref<PlayIdleAnimations> player = animation->GetGameObject()->AddComponentOfType<PlayIdleAnimations>();
    player->Start();
    EXPECT_TRUE(animation->IsPlaying(System::String::New("idle").Get()));
    ASSERT_TRUE(player->breaks);
    EXPECT_EQ(2, player->breaks->GetCount());
    std::string previous;
    float now = 1.0f;
    for (int32_t i = 0; i < 6; ++i)
    {
        UIToolkitUITest::SetTestClock(now, now, 0.0f);
        player->Update();
        const std::string chosen = (*player->breaks)[player->lastBreak]->GetName()->ToUTF8().c_str();
        EXPECT_NE(previous, chosen) << i;
        // The next break waits out the clip and 2 to 8 more seconds.
        EXPECT_GE(player->nextBreak, now + 3.0f);
        EXPECT_LE(player->nextBreak, now + 9.0f);
        previous = chosen;
        now = player->nextBreak + 0.5f;
    }
}

TEST_F(PlayIdleAnimationsTest, WithoutBreaksOrAnimationThePlayerGoesAway)
{
    UIToolkitUITest::SetTestClock(0.0f, 0.0f, 0.0f);
    Ref<VornaEngine::Animation> animation = MakeAnimated("still", {{"idle", 1.0f}});
    Ref<PlayIdleAnimations> player = animation->GetGameObject()->AddComponentOfType<PlayIdleAnimations>();
    player->Start();
    EXPECT_EQ(0, player->breaks->GetCount());
    Ref<PlayIdleAnimations> lonely = MakeObject("lonely")->AddComponentOfType<PlayIdleAnimations>();
    lonely->Start();
    EXPECT_FALSE(lonely->animation);
}
