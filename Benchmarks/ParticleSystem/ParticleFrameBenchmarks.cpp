// One frame of the particle update (prepare, jobs in sub-steps with the initial and shape
// modules, integration, bounds, finish) for 1, 10 and 100 systems of 1,000-50,000 particles,
// against a plain structure-of-arrays loop over the same particle counts ageing them, moving
// them by both velocities, swapping out the dead and taking the bounds (it once skipped the
// animated velocity, the death check and the bounds). Counters:
// "speedup" (baseline time / frame time), "particlesPerMs" of the frame and "waitMs", the main
// thread's time from the first hook to the end of the last. Also the pre-integration pass with
// the velocity, force and clamp-velocity modules over 10,000 particles against one plain loop
// doing the same per particle (gravity and the animated velocity's reset, the velocity curves
// added, the force curves times the step, the speed clamped with the dampening) with the same
// curve evaluations, checked to give the same velocities; it once only added a constant.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/ParticleSystem/ParticleBenchBringUp.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"

namespace
{
// Two measurements share this code: whole frames over many systems, and a single module pass over
// one system. For frames, BenchSystems builds real systems already at their full count while
// PlainParticles holds matching arrays, and both advance by this delta. Their results are not
// compared, since the plain side only stands for a similar amount of work. The module pass is
// stricter: its plain loop starts from copies of the system's particles, reads the same live
// module settings and must reproduce the velocities bit for bit before timing starts.
constexpr float kFrameDelta = 1.0f / 60.0f;

// Systems filled with long-lived particles that keep emitting at the rate that holds the count.
class BenchSystems
{
public:
    // Each system is filled directly, since emitting its way to the full count would take 1000
    // simulated seconds.
    BenchSystems(int systems, int particles)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        for (int s = 0; s < systems; ++s)
        {
            GameObject* gameObject = CreateGameObject("bench");
            auto* system = static_cast<ParticleSystem*>(AddComponentByClassID(*gameObject, ParticleSystem::kClassID));
            system->GetInitialModule().m_MaxNumParticles = particles;
            system->GetInitialModule().m_StartLifetime.SetScalar(1000.0f);
            system->GetInitialModule().m_GravityModifier = 0.0f;
            // Rate times lifetime equals the wanted count. For 50,000 particles that is 50 per
            // second over 1000 seconds, a little under one new particle per frame.
            system->GetEmissionModule().m_Rate.SetScalar(float(particles) / 1000.0f);
            system->Play(false);
            ParticleArrays& arrays = system->GetParticles();
            arrays.Reserve(size_t(particles));
            // The slots must exist before the modules write to them. The initial and shape modules
            // then both start from index 0 and so cover the whole array.
            arrays.Resize(size_t(particles));
            system->GetInitialModule().InitializeParticles(system->GetSettings(), arrays, identity, 0, 0.0f);
            system->GetShapeModule().PlaceParticles(system->GetState(), arrays, identity, 0, false);
            m_Systems.push_back(system);
        }
    }
    ~BenchSystems()
    {
        // The list holds plain pointers, so the systems live until this loop destroys their game
        // objects. Without it they would remain for the benchmarks that follow.
        for (ParticleSystem* system : m_Systems)
            DestroyObjectHighLevel(static_cast<Object*>(&system->GetGameObject()));
    }

private:
    std::vector<ParticleSystem*> m_Systems;
};

struct PlainParticles
{
    std::vector<float> position[3];
    std::vector<float> velocity[3];
    std::vector<float> animatedVelocity[3];
    std::vector<float> age;
    std::vector<float> invLifetime;
    float boundsMin[3] = {};
    float boundsMax[3] = {};

