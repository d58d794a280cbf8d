// The OpenGL ES device's hot paths on llvmpipe against plain GL in the same run: a cached
// texture bind that finds the texture already bound against a raw glBindTexture, and a
// steady-state pool acquire and release of a 4 KiB buffer against creating and deleting one.
// The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
bool QuietConsole(int, const char*, va_list)
{
    return false;
}

// One device for the whole run, on the shell's headless context.
GfxDeviceGLES& BenchDevice()
{
    static GfxDeviceGLES* s_Device = []() {
        SetPrintConsoleHook(&QuietConsole);
        SetRenderingAPIFromShell(3);
        GfxDevice* device = CreateBackendGfxDevice(kGfxRendererOpenGLES3x);
        SetPrintConsoleHook(nullptr);
        return static_cast<GfxDeviceGLES*>(device);
    }();
    return *s_Device;
}

constexpr int kBindsPerIteration = 1000;
constexpr GLsizeiptr kBufferSize = 4096;

struct BindFixture
{
    ApiGLES& api = BenchDevice().GetApi();
    GLuint texture = 0;
    BindFixture()
    {
        api.glGenTextures(1, &texture);
        api.BindTextureOnUnit(0, texture, kTexDim2D);
    }
    ~BindFixture() { api.DeleteTexture(texture); }
    void Cached()
    {
        for (int i = 0; i < kBindsPerIteration; ++i)
            api.BindTextureOnUnit(0, texture, kTexDim2D);
    }
    void Raw()
    {
        for (int i = 0; i < kBindsPerIteration; ++i)
            glBindTexture(GL_TEXTURE_2D, texture);
    }
};

static void BM_CachedBindOfTheBoundTexture(benchmark::State& state)
{
    BindFixture fixture;
    for (auto _ : state)
        fixture.Cached();
    state.SetItemsProcessed(state.iterations() * kBindsPerIteration);
    ReportSpeedup(state, [&] { fixture.Cached(); }, [&] { fixture.Raw(); }, 2000);
}
BENCHMARK(BM_CachedBindOfTheBoundTexture);

static void BM_RawBindTexture(benchmark::State& state)
{
    BindFixture fixture;
    for (auto _ : state)
        fixture.Raw();
    state.SetItemsProcessed(state.iterations() * kBindsPerIteration);
}
BENCHMARK(BM_RawBindTexture);

void PoolAcquireRelease()
{
    DataBufferGLES* buffer = BufferManagerGLES::Get().AcquireBuffer((int32_t)kBufferSize, 1, false);
    buffer->EnsureStorage((int32_t)kBufferSize);
    buffer->Release();
}

void CreateAndDeleteBuffer()
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    glBufferData(GL_COPY_WRITE_BUFFER, kBufferSize, nullptr, GL_DYNAMIC_DRAW);
    glDeleteBuffers(1, &name);
}

static void BM_PoolAcquireAndRelease4KiB(benchmark::State& state)
{
    BenchDevice();
    for (auto _ : state)
        PoolAcquireRelease();
    ReportSpeedup(state, &PoolAcquireRelease, &CreateAndDeleteBuffer, 20000);
}
BENCHMARK(BM_PoolAcquireAndRelease4KiB);

static void BM_GenBufferDataDelete4KiB(benchmark::State& state)
{
    BenchDevice();
    for (auto _ : state)
        CreateAndDeleteBuffer();
}
BENCHMARK(BM_GenBufferDataDelete4KiB);
}
