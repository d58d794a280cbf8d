// The curve animator through the player loop, frame by frame: a rising play with both events,
// ping-pong without events, the flip after a play with reverseAfterPlay, an inverted start, real
// time at time scale 0, and duration 0 ending at once. The image is a raw image holding a
// material; the events reach it through stored calls.
#include <vector>

#include "Game/World/Movers/CurveAnimator.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Events/PersistentEventBase.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "Tests/Game/World/TestCurveImage.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace
{
using curvetest::TestCurveImage;
using Managed::Ref;

// The animator and the image share one object. The animator writes its value into the image's
// material and raises its events on the image, which counts them, so the tests can check what
// arrives as well as the animator's own fields.
class CurveAnimatorTest : public WorldTest
{
protected:
    void SetUp() override
    {
        VornaEngine::GameObject& object = MakeObject("Fade");
        m_Image = object.AddComponentOfType<TestCurveImage>().Get();
        m_Image->SetDrawMaterial(MakeMaterial().Get());
        m_Animator = object.AddComponentOfType<CurveAnimator>().Get();
        // Must be off before the frame at the end of this setup, or that frame would start a play
        // no test asked for.
        m_Animator->playOnStart = false;
        // Short enough that a play ends well within the eight frames that several tests run.
        m_Animator->duration = 0.1f;
        m_Animator->curve = curvetest::RisingCurve();
        curvetest::AddCurveCall(*m_Animator->onStarted, *m_Image, "Started");
        curvetest::AddCurveCall(*m_Animator->onFinished, *m_Image, "Finished");
        RunFrames(1);
    }
    void TearDown() override
    {
        // The time scale is global and two tests set it to 0; left there, it would stop game time
        // for the tests that follow.
        VornaEngine::Time::SetTimeScale(1.0f);
        WorldTest::TearDown();
    }
    // Reads the material and not the animator's value field, because the two can differ: the end
    // value is reached but not pushed.
    float Pushed() { return m_Image->GetDrawMaterial()->GetFloatByName(System::String::New(GameNames::World::kCurveFloatProperty).Get()); }
    // The pushed value after each of the frames.
    std::vector<float> Frames(int count)
    {
        std::vector<float> values;
        for (int i = 0; i < count; ++i)
        {
            RunFrames(1);
            values.push_back(Pushed());
        }
        return values;
    }

    TestCurveImage* m_Image = nullptr;
    CurveAnimator* m_Animator = nullptr;
};
}

TEST_F(CurveAnimatorTest, APlayRisesAlongTheCurveAndRaisesBothEvents)
{
    m_Animator->Play();
    // Raised inside Play itself, as no frame has run yet.
    EXPECT_EQ(1, m_Image->started);
    EXPECT_FLOAT_EQ(0.0f, m_Animator->value);
    // Eight frames run past the end of the play. After it nothing more is pushed and the last
    // value repeats, so the strict rise is checked on the first four alone.
    const std::vector<float> values = Frames(8);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_GT(values[i], values[i - 1]) << i;
    // The value at the very end is not pushed: the last one is below 1.
    EXPECT_LT(values.back(), 1.0f);
    // Without this bound, a play that stopped early would also pass the check below 1.
    EXPECT_GT(values.back(), 0.5f);
    EXPECT_EQ(1, m_Image->finished);
    EXPECT_FALSE(m_Animator->inverted);
}

TEST_F(CurveAnimatorTest, PingPongFallsAfterRisingAndRaisesNoEvents)
{
    m_Animator->pingPong = true;
    m_Animator->Play();
    std::vector<float> values = Frames(14);
    // The top is searched for, not assumed at a fixed frame. The two asserts after the search show
    // that there was a rise and keep the read at peak + 2 inside the vector.
    size_t peak = 0;
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] > values[peak])
            peak = i;
    ASSERT_GT(peak, 0u);
    ASSERT_LT(peak + 2, values.size());
    EXPECT_LT(values[peak + 2], values[peak]) << "falls after the top";
    EXPECT_EQ(0, m_Image->started);
    EXPECT_EQ(0, m_Image->finished);
}

TEST_F(CurveAnimatorTest, ReverseAfterPlayMakesTheNextPlayFall)
{
    m_Animator->reverseAfterPlay = true;
    m_Animator->Play();
    // Runs the play to its end, since that is when the flip happens.
    Frames(8);
    EXPECT_EQ(1, m_Image->finished);
    EXPECT_TRUE(m_Animator->inverted);
    m_Animator->Play();
    EXPECT_FLOAT_EQ(1.0f, m_Animator->value) << "the flipped curve starts above 0.5";
    const std::vector<float> values = Frames(3);
    EXPECT_LT(values[2], values[0]);
    EXPECT_LT(values[0], 1.0f);
    // The falling play raises its start event like the rising one; ping-pong is what silences the
    // events.
    EXPECT_EQ(2, m_Image->started);
}

TEST_F(CurveAnimatorTest, AnInvertedStartFallsFromOne)
{
    m_Animator->inverted = true;
    m_Animator->playOnStart = true;
    // Called by hand because the setup's frame has already passed with playOnStart off.
    m_Animator->Start();
    EXPECT_FLOAT_EQ(1.0f, m_Animator->value);
    const std::vector<float> values = Frames(3);
    EXPECT_LT(values[1], values[0]);
    EXPECT_TRUE(m_Animator->inverted);
}

TEST_F(CurveAnimatorTest, RealTimeAdvancesAtTimeScaleZero)
{
    // At scale 0 the scaled frame time is 0. This test and the next run the same eight frames and
    // differ in useRealtime, so the flag alone decides whether the play finishes.
    VornaEngine::Time::SetTimeScale(0.0f);
    m_Animator->useRealtime = true;
    m_Animator->Play();
    Frames(8);
    EXPECT_EQ(1, m_Image->finished);
}

TEST_F(CurveAnimatorTest, GameTimeStandsStillAtTimeScaleZero)
{
    VornaEngine::Time::SetTimeScale(0.0f);
    m_Animator->Play();
    Frames(8);
    EXPECT_EQ(0, m_Image->finished);
}

TEST_F(CurveAnimatorTest, ADurationOfZeroEndsInTheFrameItStartedWithoutPushing)
{
    m_Animator->duration = 0.0f;
    // Refresh pushes 0.25 as a mark. A push by the play at either end of the curve, 0 or 1, would
    // overwrite it.
    m_Animator->value = 0.25f;
    m_Animator->Refresh();
    m_Animator->Play();
    // No frame has run since Play, so the end event came from inside that call.
    EXPECT_EQ(1, m_Image->finished);
    EXPECT_FLOAT_EQ(0.25f, Pushed());
    m_Animator->SetColor(0.5f, 0.25f, 1.0f, 1.0f);
    // Green differs from red, blue and alpha in the colour given, so a mixed-up channel order
    // would show.
    EXPECT_FLOAT_EQ(0.25f, m_Image->GetTintColor().g);
}
