// One pass of the timed actions with 1,000 running scrolls spread over 100 combiners (each
// action's time advanced against its duration, the action moved, its vector wrapped into the
// combiner's record, each touched combiner's block applied once), against a plain loop advancing
// the same times and checking them against the duration, adding the same velocities, wrapping
// the same vectors and setting 100 property blocks (it once never advanced a scroll's time, so
// no scroll could end). Counters: "speedup" (baseline time / pass time) and
// "liveAllocationsPerPass" and "managedObjectsPerPass", the change of the engine's live
// allocations and of the managed objects over the measured passes divided by their number
// (expected 0 once warm).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Game/RenderingBenchmarkRuntime.h"
#include "Benchmarks/LiveAllocationCount.h"
#include "Game/EffectObjects/BatchScope.h"
#include "Game/EffectObjects/MeshGroupCombiner.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Misc/PlatformClock.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "Tests/Game/ShaderlessMaterial.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

namespace
{
using Managed::Ref;
using VornaEngine::Vector4;

constexpr int kCombiners = 100;
constexpr int kActions = 1000;
constexpr int kRepetitions = 2000;
constexpr float kScrollDuration = 1e9f;

double s_Clock = 0.0;

// A time manager whose frame lasts 0.02 s.
void StartEffectObjectsBenchmarkRuntime()
{
    StartRenderingBenchmarkRuntime("GameEffectObjectsBenchmarks");
    static const bool s_Started = [] {
        SetPlatformClock([] { return s_Clock; });
        TimeManager* time = InstallTimeManagerForTests(false);
        time->Update();
        s_Clock = 0.02;
        time->Update();
        return true;
    }();
    (void)s_Started;
}

Vector4 VelocityOf(int i)
{
    return Vector4{0.1f + 0.001f * float(i), -0.2f, 0.05f * float(i % 7), 0.3f};
}
}

static void ScrollPassOverCombiners(benchmark::State& state)
{
    StartEffectObjectsBenchmarkRuntime();
    Ref<System::String> offsetName = System::String::New(GameNames::EffectObjects::kVectorProperties[3]);
    Ref<VornaEngine::Material> material = MakeShaderlessMaterial();
    material->SetVectorByName(offsetName.Get(), Vector4{0.0f, 0.0f, 0.0f, 0.0f});
    std::vector<Ref<VornaEngine::GameObject>> objects;
    std::vector<Ref<MeshGroupCombiner>> combiners;
    std::vector<Ref<VornaEngine::Renderer>> renderers;
    for (int i = 0; i < kCombiners; ++i)
    {
        Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
        object->ConstructNamed(System::String::New("Scrolled").Get());
        renderers.push_back(object->AddComponentOfType<VornaEngine::MeshRenderer>());
        renderers.back()->SetSharedMaterial(material.Get());
        combiners.push_back(object->AddComponentOfType<MeshGroupCombiner>());
        objects.push_back(object);
    }
    BatchScope::s_CurrentGroup = -1;
    BatchScope::Begin(kActions, false);
    for (int i = 0; i < kActions; ++i)
    {
        const Vector4 v = VelocityOf(i);
        BatchScope::Scroll(combiners[i % kCombiners].Get(), v.x, v.y, v.z, v.w, kScrollDuration);
    }

    const float deltaTime = VornaEngine::Time::GetDeltaTime();
    const int32_t offsetId = VornaEngine::Shader::PropertyToID(offsetName.Get());
    Ref<VornaEngine::MaterialPropertyBlock> block = Managed::New<VornaEngine::MaterialPropertyBlock>();
    std::vector<Vector4> values(kActions, Vector4{0.0f, 0.0f, 0.0f, 0.0f});
    std::vector<float> elapsed(kActions, 0.0f);
    int32_t ended = 0;
    std::vector<Vector4> velocities;
    for (int i = 0; i < kActions; ++i)
        velocities.push_back(VelocityOf(i));
    auto baseline = [&] {
        for (int i = 0; i < kActions; ++i)
        {
            // A scroll with a duration ends once its time reaches it.
            elapsed[i] += deltaTime;
            ended += std::min(elapsed[i] / kScrollDuration, 1.0f) >= 1.0f ? 1 : 0;
            Vector4& value = values[i];
            const Vector4& v = velocities[i];
            value = Vector4{MeshGroupCombiner::WrapOnce(value.x + v.x * deltaTime), MeshGroupCombiner::WrapOnce(value.y + v.y * deltaTime), MeshGroupCombiner::WrapOnce(value.z + v.z * deltaTime),
                            MeshGroupCombiner::WrapOnce(value.w + v.w * deltaTime)};
        }
        for (int i = 0; i < kCombiners; ++i)
        {
            block->Clear();
            block->SetVector(offsetId, values[kActions - kCombiners + i]);
            renderers[i]->SetPropertyBlock(block.Get());
        }
        benchmark::DoNotOptimize(ended);
    };
    auto measured = [] { BatchScope::End(); };

    for (int pass = 0; pass < 10; ++pass)
        measured();
    const int64_t liveBefore = LiveAllocationCount();
    const size_t managedBefore = Managed::GetObjectCount();
    int64_t passes = 0;
    for (auto _ : state)
    {
        measured();
        ++passes;
    }
    state.counters["liveAllocationsPerPass"] = double(LiveAllocationCount() - liveBefore) / double(passes > 0 ? passes : 1);
    state.counters["managedObjectsPerPass"] = (double(Managed::GetObjectCount()) - double(managedBefore)) / double(passes > 0 ? passes : 1);
    ReportSpeedup(state, measured, baseline, kRepetitions);

    BatchScope::StopAll();
    BatchScope::End();
    BatchScope::s_CurrentGroup = -1;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        VornaEngine::Object::DestroyImmediateDefault(it->Get());
    VornaEngine::Object::DestroyImmediateDefault(material.Get());
    Managed::CollectGarbage();
}
BENCHMARK(ScrollPassOverCombiners);
