// The device client over the recording test device and the null device: the same calls made
// through the client (with and without a render thread) reach the real device as the direct calls
// do; creation modes and the client's log line; state interning, presents, fences, context
// ownership, staged buffer writes, program values written in place, dynamic geometry and the shared
// declaration cache; frames run on the null device behind the render thread; one program command
// serves every queued request.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxAutoreleasePoolHooks.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramStageValues.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderPropertySheetReader.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/Runtime/GfxDevice/threaded/LoggingGfxDevice.h"

namespace
{
struct ClientDeleter
{
    void operator()(GfxDevice* device) const { VORNA_DELETE(device, kMemGfxDevice); }
};
using ClientPointer = std::unique_ptr<GfxDeviceClient, ClientDeleter>;

ClientPointer MakeClient(GfxDevice* real, bool threaded)
{
    GfxDevice* device = CreateGfxDeviceClient(real->GetRenderer(), threaded ? kGfxCreateThreaded : 0u, real);
    return ClientPointer(static_cast<GfxDeviceClient*>(device));
}

// A frame's worth of the calls the renderers make: targets, state, buffers written whole and
// through a mapping, a draw, dynamic geometry and a present.
void DrawScene(GfxDevice& device, uint32_t seed)
{
    RenderSurfaceBase* color = device.NewColorSurface(20 + seed, 64, 32, 1, 1, TextureDimension::Tex2D, GfxRenderTextureFormat::RGB565, RenderSurfaceFlags::None);
    RenderSurfaceBase* depth = device.NewDepthSurface(40 + seed, 64, 32, 1, TextureDimension::Tex2D, GfxDepthFormat::Depth24, RenderSurfaceFlags::None);
    RenderSurfaceSetup setup = {};
    setup.color[0] = color;
    setup.depth = depth;
    setup.colorCount = 1;
    device.SetRenderTargets(setup);
    device.SetViewport(GfxRectInt{0, 0, 64, 32});
    device.SetScissorRect(GfxRectInt{1, 2, 30, 20});
    const float clearColor[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    device.Clear(GfxClearFlags::All, clearColor, 1.0f, int32_t(seed));
    device.DisableScissor();
    StencilStateDesc stencil = {};
    stencil.enabled = 1;
    device.SetStencilState(device.CreateStencilState(stencil), 3);
    device.SetWindingFlip(seed % 2 == 1);

    std::vector<uint8_t> vertices(96);
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = uint8_t(i * 3 + seed);
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    GfxBuffer* vertexBuffer = device.NewVertexBuffer();
    device.WriteBufferData(vertexBuffer, GfxBufferMode::Dynamic, 0, uint32_t(vertices.size()), vertices.data());
    GfxBuffer* indexBuffer = device.NewIndexBuffer();
    device.WriteBufferData(indexBuffer, GfxBufferMode::Static, 0, sizeof(indices), indices);
    uint8_t* mapped = static_cast<uint8_t*>(device.BeginBufferWrite(vertexBuffer, 16, 32));
    for (int32_t i = 0; i < 32; ++i)
        mapped[i] = uint8_t(200 + i + seed);
    device.EndBufferWrite(vertexBuffer, 32);

    VertexChannelLayout layout = {};
    layout.channels[0].format = 0;
    layout.channels[0].dimension = 3;
    VertexDeclaration* declaration = device.LookupVertexDeclaration(layout);
    VertexInputBindings bindings = {};
    bindings.Init();
    const VertexStreamSource streams[1] = {{vertexBuffer, 24, 0}};
    const DrawBuffersRange ranges[1] = {{0, 0, 6, 0, 0, 4, 1, 0}};
    device.DrawFromBuffers(indexBuffer, streams, 1, ranges, 1, declaration, bindings);

    DynamicVBOChunkHandle chunk;
    DynamicVBO& vbo = device.GetDynamicVBO();
    if (vbo.GetChunk(12, 4, 6, kPrimitiveTriangles, &chunk))
    {
        std::memcpy(chunk.vertexPointer, vertices.data(), 48);
        std::memcpy(chunk.indexPointer, indices, sizeof(indices));
        vbo.ReleaseChunk(chunk, 4, 6);
        vbo.DrawChunk(chunk, bindings, 1, declaration, nullptr, 0);
    }
    device.FreeBuffer(indexBuffer);
    device.FreeBuffer(vertexBuffer);
    device.DeleteSurface(&color);
    device.DeleteSurface(&depth);
    device.PresentFrame();
}

std::vector<uint8_t> BufferBytes(const RecordingGfxDevice& device, int32_t id)
{
    const RecordingBuffer* buffer = device.FindBuffer(id);
    return buffer != nullptr ? buffer->bytes : std::vector<uint8_t>();
}

TEST(GfxDeviceClient, CallsThroughTheClientReachTheRealDeviceAsDirectCallsDo)
{
    RecordingGfxDevice direct;
    DrawScene(direct, 1);
    DrawScene(direct, 2);
    for (bool threaded : {false, true})
    {
        RecordingGfxDevice* real = VORNA_NEW(RecordingGfxDevice, kMemGfxDevice)();
        ClientPointer client = MakeClient(real, threaded);
        ASSERT_NE(nullptr, client);
        EXPECT_EQ(threaded ? kGfxThreadingModeThreaded : kGfxThreadingModeNonThreaded, GetGfxThreadingMode());
        // Linking the real device takes and gives back its context: those do not reach its log.
        real->ClearCalls();
        DrawScene(*client, 1);
        DrawScene(*client, 2);
        client->FinishCommands();
        EXPECT_EQ(direct.calls, real->calls) << "threaded " << threaded;
        EXPECT_EQ(GfxRectInt({0, 0, 64, 32}).width, client->GetViewport().width);
        EXPECT_FALSE(client->IsScissorEnabled());
    }
}

TEST(GfxDeviceClient, CreationReportsItsModeAndLogsTheClientLine)
{
    const struct
    {
        uint32_t flags;
        GfxDeviceRenderer renderer;
        bool created;
        GfxThreadingMode mode;
    } cases[] = {
        {kGfxCreateThreaded, GfxDeviceRenderer::Null, true, kGfxThreadingModeThreaded},
        {0, GfxDeviceRenderer::Null, true, kGfxThreadingModeNonThreaded},
        {kGfxCreateThreaded, GfxDeviceRenderer(5), false, kGfxThreadingModeDirect},
    };
    for (const auto& c : cases)
    {
        testing::internal::CaptureStdout();
        GfxDevice* device = CreateDeviceWithOptionalClient(c.renderer, c.flags);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.created, device != nullptr);
        EXPECT_EQ(c.mode, GetGfxThreadingMode());
        EXPECT_NE(std::string::npos,
                  printed.find(std::string("GfxDevice: creating device client; threaded=") + ((c.flags & 1) ? "1" : "0")));
        if (device != nullptr)
        {
            EXPECT_NE(nullptr, dynamic_cast<GfxDeviceClient*>(device));
            EXPECT_EQ(GfxDeviceRenderer::Null, device->GetRenderer());
            VORNA_DELETE(device, kMemGfxDevice);
        }
    }
    EXPECT_EQ(nullptr, ThreadedVertexDeclarationCache::GetShared());
}

// The calls the real device received, in order, without those of linking it.
class ThreadedClientOverLog : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Real = VORNA_NEW(LoggingGfxDevice, kMemGfxDevice)();
        m_Client = MakeClient(m_Real, true);
        ASSERT_NE(nullptr, m_Client);
        m_Client->FinishCommands();
        m_Real->log.clear();
    }
    std::vector<std::string> Executed()
    {
        m_Client->FinishCommands();
        std::vector<std::string> calls;
        for (const std::string& call : m_Real->log)
            if (call != "FinishCommands")
                calls.push_back(call);
        m_Real->log.clear();
        return calls;
    }
    size_t CountOf(const std::vector<std::string>& calls, const std::string& name)
    {
        size_t count = 0;
        for (const std::string& call : calls)
            count += call.compare(0, name.size(), name) == 0 ? 1 : 0;
        return count;
    }

    LoggingGfxDevice* m_Real = nullptr;
    ClientPointer m_Client;
};

