// Clip sampling and value mixing against plain loops over the same numbers: EvaluateClip over
// 200 streamed curves in forward playback and with alternating backward seeks (each replays
// the stream from its start), both against plain curves sampled at the same times (each
// curve's segment found by a binary search over its keys and its cubic evaluated from the two
// keys; they once read the segments' coefficients from an array prepared for every step, so
// neither the search nor the cubic was done); and accumulate + finish of four inputs over 500
// values against plain arrays mixed by the same rules: each value summed only where its input
// selects it, its summed weight and touched flag kept, each quaternion aligned to the running
// sum, and at the finish the defaults added where the weights sum below one and the quaternions
// normalised (the baseline had been a bare weighted sum, with no masks, weights, alignment or
// normalisation).
// Counter: "speedup" (baseline time / measured time).
#include <algorithm>
#include <cmath>
#include <type_traits>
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

// The curves' keys in plain arrays, each curve sampled at a time by finding its segment (a
// binary search over the key times) and evaluating the segment's cubic from its two keys.
struct PlainCurves
{
    struct Key
    {
        float time, value, inSlope, outSlope;
    };
    std::vector<std::vector<Key>> curves;

    explicit PlainCurves(const std::vector<AnimationCurve>& source)
    {
        for (const AnimationCurve& curve : source)
        {
            std::vector<Key>& keys = curves.emplace_back();
            for (int k = 0; k < curve.GetKeyCount(); ++k)
            {
                const Keyframe& key = curve.GetKey(k);
                keys.push_back({key.time, key.value, key.inSlope, key.outSlope});
            }
        }
    }

