// The shell's present benchmarks' one device: the GLES display steps over a 667 x 375 point
// screen at scale 2 (1334 x 750 pixels, 4 samples), with a 4-sample and a single-sample frame
// buffer of that size for the raw baselines, made once for the run.
#pragma once

#include "Classes/Displays/DisplayManager.h"
#include "Classes/Displays/DisplaySurfaceGLES.h"
#include "Platform/Shell/ShellGLES.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/ShellSurfacesGLES.h"
#include "Runtime/Utilities/Logging.h"

namespace presentbenchmark
{
constexpr GLsizei kPresentWidth = 1334;
constexpr GLsizei kPresentHeight = 750;

inline bool QuietPresentConsole(int, const char*, va_list)
{
    return false;
}

// The device, the GLES display steps and a 667 x 375 point screen at scale 2, for the run.
struct PresentFixture
{
    ShellScreen screen = {667.0, 375.0, 2.0};
    GfxDeviceGLES* device = nullptr;
    GLuint msaaFramebuffer = 0, msaaRenderbuffer = 0, resolvedFramebuffer = 0, resolvedRenderbuffer = 0;
    GLuint plainFramebuffer = 0, plainRenderbuffer = 0;

    PresentFixture()
    {
        SetShellGLESBackBufferSize(kPresentWidth, kPresentHeight);
        SetPrintConsoleHook(&QuietPresentConsole);
        SetRenderingAPIFromShell(3);
        device = static_cast<GfxDeviceGLES*>(CreateBackendGfxDevice(GfxDeviceRenderer::OpenGLES3x));
        SetPrintConsoleHook(nullptr);
        CreateNativeTextureMap();
        GLES::SetShellSurfaceDevice(device);
        InitRenderingGLES(kShellApiGLES3);
        SetDisplaySurfaceSteps(&GetDisplaySurfaceStepsGLES());
        DisplayManager::Initialize({&screen});
        DisplayConnection& main = *DisplayManager::Instance()->GetMainDisplay();
        main.CreateWithView(screen.width, screen.height, screen.scale);
        main.RecreateSurface({4, -1, -1, 0, 0, 0});
        SetMainSurfacesInEngine(main.GetSurface()->engineColorBuffer, main.GetSurface()->engineDepthBuffer);

        msaaFramebuffer = MakeFramebuffer(4, msaaRenderbuffer);
        resolvedFramebuffer = MakeFramebuffer(0, resolvedRenderbuffer);
        plainFramebuffer = MakeFramebuffer(0, plainRenderbuffer);
    }

    static GLuint MakeFramebuffer(GLsizei samples, GLuint& renderbuffer)
    {
        GLuint framebuffer = 0;
        glGenRenderbuffers(1, &renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, kPresentWidth, kPresentHeight);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        return framebuffer;
    }

    void Present()
    {
        DisplayManager::Instance()->Present();
        glFinish();
    }

    // A raw blit of the whole size: from the 4-sample buffer (a resolve) or the single-sample one.
    void RawBlit(bool multisampled = true)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled ? msaaFramebuffer : plainFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFramebuffer);
        glBlitFramebuffer(0, 0, kPresentWidth, kPresentHeight, 0, 0, kPresentWidth, kPresentHeight,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glFinish();
        // The device's binding cache did not see the raw binds.
        GLES::MarkShellBindingsChanged();
        device->GetApi().BindFramebuffer(0, 0);
        device->GetApi().BindFramebuffer(1, 0);
    }
};

inline PresentFixture& Fixture()
{
    static PresentFixture s_Fixture;
    return s_Fixture;
}
}

