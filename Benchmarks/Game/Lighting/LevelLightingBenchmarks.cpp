// The level lighting's per-frame apply with 32 vertex lights and nothing changed (every value
// compared with its pushed copy, the four nearest lights chosen again, nothing pushed), against
// a plain loop over the same 32 distances keeping the four nearest.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Game/RenderingBenchmarkRuntime.h"
#include "Game/World/LevelLighting.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Light.h"

namespace
{
constexpr int kVertexLights = 32;

Managed::Ref<VornaEngine::GameObject> MakeBenchmarkObject(const char* name, const VornaEngine::Vector3& position)
{
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New(name).Get());
    object->GetTransform()->SetPosition(position);
    return object;
}

VornaEngine::Vector3 LightPosition(int i)
{
    return VornaEngine::Vector3{float(i % 8) * 3.0f - 10.0f, float(i / 8) * 2.0f, 5.0f + float((i * 7) % 11)};
}
}

static void ApplyUnchangedVertexLights(benchmark::State& state)
{
    StartRenderingBenchmarkRuntime("GameLightingBenchmarks");
    std::vector<Managed::Ref<VornaEngine::GameObject>> objects;
    objects.push_back(MakeBenchmarkObject("BenchmarkCamera", VornaEngine::Vector3::GetZero()));
    static_cast<GameObject*>(objects.back()->GetCachedPtr())->SetTag(5);
    objects.back()->AddComponentOfType<VornaEngine::Camera>();
    for (int i = 0; i < kVertexLights; ++i)
    {
        objects.push_back(MakeBenchmarkObject("VertexLight", LightPosition(i)));
        auto& light = *static_cast<Light*>(objects.back()->AddComponentOfType<VornaEngine::Light>()->GetCachedPtr());
        light.GetWritableLightData().m_RenderMode = 2;
        light.RefreshLightData();
    }
    objects.push_back(MakeBenchmarkObject("Lighting", VornaEngine::Vector3::GetZero()));
    LevelLighting& lighting = *objects.back()->AddComponentOfType<LevelLighting>();
    lighting.mainLightFlag = false;
    lighting.vertexLightFlag = true;
    lighting.Rebuild();

    std::vector<VornaEngine::Vector3> positions;
    for (int i = 0; i < kVertexLights; ++i)
        positions.push_back(LightPosition(i));
    const VornaEngine::Vector3 reference{0.0f, 0.0f, 1.0f};
    std::array<float, 4> nearest{};
    auto baseline = [&] {
        nearest.fill(1e30f);
        for (const VornaEngine::Vector3& position : positions)
        {
            float distance = VornaEngine::Vector3::DistanceBetween(position, reference);
            for (float& slot : nearest)
                if (distance < slot)
                    std::swap(distance, slot);
        }
        benchmark::DoNotOptimize(nearest);
    };
    auto measured = [&] { lighting.ApplyLightGlobals(); };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        VornaEngine::Object::DestroyImmediateDefault(it->Get());
    LevelLighting::ClearRegistry();
    Managed::CollectGarbage();
}
BENCHMARK(ApplyUnchangedVertexLights);