TEST_F(ThreadedClientOverLog, EqualDescriptionsShareOneRecordAndOneCreateCommand)
{
    BlendStateDesc blend = {};
    blend.writeMask = 15;
    DeviceBlendState* first = m_Client->CreateBlendState(blend);
    DeviceBlendState* second = m_Client->CreateBlendState(blend);
    blend.srcColor = 2;
    DeviceBlendState* other = m_Client->CreateBlendState(blend);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    EXPECT_EQ(2u, CountOf(Executed(), "CreateBlendState"));
}

TEST_F(ThreadedClientOverLog, AProjectionFlipOfTheCurrentValueSendsNothing)
{
    m_Client->SetProjectionFlipY(false);
    m_Client->SetProjectionFlipY(true);
    m_Client->SetProjectionFlipY(true);
    EXPECT_EQ(std::vector<std::string>{"SetProjectionFlipY true"}, Executed());
}

TEST_F(ThreadedClientOverLog, TwoPresentsWithoutAFrameAskForOneSignalAndTheFrameWaitsOnce)
{
    m_Client->BeginFrame();
    m_Client->EndFrame();
    m_Client->PresentFrame();
    EXPECT_TRUE(m_Client->IsPresentPending());
    m_Client->PresentFrame();
    m_Client->BeginFrame();
    EXPECT_FALSE(m_Client->IsPresentPending());
    m_Client->EndFrame();
    // A second wait would block here: only one signal was asked for and given.
    EXPECT_EQ(2u, CountOf(Executed(), "PresentFrame"));
}