    void Evaluate(float time, float* out) const
    {
        for (size_t c = 0; c < curves.size(); ++c)
        {
            const std::vector<Key>& keys = curves[c];
            // The last key at or before the time, short of the last one.
            size_t low = 0, high = keys.size() - 1;
            while (high - low > 1)
            {
                const size_t middle = (low + high) / 2;
                if (keys[middle].time <= time)
                    low = middle;
                else
                    high = middle;
            }
            const Key& l = keys[low];
            const Key& r = keys[low + 1];
            const float dx = std::max(r.time - l.time, 0.0001f);
            const float dy = r.value - l.value;
            const float c0 = (dx * l.outSlope + dx * r.inSlope - 2.0f * dy) / (dx * dx * dx);
            const float c1 = (3.0f * dy - 2.0f * dx * l.outSlope - dx * r.inSlope) / (dx * dx);
            const float d = time - l.time;
            out[c] = ((c0 * d + c1) * d + l.outSlope) * d + l.value;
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
    const PlainCurves plain(curves);
    std::vector<float> plainOut(kBenchCurves);
    // Both sample the same values (the clip's cubics from the same keys).
    EvaluateClip(*clip, times.back(), *memory, *output);
    plain.Evaluate(times.back(), plainOut.data());
    for (uint32_t c = 0; c < kBenchCurves; ++c)
        if (std::fabs(output->m_Values[c] - plainOut[c]) > 1e-4f)
        {
            state.SkipWithError("the plain curves sample other values");
            return;
        }
    const auto measured = [&] {
        for (float time : times)
            EvaluateClip(*clip, time, *memory, *output);
        benchmark::DoNotOptimize(output->m_Values);
    };
    const auto baseline = [&] {
        for (float time : times)
            plain.Evaluate(time, plainOut.data());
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
    // Plain arrays: 200 floats, then positions, quaternions and scales of four lanes each.
    constexpr uint32_t kPlainValues = 500;
    std::vector<float> plainSum(kPlainFloats);
    std::vector<float> plainWeights(kPlainValues);
    std::vector<float> plainDefaults(kPlainFloats);
    std::vector<char> plainSelected(kPlainValues, 1);
    std::vector<char> plainSeen(kPlainValues);
    // Values [first, end) of `Lanes` lanes from lane `lane` on, quaternions aligned to the sum.
    const auto mixRun = [&](auto lanesConstant, const float* input, uint32_t first, uint32_t end, uint32_t lane, bool align) {
        constexpr uint32_t kLanes = decltype(lanesConstant)::value;
        const char* selected = plainSelected.data();
        char* seen = plainSeen.data();
        float* weightSums = plainWeights.data();
        float* sums = plainSum.data();
        for (uint32_t v = first; v < end; ++v, lane += kLanes)
        {
            if (!selected[v])
                continue;
            float* sumLanes = sums + lane;
            if (!seen[v])
            {
                seen[v] = 1;
                weightSums[v] = 0.0f;
                for (uint32_t l = 0; l < kLanes; ++l)
                    sumLanes[l] = 0.0f;
            }
            weightSums[v] += w;
            float k = w;
            if (align)
            {
                float dot = 0.0f;
                for (uint32_t l = 0; l < kLanes; ++l)
                    dot += input[lane + l] * sumLanes[l];
                k = dot < 0.0f ? -w : w;
            }
            for (uint32_t l = 0; l < kLanes; ++l)
                sumLanes[l] += k * input[lane + l];
        }
    };
    const auto finishRun = [&](auto lanesConstant, uint32_t first, uint32_t end, uint32_t lane, bool normalise) {
        constexpr uint32_t kLanes = decltype(lanesConstant)::value;
        const char* seen = plainSeen.data();
        const float* weightSums = plainWeights.data();
        const float* fallback = plainDefaults.data();
        float* sums = plainSum.data();
        for (uint32_t v = first; v < end; ++v, lane += kLanes)
        {
            if (!seen[v])
                continue;
            float* sumLanes = sums + lane;
            if (weightSums[v] < 1.0f)
                for (uint32_t l = 0; l < kLanes; ++l)
                    sumLanes[l] += (1.0f - weightSums[v]) * fallback[lane + l];
            if (normalise)
            {
                float lengthSquared = 0.0f;
                for (uint32_t l = 0; l < kLanes; ++l)
                    lengthSquared += sumLanes[l] * sumLanes[l];
                const float scale = 1.0f / std::sqrt(lengthSquared);
                for (uint32_t l = 0; l < kLanes; ++l)
                    sumLanes[l] *= scale;
            }
        }
    };
    using One = std::integral_constant<uint32_t, 1>;
    using Four = std::integral_constant<uint32_t, 4>;
    const auto measured = [&] {
        ClearValueArrayMask(*touched);
        for (ValueArray* input : inputs)
            ValueArrayAccumulate(*sum, *weights, *touched, *input, *all, w);
        ValueArrayAccumulateFinish(*sum, *all, *weights, defaults);
        benchmark::DoNotOptimize(sum->m_FloatValues.Get());
    };
    const auto baseline = [&] {
        std::fill(plainSeen.begin(), plainSeen.end(), 0);
        for (const std::vector<float>& input : plainInputs)
        {
            mixRun(One(), input.data(), 0, 200, 0, false);
            mixRun(Four(), input.data(), 200, 300, 200, false);
            mixRun(Four(), input.data(), 300, 400, 600, true);
            mixRun(Four(), input.data(), 400, 500, 1000, false);
        }
        finishRun(One(), 0, 200, 0, false);
        finishRun(Four(), 200, 300, 200, false);
        finishRun(Four(), 300, 400, 600, true);
        finishRun(Four(), 400, 500, 1000, false);
        benchmark::DoNotOptimize(plainSum.data());
    };
    // Both mix the same values (the finish normalises through an estimate, hence the tolerance).
    measured();
    baseline();
    const float* mixed[] = {sum->m_FloatValues.Get(), &sum->m_PositionValues.Get()->x, &sum->m_QuaternionValues.Get()->x,
                            &sum->m_ScaleValues.Get()->x};
    const uint32_t partFloats[] = {200, 400, 400, 400};
    bool same = true;
    for (uint32_t part = 0, lane = 0; part < 4; ++part)
        for (uint32_t i = 0; i < partFloats[part]; ++i, ++lane)
            same = same && std::fabs(mixed[part][i] - plainSum[lane]) <= 1e-4f * std::max(1.0f, std::fabs(plainSum[lane]));
    if (!same)
        state.SkipWithError("the plain mix gives other values");
    else
    {
        for (auto _ : state)
            measured();
        ReportSpeedup(state, measured, baseline, 20000);
    }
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