    explicit PlainParticles(size_t n)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            position[axis].assign(n, 0.0f);
            velocity[axis].assign(n, axis == 2 ? 1.0f : 0.0f);
            animatedVelocity[axis].assign(n, 0.0f);
        }
        age.assign(n, 0.0f);
        // The inverse of a 1000 second lifetime, matching the lifetime BenchSystems sets.
        invLifetime.assign(n, 0.001f);
    }
    // Ageing, moving by both velocities, the dead swapped out, then the bounds.
    void Integrate(float dt)
    {
        // The live count is local and the vectors are not shrunk, so every call starts again from
        // the full count.
        size_t n = age.size();
        // Age is a percentage of the lifetime. At 1/60 s and an inverse lifetime of 0.001 it grows
        // by about 0.00167 per frame, so reaching 100 takes about 60,000 frames.
        for (size_t i = 0; i < n; ++i)
            age[i] += dt * 100.0f * invLifetime[i];
        for (int axis = 0; axis < 3; ++axis)
            for (size_t i = 0; i < n; ++i)
                position[axis][i] += (velocity[axis][i] + animatedVelocity[axis][i]) * dt;
        for (size_t i = 0; i < n;)
        {
            if (age[i] > 100.0f)
            {
                // The count drops first, so n is the index of the last live particle. Every array
                // is copied from that same index, or the values of different particles would be
                // mixed. The index i stays put because the particle moved in has not been tested
                // yet.
                --n;
                age[i] = age[n];
                invLifetime[i] = invLifetime[n];
                for (int axis = 0; axis < 3; ++axis)
                {
                    position[axis][i] = position[axis][n];
                    velocity[axis][i] = velocity[axis][n];
                    animatedVelocity[axis][i] = animatedVelocity[axis][n];
                }
                continue;
            }
            ++i;
        }
        for (int axis = 0; axis < 3; ++axis)
        {
            // Starting from the first particle avoids an artificial limit value, and with no
            // particles left the bounds become zero.
            float lo = n != 0 ? position[axis][0] : 0.0f, hi = lo;
            for (size_t i = 1; i < n; ++i)
            {
                lo = std::min(lo, position[axis][i]);
                hi = std::max(hi, position[axis][i]);
            }
            boundsMin[axis] = lo;
            boundsMax[axis] = hi;
        }
        benchmark::DoNotOptimize(position[0].data());
        benchmark::DoNotOptimize(boundsMin);
    }
};

// The two calls belong together as one frame: the first starts the update with its delta and the
// second completes it before the next frame begins.
void RunParticleFrame()
{
    ParticleSystem::BeginUpdateAllWithDelta(kFrameDelta);
    ParticleSystem::EndUpdateAll();
}

void BM_ParticleFrame(benchmark::State& state)
{
    BringUpParticleBench();
    const int systems = int(state.range(0));
    const int particles = int(state.range(1));
    BenchSystems bench(systems, particles);
    std::vector<PlainParticles> plain;
    for (int s = 0; s < systems; ++s)
        plain.emplace_back(size_t(particles));
    for (auto _ : state)
        RunParticleFrame();
    // One more frame is timed by hand after the main loop, so waitMs and particlesPerMs come from
    // a single sample and not an average. With 10 systems of 10,000 particles, a frame of 2 ms
    // gives 50,000 particles per ms.
    const auto start = std::chrono::steady_clock::now();
    RunParticleFrame();
    const double waitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["waitMs"] = waitMs;
    state.counters["particlesPerMs"] = double(systems) * double(particles) / waitMs;
    ReportSpeedup(
        state, [] { RunParticleFrame(); },
        [&plain] {
            for (PlainParticles& p : plain)
                p.Integrate(kFrameDelta);
        },
        50);
}

