#include "Tests/Runtime/Animation/KinetraClipTestSupport.h"

AnimationCurve MakeCurve(std::initializer_list<TestKey> keys)
{
    AnimationCurve curve;
    for (const TestKey& key : keys)
    {
        Keyframe frame(key.time, key.value);
        frame.inSlope = key.slope;
        frame.outSlope = key.slope;
        curve.AddKey(frame);
    }
    return curve;
}

BuiltTestClip::BuiltTestClip(const std::vector<AnimationCurve>& curves, const Kinetra::ClipBuildSettings& settings)
    : m_Index(curves.size())
{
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
    m_ExtraMemories.push_back(Kinetra::CreateClipMemory(*m_Clip, Kinetra::GetClipCurveCount(*m_Clip), m_Allocator));
    return m_ExtraMemories.back();
}
