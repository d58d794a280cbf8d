// The GLES display surface over EGL: each display's GL objects (the layer renderbuffer and its
// frame buffer, the rendering-size texture and frame buffer, the multisampled buffers, the
// depth buffer), their engine wraps, and the resolve, discard and present of every frame. The
// "layer" is an RGBA8 renderbuffer of the screen's pixel size; the main display presents it by
// blitting it into the host's default frame buffer (the pbuffer or the window) and swapping.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceSetup.h"

#include <cstdint>

#include "Classes/Displays/DisplaySurface.h"

struct DisplaySurfaceGLES
{
    uint64_t glContext = 0;
    uint32_t systemFramebuffer = 0;
    uint32_t systemColorRenderbuffer = 0;
    uint32_t targetFramebuffer = 0;
    uint32_t targetColorTexture = 0;
    uint32_t msaaFramebuffer = 0;
    uint32_t msaaColorRenderbuffer = 0;
    RenderSurfaceBase* resolvedColorBuffer = nullptr;
    uint32_t depthRenderbuffer = 0;
    uint32_t colorFormat = 0;
    uint32_t depthFormat = 0;
};

// The GLES part of a surface record; asserts that the record is not a Metal one.
DisplaySurfaceGLES& GetSurfaceGLES(DisplaySurfaceRecord& surface);

// Capability flags and the GLES step table made the displays' steps (asserts the chosen API
// is OpenGL ES 2 or 3). Capabilities from the GLES device given to the shell's surfaces.
void InitRenderingGLES(int32_t api);
const DisplaySurfaceSteps& GetDisplaySurfaceStepsGLES();
bool IsDiscardFramebufferSupported();
bool IsPackedDepthStencilSupported();
// Tests: the flags as a device without the extensions would have them.
void SetDisplayCapabilitiesGLES(bool discard, bool msaa, bool packedDepthStencil);

// The steps themselves (each destroys what it replaces first).
void CreateSystemBuffersGLES(DisplaySurfaceRecord& surface);
void DestroySystemBuffersGLES(DisplaySurfaceRecord& surface);
void CreateTargetBuffersGLES(DisplaySurfaceRecord& surface);
void DestroyTargetBuffersGLES(DisplaySurfaceRecord& surface);
void CreateDepthBufferGLES(DisplaySurfaceRecord& surface);
void DestroyDepthBufferGLES(DisplaySurfaceRecord& surface);
void CreateEngineBuffersGLES(DisplaySurfaceRecord& surface);
void DestroyEngineBuffersGLES(DisplaySurfaceRecord& surface);
void PreparePresentGLES(DisplaySurfaceRecord& surface);
// The main display's last frame shown again with the shell's views over it (the engine paused
// while the views change: a movie, an ad's creative).
void RepresentMainDisplayGLES();
void PresentRenderbufferGLES(DisplaySurfaceRecord& surface);
// Whether the main display's context discards its primitives and clears before they reach a
// pixel (the player's frames nobody looks at): the frame's work and draw calls stay. Kept in the
// device's state, so the transform-feedback skinning's own discard hands it back. False when
// there is no OpenGL ES 3 main display to apply it to or the device runs behind its client.
bool DiscardMainDisplayRasterizationGLES(bool discard);

// Reads the GL error after a call; a non-zero one is printed with the place and the work goes on.
void CheckGLError(const char* file, int32_t line);

// Makes the surface's context current for a scope and the previous one current again after; while
// a render thread runs the device, the calling thread holds the device's context for the scope.
class SurfaceContextScope
{
public:
    explicit SurfaceContextScope(const DisplaySurfaceRecord& surface);
    ~SurfaceContextScope();
    SurfaceContextScope(const SurfaceContextScope&) = delete;
    SurfaceContextScope& operator=(const SurfaceContextScope&) = delete;

private:
    GfxDeviceContextScope m_Ownership;
    uint64_t m_Previous;
    uint64_t m_Made;
};
