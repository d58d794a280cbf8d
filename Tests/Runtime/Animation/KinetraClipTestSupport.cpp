/*
 * Builds real clips from a few keys and keeps everything a test needs to play them. BuiltTestClip
 * owns the clip, its memories and its output, all from one allocator; TestMuscleClip adds the
 * channel mapping and the start and stop values on top of it.
 */
#include "Tests/Runtime/Animation/KinetraClipTestSupport.h"

AnimationCurve MakeCurve(std::initializer_list<TestKey> keys)
{
    AnimationCurve curve;
    for (const TestKey& key : keys)
    {
        Keyframe frame(key.time, key.value);
        // Equal slopes on both sides let keys lie on a straight line: (0, 1) and (1, 3) with slope
        // 2 pass through 2 at 0.5.
        frame.inSlope = key.slope;
        frame.outSlope = key.slope;
        curve.AddKey(frame);
    }
    return curve;
}

BuiltTestClip::BuiltTestClip(const std::vector<AnimationCurve>& curves, const Kinetra::ClipBuildSettings& settings)
    : m_Index(curves.size())
{
    // The builder may reorder curves and writes each input's new position into m_Index, which must
    // already have its full size.
    m_Clip = Kinetra::BuildClip(curves.data(), uint32_t(curves.size()), settings, m_Index.data(), m_Allocator);
    m_Memory = Kinetra::CreateClipMemory(*m_Clip, Kinetra::GetClipCurveCount(*m_Clip), m_Allocator);
    m_Output = Kinetra::CreateClipOutput(*m_Clip, m_Allocator);
}

BuiltTestClip::~BuiltTestClip()
{
    for (Kinetra::ClipMemory* memory : m_ExtraMemories)
        Kinetra::DestroyClipMemory(memory, m_Allocator);
    Kinetra::DestroyClipOutput(m_Output, m_Allocator);
    Kinetra::DestroyClipMemory(m_Memory, m_Allocator);
    Kinetra::DestroyClip(m_Clip, m_Allocator);
}

Kinetra::ClipMemory* BuiltTestClip::NewMemory()
{
    // The fixture keeps ownership; its destructor frees this memory.
    m_ExtraMemories.push_back(Kinetra::CreateClipMemory(*m_Clip, Kinetra::GetClipCurveCount(*m_Clip), m_Allocator));
    return m_ExtraMemories.back();
}

std::vector<AnimationCurve> TestMuscleClip::CurvesOf(const std::vector<TestChannelCurve>& channels)
{
    std::vector<AnimationCurve> curves;
    for (const TestChannelCurve& channel : channels)
        curves.push_back(channel.curve);
    return curves;
}

TestMuscleClip::TestMuscleClip(const std::vector<TestChannelCurve>& channels, float startTime, float stopTime)
    : m_Built(CurvesOf(channels)), m_Deltas(channels.size())
{
    m_Constant.m_Clip.Set(&m_Built.clip());
    m_Constant.m_StartTime = startTime;
    m_Constant.m_StopTime = stopTime;
    for (size_t i = 0; i < channels.size(); ++i)
    {
        const uint32_t curve = m_Built.index(i);
        m_Constant.m_IndexArray[channels[i].channel] = int32_t(curve);
        // Deltas are stored by position in the clip, not by input order, to agree with
        // m_IndexArray.
        m_Deltas[curve] = {channels[i].curve.EvaluateClamp(startTime), channels[i].curve.EvaluateClamp(stopTime)};
    }
    m_Constant.m_ValueArrayDeltaCount = uint32_t(m_Deltas.size());
    // The constant points into m_Deltas, so the vector must not be resized afterwards.
    m_Constant.m_ValueArrayDelta.Set(m_Deltas.empty() ? nullptr : m_Deltas.data());
}
