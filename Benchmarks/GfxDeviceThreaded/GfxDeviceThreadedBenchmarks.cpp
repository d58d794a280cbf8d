// The device client against the direct calls in the same run, over the null device: a frame of
// state changes, program bindings with their values and plugin events written through the client
// with the render thread replaying them (one frame ahead at most), the same frame
// forwarded by a client without a render thread, and the frame recorded once as a display list
// and called each frame. Each baseline makes the same calls on a null device directly. Program
// values written straight into the stream are timed against values prepared in a buffer first.
// The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgramStageValues.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDisplayList.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderPropertySheetReader.h"

namespace
{
constexpr int kCallsPerFrame = 500;
GpuProgram* const kProgram = reinterpret_cast<GpuProgram*>(uintptr_t(0x7000));

// One frame's calls: per draw a world matrix, a viewport, a program with 64 bytes of values and
// an event.
void MakeFrame(GfxDevice& device, const std::vector<uint8_t>& values)
{
    Matrix4x4f world = Matrix4x4f::identity;
    GpuProgramStageBindings bindings{};
    bindings.programs[0] = kProgram;
    bindings.parameterBuffers[0] = values.data();
    bindings.parameterSizes[0] = uint32_t(values.size());
    for (int i = 0; i < kCallsPerFrame; ++i)
    {
        world.Get(0, 3) = float(i);
        device.SetWorldMatrix(world);
        device.SetViewport(GfxRectInt{0, 0, 64 + (i & 7), 32});
        device.SetShadersMainThread(bindings);
        device.SendPluginDeviceEvent(i & 3);
    }
}

struct ClientDeleter
{
    void operator()(GfxDeviceClient* client) const
    {
        InstallGfxDevice(nullptr);
        VORNA_DELETE(client, kMemGfxDevice);
    }
};
using ClientPointer = std::unique_ptr<GfxDeviceClient, ClientDeleter>;

ClientPointer MakeClient(bool threaded)
{
    GfxDevice* real = CreateBackendGfxDevice(GfxDeviceRenderer::Null);
    GfxDeviceClient* client = static_cast<GfxDeviceClient*>(
        CreateGfxDeviceClient(GfxDeviceRenderer::Null, threaded ? kGfxCreateThreaded : 0u, real));
    InstallGfxDevice(client);
    return ClientPointer(client);
}

struct DirectDevice
{
    GfxDevice* device = CreateBackendGfxDevice(GfxDeviceRenderer::Null);
    ~DirectDevice() { VORNA_DELETE(device, kMemGfxDevice); }
};

// Times `frame` (the client's calls of one frame) against the same calls made directly. The
// client runs at most one frame ahead of the render thread: each frame ends with a fence and
// waits for the one before.
template <class Frame>
void BenchFramesAgainstDirectCalls(benchmark::State& state, GfxDeviceClient& client, const std::vector<uint8_t>& values,
                                   Frame&& frame)
{
    DirectDevice direct;
    uint32_t lastFence = client.IssueCPUFence();
    auto throughClient = [&] {
        frame();
        const uint32_t fence = client.IssueCPUFence();
        client.WaitOnCPUFence(lastFence);
        lastFence = fence;
    };
    auto directly = [&] { MakeFrame(*direct.device, values); };
    for (auto _ : state)
        throughClient();
    state.SetItemsProcessed(state.iterations() * kCallsPerFrame * 4);
    ReportSpeedup(state, throughClient, directly, 50);
    client.WaitOnCPUFence(lastFence);
}

void BenchClientFrame(benchmark::State& state, bool threaded)
{
    const std::vector<uint8_t> values(64, 1);
    ClientPointer client = MakeClient(threaded);
    BenchFramesAgainstDirectCalls(state, *client, values, [&] { MakeFrame(*client, values); });
}

void BM_ClientFrameBehindTheRenderThread(benchmark::State& state) { BenchClientFrame(state, true); }
BENCHMARK(BM_ClientFrameBehindTheRenderThread);

void BM_ClientFrameForwarded(benchmark::State& state) { BenchClientFrame(state, false); }
BENCHMARK(BM_ClientFrameForwarded);

// The frame recorded once; each frame calls the list (its values patched from an empty sheet).
void BM_DisplayListCallBehindTheRenderThread(benchmark::State& state)
{
    const std::vector<uint8_t> values(64, 1);
    ClientPointer client = MakeClient(true);
    client->StartDisplayList();
    MakeFrame(*client, values);
    GfxDisplayList* list = nullptr;
    if (!client->FinishDisplayList(&list, nullptr) || list == nullptr)
    {
        state.SkipWithError("the frame could not be recorded");
        return;
    }
    BenchFramesAgainstDirectCalls(state, *client, values, [&] { list->Call(nullptr); });
    list->Release(kMemGfxDevice);
}
BENCHMARK(BM_DisplayListCallBehindTheRenderThread);

// Program values from a parameter set and a sheet (four vectors and a matrix), bound through the
// client behind the render thread: written by the binding call straight into the stream, against
// the same values written into a temporary buffer first and copied into the stream by the call.
void BM_ProgramValuesWrittenInPlaceBehindTheRenderThread(benchmark::State& state)
{
    const char* const names[4] = {"_BenchTintA", "_BenchTintB", "_BenchTintC", "_BenchTintD"};
    ProgramParameterSet set;
    ShaderPropertySheet sheet(kMemTempAlloc);
    for (const char* name : names)
    {
        set.AddValueParam(name, 0, 0, kShaderParamFloat, 4, -1, nullptr);
        sheet.SetVector(InternShaderPropertyName(name), Vector4f(1.0f, 2.0f, 3.0f, 4.0f));
    }
    set.AddMatrixParam("_BenchFrame", 1, 0, kShaderParamFloat, 4, 4, -1, nullptr);
    sheet.SetMatrix(InternShaderPropertyName("_BenchFrame"), Matrix4x4f::identity);
    set.MakeReady();
    const ShaderPropertySheetReader reader(sheet);
    const GpuProgramStageParameters stages{{kProgram}, {&set}, &reader, &reader};
    ClientPointer client = MakeClient(true);
    uint32_t lastFence = client->IssueCPUFence();
    auto endFrame = [&] {
        const uint32_t fence = client->IssueCPUFence();
        client->WaitOnCPUFence(lastFence);
        lastFence = fence;
    };
    auto inPlace = [&] {
        for (int i = 0; i < kCallsPerFrame; ++i)
            client->SetShadersWithParameters(stages);
        endFrame();
    };
    dynamic_array<uint8_t> values(kMemTempAlloc);
    auto prepared = [&] {
        for (int i = 0; i < kCallsPerFrame; ++i)
        {
            values.resize_uninitialized(0);
            GpuProgramStageBindings bindings;
            PrepareGpuProgramStageValues(stages, client->GetBuiltinParamValues(), values, bindings);
            client->SetShadersMainThread(bindings);
        }
        endFrame();
    };
    for (auto _ : state)
        inPlace();
    state.SetItemsProcessed(state.iterations() * kCallsPerFrame);
    ReportSpeedup(state, inPlace, prepared, 50);
    client->WaitOnCPUFence(lastFence);
}
BENCHMARK(BM_ProgramValuesWrittenInPlaceBehindTheRenderThread);
} // namespace
