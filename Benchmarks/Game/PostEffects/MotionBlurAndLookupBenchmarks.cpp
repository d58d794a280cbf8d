// One tiled camera-motion-blur frame on llvmpipe (temporaries, clamps, matrices, parameters and
// its velocity, tile, neighbourhood and reconstruction blits) against the same blits issued
// directly into textures taken once; and the lookup table's conversion of a 1024 × 32 strip
// against a plain copy of the strip's pixels.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Game/PostEffects/PostEffectBenchmarkScene.h"
#include "Game/GameNames.h"
#include "Game/PostEffects/CameraMotionBlurEffect.h"
#include "Game/PostEffects/ColorLookupEffect.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace motionandlookupbenchmarks
{
namespace Names = GameNames::PostEffects;
using VornaEngine::Graphics;
using VornaEngine::RenderTexture;

constexpr int32_t kImageSize = 256;

struct MotionBlurFixture : PostEffectBenchmarkScene
{
    MotionBlurFixture()
    {
        object = Managed::New<VornaEngine::GameObject>();
        object->ConstructNamed(System::String::New("MotionBlur").Get());
        object->AddComponentOfType<VornaEngine::Camera>();
        blur = object->AddComponentOfType<PostEffects::CameraMotionBlurEffect>().Get();
        blur->blurShader = ShaderOf(Names::kMotionBlurShader);
        blur->Start();
        source = RenderTexture::GetTemporaryWithFormat(kImageSize, kImageSize, 0, 7);
        destination = RenderTexture::GetTemporaryWithFormat(kImageSize, kImageSize, 0, 7);
        // The frame's own sizes: velocity at full size, tiles of maxVelocity 8.
        velocity = RenderTexture::GetTemporaryWithFormat(kImageSize, kImageSize, 0, 13);
        tileMax = RenderTexture::GetTemporaryWithFormat(kImageSize / 8, kImageSize / 8, 0, 13);
        neighbourMax = RenderTexture::GetTemporaryWithFormat(kImageSize / 8, kImageSize / 8, 0, 13);
    }
    void Frame() { blur->OnRenderImage(source.Get(), destination.Get()); }
    void DirectBlits()
    {
        VornaEngine::Material* material = blur->blurMaterial.Get();
        Graphics::BlitWithMaterialPass(source.Get(), velocity.Get(), material, 0);
        Graphics::BlitWithMaterialPass(velocity.Get(), tileMax.Get(), material, 2);
        Graphics::BlitWithMaterialPass(tileMax.Get(), neighbourMax.Get(), material, 3);
        Graphics::BlitWithMaterialPass(source.Get(), destination.Get(), material, 4);
    }

    Managed::Ref<VornaEngine::GameObject> object;
    PostEffects::CameraMotionBlurEffect* blur = nullptr;
    Managed::Ref<RenderTexture> source, destination, velocity, tileMax, neighbourMax;
};

void BM_TiledMotionBlurFrame(benchmark::State& state)
{
    static MotionBlurFixture* s_Fixture = new MotionBlurFixture();
    MotionBlurFixture& fixture = *s_Fixture;
    for (auto _ : state)
        fixture.Frame();
    ReportSpeedup(state, [&] { fixture.Frame(); }, [&] { fixture.DirectBlits(); }, 200);
}
BENCHMARK(BM_TiledMotionBlurFrame)->Unit(benchmark::kMicrosecond);

struct LookupFixture : PostEffectBenchmarkScene
{
    LookupFixture()
    {
        object = Managed::New<VornaEngine::GameObject>();
        object->ConstructNamed(System::String::New("Lookup").Get());
        object->AddComponentOfType<VornaEngine::Camera>();
        lookup = object->AddComponentOfType<PostEffects::ColorLookupEffect>().Get();
        strip = Managed::New<VornaEngine::Texture2D>();
        strip->ConstructWithMipmapLinear(1024, 32, 5, false, false);
        path = System::String::New("Grading/Strip.png");
    }
    void Convert() { lookup->Convert(strip.Get(), path.Get()); }
    // The strip's pixels read and copied into an array of their own, and nothing more.
    void PlainCopy()
    {
        Managed::Ref<System::Array> pixels = strip->GetPixelsDefault();
        Managed::Ref<System::Array> copy = System::Array::New(Managed::ClassOf<VornaEngine::Color>::Get(), pixels->GetLength());
        for (int32_t i = 0; i < pixels->GetLength(); ++i)
            copy->At<VornaEngine::Color>(i) = pixels->At<VornaEngine::Color>(i);
        benchmark::DoNotOptimize(copy.Get());
    }

    Managed::Ref<VornaEngine::GameObject> object;
    PostEffects::ColorLookupEffect* lookup = nullptr;
    Managed::Ref<VornaEngine::Texture2D> strip;
    Managed::Ref<System::String> path;
};

void BM_LookupStripConversion(benchmark::State& state)
{
    static LookupFixture* s_Fixture = new LookupFixture();
    LookupFixture& fixture = *s_Fixture;
    for (auto _ : state)
        fixture.Convert();
    ReportSpeedup(state, [&] { fixture.Convert(); }, [&] { fixture.PlainCopy(); }, 50);
}
BENCHMARK(BM_LookupStripConversion)->Unit(benchmark::kMillisecond);
} // namespace motionandlookupbenchmarks
