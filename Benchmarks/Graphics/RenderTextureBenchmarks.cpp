// A warm temporary pool's acquire and release against producing, creating and destroying a render
// texture each time, on the null renderer; the "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/null/GfxDeviceNull.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
// The static flag makes repeat calls return at once. Google Benchmark can enter a benchmark
// function several times while it settles on an iteration count, and the registrations must not
// run again each time.
void EnsureRenderTextureClasses()
{
    static bool s_Started = false;
    if (s_Started)
        return;
    InvokeCoreClassRegistrations();
    InvokeGraphicsClassRegistrations();
    StartRegisteredClassesForTests();
    s_Started = true;
}

void BM_TemporaryPoolAcquireRelease(benchmark::State& state)
{
    EnsureRenderTextureClasses();
    GfxDeviceNull device;
    device.GetMutableCapabilities().renderTextureFormatSupported[kRTFormatARGB32] = true;
    device.GetMutableCapabilities().maxRenderTextureSize = 4096;
    // The device lives on this stack frame, so the earlier one is kept here and put back before
    // the function returns; otherwise the installed pointer would dangle.
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    InstallGfxDevice(&device);
    TemporaryRenderTexturePool pool;
    auto measured = [&] {
        // The arguments are the same in every call and each texture is released before the next
        // acquire, so from the second call on the pool holds a matching texture.
        RenderTexture* texture = pool.Acquire(256, 256, kDepthFormat24, kRTFormatARGB32, 0, 0, 0, 1);
        benchmark::DoNotOptimize(texture);
        pool.Release(texture);
    };
    auto baseline = [&] {
        auto* texture = static_cast<RenderTexture*>(
            Object::Produce(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(256);
        texture->SetHeight(256);
        texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        texture->Create();
        benchmark::DoNotOptimize(texture);
        DestroySingleObject(texture);
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20000);
    // The pooled textures go while the device they were created on is still installed.
    pool.Cleanup();
    InstallGfxDevice(previous);
}
BENCHMARK(BM_TemporaryPoolAcquireRelease);
} // namespace
