// The main display's surface on each device, 32 x 32 points at scale 2, for the cases that read
// the shell's views as the window shows them: alone before the first frame, or over a presented
// frame. Frames are read as RGBA rows from the bottom.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Displays/DisplaySurfaceMetal.h"
#include "Classes/Views/ShellViewDrawingGLES.h"
#include "Classes/Views/ShellViewDrawingMetal.h"
#include "Platform/Shell/ShellGLES.h"
#include "Tests/Classes/DisplaySurfaceGLESFixture.h"
#include "Tests/Classes/DisplaySurfaceMetalFixture.h"

class ShellViewFrameGLES : public DisplaySurfaceGLESTest
{
protected:
    static constexpr const char* kName = "GLES";
    void StartSurface() { Recreate(0, -1, -1); }
    std::vector<uint8_t> PresentViewsOnly(int32_t& width, int32_t& height)
    {
        PresentShellViewsOnlyGLES();
        width = GetShellGLESDrawableWidth(), height = GetShellGLESDrawableHeight();
        return Read(GetShellGLESHostFramebuffer(), 0, 0, width, height);
    }
    std::vector<uint8_t> PresentFrame(const float colour[4], int32_t& width, int32_t& height)
    {
        ClearFrameAndPresent(colour);
        width = GetShellGLESDrawableWidth(), height = GetShellGLESDrawableHeight();
        return Read(GetShellGLESHostFramebuffer(), 0, 0, width, height);
    }
    void ReleaseViewDrawing() { ReleaseShellViewDrawingGLES(); }
};

class ShellViewFrameMetal : public DisplaySurfaceMetalTest
{
protected:
    static constexpr const char* kName = "Metal";
    ShellViewFrameMetal() { m_Screen = {32.0, 32.0, 2.0}; }
    void StartSurface()
    {
        StartGraphics();
        Recreate(0, 0, 0, 0);
    }
    std::vector<uint8_t> PresentViewsOnly(int32_t& width, int32_t& height)
    {
        const std::shared_ptr<MetalTexture> shown = PresentShellViewsOnlyMetal();
        if (!shown)
            return {};
        width = int32_t(shown->GetWidth()), height = int32_t(shown->GetHeight());
        return ReadFrameRGBA(*shown);
    }
    std::vector<uint8_t> PresentFrame(const float colour[4], int32_t& width, int32_t& height)
    {
        const std::shared_ptr<MetalTexture> shown = ClearFrame(colour);
        if (!shown)
            return {};
        width = int32_t(shown->GetWidth()), height = int32_t(shown->GetHeight());
        return ReadFrameRGBA(*shown);
    }
    void ReleaseViewDrawing() { ReleaseShellViewDrawingMetal(); }
};

using ShellViewFrameSurfaces = testing::Types<ShellViewFrameGLES, ShellViewFrameMetal>;