TEST_F(ThreadedClientOverLog, FencesCountFromOneAndAFenceBeyondTheLastIsRefused)
{
    EXPECT_EQ(1u, m_Client->GetNextCPUFence());
    const uint32_t first = m_Client->IssueCPUFence();
    const uint32_t second = m_Client->IssueCPUFence();
    EXPECT_EQ(1u, first);
    EXPECT_EQ(2u, second);
    m_Client->WaitOnCPUFence(second);
    EXPECT_EQ(2u, m_Client->GetWorker().GetCompletedFences());
    LogRecorderForTests log;
    m_Client->WaitOnCPUFence(second + 1);
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("CPU fence is invalid or very old!", log.entries[0].message);
}

TEST_F(ThreadedClientOverLog, NestedContextOwnershipHandsTheContextOverOnce)
{
    m_Client->TakeContextOwnership();
    m_Client->TakeContextOwnership();
    EXPECT_FALSE(m_Client->IsSerializing());
    // Inside ownership the client calls the real device itself.
    m_Client->SetWindingFlip(true);
    m_Client->GiveUpContextOwnership();
    EXPECT_FALSE(m_Client->IsSerializing());
    m_Client->GiveUpContextOwnership();
    EXPECT_TRUE(m_Client->IsSerializing());
    EXPECT_EQ((std::vector<std::string>{"GiveUpContextOwnership", "TakeContextOwnership", "SetWindingFlip true",
                                        "GiveUpContextOwnership", "TakeContextOwnership"}),
              Executed());
}

// A device whose context reset brings other main surfaces, as a new context's back buffer does.
class ContextResetDevice : public RecordingGfxDevice
{
public:
    mutable RenderSurfaceBase contextColor{};
    mutable RenderSurfaceBase contextDepth{};
    bool wasReset = false;
    void ResetStateForContext() override { wasReset = true; }
    RenderSurfaceBase* GetMainColorSurface() const override
    {
        return wasReset ? &contextColor : RecordingGfxDevice::GetMainColorSurface();
    }
    RenderSurfaceBase* GetMainDepthSurface() const override
    {
        return wasReset ? &contextDepth : RecordingGfxDevice::GetMainDepthSurface();
    }
};

TEST(GfxDeviceClient, AContextResetPointsTheClientsMainSurfacesAtTheNewContextsOnes)
{
    for (bool threaded : {false, true})
    {
        ContextResetDevice* real = VORNA_NEW(ContextResetDevice, kMemGfxDevice)();
        real->contextColor.width = 320;
        real->contextColor.height = 200;
        real->contextColor.isColor = 1;
        real->contextDepth.width = 320;
        real->contextDepth.height = 200;
        ClientPointer client = MakeClient(real, threaded);
        ASSERT_NE(nullptr, client);
        RenderSurfaceBase* color = client->GetMainColorSurface();
        RenderSurfaceBase* depth = client->GetMainDepthSurface();
        ASSERT_NE(nullptr, color);
        ASSERT_NE(nullptr, depth);
        client->ResetStateForContext();
        EXPECT_TRUE(real->wasReset) << "threaded " << threaded;
        // Callers keep the records they hold; the records now lead to the new context's surfaces.
        EXPECT_EQ(color, client->GetMainColorSurface());
        EXPECT_EQ(depth, client->GetMainDepthSurface());
        EXPECT_EQ(&real->contextColor, gfxclient::Real(color)) << "threaded " << threaded;
        EXPECT_EQ(&real->contextDepth, gfxclient::Real(depth)) << "threaded " << threaded;
        EXPECT_EQ(320, color->width);
        EXPECT_EQ(200, depth->height);
        EXPECT_EQ(1, color->isBackBuffer);
        EXPECT_EQ(1, depth->isBackBuffer);
        // The main target set afterwards is the new context's.
        real->ClearCalls();
        RenderSurfaceSetup setup = {};
        setup.color[0] = color;
        setup.depth = depth;
        setup.colorCount = 1;
        client->SetRenderTargets(setup);
        client->FinishCommands();
        EXPECT_EQ(&real->contextColor, real->lastSetup.color[0]) << "threaded " << threaded;
    }
}

