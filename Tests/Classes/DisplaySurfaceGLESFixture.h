// The GLES display-surface fixture: a 64 x 64 pixel main screen (32 x 32 points at scale 2)
// drawn by an installed ES 3 device through the GLES display steps, with the shell's screen
// manager made. Each case leaves no manager, steps, device, screen manager or console hook
// behind, and no GL error printed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Classes/Displays/DisplayManager.h"
#include "Classes/Displays/DisplaySurfaceGLES.h"
#include "Classes/PendingPlatformEvents.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/ShellSurfacesGLES.h"
#include "Tests/Classes/ShellScreenForTests.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"

namespace displaysurfaceglestest
{
inline std::string& DisplayConsole()
{
    static std::string s_Console;
    return s_Console;
}
inline bool CaptureDisplayConsole(int, const char* format, va_list args)
{
    char text[1024];
    std::vsnprintf(text, sizeof(text), format, args);
    DisplayConsole() += text;
    return false;
}
}

class DisplaySurfaceGLESTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        // The device's texture records live in the map the player makes at start-up.
        CreateNativeTextureMap();
        m_Device = glestest::CreateDevice(GfxDeviceRenderer::OpenGLES3x, 3);
        ASSERT_NE(nullptr, m_Device);
        InstallGfxDevice(m_Device);
        GLES::SetShellSurfaceDevice(m_Device);
        InitRenderingGLES(kShellApiGLES3);
        SetDisplaySurfaceSteps(&GetDisplaySurfaceStepsGLES());
        StartShellScreenManagerForTests();
        DisplayManager::Destroy();
        DisplayManager::Initialize({&m_Screen});
        Main().CreateWithView(32.0, 32.0, 2.0);
        displaysurfaceglestest::DisplayConsole().clear();
        SetPrintConsoleHook(&displaysurfaceglestest::CaptureDisplayConsole);
    }
    void TearDown() override
    {
        SetPrintConsoleHook(nullptr);
        EXPECT_EQ(std::string::npos, displaysurfaceglestest::DisplayConsole().find("OpenGLES error")) << displaysurfaceglestest::DisplayConsole();
        DestroyDisplaySurfaces();
        DisplayManager::Destroy();
        SetDisplaySurfaceSteps(nullptr);
        SetDisplayCapabilitiesGLES(false, false, false);
        GLES::SetShellSurfaceDevice(nullptr);
        StopShellScreenManagerForTests();
        DeliverPendingPlatformEvents();
        ReleaseGfxDevice();
    }
    DisplayConnection& Main() { return *DisplayManager::Instance()->GetMainDisplay(); }
    DisplaySurfaceRecord& Surface() { return *Main().GetSurface(); }

    void Recreate(int32_t samples, int32_t width, int32_t height, int32_t noDepth = 0, int32_t videoCache = 0)
    {
        Main().RecreateSurface({samples, width, height, 0, noDepth, videoCache});
        SetMainSurfacesInEngine(Surface().engineColorBuffer, Surface().engineDepthBuffer);
    }
    // One frame that clears the engine's main target, then the displays' present.
    void ClearFrameAndPresent(const float color[4])
    {
        m_Device->BeginFrame();
        m_Device->Clear(GfxClearFlags::All, color, 1.0f, 0);
        m_Device->EndFrame();
        DisplayManager::Instance()->Present();
    }
    // RGBA bytes of a rectangle of a frame buffer (read through the device's cached binding).
    std::vector<uint8_t> Read(uint32_t framebuffer, int32_t x, int32_t y, int32_t width, int32_t height)
    {
        std::vector<uint8_t> pixels((size_t)width * height * 4);
        ApiGLES& api = m_Device->GetApi();
        api.BindFramebuffer(1, framebuffer);
        api.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        GLES::MarkShellBindingsChanged();
        return pixels;
    }

    ShellScreen m_Screen = {32.0, 32.0, 2.0};
    GfxDeviceGLES* m_Device = nullptr;
};

