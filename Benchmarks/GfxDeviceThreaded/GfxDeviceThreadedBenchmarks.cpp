// The device client against plain code in the same run, over the null device: a frame of state
// changes, program bindings with their values and plugin events written through the client with
// the render thread replaying them (one frame ahead at most), the same frame forwarded by a
// client without a render thread, and the frame recorded once as a display list and called each
// frame. Behind a render thread the baseline is a plain render thread: the frame's calls written
// as plain records into one of two buffers, handed over under a lock and replayed on a null
// device by a worker thread, the main thread waiting for the frame before (for the display list,
// a list of such records kept and replayed each frame); they once made the calls on the main
// thread, with no thread to hand them to, and later bound a fixed program on replay instead of
// the one the record carries. Forwarded, the baseline makes the same calls on a null
// device directly. Program values written straight into the stream are timed against values
// prepared in a buffer first. The "speedup" counter is baseline time / measured time; for the
// client's frames, the median of rounds that alternate the two.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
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

// A plain render thread over a null device. A frame's calls go as plain records into one of
// two buffers; Submit hands the frame to the worker, which replays it, and waits until the frame
// before has been replayed. A frame kept with Keep is replayed instead of the buffer.
class PlainRenderThread
{
public:
    PlainRenderThread() : m_Worker([this] { Run(); }) {}
    ~PlainRenderThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Quit = true;
        }
        m_Wake.notify_all();
        m_Worker.join();
    }

    // The frame's calls, as MakeFrame makes them, into the buffer being written.
    void RecordFrame(const std::vector<uint8_t>& values)
    {
        std::vector<uint8_t>& out = m_Buffers[m_Submitted % 2];
        out.clear();
        Matrix4x4f world = Matrix4x4f::identity;
        for (int i = 0; i < kCallsPerFrame; ++i)
        {
            world.Get(0, 3) = float(i);
            Append(out, kWorld, &world, sizeof(world));
            const GfxRectInt viewport{0, 0, 64 + (i & 7), 32};
            Append(out, kViewport, &viewport, sizeof(viewport));
            AppendShaders(out, kProgram, values);
            const int event = i & 3;
            Append(out, kEvent, &event, sizeof(event));
        }
    }
    // The buffer just recorded becomes the frame replayed at every submit.
    void Keep() { m_Kept = m_Buffers[m_Submitted % 2]; }

    void Submit()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        ++m_Submitted;
        m_Wake.notify_all();
        m_Done.wait(lock, [this] { return m_Replayed + 1 >= m_Submitted; });
    }
    void Finish()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Done.wait(lock, [this] { return m_Replayed == m_Submitted; });
    }