TEST(GfxDeviceClient, AStagedWriteMustLieInsideTheRealBuffer)
{
    RecordingGfxDevice* real = VORNA_NEW(RecordingGfxDevice, kMemGfxDevice)();
    ClientPointer client = MakeClient(real, true);
    GfxBuffer* buffer = client->NewVertexBuffer();
    std::vector<uint8_t> zeros(64, 0);
    client->WriteBufferData(buffer, GfxBufferMode::Dynamic, 0, 64, zeros.data());
    LogRecorderForTests log;
    for (uint32_t offset : {32u, 33u})
    {
        uint8_t* staged = static_cast<uint8_t*>(client->BeginBufferWrite(buffer, offset, 32));
        std::memset(staged, int(offset), 32);
        client->EndBufferWrite(buffer, 32);
    }
    // Offset and size 0 stage the whole buffer; nothing written sends nothing.
    void* whole = client->BeginBufferWrite(buffer, 0, 0);
    EXPECT_NE(nullptr, whole);
    client->EndBufferWrite(buffer, 0);
    client->FinishCommands();
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("Illegal offset/size in BeginBufferWrite()", log.entries[0].message);
    const std::vector<uint8_t> bytes = BufferBytes(*real, 1);
    ASSERT_EQ(64u, bytes.size());
    EXPECT_EQ(0, bytes[31]);
    EXPECT_EQ(32, bytes[32]);
    EXPECT_EQ(32, bytes[63]);
    client->FreeBuffer(buffer);
}

// A recording device whose render thread waits inside a plugin event until it is let go.
class HeldRecordingGfxDevice : public RecordingGfxDevice
{
public:
    std::atomic<bool> held{true};
    void SendPluginDeviceEvent(int32_t) override
    {
        while (held.load())
            std::this_thread::yield();
    }
};

// The bytes of a buffer write are the caller's only for the call: whatever its usage flags (a text
// mesh's hint among them), the render thread writes them as they were then.
TEST(GfxDeviceClient, ABufferWriteCarriesItsBytesWhateverItsFlags)
{
    for (uint32_t flags : {0u, 1u})
    {
        HeldRecordingGfxDevice* real = VORNA_NEW(HeldRecordingGfxDevice, kMemGfxDevice)();
        ClientPointer client = MakeClient(real, true);
        GfxBuffer* buffer = client->NewVertexBuffer();
        client->SendPluginDeviceEvent(1);
        std::vector<uint8_t> bytes(48, 5);
        client->WriteBufferData(buffer, GfxBufferMode::Dynamic, flags, uint32_t(bytes.size()), bytes.data());
        std::fill(bytes.begin(), bytes.end(), uint8_t(9));
        real->held.store(false);
        client->FinishCommands();
        EXPECT_EQ(std::vector<uint8_t>(48, 5), BufferBytes(*real, 1)) << "flags " << flags;
        client->FreeBuffer(buffer);
    }
}

TEST(GfxDeviceClient, DynamicChunksLargerThanTheRingTravelInPiecesAndEmptyOnesSendNothing)
{
    RecordingGfxDevice direct;
    RecordingGfxDevice* real = VORNA_NEW(RecordingGfxDevice, kMemGfxDevice)();
    GfxDeviceClient* client = VORNA_NEW(GfxDeviceClient, kMemGfxDevice)(true, 64 * 1024);
    ASSERT_NE(nullptr, client->GetWorker().LaunchWithDevice(real, true, &GfxDeviceClient::AdoptRealDeviceState, client));
    client->LinkRealDevice(real);
    real->ClearCalls();
    const uint32_t vertexCount = 20000;
    std::vector<uint8_t> vertices(vertexCount * 16);
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = uint8_t(i * 7);
    VertexInputBindings bindings = {};
    bindings.Init();
    for (GfxDevice* device : {static_cast<GfxDevice*>(&direct), static_cast<GfxDevice*>(client)})
    {
        DynamicVBO& vbo = device->GetDynamicVBO();
        DynamicVBOChunkHandle chunk;
        ASSERT_TRUE(vbo.GetChunk(16, vertexCount, 0, kPrimitiveTriangles, &chunk));
        std::memcpy(chunk.vertexPointer, vertices.data(), vertices.size());
        vbo.ReleaseChunk(chunk, vertexCount, 0);
        vbo.DrawChunk(chunk, bindings, 1, nullptr, nullptr, 0);
    }
    client->FinishCommands();
    EXPECT_EQ(direct.calls, real->calls);
    EXPECT_FALSE(real->calls.empty());

    const std::vector<std::string> before = real->calls;
    DynamicVBOChunkHandle empty;
    ASSERT_TRUE(client->GetDynamicVBO().GetChunk(16, 10, 0, kPrimitiveTriangles, &empty));
    client->GetDynamicVBO().ReleaseChunk(empty, 0, 0);
    client->GetDynamicVBO().DrawChunk(empty, bindings, 1, nullptr, nullptr, 0);
    client->FinishCommands();
    EXPECT_EQ(before, real->calls);
    VORNA_DELETE(client, kMemGfxDevice);
}

