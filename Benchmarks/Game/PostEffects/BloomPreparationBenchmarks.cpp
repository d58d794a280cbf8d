// The bloom on llvmpipe. Its per-frame preparation (the device check and its four materials kept
// through EnsureMaterial), against the same checks made plainly on the engine objects: the
// device's capabilities read for the effect, half-float targets and compute, then for each of the
// four pairs the shader and material found by instance ID, the shader supported and the material
// still made from it (it once read the four cached fields, checking nothing). And one fast-path
// frame of a 64 × 64
// image (its preparation, temporaries and settings), against the same blits issued directly into
// targets taken once.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Game/PostEffects/PostEffectBenchmarkScene.h"
#include "Game/GameNames.h"
#include "Game/PostEffects/BloomEffect.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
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
        const std::pair<VornaEngine::Shader*, VornaEngine::Material*> kept[] = {
            {bloom->blendShader.Get(), bloom->blendMaterial.Get()},
            {bloom->flareShader.Get(), bloom->flareMaterial.Get()},
            {bloom->blurShader.Get(), bloom->blurMaterial.Get()},
            {bloom->brightPassShader.Get(), bloom->brightPassMaterial.Get()},
        };
        for (const auto& [shader, material] : kept)
            pairs.push_back({static_cast<Object*>(shader->GetCachedPtr())->GetInstanceID(),
                             static_cast<Object*>(material->GetCachedPtr())->GetInstanceID()});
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
        SetVector(bloom->brightPassMaterial.Get(), Names::kThreshold, Vector4{t, t, t, t});
        Graphics::BlitWithMaterialPass(first.Get(), second.Get(), bloom->brightPassMaterial.Get(), 1);
        for (int32_t i = 0; i < bloom->bloomBlurIterations; ++i)
        {
            const float spread = (1.0f + float(i) * 0.25f) * bloom->blurSpread / 512.0f;
            SetVector(blur, Names::kOffsets, Vector4{0.0f, spread, 0.0f, 0.0f});
            Graphics::BlitWithMaterialPass(second.Get(), spare.Get(), blur, Passes::kBlurPass);
            SetVector(blur, Names::kOffsets, Vector4{spread, 0.0f, 0.0f, 0.0f});
            Graphics::BlitWithMaterialPass(spare.Get(), second.Get(), blur, Passes::kBlurPass);
        }
        blend->SetFloatByName(System::String::New(Names::kIntensity).Get(), bloom->bloomIntensity);
        blend->SetTextureByName(System::String::New(Names::kColorBuffer).Get(), source);
        Graphics::BlitWithMaterialPass(second.Get(), destination, blend, bloom->blendMode);
    }

    // The preparation's checks on the engine objects, as plain code makes them.
    bool PlainPreparation() const
    {
        const DeviceCapabilities& caps = GetDeviceCapabilities();
        const bool halfFloat = caps.supportsRenderTextures && caps.renderTextureFormatSupported[PostEffects::kHalfFloatFormat];
        const bool compute = caps.shaderLevel >= PostEffects::kComputeShaderLevel && caps.supportsComputeShaders;
        benchmark::DoNotOptimize(halfFloat);
        benchmark::DoNotOptimize(compute);
        bool supported = caps.supportsRenderTextures && caps.maxColorRenderTargets > 0;
        for (const auto& [shaderID, materialID] : pairs)
        {
            const auto* shader = static_cast<const ::Shader*>(Object::IDToPointer(shaderID));
            const auto* material = static_cast<const ::Material*>(Object::IDToPointer(materialID));
            supported = supported && shader != nullptr && shader->IsSupported() && material != nullptr &&
                        material->GetShaderOrError() == shader;
        }
        return supported;
    }

    // The instance IDs of the four shaders and the materials made from them.
    std::vector<std::pair<int32_t, int32_t>> pairs;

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
        state, [&] { benchmark::DoNotOptimize(fixture.bloom->PrepareResources()); },
        [&] { benchmark::DoNotOptimize(fixture.PlainPreparation()); }, 2000);
    if (fixture.PlainPreparation() != fixture.bloom->PrepareResources())
        state.SkipWithError("the plain checks disagree with the preparation");
}
BENCHMARK(BM_BloomPreparationEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_BloomFastFrame(benchmark::State& state)
{
    BloomFixture& f = Fixture();
    auto frame = BloomFixture::InDeviceFrame([&] { f.bloom->OnRenderImage(f.source, f.destination); });
    for (auto _ : state)
        frame();
    ReportSpeedup(state, frame, BloomFixture::InDeviceFrame([&] { f.DirectFrameBlits(); }), 200);
}
BENCHMARK(BM_BloomFastFrame)->Unit(benchmark::kMicrosecond);
} // namespace bloompreparationbenchmarks
