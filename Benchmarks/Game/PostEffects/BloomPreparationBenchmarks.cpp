// The bloom on llvmpipe. Its per-frame preparation (the device check and its four materials kept
// through EnsureMaterial), against reading the four cached material fields it leaves behind: the
// price of checking again every frame instead of once. And one fast-path frame of a 64 × 64
// image (its preparation, temporaries and settings), against the same blits issued directly into
// targets taken once.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Game/PostEffects/PostEffectBenchmarkScene.h"
#include "Game/GameNames.h"
#include "Game/PostEffects/BloomEffect.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Math/Vector4.h"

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
        bloom->quality = 0;
        bloom->PrepareResources();
        source = Wrap(renderloopbenchmarks::NewSquareRenderTexture(64));
        destination = Wrap(renderloopbenchmarks::NewSquareRenderTexture(64));
        bloom->OnRenderImage(source, destination);
        half = VornaEngine::RenderTexture::GetTemporaryWithFormat(32, 32, 0, PostEffects::kDefaultFrameFormat);
        for (Managed::Ref<VornaEngine::RenderTexture>* quarter : {&first, &second, &spare})
            *quarter = VornaEngine::RenderTexture::GetTemporaryWithFormat(16, 16, 0, PostEffects::kDefaultFrameFormat);
    }

    static VornaEngine::RenderTexture* Wrap(RenderTexture* texture)
    {
        return static_cast<VornaEngine::RenderTexture*>(GetOrCreateScriptingWrapper(texture));
    }

    static void SetVector(VornaEngine::Material* material, const char* name, const VornaEngine::Vector4& value)
    {
        material->SetVectorByName(System::String::New(name).Get(), value);
    }

    // The fast path's blits with their settings: the quarter image, its bright pass, two blur
    // iterations and the blend over the source.
    void DirectFrameBlits()
    {
        using VornaEngine::Graphics;
        using VornaEngine::Vector4;
        namespace Passes = PostEffects::bloomeffect;
        VornaEngine::Material* blend = bloom->blendMaterial.Get();
        VornaEngine::Material* blur = bloom->blurMaterial.Get();
        Graphics::Blit(source, half.Get());
        Graphics::BlitWithMaterialPass(half.Get(), first.Get(), blend, Passes::kQuarterDownsamplePass);
        const float t = bloom->bloomThreshold;
        SetVector(bloom->brightPassMaterial.Get(), Names::kThreshold, Vector4(t, t, t, t));
        Graphics::BlitWithMaterialPass(first.Get(), second.Get(), bloom->brightPassMaterial.Get(), 1);
        for (int32_t i = 0; i < bloom->bloomBlurIterations; ++i)
        {
            const float spread = (1.0f + float(i) * 0.25f) * bloom->blurSpread / 512.0f;
            SetVector(blur, Names::kOffsets, Vector4(0.0f, spread, 0.0f, 0.0f));
            Graphics::BlitWithMaterialPass(second.Get(), spare.Get(), blur, Passes::kBlurPass);
            SetVector(blur, Names::kOffsets, Vector4(spread, 0.0f, 0.0f, 0.0f));
            Graphics::BlitWithMaterialPass(spare.Get(), second.Get(), blur, Passes::kBlurPass);
        }
        blend->SetFloatByName(System::String::New(Names::kIntensity).Get(), bloom->bloomIntensity);
        blend->SetTextureByName(System::String::New(Names::kColorBuffer).Get(), source);
        Graphics::BlitWithMaterialPass(second.Get(), destination, blend, bloom->blendMode);
    }

    // What a frame that trusted a first check would read instead.
    bool CachedFields() const
    {
        return bloom->effectSupported && bloom->blendMaterial.Get() != nullptr && bloom->flareMaterial.Get() != nullptr &&
               bloom->blurMaterial.Get() != nullptr && bloom->brightPassMaterial.Get() != nullptr;
    }

    Managed::Ref<VornaEngine::GameObject> object;
    PostEffects::BloomEffect* bloom = nullptr;
    VornaEngine::RenderTexture* source = nullptr;
    VornaEngine::RenderTexture* destination = nullptr;
    Managed::Ref<VornaEngine::RenderTexture> half, first, second, spare;
};

BloomFixture& Fixture()
{
    static BloomFixture* s_Fixture = new BloomFixture();
    return *s_Fixture;
}

void BM_BloomPreparationEveryFrame(benchmark::State& state)
{
    BloomFixture& fixture = Fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.bloom->PrepareResources());
    ReportSpeedup(
        state, [&] { benchmark::DoNotOptimize(fixture.bloom->PrepareResources()); }, [&] { benchmark::DoNotOptimize(fixture.CachedFields()); },
        2000);
}
BENCHMARK(BM_BloomPreparationEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_BloomFastFrame(benchmark::State& state)
{
    BloomFixture& f = Fixture();
    auto frame = [&] { f.bloom->OnRenderImage(f.source, f.destination); };
    for (auto _ : state)
        frame();
    ReportSpeedup(state, frame, [&] { f.DirectFrameBlits(); }, 200);
}
BENCHMARK(BM_BloomFastFrame)->Unit(benchmark::kMicrosecond);
} // namespace bloompreparationbenchmarks
