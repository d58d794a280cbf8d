// The grain grid and an adaptive tonemapping frame on llvmpipe. The grid of a 1280 × 720 source
// (240 tiles, four vertices each through the GL calls) against the same vertices, with the same
// random draws, written through the device's immediate writer into its dynamic vertex buffer,
// after the same main-texture binding and orthographic matrix push and before the pop (it once
// left those out); the
// adaptive frame (its temporaries, pyramid and adaptation) against its blits issued directly into
// targets taken once.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Camera/RenderLoops/GLESForwardLoopSetup.h"
#include "Benchmarks/Game/PostEffects/PostEffectBenchmarkScene.h"
#include "Game/GameNames.h"
#include "Game/PostEffects/NoiseAndGrainEffect.h"
#include "Game/PostEffects/TonemappingEffect.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace lenseffectbenchmarks
{
namespace Names = GameNames::PostEffects;
using VornaEngine::Graphics;

// Sets up the targets, both effects and their materials once, so that the two benchmarks time only
// repeated drawing. Each effect's own work has a plain counterpart here, DirectGrid or
// DirectAdaptiveBlits, which borrows the effect's material and draws into the same destination.
// The benchmarks wrap both sides in InDeviceFrame before timing them. Since the materials and the
// adaptation texture are shared, a change made by one side is still there when the other runs.
struct LensFixture : PostEffectBenchmarkScene
{
    LensFixture()
    {
        source = Wrap(renderloopbenchmarks::NewSquareRenderTexture(64));
        destination = Wrap(renderloopbenchmarks::NewSquareRenderTexture(64));
        wide = Managed::New<VornaEngine::RenderTexture>();
        wide->ConstructWithFormat(1280, 720, 0, 7);
        object = Managed::New<VornaEngine::GameObject>();
        object->ConstructNamed(System::String::New("Lens").Get());
        object->AddComponentOfType<VornaEngine::Camera>();
        grain = object->AddComponentOfType<PostEffects::NoiseAndGrainEffect>().Get();
        grain->noiseShader = ShaderOf(Names::kGrainShader);
        // DirectGrid's 64.0f and 1/64 span rely on this texture being 64 texels wide and high, so
        // the sizes must change together.
        grain->noiseTexture = static_cast<VornaEngine::Texture2D*>(
            GetOrCreateScriptingWrapper(&scene.NewTexture(64, 64, std::vector<forwardlooptest::Pixel>(64 * 64, forwardlooptest::Pixel{128, 128, 128, 255}))));
        // Runs after the shader and texture are assigned; DirectGrid and the grid benchmark later
        // use noiseMaterial without checking it.
        grain->PrepareResources();
        tone = object->AddComponentOfType<PostEffects::TonemappingEffect>().Get();
        tone->tonemapShader = ShaderOf(Names::kTonemapperShader);
        tone->tonemapperType = 5;
        tone->adaptiveTextureSize = 64;
        // One whole frame runs before adaptationFormat is read below, and before the direct blits
        // borrow tonemapMaterial and adaptationTexture.
        tone->OnRenderImage(source, destination);
        // The direct blits' own targets: the square, its six levels.
        square = VornaEngine::RenderTexture::GetTemporaryWithFormat(64, 64, 0, tone->adaptationFormat);
        // Halving gives 32, 16, 8, 4, 2 and 1; the next integer halving gives 0 and ends the loop.
        // The 32 start is half of the square, which matches adaptiveTextureSize.
        for (int32_t size = 32; size >= 1; size /= 2)
            levels.push_back(VornaEngine::RenderTexture::GetTemporaryWithFormat(size, size, 0, tone->adaptationFormat));
    }

    static VornaEngine::RenderTexture* Wrap(RenderTexture* texture)
    {
        return static_cast<VornaEngine::RenderTexture*>(GetOrCreateScriptingWrapper(texture));
    }

    // The grid's 960 vertices straight into the device's immediate writer.
    void DirectGrid()
    {
        // The quads land in the 64 × 64 destination; wide is only bound as the main texture, and
        // its 1280 × 720 shape sets the tile proportions.
        VornaEngine::RenderTexture::SetActive(destination);
        grain->noiseMaterial->SetTextureByName(System::String::New(Names::kMainTexture).Get(), wide.Get());
        VornaEngine::GL::PushMatrix();
        VornaEngine::GL::LoadOrtho();
        grain->noiseMaterial->SetPass(0);
        GfxDevice& device = *CurrentGfxDevice();
        // A tile is 1/20 = 0.05 wide and 0.05 × 1.778 ≈ 0.0889 high, which makes it square in
        // source pixels (64 × 64). The height needs 1 / 0.0889 = 11.25 rows, hence 12, with the
        // last one reaching past the top edge to about 1.067.
        const float step = 1.0f / 20.0f, stepY = step * (1280.0f / 720.0f), span = 1.0f / 64.0f;
        device.ImmediateStart(GfxPrimitiveType::Quads, nullptr);
        for (int32_t column = 0; column < 20; ++column)
            for (int32_t row = 0; row < 12; ++row)
            {
                const float x = float(column) * step, y = float(row) * stepY;
                // Snaps the random offset down to a texel edge: a draw of 0.51 gives floor(32.64)
                // / 64 = 0.5. With the span of 1/64, each tile then covers exactly one noise
                // texel.
                const float u = std::floor(64.0f * VornaEngine::Random::Range(0.0f, 1.0f)) / 64.0f;
                const float v = std::floor(64.0f * VornaEngine::Random::Range(0.0f, 1.0f)) / 64.0f;
                const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                for (const auto& c : corners)
                {
                    // Both coordinate sets must be given before ImmediateAddVertex, which emits
                    // the vertex with the current values. Set 0 picks the noise texel, set 1 runs
                    // from 0 to 1 across the tile.
                    device.ImmediateSetTexCoord(0, u + c[0] * span, v + c[1] * span, 0.0f);
                    device.ImmediateSetTexCoord(1, c[0], c[1], 0.0f);
                    device.ImmediateAddVertex(x + c[0] * step, y + c[1] * stepY, 0.1f);
                }
            }
        device.ImmediateFinish();
        VornaEngine::GL::PopMatrix();
    }

    // The adaptive frame's blits alone.
    void DirectAdaptiveBlits()
    {
        VornaEngine::Material* material = tone->tonemapMaterial.Get();
        Graphics::Blit(source, square.Get());
        Graphics::BlitWithMaterialPass(square.Get(), levels[0].Get(), material, 1);
        // Five plain blits join the six levels. Writing i + 1 < size() rather than i < size() - 1
        // keeps the unsigned arithmetic from wrapping if the list were empty.
        for (size_t i = 0; i + 1 < levels.size(); ++i)
            Graphics::Blit(levels[i].Get(), levels[i + 1].Get());
        // Writes the 1 × 1 level into the effect's own adaptation texture, not a copy. No material
        // property is set in this method, so the passes use whatever values the material already
        // holds.
        Graphics::BlitWithMaterialPass(levels.back().Get(), tone->adaptationTexture.Get(), material, 2);
        Graphics::BlitWithMaterialPass(source, destination, material, 0);
    }

    Managed::Ref<VornaEngine::GameObject> object;
    VornaEngine::RenderTexture* source = nullptr;
    VornaEngine::RenderTexture* destination = nullptr;
    Managed::Ref<VornaEngine::RenderTexture> wide;
    Managed::Ref<VornaEngine::RenderTexture> square;
    // Ordered from largest to smallest; DirectAdaptiveBlits takes the front as the first reduction
    // and the back as the 1 × 1 result.
    std::vector<Managed::Ref<VornaEngine::RenderTexture>> levels;
    PostEffects::NoiseAndGrainEffect* grain = nullptr;
    PostEffects::TonemappingEffect* tone = nullptr;
};

LensFixture& Fixture()
{
    // Built on first use and never deleted, so its managed references are not released by a static
    // destructor at exit.
    static LensFixture* s_Fixture = new LensFixture();
    return *s_Fixture;
}

void BM_NoiseGridOf1280By720(benchmark::State& state)
{
    LensFixture& f = Fixture();
    // Calls DrawNoiseGrid directly, leaving the rest of the grain effect's frame out of the
    // timing, to match what DirectGrid draws.
    auto grid = LensFixture::InDeviceFrame([&] {
        PostEffects::NoiseAndGrainEffect::DrawNoiseGrid(f.wide.Get(), f.destination, f.grain->noiseMaterial.Get(), f.grain->noiseTexture.Get(), 0);
    });
    for (auto _ : state)
        grid();
    ReportSpeedup(state, grid, LensFixture::InDeviceFrame([&] { f.DirectGrid(); }), 200);
}
BENCHMARK(BM_NoiseGridOf1280By720)->Unit(benchmark::kMicrosecond);

void BM_AdaptiveTonemappingFrame(benchmark::State& state)
{
    LensFixture& f = Fixture();
    auto frame = LensFixture::InDeviceFrame([&] { f.tone->OnRenderImage(f.source, f.destination); });
    for (auto _ : state)
        frame();
    ReportSpeedup(state, frame, LensFixture::InDeviceFrame([&] { f.DirectAdaptiveBlits(); }), 100);
}
BENCHMARK(BM_AdaptiveTonemappingFrame)->Unit(benchmark::kMicrosecond);
} // namespace lenseffectbenchmarks
