// Float curves from (time, value, slope) keys, and a built clip with its memory and output
// that frees itself, for the clip sampling and root-motion tests.
#pragma once

#include <initializer_list>
#include <vector>

#include "Runtime/Animation/Kinetra/ClipBuilder.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"

struct TestKey
{
    float time;
    float value;
    float slope;
};

AnimationCurve MakeCurve(std::initializer_list<TestKey> keys);

class BuiltTestClip
{
public:
    explicit BuiltTestClip(const std::vector<AnimationCurve>& curves, const Kinetra::ClipBuildSettings& settings = {});
    ~BuiltTestClip();
    BuiltTestClip(const BuiltTestClip&) = delete;
    BuiltTestClip& operator=(const BuiltTestClip&) = delete;

    Kinetra::Clip& clip() { return *m_Clip; }
    Kinetra::ClipMemory& memory() { return *m_Memory; }
    Kinetra::ClipOutput& output() { return *m_Output; }
    // Where input curve i lives in the clip.
    uint32_t index(size_t i) const { return m_Index[i]; }
    // A fresh memory, for comparing against a second playback.
    Kinetra::ClipMemory* NewMemory();
    Kinetra::memory::Allocator& allocator() { return m_Allocator; }

private:
    Kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
    std::vector<uint32_t> m_Index;
    std::vector<Kinetra::ClipMemory*> m_ExtraMemories;
    Kinetra::Clip* m_Clip = nullptr;
    Kinetra::ClipMemory* m_Memory = nullptr;
    Kinetra::ClipOutput* m_Output = nullptr;
};

struct TestChannelCurve
{
    int32_t channel;
    AnimationCurve curve;
};

// A muscle clip over curves that drive the given channels, with the start and stop values
// sampled from them; the settings are the constant's defaults until a test changes them.
class TestMuscleClip
{
public:
    TestMuscleClip(const std::vector<TestChannelCurve>& channels, float startTime, float stopTime);
    TestMuscleClip(const TestMuscleClip&) = delete;
    TestMuscleClip& operator=(const TestMuscleClip&) = delete;

    Kinetra::ClipMuscleConstant& constant() { return m_Constant; }
    Kinetra::ClipMemory& memory() { return m_Built.memory(); }
    BuiltTestClip& built() { return m_Built; }

private:
    static std::vector<AnimationCurve> CurvesOf(const std::vector<TestChannelCurve>& channels);

    BuiltTestClip m_Built;
    Kinetra::ClipMuscleConstant m_Constant;
    std::vector<Kinetra::ValueDelta> m_Deltas;
};
