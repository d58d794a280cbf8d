// The clear's routing on Metal and GLES and render targets bound from surfaces.
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
class GraphicsHelperTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (RenderSurfaceBase*& surface : m_Surfaces)
            m_Device.DeleteSurface(&surface);
        InstallGfxDevice(m_Previous);
    }
    RenderSurfaceBase* Use(RecordingGfxDevice& device, GfxDeviceRenderer renderer)
    {
        m_Previous = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(&device);
        device.MutableCaps().renderer = renderer;
        device.MutableCaps().clearHonoursViewport = false;
        m_Surfaces.push_back(device.NewColorSurface(0, 64, 32, 1, 1, kTexDim2D, 0, 0));
        device.SetBoundColorSurface(m_Surfaces.back());
        return m_Surfaces.back();
    }
    static bool Cleared(const RecordingGfxDevice& device)
    {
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
    Use(device, kGfxRendererMetal);
    device.SetViewport(GfxRectInt{0, 0, 64, 32});
    GraphicsHelper::Clear(3, m_Color, 1.0f, 0, m_Context);
    EXPECT_TRUE(Cleared(device));
    device.ClearCalls();
    device.SetViewport(GfxRectInt{0, 0, 63, 32});
    GraphicsHelper::Clear(3, m_Color, 1.0f, 0, m_Context);
    EXPECT_FALSE(Cleared(device));
}

TEST_F(GraphicsHelperTest, OnGLESTheDeviceAlwaysClears)
{
    RecordingGfxDevice& device = m_Device;
    Use(device, kGfxRendererOpenGLES3x);
    device.SetViewport(GfxRectInt{4, 4, 8, 8});
    GraphicsHelper::Clear(3, m_Color, 1.0f, 0, m_Context);
    EXPECT_TRUE(Cleared(device));
}

TEST_F(GraphicsHelperTest, BindingFromSurfacesLeavesTheirActionsAtZero)
{
    RecordingGfxDevice& device = m_Device;
    RenderSurfaceBase* color = Use(device, kGfxRendererOpenGLES3x);
    m_Surfaces.push_back(device.NewDepthSurface(0, 64, 32, 1, kTexDim2D, 2, 0));
    RenderSurfaceBase* depth = m_Surfaces.back();
    color->loadAction = 2;
    color->invalidateOnLeave = 1;
    depth->loadAction = 1;
    device.ClearCalls();
    SetRenderTargetsFromTextures(device, 1, &color, depth, 0, -1, 0, 0);
    EXPECT_EQ(0, color->loadAction);
    EXPECT_EQ(0, color->invalidateOnLeave);
    EXPECT_EQ(0, depth->loadAction);
    EXPECT_EQ((std::vector<std::string>{"SetRenderTargets"}), device.calls);
}
} // namespace
