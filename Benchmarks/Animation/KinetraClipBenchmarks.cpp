// Clip sampling and value mixing against plain loops over the same numbers: EvaluateClip over
// 200 streamed curves in forward playback and with alternating backward seeks (each replays
// the stream from its start), both against evaluating the same cubic segments from a prepared
// array; and accumulate + finish of four inputs over 500 values against a plain weighted sum.
// Counter: "speedup" (baseline time / measured time).
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Animation/Kinetra/ClipBuilder.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/ValueArrayBlending.h"

namespace
{
using namespace Kinetra;

constexpr uint32_t kBenchCurves = 200;
constexpr int kBenchKeys = 30;
constexpr float kBenchLength = 2.0f;
constexpr int kBenchSteps = 120;

std::vector<AnimationCurve> BenchCurves()
{
    std::vector<AnimationCurve> curves(kBenchCurves);
    for (uint32_t c = 0; c < kBenchCurves; ++c)
        for (int k = 0; k < kBenchKeys; ++k)
        {
            const float time = kBenchLength * float(k) / float(kBenchKeys - 1);
            Keyframe key(time, std::sin(0.37f * float(c) + 3.0f * time));
            key.inSlope = key.outSlope = 3.0f * std::cos(0.37f * float(c) + 3.0f * time);
            curves[c].AddKey(key);
        }
    return curves;
}

// The segment in force for every curve at each step time: start time and four coefficients.
struct PlainSegments
{
    std::vector<float> values; // per step, per curve: time, c0, c1, c2, c3

    PlainSegments(const std::vector<AnimationCurve>& curves, const std::vector<float>& times) : values(times.size() * kBenchCurves * 5)
    {
        for (size_t s = 0; s < times.size(); ++s)
            for (uint32_t c = 0; c < kBenchCurves; ++c)
            {
                const AnimationCurve& curve = curves[c];
                int left = 0;
                while (left + 2 < curve.GetKeyCount() && curve.GetKey(left + 1).time <= times[s])
                    ++left;
                AnimationCurve::Cache cache;
                curve.CalculateCacheData(cache, left, left + 1, 0.0f);
                float* v = &values[(s * kBenchCurves + c) * 5];
                v[0] = curve.GetKey(left).time;
                for (int i = 0; i < 4; ++i)
                    v[1 + i] = cache.coeff[i];
            }
    }

