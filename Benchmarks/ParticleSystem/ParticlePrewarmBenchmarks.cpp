// The prewarm of a procedural system that reaches 10,000 particles (rate 2,000, lifetime 5 s,
// gravity, rotation, velocity and force), computed in closed form from the recorded emissions,
// against the same prewarm stepped in fixed 0.02 s steps; "speedup" is stepped time / closed-form
// time. Both are checked to end with the same particle count.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/ParticleSystem/ParticleBenchBringUp.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

namespace
{
ParticleSystem& MakePrewarmBenchSystem()
{
    GameObject* gameObject = CreateGameObject("prewarm");
    auto* system = static_cast<ParticleSystem*>(AddComponentByClassID(*gameObject, ParticleSystem::kClassID));
    system->GetSettings().autoRandomSeed = false;
    system->GetSettings().randomSeed = 5;
    system->GetSettings().prewarm = true;
    system->GetEmissionModule().m_Rate.SetScalar(2000.0f);
    InitialModule& initial = system->GetInitialModule();
    initial.m_MaxNumParticles = 20000;
    initial.m_StartLifetime.SetScalar(5.0f);
    initial.m_GravityModifier = 0.2f;
    system->GetRotationModule().m_Enabled = true;
    system->GetVelocityModule().m_Enabled = true;
    system->GetVelocityModule().m_X.SetScalar(0.5f);
    system->GetForceModule().m_Enabled = true;
    system->GetForceModule().m_Y.SetScalar(1.0f);
    return *system;
}

// The restart and prewarm time of a prewarming Play, then the prewarm in closed form or stepped.
void PrewarmOnce(ParticleSystem& system, bool closedForm)
{
    system.Stop();
    system.Clear(kParticleClearUpdateBounds);
    system.Play(false);
    float prewarmTime = 0.0f;
    system.ComputePrewarmTime(prewarmTime, 0.0f);
    system.SimulateNow(true, closedForm, prewarmTime);
    benchmark::DoNotOptimize(system.GetParticles().position[0].data());
}

void BM_ProceduralPrewarm(benchmark::State& state)
{
    BringUpParticleBench();
    TimeManager* time = InstallTimeManagerForTests();
    ParticleSystem& system = MakePrewarmBenchSystem();
    PrewarmOnce(system, false);
    const size_t stepped = system.GetParticles().GetParticleCount();
    PrewarmOnce(system, true);
    const size_t closed = system.GetParticles().GetParticleCount();
    if (!system.IsProceduralAndCullable() || closed < 9900 || closed > stepped + 1 || stepped > closed + 1)
        state.SkipWithError("the two prewarms differ or the system is not procedural");
    for (auto _ : state)
        PrewarmOnce(system, true);
    state.counters["particles"] = double(closed);
    ReportSpeedup(state, [&] { PrewarmOnce(system, true); }, [&] { PrewarmOnce(system, false); }, 3);
    DestroyObjectHighLevel(static_cast<Object*>(&system.GetGameObject()));
    SetManagerInContext(kTimeManagerSlot, nullptr);
    Object::DeleteLocked(time);
}
BENCHMARK(BM_ProceduralPrewarm)->Unit(benchmark::kMillisecond);
}
