// One tiled camera-motion-blur frame on llvmpipe (temporaries, clamps, matrices, parameters and
// its velocity, tile, neighbourhood and reconstruction blits) against the same blits issued
// directly into textures taken once; and the lookup table's conversion of a 1024 × 32 strip
// against the same steps written plainly: the strip's pixels read, put in the table's order and
// set into a new 32 × 32 × 32 texture of the table's format that replaces the last one (it once
// only copied the pixels, leaving out the table the conversion makes).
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
#include "ScriptingAPI/Graphics/Texture3D.h"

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
    auto frame = MotionBlurFixture::InDeviceFrame([&] { fixture.Frame(); });
    for (auto _ : state)
        frame();
    ReportSpeedup(state, frame, MotionBlurFixture::InDeviceFrame([&] { fixture.DirectBlits(); }), 200);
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
    // Texel (i, j, k) of the table is pixel (k·n + i, n − 1 − j) of the strip.
    void PlainTable()
    {
        using VornaEngine::Color;
        const int32_t n = strip->GetHeight();
        Managed::Ref<System::Array> pixels = strip->GetPixelsDefault();
        Managed::Ref<System::Array> colors = System::Array::New(Managed::ClassOf<Color>::Get(), pixels->GetLength());
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j)
                for (int32_t k = 0; k < n; ++k)
                    colors->At<Color>(i + n * j + n * n * k) = pixels->At<Color>(i + n * k + n * n * (n - 1 - j));
        if (table)
            VornaEngine::Object::DestroyImmediateDefault(table.Get());
        table = Managed::New<VornaEngine::Texture3D>();
        table->Construct(n, n, n, kTableFormat, false);
        table->SetPixelsDefault(colors.Get());
        table->ApplyDefault();
    }

    // The conversion's table format (ARGB32, eight bits a channel).
    static constexpr int32_t kTableFormat = 5;
    Managed::Ref<VornaEngine::Texture3D> table;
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
    ReportSpeedup(state, [&] { fixture.Convert(); }, [&] { fixture.PlainTable(); }, 50);
}
BENCHMARK(BM_LookupStripConversion)->Unit(benchmark::kMillisecond);
} // namespace motionandlookupbenchmarks