// Fills its vertex bytes with the byte its output's user data holds.
void FillWithMarker(void* userData)
{
    auto* data = static_cast<GeometryJobData*>(userData);
    if (data->vertexData != nullptr)
        std::memset(data->vertexData, int(reinterpret_cast<uintptr_t>(data->userData)), data->vertexSize);
}

// The same, a little late: a draw that did not wait for the job finds its chunk unwritten.
void FillWithMarkerLate(void* userData)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    FillWithMarker(userData);
}

// Dynamic-VBO geometry jobs through the client, behind the render thread (which hands the caller
// a handle of its own when they are scheduled) and without one (the real device runs them):
// putting the fence and drawing that handle reach the device as the same calls straight on the
// device make, with the jobs' bytes, and each frame's fences start again from the first slot.
// Frames that end past a quarter of the ring, with the render thread through half of what the
// lap holds, start the ring again at their fence or present: every call still arrives in order,
// with frames from a few hundred bytes to most of the ring (which wrap inside themselves) and the
// render thread up to a frame behind, and the next frame starts at the ring's start.
TEST(GfxDeviceClient, FramesEndingPastAQuarterOfTheRingStartItAgainAndEveryCallArrivesInOrder)
{
    constexpr uint32_t kRing = 64 * 1024;
    LoggingGfxDevice direct;
    LoggingGfxDevice* real = VORNA_NEW(LoggingGfxDevice, kMemGfxDevice)();
    GfxDeviceClient* client = VORNA_NEW(GfxDeviceClient, kMemGfxDevice)(true, kRing);
    ASSERT_NE(nullptr, client->GetWorker().LaunchWithDevice(real, true, &GfxDeviceClient::AdoptRealDeviceState, client));
    client->LinkRealDevice(real);
    client->FinishCommands();
    real->log.clear();
    CommandStreamBuffer& stream = client->GetMainStream();
    int32_t restarts = 0;
    uint32_t lastFence = client->IssueCPUFence();
    for (int32_t frame = 0; frame < 24; ++frame)
    {
        client->WaitOnCPUFence(lastFence);
        // 20 bytes a viewport: from 300 bytes to 58 KiB a frame.
        const int32_t calls = 15 + (frame * 977) % 2900;
        for (int32_t i = 0; i < calls; ++i)
        {
            const GfxRectInt rect{frame, i, 64, 32};
            direct.SetViewport(rect);
            client->SetViewport(rect);
        }
        // Every other frame the render thread catches up first (it publishes what it read once
        // it has nothing left); it only reads on, so the client sees at most this much unread.
        if (frame % 2 == 0)
        {
            client->FinishCommands();
            while (stream.GetUnreadBytes() > stream.GetWriteOffset() / 2)
                std::this_thread::yield();
        }
        const uint32_t before = stream.GetWriteOffset();
        const bool readHalf = stream.GetUnreadBytes() <= before / 2;
        if (frame % 3 == 2)
            client->PresentFrame();
        else
            lastFence = client->IssueCPUFence();
        if (before >= kRing / 4 && before + 4 <= kRing && readHalf)
        {
            EXPECT_LT(stream.GetWriteOffset(), 64u) << "frame " << frame;
            ++restarts;
        }
    }
    client->FinishCommands();
    std::vector<std::string> viewports;
    for (const std::string& call : real->log)
        if (call.compare(0, 12, "SetViewport ") == 0)
            viewports.push_back(call);
    EXPECT_GT(restarts, 4);
    ASSERT_EQ(direct.log.size(), viewports.size());
    for (size_t i = 0; i < viewports.size(); ++i)
        ASSERT_EQ(direct.log[i], viewports[i]) << "call " << i;
    VORNA_DELETE(client, kMemGfxDevice);
}

