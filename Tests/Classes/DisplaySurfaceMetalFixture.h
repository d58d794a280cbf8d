// The Metal display-surface fixture on lavapipe: the main display (32 x 24 points at scale 2 unless
// a case sets m_Screen before SetUp) drawn by a Metal device made as graphics start makes it. Each
// case leaves no manager, steps, device or screen state behind.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Displays/DisplayManager.h"
#include "Classes/Displays/DisplaySurfaceMetal.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Platform/Metal/MetalTexture.h"
#include "Platform/Shell/ShellStateFlags.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalDisplay.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Tests/PngFilesForTests.h"

class DisplaySurfaceMetalTest : public ::testing::Test
{
protected:
    using Pixel = std::vector<uint8_t>;

    void SetUp() override
    {
        ResetShellScreenState();
        DisplayManager::Destroy();
        DisplayManager::Initialize({&m_Screen});
    }
    void TearDown() override
    {
        CleanupDisplaySurfaces();
        ReleaseGfxDevice();
        DisplayManager::Destroy();
        SetDisplaySurfaceSteps(nullptr);
        SetDisplayMsaaSupported(false);
        GetShellStateFlags().graphicsInited = false;
        SetRenderingAPIFromShell(0);
        ResetShellScreenState();
    }
    // The device drawing for the main display, its buffers made as graphics start makes them.
    void StartGraphics()
    {
        std::unique_ptr<MetalDisplay> display = CreateMainMetalDisplay();
        ASSERT_TRUE(display);
        m_Device = GfxDeviceMetal::Create(std::move(display));
        ASSERT_TRUE(m_Device);
        InstallGfxDevice(m_Device);
        GetShellStateFlags().graphicsInited = true;
        SetRenderingAPIFromShell(kShellApiMetal);
        InitDisplaySurfaces(kShellApiMetal);
    }
    DisplayConnection& Main() { return *DisplayManager::Instance()->GetMainDisplay(); }
    DisplaySurfaceRecord& Surface() { return *Main().GetSurface(); }
    VornaDisplaySurfaceMTL& Metal() { return GetSurfaceMTL(Surface()); }
    // A rebuild as the main view makes it, the engine's main buffers installed after it.
    void Recreate(int32_t samples, int32_t width, int32_t height, int32_t srgb, int32_t noDepth = 0, int32_t videoCache = 0)
    {
        Main().RecreateSurface({samples, width, height, srgb, noDepth, videoCache});
        SetMainSurfacesInEngine(Surface().engineColorBuffer, Surface().engineDepthBuffer);
    }
    // One frame cleared to the colour and presented as the player loop presents it; answers its
    // drawable's texture once the frame has completed.
    std::shared_ptr<MetalTexture> ClearFrame(const float colour[4])
    {
        m_Device->BeginFrame();
        std::shared_ptr<MetalTexture> drawable = Metal().drawableTexture;
        m_Device->Clear(GfxClearFlags::All, colour, 1.0f, 0);
        m_Device->EndFrame();
        PresentCurrentFrame();
        m_Device->FinishCommands();
        return drawable;
    }
    // The whole texture (BGRA, top row first) as RGBA rows from the bottom, as GLES reads a frame.
    static std::vector<uint8_t> ReadFrameRGBA(MetalTexture& texture)
    {
        const uint32_t width = texture.GetWidth(), height = texture.GetHeight();
        std::vector<uint8_t> bgra(size_t(width) * height * 4), rgba(bgra.size());
        EXPECT_TRUE(texture.GetBytes(bgra.data(), width * 4, {0, 0, width, height}, 0));
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                const uint8_t* from = &bgra[(size_t(height - 1 - y) * width + x) * 4];
                uint8_t* to = &rgba[(size_t(y) * width + x) * 4];
                to[0] = from[2], to[1] = from[1], to[2] = from[0], to[3] = from[3];
            }
        return rgba;
    }
    static void WriteTexturePNG(const std::string& name, MetalTexture& texture)
    {
        EXPECT_TRUE(WriteFramePNG(name, int32_t(texture.GetWidth()), int32_t(texture.GetHeight()), ReadFrameRGBA(texture)));
    }
    static Pixel ReadPixel(MetalTexture& texture, uint32_t x, uint32_t y)
    {
        Pixel pixel(4);
        EXPECT_TRUE(texture.GetBytes(pixel.data(), 4, {x, y, 1, 1}, 0));
        return pixel;
    }

    ShellScreen m_Screen = {32.0, 24.0, 2.0};
    GfxDeviceMetal* m_Device = nullptr;
};
