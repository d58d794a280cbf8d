// A Metal device on a small headless display that counts its frame calls, with the vertex-colour
// programs and the buffers a test draws, the texture codec installed, and read-back of the
// presented frame.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalDisplay.h"
#include "Runtime/Graphics/DeviceTextureCodec.h"
#include "Runtime/Memory/Allocation.h"
#include "Tests/PngFilesForTests.h"

// Keeps one drawable, so that held completions can put the GPU more frames behind than the
// headless display's three drawables would let it.
class CountingMetalDisplay final : public MetalDisplay
{
public:
    explicit CountingMetalDisplay(std::unique_ptr<MetalHeadlessDisplay> inner, int* starts) : m_Inner(std::move(inner)), m_Starts(starts) {}
    const std::shared_ptr<MetalDevice>& GetDevice() const override { return m_Inner->GetDevice(); }
    const std::shared_ptr<MetalCommandQueue>& GetCommandQueue() const override { return m_Inner->GetCommandQueue(); }
    uint32_t GetScreenWidth() const override { return m_Inner->GetScreenWidth(); }
    uint32_t GetScreenHeight() const override { return m_Inner->GetScreenHeight(); }
    void StartFrameRendering() override { ++*m_Starts; }
    const RenderSurfaceBase* GetMainColorBuffer() const override { return m_Inner->GetMainColorBuffer(); }
    const RenderSurfaceBase* GetMainDepthBuffer() const override { return m_Inner->GetMainDepthBuffer(); }
    void EndMainFrameRendering() override {}
    void NotifyPresent(MetalCommandBuffer&) override {}

private:
    std::unique_ptr<MetalHeadlessDisplay> m_Inner;
    int* m_Starts;
};

// Positions (xyz, clip space) at input 12 and colours (four bytes) at input 13.
inline const char* kVertexColourVertexSource = R"(
#pragma vorna_function xlatMtlMain vertex
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 0) out vec4 vColour;
void main() { gl_Position = vec4(position, 1.0); vColour = colour; }
)";
inline const char* kVertexColourFragmentSource = R"(
#pragma vorna_function xlatMtlMain fragment
layout(location = 0) in vec4 vColour;
layout(location = 0) out vec4 colour;
void main() { colour = vColour; }
)";

struct ColouredVertex
{
    float x, y, z;
    uint8_t colour[4];
};

// The side of the square screen the tests draw on.
constexpr uint32_t kMetalTestScreenSize = 64;

