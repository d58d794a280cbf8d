// The legacy particles' frame update of 8 emitters × 16250 particles (emission off, the animator
// ageing, colouring and moving every particle) against a plain loop ageing and moving the same
// records, and the quads of 16250 particles per mode against copying the same vertex bytes.
// Counter: "speedup" (baseline time / measured time).
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleEmitters.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleQuads.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticlesClassRegistrations.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
constexpr int kLegacyBenchEmitters = 8;
constexpr size_t kLegacyBenchParticles = ParticleEmitter::kMaxParticles;
constexpr float kLegacyBenchDelta = 1.0f / 60.0f;

void BringUpLegacyBench()
{
    static const bool s_Ready = [] {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeLegacyParticlesClassRegistrations();
        StartRegisteredClassesForTests();
        return true;
    }();
    (void)s_Ready;
}

// Long-lived particles spread along x, moving up.
void FillLegacyBenchParticles(dynamic_array<EmittedParticle>& particles)
{
    particles.resize(kLegacyBenchParticles, EmittedParticle{});
    for (size_t i = 0; i < particles.size(); ++i)
    {
        EmittedParticle& p = particles[i];
        p.position = Vector3f(static_cast<float>(i % 100), 0.0f, -10.0f - static_cast<float>(i % 7));
        p.velocity = Vector3f(0.0f, 1.0f, 0.1f);
        p.size = 0.5f;
        p.energy = p.startEnergy = 1e6f;
        p.color = 0xFFFFFFFFu;
    }
}

void BM_LegacyUpdateAll(benchmark::State& state)
{
    BringUpLegacyBench();
    std::vector<GameObject*> objects;
    for (int e = 0; e < kLegacyBenchEmitters; ++e)
    {
        GameObject* gameObject = CreateGameObject("legacy bench");
        AddComponentByClassID(*gameObject, ParticleAnimator::kClassID);
        auto* emitter = static_cast<EllipsoidParticleEmitter*>(AddComponentByClassID(*gameObject, EllipsoidParticleEmitter::kClassID));
        emitter->m_Emit = false;
        FillLegacyBenchParticles(emitter->GetParticles());
        objects.push_back(gameObject);
    }
    std::vector<dynamic_array<EmittedParticle>> plain;
    for (int e = 0; e < kLegacyBenchEmitters; ++e)
    {
        plain.emplace_back(kMemParticles);
        FillLegacyBenchParticles(plain.back());
    }
    auto measured = [] { LegacyParticleEmitters::UpdateAllWithDelta(kLegacyBenchDelta); };
    auto baseline = [&plain] {
        for (dynamic_array<EmittedParticle>& particles : plain)
            for (EmittedParticle& p : particles)
            {
                p.energy -= kLegacyBenchDelta;
                p.position += p.velocity * kLegacyBenchDelta;
            }
        benchmark::DoNotOptimize(plain.data());
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20);
    for (GameObject* gameObject : objects)
        DestroyObjectHighLevel(gameObject);
}
BENCHMARK(BM_LegacyUpdateAll)->Unit(benchmark::kMillisecond);

void BM_LegacyParticleQuads(benchmark::State& state)
{
    dynamic_array<EmittedParticle> particles(kMemParticles);
    FillLegacyBenchParticles(particles);
    ParticleRenderData data = {};
    data.cameraRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    data.sizeLimitSlope = -0.25f;
    data.lengthScale = 2.0f;
    data.quadMode = static_cast<int32_t>(state.range(0));
    data.worldSpace = 1;
    data.particleCount = static_cast<int32_t>(particles.size());
    data.particles = particles.data();
    std::vector<LegacyParticleVertex> out(particles.size() * 4);
    std::vector<LegacyParticleVertex> source(out.size());
    BuildParticleQuads(source.data(), data);
    auto measured = [&] {
        BuildParticleQuads(out.data(), data);
        benchmark::DoNotOptimize(out.data());
    };
    auto baseline = [&] {
        std::memcpy(out.data(), source.data(), out.size() * sizeof(LegacyParticleVertex));
        benchmark::DoNotOptimize(out.data());
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20);
}
BENCHMARK(BM_LegacyParticleQuads)->DenseRange(0, 5)->ArgName("mode")->Unit(benchmark::kMicrosecond);
}
