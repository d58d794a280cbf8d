// The bloom's per-frame preparation on llvmpipe (the device check and its four materials kept
// through EnsureMaterial), against reading the four cached material fields it leaves behind: the
// price of checking again every frame instead of once.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Game/PostEffects/PostEffectBenchmarkScene.h"
#include "Game/GameNames.h"
#include "Game/PostEffects/BloomEffect.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"

namespace bloompreparationbenchmarks
{
namespace Names = GameNames::PostEffects;

struct BloomFixture : PostEffectBenchmarkScene
{
    BloomFixture()
    {
        object = Managed::New<VornaEngine::GameObject>();
        object->ConstructNamed(System::String::New("Bloom").Get());
        object->AddComponentOfType<VornaEngine::Camera>();
        bloom = object->AddComponentOfType<PostEffects::BloomEffect>().Get();
        bloom->blendShader = ShaderOf(Names::kBloomBlendShader);
        bloom->flareShader = ShaderOf(Names::kLensFlareShader);
        bloom->blurShader = ShaderOf(Names::kBloomBlurShader);
        bloom->brightPassShader = ShaderOf(Names::kBloomBrightPassShader);
        bloom->PrepareResources();
    }

    // What a frame that trusted a first check would read instead.
    bool CachedFields() const
    {
        return bloom->effectSupported && bloom->blendMaterial.Get() != nullptr && bloom->flareMaterial.Get() != nullptr &&
               bloom->blurMaterial.Get() != nullptr && bloom->brightPassMaterial.Get() != nullptr;
    }

    Managed::Ref<VornaEngine::GameObject> object;
    PostEffects::BloomEffect* bloom = nullptr;
};

void BM_BloomPreparationEveryFrame(benchmark::State& state)
{
    static BloomFixture* s_Fixture = new BloomFixture();
    BloomFixture& fixture = *s_Fixture;
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.bloom->PrepareResources());
    ReportSpeedup(
        state, [&] { benchmark::DoNotOptimize(fixture.bloom->PrepareResources()); }, [&] { benchmark::DoNotOptimize(fixture.CachedFields()); },
        2000);
}
BENCHMARK(BM_BloomPreparationEveryFrame)->Unit(benchmark::kMicrosecond);
} // namespace bloompreparationbenchmarks