// Waits for `frame` to complete on `device` and reads its display's colour, top row first; stores
// it as a PNG when a name is given.
inline std::vector<uint8_t> ReadCompletedMetalFrame(GfxDeviceMetal& device, int32_t frame, const char* pngName)
{
    for (int i = 0; i < 2000 && device.GetLastCompletedFrame() < frame; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(device.GetLastCompletedFrame(), frame);
    const uint32_t size = kMetalTestScreenSize;
    std::vector<uint8_t> pixels(size * size * 4);
    EXPECT_TRUE(device.GetDisplay().GetMainColorTexture()->GetBytes(pixels.data(), size * 4, {0, 0, size, size}, 0));
    if (pngName)
    {
        std::vector<uint8_t> bottomFirst(pixels.size());
        for (uint32_t row = 0; row < size; ++row)
            std::memcpy(&bottomFirst[(size - 1 - row) * size * 4], &pixels[row * size * 4], size * 4);
        EXPECT_TRUE(WriteFramePNG(pngName, int32_t(size), int32_t(size), bottomFirst));
    }
    return pixels;
}

class MetalDeviceTest : public ::testing::Test
{
protected:
    static constexpr uint32_t kSize = kMetalTestScreenSize;

    void SetUp() override
    {
        InstallDeviceTextureCodec();
        std::unique_ptr<MetalHeadlessDisplay> headless = MetalHeadlessDisplay::Create(kSize, kSize);
        ASSERT_TRUE(headless);
        m_Device = GfxDeviceMetal::Create(std::make_unique<CountingMetalDisplay>(std::move(headless), &m_FrameStarts));
        ASSERT_TRUE(m_Device);
        // Programs are made for the installed device's renderer.
        m_Before = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(m_Device);
        GpuProgramCreationOutputs vertexOutputs, fragmentOutputs;
        m_Vertex = m_Device->NewGpuProgram(GpuProgramType::MetalVertex, kVertexColourVertexSource, vertexOutputs);
        m_Fragment = m_Device->NewGpuProgram(GpuProgramType::MetalFragment, kVertexColourFragmentSource, fragmentOutputs);
        ASSERT_TRUE(m_Vertex && m_Vertex->IsSupported() && m_Fragment && m_Fragment->IsSupported());
        m_Bindings.Init();
        m_Bindings.Bind(kVertexChannelPosition, kVertexInputGeneric0);
        m_Bindings.Bind(kVertexChannelColor, kVertexInputGeneric0 + 1);
        std::memset(&m_Layout, 0, sizeof(m_Layout));
        m_Layout.channels[kVertexChannelPosition] = ChannelInfo{0, 0, 0, 3};
        m_Layout.channels[kVertexChannelColor] = ChannelInfo{0, 12, 2, 4};
        RasterStateDesc raster;
        std::memset(&raster, 0, sizeof(raster));
        m_Device->SetRasterState(m_Device->CreateRasterState(raster));
        m_Device->BeginFrame();
    }
    void TearDown() override
    {
        UninstallDeviceTextureCodec();
        if (!m_Device)
            return;
        for (GfxBuffer* buffer : m_Buffers)
            m_Device->FreeBuffer(buffer);
        m_Device->DeleteGpuProgram(m_Vertex);
        m_Device->DeleteGpuProgram(m_Fragment);
        InstallGfxDevice(m_Before);
        VORNA_DELETE(m_Device, kMemGfxDevice);
    }
    void BindPrograms()
    {
        GpuProgramStageBindings bindings = {};
        bindings.programs[0] = m_Vertex;
        bindings.programs[1] = m_Fragment;
        m_Device->BindProgramsOnDeviceThread(bindings);
    }
    GfxBuffer* VertexBuffer(const std::vector<ColouredVertex>& vertices, GfxBufferMode mode = GfxBufferMode::Static)
    {
        GfxBuffer* buffer = m_Device->NewVertexBuffer();
        m_Device->WriteBufferData(buffer, mode, 0, uint32_t(vertices.size() * sizeof(ColouredVertex)), vertices.data());
        m_Buffers.push_back(buffer);
        return buffer;
    }
    // Draws the vertices as a list of triangles through DrawFromBuffers.
    void Draw(GfxBuffer* buffer, uint32_t vertexCount, int32_t topology = kPrimitiveTriangles)
    {
        VertexStreamSource stream{buffer, sizeof(ColouredVertex), 0};
        DrawBuffersRange range = {};
        range.topology = topology;
        range.vertexCount = vertexCount;
        m_Device->DrawFromBuffers(nullptr, &stream, 1, &range, 1, m_Device->LookupVertexDeclaration(m_Layout), m_Bindings);
    }
    // Presents, waits for the frame to complete and reads the display's colour, top row first.
    std::vector<uint8_t> PresentAndRead(const char* pngName)
    {
        const int32_t frame = int32_t(m_Device->GetFrameNumber());
        m_Device->PresentToScreen();
        return ReadCompletedMetalFrame(*m_Device, frame, pngName);
    }
    static std::vector<int> Pixel(const std::vector<uint8_t>& pixels, uint32_t x, uint32_t y)
    {
        const uint8_t* p = &pixels[(y * kSize + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    GfxDeviceMetal* m_Device = nullptr;
    GfxDevice* m_Before = nullptr;
    int m_FrameStarts = 0;
    GpuProgram* m_Vertex = nullptr;
    GpuProgram* m_Fragment = nullptr;
    VertexInputBindings m_Bindings;
    VertexChannelLayout m_Layout;
    std::vector<GfxBuffer*> m_Buffers;
};
