// The shell's Metal display surface: the main display's screen made through the Metal steps
// at its system size, the device drawing for it, its drawable and depth texture wrapped as the
// display's engine surfaces (the colour one following the drawable of each frame), and the
// wraps dropped before the device goes.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/DisplayManager.h"
#include "Classes/DisplaySurfaceMetal.h"
#include "Classes/ScreenManagerShell.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalDisplay.h"

namespace
{
class DisplaySurfaceMetalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetShellScreenState();
        DisplayManager::Destroy();
        DisplayManager::Initialize({&m_Screen});
    }
    void TearDown() override
    {
        DestroyDisplaySurfaces();
        ReleaseGfxDevice();
        DisplayManager::Destroy();
        SetDisplaySurfaceSteps(nullptr);
        ResetShellScreenState();
    }
    DisplaySurfaceRecord& Surface() { return *DisplayManager::Instance()->GetMainDisplay()->GetSurface(); }

    ShellScreen m_Screen = {32.0, 24.0, 2.0};
};
} // namespace

TEST_F(DisplaySurfaceMetalTest, TheDeviceDrawsForTheMainDisplaysScreenThroughItsEngineSurfaces)
{
    std::unique_ptr<MetalDisplay> display = CreateMainMetalDisplay();
    ASSERT_TRUE(display);
    ASSERT_TRUE(GetSelectedMetalDevice());
    EXPECT_EQ(display->GetDevice(), GetSelectedMetalDevice());
    EXPECT_EQ(display->GetScreenWidth(), 64u);
    EXPECT_EQ(display->GetScreenHeight(), 48u);
    EXPECT_EQ(Surface().api, kShellApiMetal);
    EXPECT_EQ(GetDisplaySurfaceSteps(), &GetDisplaySurfaceStepsMetal());
    // No device yet: nothing is wrapped.
    EXPECT_EQ(Surface().engineColorBuffer, nullptr);

    GfxDeviceMetal* device = GfxDeviceMetal::Create(std::move(display));
    ASSERT_TRUE(device);
    InstallGfxDevice(device);
    InitDisplaySurfaces(kShellApiMetal);
    RenderSurfaceBase* colour = Surface().engineColorBuffer;
    RenderSurfaceBase* depth = Surface().engineDepthBuffer;
    ASSERT_TRUE(colour && depth);
    EXPECT_EQ(colour->width, 64);
    EXPECT_EQ(colour->height, 48);
    EXPECT_EQ(colour->isBackBuffer, 1);
    EXPECT_EQ(GfxDeviceMetal::GetSurfaceTexture(depth), device->GetDisplay().GetMainDepthTexture());
    EXPECT_NE(colour->textureID, depth->textureID);
    EXPECT_EQ(GetRequestedRenderingSize().width, 64);
    EXPECT_EQ(GetRequestedRenderingSize().height, 48);

    // Each frame's drawable is the colour surface's texture and its id's; the frame's clear
    // lands in it.
    std::vector<std::shared_ptr<MetalTexture>> drawables;
    for (int frame = 0; frame < 3; ++frame)
    {
        device->BeginFrame();
        const std::shared_ptr<MetalTexture> drawable = device->GetDisplay().GetMainColorTexture();
        EXPECT_EQ(GfxDeviceMetal::GetSurfaceTexture(Surface().engineColorBuffer), drawable);
        EXPECT_EQ(device->FindTexture(Surface().engineColorBuffer->textureID), drawable);
        drawables.push_back(drawable);
        const float green[4] = {0, 1, 0, 1};
        device->Clear(GfxClearFlags::All, green, 1.0f, 0);
        device->EndFrame();
        device->PresentToScreen();
    }
    EXPECT_EQ(Surface().engineColorBuffer, colour);
    EXPECT_NE(drawables[0], drawables[1]);
    device->FinishCommands();
    uint8_t pixel[4] = {};
    ASSERT_TRUE(drawables[2]->GetBytes(pixel, 4, {5, 5, 1, 1}, 0));
    EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), (std::vector<uint8_t>{0, 255, 0, 255}));

    const TextureID colourId = colour->textureID;
    DestroyDisplaySurfaces();
    EXPECT_EQ(Surface().engineColorBuffer, nullptr);
    EXPECT_EQ(Surface().engineDepthBuffer, nullptr);
    EXPECT_EQ(device->FindTexture(colourId), nullptr);
}
