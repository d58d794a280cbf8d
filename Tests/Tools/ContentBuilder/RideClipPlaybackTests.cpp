// The start scene's ride clip in play: the built first scene loaded in-process as the player
// loads it, frames run through the player loop, and the lip's rotation and its tuning
// script's angle compared with the clip's curves at the time the state reached.
#include <gtest/gtest.h>

#include <time.h>

#include <cmath>
#include <string>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "Tools/ContentBuilder/SampleScripts/RampTuning.h"

namespace
{
using RideClipPlaybackTest = BuiltContentTest;

BmxSamples::RampTuning* FindRampTuning(GameObject& gameObject)
{
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != GameBehaviour::kClassID)
            continue;
        auto& behaviour = static_cast<GameBehaviour&>(gameObject.GetComponentAtIndex(i));
        if (behaviour.GetScriptClass() == &BmxSamples::RampTuning::StaticClass())
            return reinterpret_cast<BmxSamples::RampTuning*>(behaviour.GetInstance());
    }
    return nullptr;
}

TEST_F(RideClipPlaybackTest, TheLipTurnsAndItsAngleFollowsTheClipAsFramesRun)
{
    PlayerLoadFirstScene(false);
    Transform* lip = FindGameObjectByPath("/World/Ramp/Ramp Lip");
    ASSERT_NE(nullptr, lip);
    Animation* animation = lip->GetParent()->GetGameObject().QueryComponent<Animation>();
    ASSERT_NE(nullptr, animation);
    BmxSamples::RampTuning* tuning = FindRampTuning(lip->GetGameObject());
    ASSERT_NE(nullptr, tuning);
    ASSERT_TRUE(animation->IsPlaying());
    AnimationState* state = animation->GetState("Lip Wobble");
    ASSERT_NE(nullptr, state);
    const AnimationClip& clip = *state->GetClip();

    bool turned = false;
    for (int frame = 0; frame < 40; ++frame)
    {
        PlayerLoop(false);
        const float time = state->GetWrappedTime();
        const Quaternionf expected = Normalize(clip.m_RotationCurves[0].curve.EvaluateClamp(time));
        const Quaternionf actual = lip->GetLocalRotation();
        EXPECT_NEAR(1.0f, std::fabs(Dot(expected, actual)), 1e-5f) << "frame " << frame << " time " << time;
        EXPECT_FLOAT_EQ(clip.m_FloatCurves[0].curve.EvaluateClamp(time), tuning->m_Angle) << "frame " << frame;
        turned |= std::fabs(actual.z) > 0.001f;
        // Real time passes between frames, so the frames advance the clip.
        const struct timespec pause = {0, 5000000};
        nanosleep(&pause, nullptr);
    }
    EXPECT_TRUE(turned) << "state time " << state->GetTime();
}
}
