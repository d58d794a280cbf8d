// The render-time modules (colour over lifetime, size over lifetime, texture sheet) filling a
// job's render data for 10,000 particles, against one plain loop doing the same per particle
// with the same evaluations (the gradient's lookup, the size curve, the sheet's two curves and
// their random factors) into plain arrays, checked to match; it once copied colour and size alone.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleRenderData.h"
#include "Runtime/ParticleSystem/ParticleSharedModules.h"
#include "Runtime/ParticleSystem/XorShift128.h"

namespace
{
constexpr size_t kRenderParticles = 10000;

// Both sides run once and are compared before timing starts, so a mismatch is reported instead of
// a ratio between two different computations. The lambdas capture by reference, so every module
// and buffer here must outlive the last call made through ReportSpeedup.
void BM_ApplyRenderModules(benchmark::State& state)
{
    ParticleArrays particles;
    particles.Reserve(kRenderParticles);
    particles.Resize(kRenderParticles);
    // The fixed seed gives the same ages and seeds on every run, which keeps timings comparable.
    XorShift128 random(3);
    for (size_t i = 0; i < kRenderParticles; ++i)
    {
        // Age is held on a 0 to 100 scale, which is why the plain loop multiplies it by 0.01f
        // before evaluating a curve.
        particles.agePercent[i] = random.NextFraction() * 100.0f;
        particles.randomSeed[i] = random.Next();
        particles.color[i] = ColorRGBA32(200, 150, 100, 255);
        particles.size[0][i] = 0.2f;
    }
    ColorModule color;
    ColorBySpeedModule colorBySpeed;
    InitialModule initial;
    RotationModule rotation;
    RotationBySpeedModule rotationBySpeed;
    SizeModule size;
    SizeBySpeedModule sizeBySpeed;
    UVModule uv;
    // Three modules are switched on and the plain loop covers exactly these. Enabling another one
    // here needs matching work there, or the comparison below fails.
    color.m_Enabled = size.m_Enabled = uv.m_Enabled = true;
    color.m_Gradient.GetMaxGradient().SetKey(1, ColorRGBA32(255, 255, 255, 0));
    // Size grows from half to full over the lifetime, so a particle of size 0.2 is drawn at 0.1 at
    // birth and 0.2 at the end.
    const Keyframe grow[2] = {Keyframe(0.0f, 0.5f), Keyframe(1.0f, 1.0f)};
    size.m_Curve.GetMaxCurve().Assign(grow, grow + 2);
    size.m_Curve.SetMode(kMinMaxCurveCurve);
    uv.m_TilesX = uv.m_TilesY = 4;
    const ParticleSharedModules shared = {&particles, &color, &colorBySpeed, &initial, &rotation, &rotationBySpeed, &size, &sizeBySpeed, &uv};
    ParticleRenderData data;
    data.Allocate(kRenderParticles, true, false);
    auto measured = [&] {
        ApplyParticleRenderModules(shared, particles, data);
        benchmark::DoNotOptimize(data.color);
    };
    std::vector<ColorRGBA32> plainColor(kRenderParticles);
    std::vector<float> plainSize(kRenderParticles);
    std::vector<float> plainFrame(kRenderParticles);
    auto baseline = [&] {
        // The lookups are rebuilt on each pass, so their cost counts in the baseline's time.
        OptimizedGradient lookups[2];
        color.m_Gradient.BuildLookups(lookups);
        // Adding 1 to the gradient's byte makes 255 an exact one: (200 * 256) >> 8 is 200, where a
        // plain 255 would give 199. A gradient byte of 0 still yields 0, since (255 * 1) >> 8 is
        // 0.
        const auto multiply = [](ColorRGBA32 c, ColorRGBA32 g) {
            return ColorRGBA32(uint8_t((uint32_t(c.r) * (uint32_t(g.r) + 1u)) >> 8), uint8_t((uint32_t(c.g) * (uint32_t(g.g) + 1u)) >> 8),
                               uint8_t((uint32_t(c.b) * (uint32_t(g.b) + 1u)) >> 8), uint8_t((uint32_t(c.a) * (uint32_t(g.a) + 1u)) >> 8));
        };
        for (size_t i = 0; i < kRenderParticles; ++i)
        {
            const float t = particles.agePercent[i] * 0.01f;
            const uint32_t seed = particles.randomSeed[i];
            plainColor[i] = multiply(particles.color[i], EvaluateGradientLookup(lookups[0], t));
            // The curve's result is held at zero or above, so a curve dipping below zero hides the
            // particle instead of turning its size negative.
            plainSize[i] = particles.size[0][i] * std::max(size.m_Curve.Evaluate(t, ParticleRandom01(seed, SizeModule::kRandomSalt)), 0.0f);
            const float start = uv.m_StartFrame.Evaluate(0.0f, ParticleRandom01(seed, UVModule::kStartFrameSalt));
            const float frame = uv.m_FrameOverTime.Evaluate(t, ParticleRandom01(seed, UVModule::kFrameOverTimeSalt));
            float c = start + uv.m_Cycles * frame;
            // Subtracting the floor keeps the fractional part, so 1.25 wraps to 0.25 and -0.25 to
            // 0.75.
            c -= std::floor(c);
            plainFrame[i] = c;
        }
        benchmark::DoNotOptimize(plainColor.data());
        benchmark::DoNotOptimize(plainSize.data());
        benchmark::DoNotOptimize(plainFrame.data());
    };
    measured();
    baseline();
    // Comparing bytes is stricter than comparing floats: even 0.0 against -0.0 counts as
    // different, so the plain loop must keep its arithmetic in an order that rounds the same way.
    if (std::memcmp(plainColor.data(), data.color, kRenderParticles * sizeof(ColorRGBA32)) != 0 ||
        std::memcmp(plainSize.data(), data.sizeX, kRenderParticles * sizeof(float)) != 0 ||
        std::memcmp(plainFrame.data(), data.uvFrame, kRenderParticles * sizeof(float)) != 0)
        state.SkipWithError("the plain loop's render data differ");
    // After SkipWithError this loop runs no iterations, but the function carries on, so the render
    // data is still freed at the end.
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kRenderParticles));
    ReportSpeedup(state, measured, baseline, 100);
    data.Free();
}
BENCHMARK(BM_ApplyRenderModules);
}