    void Evaluate(size_t step, float time, float* out) const
    {
        const float* v = &values[step * kBenchCurves * 5];
        for (uint32_t c = 0; c < kBenchCurves; ++c, v += 5)
        {
            const float d = time - v[0];
            out[c] = ((v[1] * d + v[2]) * d + v[3]) * d + v[4];
        }
    }
};

void RunClipBenchmark(benchmark::State& state, const std::vector<float>& times)
{
    memory::KinetraAllocator allocator(kMemAnimation);
    const std::vector<AnimationCurve> curves = BenchCurves();
    Clip* clip = BuildClip(curves.data(), kBenchCurves, {}, nullptr, allocator);
    ClipMemory* memory = CreateClipMemory(*clip, GetClipCurveCount(*clip), allocator);
    ClipOutput* output = CreateClipOutput(*clip, allocator);
    const PlainSegments plain(curves, times);
    std::vector<float> plainOut(kBenchCurves);
    const auto measured = [&] {
        for (float time : times)
            EvaluateClip(*clip, time, *memory, *output);
        benchmark::DoNotOptimize(output->m_Values);
    };
    const auto baseline = [&] {
        for (size_t s = 0; s < times.size(); ++s)
            plain.Evaluate(s, times[s], plainOut.data());
        benchmark::DoNotOptimize(plainOut.data());
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 200);
    DestroyClipOutput(output, allocator);
    DestroyClipMemory(memory, allocator);
    DestroyClip(clip, allocator);
}

void BM_EvaluateClipForward(benchmark::State& state)
{
    std::vector<float> times;
    for (int s = 0; s < kBenchSteps; ++s)
        times.push_back(kBenchLength * float(s) / float(kBenchSteps));
    RunClipBenchmark(state, times);
}
BENCHMARK(BM_EvaluateClipForward);

void BM_EvaluateClipAlternatingBackwards(benchmark::State& state)
{
    std::vector<float> times;
    for (int s = 0; s < kBenchSteps; ++s)
        times.push_back(s % 2 == 0 ? 1.5f : 1.0f);
    RunClipBenchmark(state, times);
}
BENCHMARK(BM_EvaluateClipAlternatingBackwards);

// 200 floats, 100 positions, 100 quaternions and 100 scales.
ValueArrayConstant* BenchConstant(memory::Allocator& allocator)
{
    const uint32_t types[] = {kValueTypeFloat, kValueTypePosition, kValueTypeQuaternion, kValueTypeScale};
    const uint32_t counts[] = {200, 100, 100, 100};
    ValueArrayConstant* constant = CreateValueArrayConstant(kValueTypeNone, 500, allocator);
    uint32_t entry = 0;
    for (int t = 0; t < 4; ++t)
        for (uint32_t i = 0; i < counts[t]; ++i, ++entry)
        {
            constant->m_ValueArray.Get()[entry].m_Type = types[t];
            constant->m_ValueArray.Get()[entry].m_Index = i;
        }
    return constant;
}

void BM_ValueArrayAccumulateAndFinish(benchmark::State& state)
{
    memory::KinetraAllocator allocator(kMemAnimation);
    ValueArrayConstant* constant = BenchConstant(allocator);
    constexpr int kInputs = 4;
    ValueArray* inputs[kInputs];
    for (int n = 0; n < kInputs; ++n)
    {
        inputs[n] = CreateValueArray(*constant, allocator);
        for (uint32_t i = 0; i < 200; ++i)
            inputs[n]->m_FloatValues.Get()[i] = float(n + i);
        for (uint32_t i = 0; i < 100; ++i)
        {
            inputs[n]->m_PositionValues.Get()[i] = float4(float(n), float(i), 1.0f, 0.0f);
            inputs[n]->m_QuaternionValues.Get()[i] = NormalizeValueQuaternion(float4(0.1f * float(n), 0.2f, 0.01f * float(i), 1.0f));
            inputs[n]->m_ScaleValues.Get()[i] = float4(1.0f + 0.1f * float(n), 1.0f, 1.0f, 1.0f);
        }
    }
    ValueArray* sum = CreateValueArray(*constant, allocator);
    ValueArray* defaults = CreateValueArray(*constant, allocator);
    ValueArrayWeight* weights = CreateValueArrayWeight(*constant, allocator);
    ValueArrayMask* touched = CreateValueArrayMask(*constant, allocator);
    ValueArrayMask* all = CreateValueArrayMask(*constant, allocator);
    SetValueArrayMask(*all, true);
    const float w = 1.0f / float(kInputs);

    // The same values as plain float arrays: 200 + 3 × 100 × 4.
    constexpr size_t kPlainFloats = 200 + 3 * 100 * 4;
    std::vector<std::vector<float>> plainInputs(kInputs, std::vector<float>(kPlainFloats));
    for (int n = 0; n < kInputs; ++n)
    {
        float* p = plainInputs[size_t(n)].data();
        for (uint32_t i = 0; i < 200; ++i)
            *p++ = inputs[n]->m_FloatValues.Get()[i];
        for (OffsetPtr<float4>* part : {&inputs[n]->m_PositionValues, &inputs[n]->m_QuaternionValues, &inputs[n]->m_ScaleValues})
            for (uint32_t i = 0; i < 100; ++i)
            {
                const float4& v = part->Get()[i];
                *p++ = v.x, *p++ = v.y, *p++ = v.z, *p++ = v.w;
            }
    }
    std::vector<float> plainSum(kPlainFloats);
    const auto measured = [&] {
        ClearValueArrayMask(*touched);
        for (ValueArray* input : inputs)
            ValueArrayAccumulate(*sum, *weights, *touched, *input, *all, w);
        ValueArrayAccumulateFinish(*sum, *all, *weights, defaults);
        benchmark::DoNotOptimize(sum->m_FloatValues.Get());
    };
    const auto baseline = [&] {
        std::fill(plainSum.begin(), plainSum.end(), 0.0f);
        for (const std::vector<float>& input : plainInputs)
            for (size_t i = 0; i < kPlainFloats; ++i)
                plainSum[i] += w * input[i];
        benchmark::DoNotOptimize(plainSum.data());
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20000);
    for (ValueArray* input : inputs)
        DestroyValueArray(input, allocator);
    DestroyValueArray(sum, allocator);
    DestroyValueArray(defaults, allocator);
    DestroyValueArrayWeight(weights, allocator);
    DestroyValueArrayMask(touched, allocator);
    DestroyValueArrayMask(all, allocator);
    DestroyValueArrayConstant(constant, allocator);
}
BENCHMARK(BM_ValueArrayAccumulateAndFinish);
}