private:
    enum Kind : uint8_t
    {
        kWorld,
        kViewport,
        kShaders,
        kEvent
    };
    static void Append(std::vector<uint8_t>& out, Kind kind, const void* data, size_t size)
    {
        const size_t at = out.size();
        out.resize(at + 1 + sizeof(uint32_t) + size);
        out[at] = kind;
        const uint32_t length = uint32_t(size);
        std::memcpy(&out[at + 1], &length, sizeof(length));
        std::memcpy(&out[at + 1 + sizeof(length)], data, size);
    }
    // The program to bind, then its values.
    static void AppendShaders(std::vector<uint8_t>& out, GpuProgram* program, const std::vector<uint8_t>& values)
    {
        const size_t at = out.size();
        const uint32_t length = uint32_t(sizeof(program) + values.size());
        out.resize(at + 1 + sizeof(length) + length);
        out[at] = kShaders;
        std::memcpy(&out[at + 1], &length, sizeof(length));
        std::memcpy(&out[at + 1 + sizeof(length)], &program, sizeof(program));
        std::memcpy(&out[at + 1 + sizeof(length) + sizeof(program)], values.data(), values.size());
    }
    void Replay(const std::vector<uint8_t>& frame)
    {
        GfxDevice& device = *m_Device.device;
        for (size_t at = 0; at < frame.size();)
        {
            const Kind kind = Kind(frame[at]);
            uint32_t length = 0;
            std::memcpy(&length, &frame[at + 1], sizeof(length));
            const uint8_t* data = &frame[at + 1 + sizeof(length)];
            switch (kind)
            {
                case kWorld:
                {
                    Matrix4x4f world;
                    std::memcpy(&world, data, sizeof(world));
                    device.SetWorldMatrix(world);
                    break;
                }
                case kViewport:
                {
                    GfxRectInt viewport;
                    std::memcpy(&viewport, data, sizeof(viewport));
                    device.SetViewport(viewport);
                    break;
                }
                case kShaders:
                {
                    GpuProgramStageBindings bindings{};
                    std::memcpy(&bindings.programs[0], data, sizeof(GpuProgram*));
                    bindings.parameterBuffers[0] = data + sizeof(GpuProgram*);
                    bindings.parameterSizes[0] = length - uint32_t(sizeof(GpuProgram*));
                    device.SetShadersMainThread(bindings);
                    break;
                }
                case kEvent:
                {
                    int event = 0;
                    std::memcpy(&event, data, sizeof(event));
                    device.SendPluginDeviceEvent(event);
                    break;
                }
            }
            at += 1 + sizeof(length) + length;
        }
    }
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        while (true)
        {
            m_Wake.wait(lock, [this] { return m_Quit || m_Replayed < m_Submitted; });
            if (m_Replayed == m_Submitted)
                return;
            const std::vector<uint8_t>& frame = m_Kept.empty() ? m_Buffers[m_Replayed % 2] : m_Kept;
            lock.unlock();
            Replay(frame);
            lock.lock();
            ++m_Replayed;
            m_Done.notify_all();
        }
    }

    DirectDevice m_Device;
    std::vector<uint8_t> m_Buffers[2];
    std::vector<uint8_t> m_Kept;
    std::mutex m_Mutex;
    std::condition_variable m_Wake, m_Done;
    uint64_t m_Submitted = 0, m_Replayed = 0;
    bool m_Quit = false;
    std::thread m_Worker;
};

// The speedup of frames that hand work to another thread, on a machine other processes load: the
// two forms alternate over rounds of `repetitions`, and the median round's ratio is reported, so
// that a round the scheduler delayed does not decide the figure for one side.
template <class Measured, class Baseline>
void ReportAlternatedSpeedup(benchmark::State& state, Measured&& measured, Baseline&& baseline, int repetitions)
{
    constexpr int kRounds = 7;
    measured();
    baseline();
    double ratios[kRounds];
    for (double& ratio : ratios)
    {
        const double measuredSeconds = SecondsFor(measured, repetitions);
        ratio = SecondsFor(baseline, repetitions) / measuredSeconds;
    }
    std::nth_element(ratios, ratios + kRounds / 2, ratios + kRounds);
    state.counters["speedup"] = ratios[kRounds / 2];
}

// Times `frame` (the client's calls of one frame) against the same calls made directly. The
// client runs at most one frame ahead of the render thread: each frame ends with a fence and
// waits for the one before.
// Behind a render thread the baseline is the plain render thread's frame.
template <class Frame, class Baseline>
void BenchFramesAgainst(benchmark::State& state, GfxDeviceClient& client, Frame&& frame, Baseline&& baseline)
{
    uint32_t lastFence = client.IssueCPUFence();
    auto throughClient = [&] {
        frame();
        const uint32_t fence = client.IssueCPUFence();
        client.WaitOnCPUFence(lastFence);
        lastFence = fence;
    };
    for (auto _ : state)
        throughClient();
    state.SetItemsProcessed(state.iterations() * kCallsPerFrame * 4);
    ReportAlternatedSpeedup(state, throughClient, baseline, 50);
    client.WaitOnCPUFence(lastFence);
}

void BenchClientFrame(benchmark::State& state, bool threaded)
{
    const std::vector<uint8_t> values(64, 1);
    ClientPointer client = MakeClient(threaded);
    auto frame = [&] { MakeFrame(*client, values); };
    if (!threaded)
    {
        DirectDevice direct;
        BenchFramesAgainst(state, *client, frame, [&] { MakeFrame(*direct.device, values); });
        return;
    }
    PlainRenderThread plain;
    BenchFramesAgainst(state, *client, frame, [&] {
        plain.RecordFrame(values);
        plain.Submit();
    });
    plain.Finish();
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
    PlainRenderThread plain;
    plain.RecordFrame(values);
    plain.Keep();
    BenchFramesAgainst(state, *client, [&] { list->Call(nullptr); }, [&] { plain.Submit(); });
    plain.Finish();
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