// Module passes here change velocities without moving or ageing particles in the plain loop, so
// each repeat continues from the velocities the last one left. The force alone adds 2 * 0.02 =
// 0.04 to the x velocity per pass until the clamp begins to act.
void BM_PreIntegrationModules(benchmark::State& state)
{
    BringUpParticleBench();
    constexpr size_t kCount = 10000;
    GameObject* gameObject = CreateGameObject("modules");
    auto* system = static_cast<ParticleSystem*>(AddComponentByClassID(*gameObject, ParticleSystem::kClassID));
    system->GetInitialModule().m_MaxNumParticles = int32_t(kCount);
    ParticleArrays& arrays = system->GetParticles();
    arrays.Reserve(kCount);
    arrays.Resize(kCount);
    Matrix4x4f identity;
    identity.SetIdentity();
    system->GetInitialModule().InitializeParticles(system->GetSettings(), arrays, identity, 0, 0.0f);
    system->GetVelocityModule().m_Enabled = true;
    system->GetVelocityModule().m_Y.SetScalar(1.0f);
    system->GetForceModule().m_Enabled = true;
    system->GetForceModule().m_X.SetScalar(2.0f);
    system->GetClampVelocityModule().m_Enabled = true;
    system->GetClampVelocityModule().m_Magnitude.SetScalar(50.0f);
    // The plain loop works on copies of the same particles.
    constexpr float kStep = 0.02f;
    // The copies must be taken before the first measured pass, which changes the system's
    // velocities in place.
    std::vector<float> age(arrays.agePercent.begin(), arrays.agePercent.begin() + kCount);
    std::vector<float> velocity[3], animated[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        velocity[axis].assign(arrays.velocity[axis].begin(), arrays.velocity[axis].begin() + kCount);
        animated[axis].assign(kCount, 0.0f);
    }
    const InitialModule& initial = system->GetInitialModule();
    const VelocityModule& velocityModule = system->GetVelocityModule();
    const ForceModule& force = system->GetForceModule();
    const ClampVelocityModule& clamp = system->GetClampVelocityModule();
    const auto measured = [system] { system->UpdateModulesPreIntegration(0, kCount, kStep); };
    const auto baseline = [&] {
        const Vector3f g = initial.GetGravity(system->GetSettings(), system->GetState());
        const Vector3f gravity(g.x * kStep, g.y * kStep, g.z * kStep);
        const bool addGravity = gravity.x * gravity.x + gravity.y * gravity.y + gravity.z * gravity.z > 1e-8f;
        // The dampening is scaled to the step, with kStep * 30 = 0.6 as the exponent. A dampen of
        // 0.5 gives k of about 0.34, and a dampen of 1 gives k = 1, which cuts the speed straight
        // to the limit.
        const float k = 1.0f - std::pow(1.0f - clamp.m_Dampen, kStep * 30.0f);
        for (size_t i = 0; i < kCount; ++i)
        {
            const float t = age[i] * 0.01f;
            Vector3f v(velocity[0][i], velocity[1][i], velocity[2][i]);
            if (addGravity)
                v += gravity;
            // The curve velocity is evaluated afresh and replaces the stored animated velocity, so
            // it does not build up between passes as gravity and force do.
            const Vector3f a(velocityModule.m_X.Evaluate(t, 0.0f), velocityModule.m_Y.Evaluate(t, 0.0f), velocityModule.m_Z.Evaluate(t, 0.0f));
            v.x += force.m_X.Evaluate(t, 0.0f) * kStep;
            v.y += force.m_Y.Evaluate(t, 0.0f) * kStep;
            v.z += force.m_Z.Evaluate(t, 0.0f) * kStep;
            const Vector3f moving(v.x + a.x, v.y + a.y, v.z + a.z);
            const float speed = std::sqrt(moving.x * moving.x + moving.y * moving.y + moving.z * moving.z);
            const float limit = clamp.m_Magnitude.Evaluate(t, 0.0f);
            // The clamp acts on the combined speed of both velocities and closes only the share k
            // of the excess. A speed of 60 with a limit of 50 and k = 0.34 becomes 56.6.
            const float clamped = speed > limit ? limit * k + (1.0f - k) * speed : speed;
            // A particle almost at rest gets a scale of zero, which avoids dividing by a speed of
            // zero.
            const float scale = speed > 0.00001f ? clamped / speed : 0.0f;
            // The curve velocity is taken out again so that the stored velocity holds only the
            // particle's own part. Adding the two when moving the particle then gives exactly the
            // clamped motion, without counting the curve twice.
            velocity[0][i] = moving.x * scale - a.x;
            velocity[1][i] = moving.y * scale - a.y;
            velocity[2][i] = moving.z * scale - a.z;
            animated[0][i] = a.x;
            animated[1][i] = a.y;
            animated[2][i] = a.z;
        }
        benchmark::DoNotOptimize(velocity[0].data());
    };
    measured();
    baseline();
    // Both velocity arrays are compared by their bytes, so the plain loop must keep the same order
    // of floating-point operations, and even a difference in the last bit stops the timing.
    for (int axis = 0; axis < 3; ++axis)
        if (std::memcmp(velocity[axis].data(), arrays.velocity[axis].data(), kCount * sizeof(float)) != 0 ||
            std::memcmp(animated[axis].data(), arrays.animatedVelocity[axis].data(), kCount * sizeof(float)) != 0)
            state.SkipWithError("the plain loop's velocities differ");
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 50);
    DestroyObjectHighLevel(static_cast<Object*>(gameObject));
}

BENCHMARK(BM_PreIntegrationModules)->Unit(benchmark::kMicrosecond);

// Each pair is the number of systems followed by the particles in each, read as range(0) and
// range(1). The pairs {10, 1000} and {100, 1000} show the cost of more systems at the same size.
BENCHMARK(BM_ParticleFrame)
    ->Args({1, 1000})
    ->Args({1, 50000})
    ->Args({10, 1000})
    ->Args({10, 10000})
    ->Args({100, 1000})
    ->Args({100, 5000})
    ->Unit(benchmark::kMillisecond);
}
