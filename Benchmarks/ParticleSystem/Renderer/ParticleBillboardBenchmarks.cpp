// Billboard vertices of each render mode for 10,000 particles, against a plain loop writing
// the same 52-byte vertices (four corners of a fixed-size square, colour and unit texture
// coordinates) for the same particles.
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/Renderer/ParticleGeometryJob.h"
#include "Runtime/ParticleSystem/XorShift128.h"

namespace
{
constexpr size_t kBillboardParticles = 10000;

void BM_GenerateBillboards(benchmark::State& state)
{
    ParticleArrays particles;
    particles.Reserve(kBillboardParticles);
    particles.Resize(kBillboardParticles);
    XorShift128 random(5);
    for (size_t i = 0; i < kBillboardParticles; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            particles.position[axis][i] = random.NextFraction() * 10.0f;
            particles.velocity[axis][i] = random.NextFraction();
            particles.animatedVelocity[axis][i] = 0.0f;
        }
        particles.position[2][i] -= 20.0f;
        particles.rotation[2][i] = random.NextFraction();
        particles.size[0][i] = 0.2f;
        particles.color[i] = ColorRGBA32(255, 200, 100, 255);
    }
    ParticleRenderData data;
    data.Allocate(kBillboardParticles, false, false);
    for (size_t i = 0; i < kBillboardParticles; ++i)
    {
        data.color[i] = particles.color[i];
        data.sizeX[i] = particles.size[0][i];
    }
    ParticleRenderParams params;
    params.maxSizeOffset = 1e30f;
    params.normalBase = Vector3f(0.0f, 0.0f, 1.0f);
    params.axisRight = Vector3f(-1.0f, 0.0f, 0.0f);
    params.axisUp = Vector3f(0.0f, 0.0f, 1.0f);
    ParticleRendererSettings settings;
    settings.renderMode = uint16_t(state.range(0));
    std::vector<ParticleVertex> out(4 * kBillboardParticles);
    auto measured = [&] {
        GenerateParticleBillboards(params, settings, particles, data, out.data());
        benchmark::DoNotOptimize(out.data());
    };
    auto baseline = [&] {
        const float du[4] = {-0.1f, 0.1f, 0.1f, -0.1f};
        const float dv[4] = {0.1f, 0.1f, -0.1f, -0.1f};
        for (size_t i = 0; i < kBillboardParticles; ++i)
        {
            const Vector3f p(particles.position[0][i], particles.position[1][i], particles.position[2][i]);
            for (int k = 0; k < 4; ++k)
            {
                ParticleVertex& v = out[4 * i + size_t(k)];
                v.position = Vector3f(p.x + du[k], p.y + dv[k], p.z);
                v.normal = Vector3f(0.0f, 0.0f, 1.0f);
                v.color = data.color[i];
                v.u = du[k] > 0.0f ? 1.0f : 0.0f;
                v.v = dv[k] > 0.0f ? 1.0f : 0.0f;
                v.nextU = v.u;
                v.nextV = v.v;
                v.blend = 0.0f;
                v.rotation = particles.rotation[2][i];
            }
        }
        benchmark::DoNotOptimize(out.data());
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBillboardParticles));
    ReportSpeedup(state, measured, baseline, 50);
    data.Free();
}
BENCHMARK(BM_GenerateBillboards)->DenseRange(0, 3)->ArgName("mode");
}
