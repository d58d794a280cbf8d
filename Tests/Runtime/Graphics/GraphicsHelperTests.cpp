// The clear's routing on Metal and GLES and the screen quad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/ImmediateModeData.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
// Fixture that puts the recording device in place of the current one. A test calls Use once before
// it clears: TearDown reinstalls whatever Use remembered, and a second call would remember the
// recording device itself.
class GraphicsHelperTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Taken by reference because DeleteSurface is given the address of the pointer. The
        // surfaces go back to the device that made them before the previous device is installed
        // again.
        for (RenderSurfaceBase*& surface : m_Surfaces)
            m_Device.DeleteSurface(&surface);
        InstallGfxDevice(m_Previous);
    }
    RenderSurfaceBase* Use(RecordingGfxDevice& device, GfxDeviceRenderer renderer)
    {
        m_Previous = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(&device);
        device.MutableCaps().renderer = renderer;
        // With this capability off, the clear has to compare the viewport with the bound surface
        // by itself.
        device.MutableCaps().clearHonoursViewport = false;
        // The 64 by 32 size is what the tests' viewports are measured against.
        m_Surfaces.push_back(device.NewColorSurface(0, 64, 32, 1, 1, TextureDimension::Tex2D, GfxRenderTextureFormat::ARGB32, RenderSurfaceFlags::None));
        device.SetBoundColorSurface(m_Surfaces.back());
        return m_Surfaces.back();
    }
    static bool Cleared(const RecordingGfxDevice& device)
    {
        // Exactly one matching entry counts, so a clear recorded twice gives false just as a
        // missing one does.
        return std::count(device.calls.begin(), device.calls.end(), "Clear 3 0") == 1;
    }

    RecordingGfxDevice m_Device;
    GfxDevice* m_Previous = nullptr;
    std::vector<RenderSurfaceBase*> m_Surfaces;
    ShaderPassContext m_Context{kMemTempAlloc};
    const float m_Color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

TEST_F(GraphicsHelperTest, OnMetalAPartialViewportIsNotClearedByTheDevice)
{
    RecordingGfxDevice& device = m_Device;
    Use(device, GfxDeviceRenderer::Metal);
    device.SetViewport(GfxRectInt{0, 0, 64, 32});
    GraphicsHelper::Clear(GfxClearFlags::Color | GfxClearFlags::Depth, m_Color, 1.0f, 0, m_Context);
    EXPECT_TRUE(Cleared(device));
    // Without this the clear recorded for the full viewport would still be found by the second
    // check.
    device.ClearCalls();
    // One column short of the 64 wide surface is enough to count as partial.
    device.SetViewport(GfxRectInt{0, 0, 63, 32});
    GraphicsHelper::Clear(GfxClearFlags::Color | GfxClearFlags::Depth, m_Color, 1.0f, 0, m_Context);
    EXPECT_FALSE(Cleared(device));
}

TEST_F(GraphicsHelperTest, OnGLESTheDeviceAlwaysClears)
{
    RecordingGfxDevice& device = m_Device;
    Use(device, GfxDeviceRenderer::OpenGLES3x);
    device.SetViewport(GfxRectInt{4, 4, 8, 8});
    GraphicsHelper::Clear(GfxClearFlags::Color | GfxClearFlags::Depth, m_Color, 1.0f, 0, m_Context);
    EXPECT_TRUE(Cleared(device));
}

TEST(GraphicsHelperQuad, AFlippedQuadRunsItsTextureCoordinatesDownwards)
{
    struct Case
    {
        bool flipped;
        float t0, t1;
    };
    // The source rectangle starts at 0.25 and is 0.5 high, so t runs from 0.25 to 0.75, and
    // flipping swaps the two ends. In the other direction s runs from 0.5 to 1.0 in both cases.
    for (const Case& c : {Case{false, 0.25f, 0.75f}, Case{true, 0.75f, 0.25f}})
    {
        RecordingGfxDevice device;
        GraphicsHelper::DrawQuad(device, nullptr, c.flipped, 0.5f, 0.25f, 0.5f, 0.5f);
        const RecordingBuffer* buffer = device.FindBuffer(1);
        ASSERT_NE(nullptr, buffer);
        ImmediateVertex v[4];
        std::memcpy(v, buffer->bytes.data(), sizeof(v));
        // Each row is x, y, s, t. The corners go from the origin up the left side, across and down
        // the right side, so vertices 0 and 3 share t0.
        const float expected[4][4] = {{0, 0, 0.5f, c.t0}, {0, 1, 0.5f, c.t1}, {1, 1, 1.0f, c.t1}, {1, 0, 1.0f, c.t0}};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(expected[i][0], v[i].position[0]) << i;
            EXPECT_EQ(expected[i][1], v[i].position[1]) << i;
            EXPECT_EQ(0.1f, v[i].position[2]) << i;
            EXPECT_EQ(expected[i][2], v[i].texCoords[0][0]) << i;
            EXPECT_EQ(expected[i][3], v[i].texCoords[0][1]) << i;
            EXPECT_EQ(1.0f, v[i].color[3]) << i;
        }
    }
}
} // namespace