TEST(GfxDeviceClient, DynamicVBOGeometryJobsDrawTheirBytesAsTheyDoStraightOnTheDevice)
{
    const bool createdJobs = !IsMainJobSystemCreated();
    if (createdJobs)
        CreateMainJobSystem();
    for (const bool threaded : {true, false})
    {
        SCOPED_TRACE(threaded ? "behind the render thread" : "without a render thread");
        RecordingGfxDevice direct;
        RecordingGfxDevice* real = VORNA_NEW(RecordingGfxDevice, kMemGfxDevice)();
        GfxDeviceClient* client = VORNA_NEW(GfxDeviceClient, kMemGfxDevice)(threaded, 64 * 1024);
        ASSERT_NE(nullptr, client->GetWorker().LaunchWithDevice(real, threaded, &GfxDeviceClient::AdoptRealDeviceState, client));
        client->LinkRealDevice(real);
        real->ClearCalls();
        VertexInputBindings bindings = {};
        bindings.Init();
        for (GfxDevice* device : {static_cast<GfxDevice*>(&direct), static_cast<GfxDevice*>(client)})
        {
            std::vector<uint32_t> firstSlots;
            // Each frame's handle lives in a scope the next frame's reuses.
            for (uintptr_t marker : {uintptr_t(0x5A), uintptr_t(0xC3)})
            {
                const uint32_t fence = device->GetGeometryJobFences().Allocate();
                firstSlots.push_back(HandleTable::GetIndex(fence));
                GeometryJobData outputs[2] = {};
                outputs[0].userData = reinterpret_cast<void*>(marker);
                outputs[1].userData = reinterpret_cast<void*>(marker + 1);
                GeometryJobInstruction jobs[2] = {};
                for (int32_t i = 0; i < 2; ++i)
                {
                    jobs[i].fence = fence;
                    jobs[i].vertexStride = 16;
                    jobs[i].vertexCount = 3 + i;
                    jobs[i].output = &outputs[i];
                }
                DynamicVBOChunkHandle chunk;
                device->ScheduleDynamicVBOGeometryJobs(&FillWithMarkerLate, jobs, 2, GfxPrimitiveType::TriangleStrip, &chunk);
                EXPECT_FALSE(chunk.IsEmpty());
                device->PutGeometryJobFence(fence);
                DynamicVBO& vbo = device->GetDynamicVBO();
                ASSERT_TRUE(vbo.IsChunkValid(chunk));
                const DynamicVBODrawParams draw{16, 0, 7, 0, 0};
                vbo.DrawChunk(chunk, bindings, 1, nullptr, &draw, 1);
                device->EndGeometryJobFrame();
            }
            EXPECT_EQ(firstSlots[0], firstSlots[1]);
        }
        client->FinishCommands();
        EXPECT_EQ(direct.calls, real->calls);
        EXPECT_FALSE(real->calls.empty());
        EXPECT_EQ(BufferBytes(direct, 1), BufferBytes(*real, 1));
        VORNA_DELETE(client, kMemGfxDevice);
    }
    if (createdJobs)
        DestroyMainJobSystem();
}

// Program values the binding call writes straight into a 4 KiB ring (which wraps many times
// over) reach the device as a direct binding prepares them, each binding with its own values.
TEST(GfxDeviceClient, ProgramValuesWrittenInPlaceReachTheDeviceAsADirectBindingWritesThem)
{
    struct ValuesDevice : LoggingGfxDevice
    {
        std::vector<std::vector<uint8_t>> values;
        void SetShadersMainThread(const GpuProgramStageBindings& bindings) override
        {
            std::vector<uint8_t> bound;
            for (int32_t stage = 0; stage < 5; ++stage)
                if (bindings.programs[stage] != nullptr)
                    bound.insert(bound.end(), bindings.parameterBuffers[stage],
                                 bindings.parameterBuffers[stage] + bindings.parameterSizes[stage]);
            values.push_back(bound);
        }
    };
    ProgramParameterSet vertex;
    vertex.AddValueParam("_InPlaceTint", 0, 3, kShaderParamFloat, 4, -1, nullptr);
    vertex.AddMatrixParam("_InPlaceFrame", 1, 0, kShaderParamFloat, 4, 4, -1, nullptr);
    vertex.MakeReady();
    ProgramParameterSet fragment;
    fragment.AddValueParam("_InPlaceScale", 0, 0, kShaderParamFloat, 1, -1, nullptr);
    fragment.AddTextureParam("_InPlaceTex", 2, 1, kTexDim2D, nullptr);
    fragment.MakeReady();
    GpuProgram* const programs[2] = {reinterpret_cast<GpuProgram*>(uintptr_t(0x7000)),
                                     reinterpret_cast<GpuProgram*>(uintptr_t(0x7100))};
    ValuesDevice direct;
    ValuesDevice* real = VORNA_NEW(ValuesDevice, kMemGfxDevice)();
    GfxDeviceClient* client = VORNA_NEW(GfxDeviceClient, kMemGfxDevice)(true, 4096);
    ASSERT_NE(nullptr, client->GetWorker().LaunchWithDevice(real, true, &GfxDeviceClient::AdoptRealDeviceState, client));
    client->LinkRealDevice(real);
    for (int32_t i = 0; i < 100; ++i)
    {
        ShaderPropertySheet local(kMemTempAlloc);
        local.SetVector(InternShaderPropertyName("_InPlaceTint"), Vector4f(float(i), 1, 2, 3));
        local.SetTextureId(InternShaderPropertyName("_InPlaceTex"), TextureID(i + 1), kTexDim2D);
        ShaderPropertySheet global(kMemTempAlloc);
        global.SetFloat(InternShaderPropertyName("_InPlaceScale"), float(i) * 0.5f);
        const ShaderPropertySheetReader localReader(local);
        const ShaderPropertySheetReader globalReader(global);
        const GpuProgramStageParameters stages{{programs[0], programs[1]}, {&vertex, &fragment}, &localReader, &globalReader};
        BindGpuProgramStageValues(direct, stages, client->GetBuiltinParamValues());
        client->SetShadersWithParameters(stages);
    }
    client->FinishCommands();
    ASSERT_EQ(100u, direct.values.size());
    EXPECT_EQ(direct.values, real->values);
    VORNA_DELETE(client, kMemGfxDevice);
}

