#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Tests/Runtime/Animation/KinetraClipTestSupport.h"

namespace
{
using namespace Kinetra;

// Six streamed curves (four at a time plus two one by one) with keys at different times.
std::vector<AnimationCurve> StreamedCurves()
{
    std::vector<AnimationCurve> curves;
    for (int i = 0; i < 6; ++i)
    {
        const float k = float(i + 1);
        curves.push_back(MakeCurve({{0.0f, k, 0.5f}, {0.25f * k, 2.0f * k, -1.0f}, {2.0f, -k, 0.0f}}));
    }
    return curves;
}

TEST(KinetraClipSampling, StreamedCurvesMatchTheCurvesInEveryPlaybackOrder)
{
    const std::vector<AnimationCurve> curves = StreamedCurves();
    BuiltTestClip built(curves);
    ASSERT_EQ(built.clip().m_StreamedClip.m_CurveCount, 6u);
    ASSERT_EQ(GetClipCurveCount(built.clip()), 6u);

    // Forward, backward, at the key times exactly, before the first key and after the last.
    const float times[] = {0.0f, 0.1f, 0.25f, 0.5f, 0.5f, 1.2f, 0.3f, 1.5f, 1.0f, 2.0f, 7.0f, -3.0f, 0.75f};
    for (float t : times)
    {
        EvaluateClip(built.clip(), t, built.memory(), built.output());
        for (size_t i = 0; i < curves.size(); ++i)
            EXPECT_NEAR(built.output().m_Values[built.index(i)], curves[i].EvaluateClamp(t), 1e-4f) << "curve " << i << " at " << t;
    }
}

TEST(KinetraClipSampling, TheSeekReadsOnlyWhatTimeRequires)
{
    BuiltTestClip built(StreamedCurves());
    Clip& clip = built.clip();
    ClipMemory& memory = built.memory();
    EXPECT_EQ(memory.m_LastTime, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(memory.m_ReadOffset, 0);

    // The same time twice does no stream work and gives the same values.
    float first[6], again[6];
    EvaluateStreamedClip(clip.m_StreamedClip, memory, first, 0.6f);
    const int32_t offset = memory.m_ReadOffset;
    memory.m_Cache[5].c3 += 100.0f; // a replay would restore it
    EvaluateStreamedClip(clip.m_StreamedClip, memory, again, 0.6f);
    EXPECT_EQ(memory.m_ReadOffset, offset);
    EXPECT_FLOAT_EQ(again[5], first[5] + 100.0f);
    memory.m_Cache[5].c3 -= 100.0f;

    // t, a smaller t, t again: the backward step replays from the start, the values repeat.
    EvaluateStreamedClip(clip.m_StreamedClip, memory, first, 1.1f);
    const int32_t forwardOffset = memory.m_ReadOffset;
    EvaluateStreamedClip(clip.m_StreamedClip, memory, again, 0.1f);
    EXPECT_LT(memory.m_ReadOffset, forwardOffset);
    EvaluateStreamedClip(clip.m_StreamedClip, memory, again, 1.1f);
    EXPECT_EQ(memory.m_ReadOffset, forwardOffset);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(again[i], first[i]);

    // After a time that is not a number the next seek replays, so an earlier time still reads
    // its own segments.
    EvaluateStreamedClip(clip.m_StreamedClip, memory, again, std::numeric_limits<float>::quiet_NaN());
    EvaluateStreamedClip(clip.m_StreamedClip, memory, again, 0.6f);
    EvaluateStreamedClip(clip.m_StreamedClip, memory, first, 0.6f);
    EXPECT_EQ(again[0], first[0]);
    EXPECT_EQ(memory.m_Cache[0].time, 0.25f);

    // A key whose frame time equals t is applied at t: curve 0's second key is at 0.25.
    EvaluateStreamedCurve(clip.m_StreamedClip, memory, 0, 0.25f);
    EXPECT_EQ(memory.m_Cache[0].time, 0.25f);
    EXPECT_EQ(memory.m_Cache[0].c3, 2.0f);
}

TEST(KinetraClipSampling, FourAtATimeEqualsOneByOne)
{
    BuiltTestClip built(StreamedCurves());
    ClipMemory* single = built.NewMemory();
    float batch[6];
    for (float t : {0.0f, 0.33f, 0.9f, 1.7f, 0.2f})
    {
        EvaluateStreamedClip(built.clip().m_StreamedClip, built.memory(), batch, t);
        for (uint32_t i = 0; i < 6; ++i)
            EXPECT_EQ(batch[i], EvaluateStreamedCurve(built.clip().m_StreamedClip, *single, i, t)) << i << " at " << t;
    }
}

TEST(KinetraClipSampling, DenseFramesTruncateAndClamp)
{
    // Frames at 1.0, 1.1 and 1.2 holding 2, 4 and 6; the second curve holds 10, 30, 50.
    const std::vector<AnimationCurve> curves = {MakeCurve({{1.0f, 2.0f, 20.0f}, {1.2f, 6.0f, 20.0f}}),
                                                MakeCurve({{1.0f, 10.0f, 200.0f}, {1.2f, 50.0f, 200.0f}})};
    const bool dense[] = {true, true};
    ClipBuildSettings settings;
    settings.dense = dense;
    settings.denseSampleRate = 10.0f;
    settings.denseBeginTime = 1.0f;
    settings.denseEndTime = 1.2f;
    BuiltTestClip built(curves, settings);
    const DenseClip& clip = built.clip().m_DenseClip;
    ASSERT_EQ(clip.m_FrameCount, 3);
    ASSERT_EQ(clip.m_CurveCount, 2u);
    ASSERT_EQ(built.clip().m_StreamedClip.m_CurveCount, 0u);

    struct Case
    {
        float time;
        float first;
        float second;
    };
    const Case cases[] = {
        {1.05f, 3.0f, 20.0f}, // midpoint of frames 0 and 1
        {1.25f, 6.0f, 50.0f}, // past the last frame
        {5.0f, 6.0f, 50.0f},
        {0.5f, 2.0f, 10.0f},  // more than a frame before the first
        {0.95f, 1.0f, 0.0f},  // less than a frame before: along frames 0 and 1
    };
    for (const Case& c : cases)
    {
        EvaluateClip(built.clip(), c.time, built.memory(), built.output());
        EXPECT_NEAR(built.output().m_Values[0], c.first, 1e-4f) << c.time;
        EXPECT_NEAR(built.output().m_Values[1], c.second, 1e-3f) << c.time;
        EXPECT_NEAR(EvaluateClipAtIndex(built.clip(), c.time, built.memory(), 1), c.second, 1e-3f) << c.time;
    }
    EXPECT_EQ(DenseClipFrames(clip, 1.275f).frame0, clip.m_SampleArray.Get() + 4);
    // Not a number picks frame 0 rather than an undefined one.
    EXPECT_EQ(DenseClipFrames(clip, std::numeric_limits<float>::quiet_NaN()).frame0, clip.m_SampleArray.Get());
}

TEST(KinetraClipSampling, ConstantsMixedAndAloneAndAnEmptyClip)
{
    // Streamed, constant, dense and constant again: the clip's order is streamed, dense, constant.
    const std::vector<AnimationCurve> curves = {MakeCurve({{0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}}), MakeCurve({{0.0f, 7.0f, 0.0f}, {1.0f, 7.0f, 0.0f}}),
                                                MakeCurve({{0.0f, 0.0f, 2.0f}, {1.0f, 2.0f, 2.0f}}), MakeCurve({{0.5f, -3.0f, 0.0f}})};
    const bool dense[] = {false, false, true, false};
    ClipBuildSettings settings;
    settings.dense = dense;
    settings.denseEndTime = 1.0f;
    BuiltTestClip mixed(curves, settings);
    EXPECT_EQ(mixed.index(0), 0u);
    EXPECT_EQ(mixed.index(2), 1u);
    EXPECT_EQ(mixed.index(1), 2u);
    EXPECT_EQ(mixed.index(3), 3u);
    EXPECT_EQ(mixed.memory().m_ConstantCount, 2u);
    EvaluateClip(mixed.clip(), 0.5f, mixed.memory(), mixed.output());
    const float expected[] = {0.5f, 1.0f, 7.0f, -3.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(mixed.output().m_Values[i], expected[i], 1e-5f) << i;

    BuiltTestClip constants({MakeCurve({{0.0f, 4.0f, 0.0f}}), MakeCurve({{0.0f, 5.0f, 0.0f}, {2.0f, 5.0f, 0.0f}})});
    EXPECT_EQ(constants.clip().m_StreamedClip.m_CurveCount, 0u);
    EXPECT_EQ(constants.clip().m_DenseClip.m_CurveCount, 0u);
    EvaluateClip(constants.clip(), 1.0f, constants.memory(), constants.output());
    EXPECT_EQ(constants.output().m_Values[0], 4.0f);
    EXPECT_EQ(constants.output().m_Values[1], 5.0f);
    EXPECT_EQ(EvaluateClipAtIndex(constants.clip(), 9.0f, constants.memory(), 1), 5.0f);

    BuiltTestClip empty({});
    EXPECT_EQ(GetClipCurveCount(empty.clip()), 0u);
    EXPECT_EQ(empty.output().m_Values, nullptr);
    EXPECT_EQ(empty.memory().m_Cache, nullptr);
    EvaluateClip(empty.clip(), 1.0f, empty.memory(), empty.output());
}

TEST(KinetraClipSampling, AStreamWithoutItsEndFrameStopsAtTheData)
{
    BuiltTestClip built(StreamedCurves());
    StreamedClip& stream = built.clip().m_StreamedClip;
    // Drop the end frame (a header and one key: seven words).
    stream.m_DataCount -= 7;
    EvaluateClip(built.clip(), 100.0f, built.memory(), built.output());
    EXPECT_EQ(uint32_t(built.memory().m_ReadOffset), stream.m_DataCount * 4u);
    EXPECT_NEAR(built.output().m_Values[0], -1.0f, 1e-6f);
    // A frame cut in the middle of its keys is not applied.
    stream.m_DataCount -= 2;
    ClipMemory* memory = built.NewMemory();
    EvaluateClip(built.clip(), 100.0f, *memory, built.output());
    EXPECT_LT(uint32_t(memory->m_ReadOffset), stream.m_DataCount * 4u);
}
}
