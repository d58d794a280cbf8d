// Mesh hot paths against plain baselines in the same run: editing the positions of a
// 65,000-vertex mesh and uploading its buffers on llvmpipe against one raw glBufferData of the
// same bytes, and converting 65,000 float colours to unorm8 through the channel conversion
// against a plain loop. The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <cstdarg>
#include <vector>

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
constexpr uint32_t kVertexCount = 65000;

bool QuietConsole(int, const char*, va_list)
{
    return false;
}

// One device and the mesh classes for the whole run.
GfxDevice& BenchDevice()
{
    static GfxDevice* s_Device = []() {
        SetPrintConsoleHook(&QuietConsole);
        SetRenderingAPIFromShell(3);
        GfxDevice* device = CreateBackendGfxDevice(kGfxRendererOpenGLES3x);
        SetPrintConsoleHook(nullptr);
        InstallGfxDevice(device);
        InvokeCoreClassRegistrations();
        InvokeMeshClassRegistrations();
        StartRegisteredClassesForTests();
        InitializeMeshVertexFormatManager();
        return device;
    }();
    return *s_Device;
}

struct UploadFixture
{
    GfxDevice& device = BenchDevice();
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    std::vector<Vector3f> positions;
    GLuint raw = 0;
    UploadFixture()
    {
        for (uint32_t i = 0; i < kVertexCount; ++i)
            positions.emplace_back(float(i % 251), float(i % 13), float(i));
        mesh->SetVertices(positions.data(), kVertexCount);
        mesh->UpdateDeviceBuffers();
        glGenBuffers(1, &raw);
    }
    ~UploadFixture()
    {
        glDeleteBuffers(1, &raw);
        DestroySingleObject(mesh);
    }
    void EditAndUpload()
    {
        positions[7].x += 1.0f;
        mesh->SetVertices(positions.data(), kVertexCount);
        mesh->UpdateDeviceBuffers();
    }
    void RawUpload()
    {
        positions[7].x += 1.0f;
        glBindBuffer(GL_ARRAY_BUFFER, raw);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kVertexCount * sizeof(Vector3f)), positions.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
};

static void BM_EditAndUpload65000Vertices(benchmark::State& state)
{
    UploadFixture fixture;
    for (auto _ : state)
        fixture.EditAndUpload();
    state.SetItemsProcessed(state.iterations() * kVertexCount);
    ReportSpeedup(state, [&] { fixture.EditAndUpload(); }, [&] { fixture.RawUpload(); }, 200);
}
BENCHMARK(BM_EditAndUpload65000Vertices);

static void BM_RawBufferData65000Vertices(benchmark::State& state)
{
    UploadFixture fixture;
    for (auto _ : state)
        fixture.RawUpload();
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_RawBufferData65000Vertices);

struct ColorFixture
{
    std::vector<float> floats;
    std::vector<uint8_t> bytes;
    VertexData source;
    VertexData destination;
    ColorFixture() : floats(size_t(kVertexCount) * 4), bytes(size_t(kVertexCount) * 4)
    {
        for (size_t i = 0; i < floats.size(); ++i)
            floats[i] = float(i % 300) / 255.0f - 0.1f;
        source.InitExternalChannel(floats.data(), kVertexCount, kVertexChannelColor, {kFormatFloat32, 4});
        destination.InitExternalChannel(bytes.data(), kVertexCount, kVertexChannelColor, {kFormatUNorm8, 4});
    }
    void Convert() { source.ConvertChannels(kVertexCount, 1u << kVertexChannelColor, destination); }
    void PlainLoop()
    {
        for (size_t i = 0; i < floats.size(); ++i)
        {
            const float v = floats[i];
            bytes[i] = v <= 0.0f ? 0 : v > 1.0f ? 255 : uint8_t(v * 255.0f + 0.5f);
        }
        benchmark::ClobberMemory();
    }
};

static void BM_ConvertFloatColorsToUNorm8(benchmark::State& state)
{
    ColorFixture fixture;
    for (auto _ : state)
        fixture.Convert();
    state.SetItemsProcessed(state.iterations() * kVertexCount);
    ReportSpeedup(state, [&] { fixture.Convert(); }, [&] { fixture.PlainLoop(); }, 200);
}
BENCHMARK(BM_ConvertFloatColorsToUNorm8);

static void BM_PlainLoopFloatColorsToUNorm8(benchmark::State& state)
{
    ColorFixture fixture;
    for (auto _ : state)
        fixture.PlainLoop();
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_PlainLoopFloatColorsToUNorm8);
}
