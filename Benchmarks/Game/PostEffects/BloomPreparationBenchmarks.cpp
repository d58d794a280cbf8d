// The bloom's per-frame preparation on llvmpipe (the device check and its four materials kept
// through EnsureMaterial), against reading the four cached material fields it leaves behind: the
// price of checking again every frame instead of once.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Camera/RenderLoops/GLESForwardLoopSetup.h"
#include "Benchmarks/Game/PostEffects/PostEffectBenchmarkShaders.h"
#include "Benchmarks/Game/RenderingBenchmarkRuntime.h"
#include "Game/GameNames.h"
#include "Game/PostEffects/BloomEffect.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"
#include "Tools/ContentBuilder/Assets/PostEffectShaderContent.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace bloompreparationbenchmarks
{
namespace Names = GameNames::PostEffects;

struct BloomFixture
{
    BloomFixture() : scene(objects, assets)
    {
        InvokeGraphicsClassRegistrations();
        StartRenderingBenchmarkRuntime("GamePostEffectBenchmarks");
        renderloopbenchmarks::StartGLESDeviceAndForwardLoop();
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

    VornaEngine::Shader* ShaderOf(const char* name) { return PostEffectBenchmarkShader(scene, sources, name); }

    // What a frame that trusted a first check would read instead.
    bool CachedFields() const
    {
        return bloom->effectSupported && bloom->blendMaterial.Get() != nullptr && bloom->flareMaterial.Get() != nullptr &&
               bloom->blurMaterial.Get() != nullptr && bloom->brightPassMaterial.Get() != nullptr;
    }

    std::vector<GameObject*> objects;
    std::vector<Object*> assets;
    std::deque<std::string> sources;
    forwardlooptest::ForwardLoopScene scene;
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
