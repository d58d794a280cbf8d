// Per-particle curve and colour evaluation, each against a plain baseline in the same run; the
// "speedup" counter is baseline time / measured time over the same work.
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/ParticleSystem/XorShift128.h"

namespace
{
constexpr int kParticles = 10000;

struct ParticleInputs
{
    std::vector<float> ages;
    std::vector<float> randoms;
};

// Ages and blend factors are drawn alternately from one fixed-seed generator, so every benchmark
// and every mode sees the same inputs.
ParticleInputs MakeParticleInputs()
{
    ParticleInputs inputs;
    XorShift128 random(7);
    for (int i = 0; i < kParticles; ++i)
    {
        inputs.ages.push_back(random.NextFraction());
        inputs.randoms.push_back(random.NextFraction());
    }
    return inputs;
}

// The keys are the same for every mode, so the mode is all that differs between runs. Three keys
// give the maximum curve two segments meeting at 0.4, while the minimum curve is a single ramp
// that starts below zero.
MinMaxCurve MakeCurve(int16_t mode)
{
    MinMaxCurve curve;
    Keyframe keys[3] = {Keyframe(0.0f, 0.0f), Keyframe(0.4f, 2.0f), Keyframe(1.0f, 1.0f)};
    keys[0].outSlope = 1.0f;
    keys[2].inSlope = -2.0f;
    curve.GetMaxCurve().Assign(keys, keys + 3);
    const Keyframe ramp[2] = {Keyframe(0.0f, -1.0f), Keyframe(1.0f, 0.5f)};
    curve.GetMinCurve().Assign(ramp, ramp + 2);
    curve.SetScalar(1.5f);
    curve.SetMode(mode);
    return curve;
}

// The cached cubics written out by hand: choose the segment, Horner, blend.
float HornerBlend(const TwoSegmentCubic& lo, const TwoSegmentCubic& hi, float t, float r)
{
    // Each segment's cubic is in time measured from the segment's own start, highest power first.
    // With a split at 0.4, t = 0.5 uses the second row at x = 0.1, and t = 0.4 exactly still uses
    // the first row.
    auto horner = [t](const TwoSegmentCubic& cubic) {
        const bool second = cubic.splitTime < t;
        const float x = second ? t - cubic.splitTime : t;
        const float* c = cubic.coefficients[second ? 1 : 0];
        return ((c[0] * x + c[1]) * x + c[2]) * x + c[3];
    };
    const float a = horner(lo);
    // r = 0 gives the low curve and r = 1 the high one; values 1 and 3 with r = 0.25 give 1.5.
    return a + (horner(hi) - a) * r;
}

void BM_MinMaxCurveEvaluate(benchmark::State& state)
{
    const int16_t mode = static_cast<int16_t>(state.range(0));
    const MinMaxCurve curve = MakeCurve(mode);
    const ParticleInputs inputs = MakeParticleInputs();
    std::vector<float> out(kParticles);
    auto measured = [&] {
        for (int i = 0; i < kParticles; ++i)
            out[i] = curve.Evaluate(inputs.ages[i], inputs.randoms[i]);
        benchmark::DoNotOptimize(out.data());
    };
    // The baseline evaluates both cubics and blends them whatever the mode, so its work is the
    // same in all four runs and the speedup also shows what a simpler mode saves.
    auto baseline = [&] {
        const TwoSegmentCubic& lo = curve.GetMinPolynomial();
        const TwoSegmentCubic& hi = curve.GetMaxPolynomial();
        for (int i = 0; i < kParticles; ++i)
            out[i] = HornerBlend(lo, hi, inputs.ages[i], inputs.randoms[i]);
        benchmark::DoNotOptimize(out.data());
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * kParticles);
    ReportSpeedup(state, measured, baseline, 200);
}
// DenseRange includes both ends, so modes 0, 1, 2 and 3 each get a run.
BENCHMARK(BM_MinMaxCurveEvaluate)->DenseRange(0, 3)->ArgName("mode");

void BM_GradientLookupEvaluate(benchmark::State& state)
{
    Gradient gradient;
    gradient.SetNumColorKeys(4);
    gradient.SetNumAlphaKeys(3);
    // Key times are 16-bit, spread unevenly: as fractions of 65535 the inner two are about 0.229
    // and 0.610.
    const uint16_t times[4] = {0, 15000, 40000, 65535};
    for (int i = 0; i < 4; ++i)
    {
        // Every channel stays within a byte up to the last key, where i = 3 gives 180, 105, 150
        // and 15.
        gradient.SetKey(i, ColorRGBA32(uint8_t(60 * i), uint8_t(255 - 50 * i), uint8_t(30 + 40 * i), uint8_t(255 - 80 * i)));
        gradient.SetColorTime(i, times[i]);
    }
    gradient.SetAlphaTime(1, 30000);
    gradient.SetAlphaTime(2, 65535);
    OptimizedGradient lookup;
    // The lookup is built once outside the timed code, so the result compares evaluation alone and
    // leaves out the cost of building it.
    gradient.InitializeOptimized(lookup);
    const ParticleInputs inputs = MakeParticleInputs();
    std::vector<ColorRGBA32> out(kParticles);
    auto measured = [&] {
        for (int i = 0; i < kParticles; ++i)
            out[i] = EvaluateGradientLookup(lookup, inputs.ages[i]);
        benchmark::DoNotOptimize(out.data());
    };
    // The reference evaluates the gradient itself for each age instead of going through the
    // prepared lookup.
    auto baseline = [&] {
        for (int i = 0; i < kParticles; ++i)
            out[i] = gradient.Evaluate(inputs.ages[i]);
        benchmark::DoNotOptimize(out.data());
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * kParticles);
    ReportSpeedup(state, measured, baseline, 200);
}
BENCHMARK(BM_GradientLookupEvaluate);
}