TEST(GfxDeviceClient, ClientsShareOneDeclarationCacheUntilTheLastIsDestroyed)
{
    ClientPointer first = MakeClient(CreateBackendGfxDevice(GfxDeviceRenderer::Null), true);
    ThreadedVertexDeclarationCache* shared = ThreadedVertexDeclarationCache::GetShared();
    ASSERT_NE(nullptr, shared);
    ClientPointer second = MakeClient(CreateBackendGfxDevice(GfxDeviceRenderer::Null), false);
    EXPECT_EQ(shared, ThreadedVertexDeclarationCache::GetShared());
    VertexChannelLayout layout = {};
    layout.channels[0].dimension = 3;
    EXPECT_EQ(first->LookupVertexDeclaration(layout), second->LookupVertexDeclaration(layout));
    first.reset();
    EXPECT_EQ(shared, ThreadedVertexDeclarationCache::GetShared());
    second.reset();
    EXPECT_EQ(nullptr, ThreadedVertexDeclarationCache::GetShared());
}

// The platform's autorelease pool opens and closes around every command the render thread
// executes, on that thread.
namespace autoreleasehooks
{
std::atomic<int32_t> s_Pushed{0};
std::atomic<int32_t> s_Popped{0};
std::atomic<bool> s_Misplaced{false};
std::thread::id s_MainThread;
thread_local int32_t t_Open = 0;
int32_t s_Token = 0;
void* Push()
{
    s_Misplaced = s_Misplaced || std::this_thread::get_id() == s_MainThread;
    ++t_Open;
    ++s_Pushed;
    return &s_Token;
}
void Pop(void* pool)
{
    s_Misplaced = s_Misplaced || pool != &s_Token || t_Open != 1;
    --t_Open;
    ++s_Popped;
}
const GfxAutoreleasePoolHooks kHooks = {&Push, &Pop};
}

TEST(GfxDeviceClient, EveryCommandTheRenderThreadExecutesRunsInsideOneAutoreleasePool)
{
    using namespace autoreleasehooks;
    s_MainThread = std::this_thread::get_id();
    SetGfxAutoreleasePoolHooks(&kHooks);
    LoggingGfxDevice* real = VORNA_NEW(LoggingGfxDevice, kMemGfxDevice)();
    {
        ClientPointer client = MakeClient(real, true);
        ASSERT_NE(nullptr, client);
        client->FinishCommands();
        real->log.clear();
        const int32_t before = s_Pushed;
        for (int32_t i = 0; i < 10; ++i)
            client->SetProjectionFlipY(i % 2 == 0);
        client->FinishCommands();
        // The render thread opens the pool for its next command before that command arrives, so
        // the first flip's pool may have opened before `before` was read.
        EXPECT_GE(s_Pushed - before + 1, int32_t(real->log.size()));
    }
    SetGfxAutoreleasePoolHooks(nullptr);
    EXPECT_EQ(s_Pushed.load(), s_Popped.load());
    EXPECT_FALSE(s_Misplaced);
}

TEST(GfxDeviceClient, AHundredFramesOnTheNullDeviceBehindTheRenderThread)
{
    GfxDevice* device = CreateDeviceWithOptionalClient(GfxDeviceRenderer::Null, kGfxCreateThreaded);
    ASSERT_NE(nullptr, device);
    GfxDeviceClient& client = *static_cast<GfxDeviceClient*>(device);
    EXPECT_TRUE(client.GetWorker().IsThreaded());
    LogRecorderForTests log;
    uint32_t lastFence = 0;
    for (uint32_t frame = 0; frame < 100; ++frame)
    {
        client.BeginFrame();
        client.StatsBeginFrame();
        DrawScene(client, frame);
        client.StatsEndFrame();
        client.EndFrame();
        lastFence = client.IssueCPUFence();
        client.StatsSync();
    }
    client.WaitOnCPUFence(lastFence);
    EXPECT_EQ(100u, client.GetWorker().GetCompletedFences());
    EXPECT_TRUE(log.entries.empty()) << log.entries[0].message;
    VORNA_DELETE(device, kMemGfxDevice);
}
}

