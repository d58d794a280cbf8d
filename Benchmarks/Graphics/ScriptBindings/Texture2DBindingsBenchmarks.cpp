// Texture2D.SetPixels of 256 x 256 through the binding against the texture's own SetPixels.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
// Sizes both the texture and the colour array, so there is one colour per texel: 256 * 256 = 65536
// elements.
constexpr int32_t kTextureSize = 256;

// The device and the host are declared ahead of the managed references, so they are constructed
// first and destroyed last. The constructor body runs with both in place: it registers the
// classes, starts the host, and creates managed objects after that.
struct BenchmarkTexture
{
    BenchmarkTexture()
    {
        RegisterScriptHostClassesForTests();
        InvokeShadersClassRegistrations();
        InvokeGraphicsClassRegistrations();
        host.Start("TextureBindingsBenchmarks", {});
        managed = Managed::Ref<VornaEngine::Texture2D>(
            static_cast<VornaEngine::Texture2D*>(ScriptingObjectNew(&VornaEngine::Texture2D::StaticClass())));
        managed->ConstructWithFormat(kTextureSize, kTextureSize, 5, false);
        // A plain pointer to the native texture behind the managed one, taken after construction
        // has made it; the managed reference is what this struct holds on to.
        native = static_cast<Texture2D*>(static_cast<Object*>(managed->GetCachedPtr()));
        colors = System::Array::New(Managed::ClassOf<VornaEngine::Color>::Get(), int64_t(kTextureSize) * kTextureSize);
        // Red ramps from 0 to 1 along each row: element 255 gets 1.0 and element 256, the next
        // row's first, is back at 0.
        for (int32_t i = 0; i < colors->GetLength(); ++i)
            colors->At<VornaEngine::Color>(i) = VornaEngine::Color{float(i & 255) / 255.0f, 0.5f, 0.25f, 1.0f};
    }

    ScopedShaderTestDevice device;
    ScriptHostForTests host;
    Managed::Ref<VornaEngine::Texture2D> managed;
    Texture2D* native = nullptr;
    Managed::Ref<System::Array> colors;
};

void BM_Texture2DSetPixels(benchmark::State& state)
{
    // Static, so the host starts once however often the benchmark function is entered.
    static BenchmarkTexture s_Texture;
    BenchmarkTexture& t = s_Texture;
    auto measured = [&] { t.managed->SetPixelsDefault(t.colors.Get()); };
    auto baseline = [&] {
        // The cast reads the managed colours in place as ColorRGBAf, which relies on both types
        // having the same layout.
        t.native->SetPixels(0, 0, kTextureSize, kTextureSize, t.colors->GetLength(),
                            static_cast<const ColorRGBAf*>(t.colors->GetElementAddress(0, sizeof(ColorRGBAf))), 0, 0);
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20);
}

BENCHMARK(BM_Texture2DSetPixels)->Unit(benchmark::kMillisecond);
}
