// The Metal device behind the device client, unthreaded and on a render thread: the vertex-colour
// triangle drawn through the client reads back as the direct draw does.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceFixture.h"

TEST(MetalDeviceClientTests, ATriangleDrawnThroughTheClientReadsBackExactly)
{
    for (bool threaded : {false, true})
    {
        SCOPED_TRACE(threaded ? "threaded" : "not threaded");
        const uint32_t size = kMetalTestScreenSize;
        std::unique_ptr<MetalHeadlessDisplay> display = MetalHeadlessDisplay::Create(size, size);
        ASSERT_TRUE(display);
        GfxDeviceMetal* real = GfxDeviceMetal::Create(std::move(display));
        ASSERT_TRUE(real);
        GfxDevice* before = CurrentGfxDeviceUnchecked();
        GfxDevice* client = CreateGfxDeviceClient(GfxDeviceRenderer::Metal, threaded ? kGfxCreateThreaded : 0u, real);
        ASSERT_TRUE(client);
        InstallGfxDevice(client);
        {
            GpuProgramCreationOutputs vertexOutputs, fragmentOutputs;
            GpuProgram* vertex = client->NewGpuProgram(GpuProgramType::MetalVertex, kVertexColourVertexSource, vertexOutputs);
            GpuProgram* fragment = client->NewGpuProgram(GpuProgramType::MetalFragment, kVertexColourFragmentSource, fragmentOutputs);
            ASSERT_TRUE(vertex && fragment);
            VertexInputBindings bindings;
            bindings.Init();
            bindings.Bind(kVertexChannelPosition, kVertexInputGeneric0);
            bindings.Bind(kVertexChannelColor, kVertexInputGeneric0 + 1);
            VertexChannelLayout layout;
            std::memset(&layout, 0, sizeof(layout));
            layout.channels[kVertexChannelPosition] = ChannelInfo{0, 0, 0, 3};
            layout.channels[kVertexChannelColor] = ChannelInfo{0, 12, 2, 4};
            RasterStateDesc raster;
            std::memset(&raster, 0, sizeof(raster));

            client->BeginFrame();
            client->SetRasterState(client->CreateRasterState(raster));
            const float black[4] = {0, 0, 0, 1};
            client->Clear(GfxClearFlags::All, black, 1.0f, 0);
            GpuProgramStageBindings programs = {};
            programs.programs[0] = vertex;
            programs.programs[1] = fragment;
            client->SetShadersMainThread(programs);
            const ColouredVertex triangle[] = {{-1, -1, 0.5f, {0, 255, 0, 255}}, {1, -1, 0.5f, {0, 255, 0, 255}}, {-1, 1, 0.5f, {0, 255, 0, 255}}};
            GfxBuffer* buffer = client->NewVertexBuffer();
            client->WriteBufferData(buffer, GfxBufferMode::Static, 0, sizeof(triangle), triangle);
            VertexStreamSource stream{buffer, sizeof(ColouredVertex), 0};
            DrawBuffersRange range = {};
            range.topology = kPrimitiveTriangles;
            range.vertexCount = 3;
            client->DrawFromBuffers(nullptr, &stream, 1, &range, 1, client->LookupVertexDeclaration(layout), bindings);
            client->EndFrame();
            client->PresentToScreen();
            // The next frame's commit waits, and frames complete in order.
            client->FinishCommands();

            // The render thread is idle: the presented drawable is still the display's current one.
            std::vector<uint8_t> pixels(size * size * 4);
            ASSERT_TRUE(real->GetDisplay().GetMainColorTexture()->GetBytes(pixels.data(), size * 4, {0, 0, size, size}, 0));
            int wrong = 0;
            for (uint32_t y = 0; y < size; ++y)
                for (uint32_t x = 0; x < size; ++x)
                {
                    const uint8_t* p = &pixels[(y * size + x) * 4];
                    const bool inside = x < y;
                    if (x != y && (p[0] != 0 || p[1] != (inside ? 255 : 0) || p[2] != 0 || p[3] != 255) && ++wrong <= 3)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
                }
            EXPECT_EQ(wrong, 0);
            client->FreeBuffer(buffer);
            client->DeleteGpuProgram(vertex);
            client->DeleteGpuProgram(fragment);
            client->FinishCommands();
        }
        InstallGfxDevice(before);
        // The client deletes the device it drives.
        VORNA_DELETE(client, kMemGfxDevice);
    }
}