// Program requests queue up for the render thread: one program command serves every request
// queued before it, each answered through its own signal, and the client goes on once the
// command is done.
TEST(GfxDeviceClient, OneProgramCommandServesEveryQueuedRequest)
{
    LoggingGfxDevice* real = VORNA_NEW(LoggingGfxDevice, kMemGfxDevice)();
    ClientPointer client = MakeClient(real, true);
    client->FinishCommands();
    real->log.clear();
    GpuProgramCreationOutputs outputs[2];
    GpuProgramRequest requests[2];
    for (int32_t i = 0; i < 2; ++i)
    {
        requests[i].type = GpuProgramType::None;
        requests[i].source = i == 0 ? "first" : "second";
        requests[i].outputs = &outputs[i];
        requests[i].result = reinterpret_cast<GpuProgram*>(uintptr_t(1));
        client->GetWorker().QueueProgramRequest(&requests[i]);
    }
    GfxCommandWriter writer(client->GetMainStream());
    GfxCommandCodec<GfxCommand::NewGpuProgram>::Arguments none{};
    ASSERT_TRUE(WriteGfxCommand<GfxCommand::NewGpuProgram>(writer, none));
    requests[0].done.WaitForSignal();
    requests[1].done.WaitForSignal();
    client->GetWorker().WaitForCommandDone();
    EXPECT_EQ(nullptr, requests[0].result);
    EXPECT_EQ(nullptr, requests[1].result);
    EXPECT_EQ(2u, size_t(std::count_if(real->log.begin(), real->log.end(),
                                       [](const std::string& line) { return line.rfind("NewGpuProgram", 0) == 0; })));
}

// A frame whose writer waited for room in the stream (the render thread was busy) does not count
// that wait in the client's frame time.
TEST(GfxDeviceClient, TheWriterWaitingForRoomIsNotTheFramesTime)
{
    struct SlowDevice : LoggingGfxDevice
    {
        void SetSRGBWrite(bool enable) override
        {
            LoggingGfxDevice::SetSRGBWrite(enable);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    };
    SlowDevice* real = VORNA_NEW(SlowDevice, kMemGfxDevice)();
    GfxDeviceClient* client = VORNA_NEW(GfxDeviceClient, kMemGfxDevice)(true, 64 * 1024);
    ASSERT_NE(nullptr, client->GetWorker().LaunchWithDevice(real, true, &GfxDeviceClient::AdoptRealDeviceState, client));
    client->LinkRealDevice(real);
    client->StatsBeginFrame();
    const auto start = std::chrono::steady_clock::now();
    client->SetSRGBWrite(true);
    // Far more than the ring holds: the writer waits until the render thread wakes.
    for (int32_t i = 0; i < 20000; ++i)
        client->SendPluginDeviceEvent(i);
    client->StatsEndFrame();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double waited = client->GetMainStream().GetWriterWaitSeconds();
    EXPECT_GT(waited, 0.1);
    EXPECT_LT(client->GetStats().GetAccumulatedFrameTime(), elapsed - waited + 0.05);
    client->FinishCommands();
    VORNA_DELETE(client, kMemGfxDevice);
}

// The stream has one writer: a release another thread asks for (the batch-delete thread freeing a
// mesh's buffer) waits until the main thread writes its next command; any other call from another
// thread is refused with an error.
TEST(GfxDeviceClient, ReleasesFromOtherThreadsWaitForTheMainThreadAndOtherCallsAreRefused)
{
    RecordingGfxDevice* real = VORNA_NEW(RecordingGfxDevice, kMemGfxDevice)();
    ClientPointer client = MakeClient(real, true);
    GfxBuffer* buffer = client->NewVertexBuffer();
    client->FinishCommands();
    real->ClearCalls();
    LogRecorderForTests log;
    std::thread other([&] {
        client->FreeBuffer(buffer);
        client->SetWireframe(true);
    });
    other.join();
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_NE(std::string::npos, log.entries[0].message.find("other than the main thread"));
    client->FinishCommands();
    ASSERT_EQ(1u, real->calls.size()) << ::testing::PrintToString(real->calls);
    EXPECT_EQ(0u, real->calls[0].rfind("FreeBuffer", 0)) << real->calls[0];
}
