// The render-time modules (colour over lifetime, size over lifetime, texture sheet) filling a
// job's render data for 10,000 particles, against the plain copy of colour and size alone.
#include <algorithm>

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

void BM_ApplyRenderModules(benchmark::State& state)
{
    ParticleArrays particles;
    particles.Reserve(kRenderParticles);
    particles.Resize(kRenderParticles);
    XorShift128 random(3);
    for (size_t i = 0; i < kRenderParticles; ++i)
    {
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
    color.m_Enabled = size.m_Enabled = uv.m_Enabled = true;
    color.m_Gradient.GetMaxGradient().SetKey(1, ColorRGBA32(255, 255, 255, 0));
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
    auto baseline = [&] {
        std::copy(particles.color.begin(), particles.color.end(), data.color);
        std::copy(particles.size[0].begin(), particles.size[0].end(), data.sizeX);
        benchmark::DoNotOptimize(data.color);
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kRenderParticles));
    ReportSpeedup(state, measured, baseline, 100);
    data.Free();
}
BENCHMARK(BM_ApplyRenderModules);
}
