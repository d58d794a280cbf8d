// The GLES device's side of the shell's display surfaces: the shell owns GL storage (its
// layer renderbuffer, rendering-size texture, multisampled and depth buffers) and frame
// buffers; these functions wrap that storage as engine render surfaces the device never
// releases, tell the frame-buffer cache which shell frame buffer serves which surface pair,
// make the pair the engine's main target and draw the engine's image into the screen's buffers.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ApiGLES;
class GfxDeviceGLES;

namespace GLES
{
// The device the shell's surfaces belong to (the player's device, or a test's); null clears it.
void SetShellSurfaceDevice(GfxDeviceGLES* device);
GfxDeviceGLES* GetShellSurfaceDevice();

// Wraps the shell's texture (when not 0) or renderbuffer of the GL internal format as a 2D
// colour or depth surface, updating the existing record in place when one is given (its cached
// frame buffers are forgotten first: GL may reuse the old names). Null without a device.
RenderSurfaceBase* WrapShellBuffer(RenderSurfaceBase* existing, bool isColor, uint32_t texture, uint32_t renderbuffer,
                                   uint32_t format, const SurfaceSizeDesc& size);
// An empty surface of the size without storage (drawing into it draws nothing).
RenderSurfaceBase* MakeShellPlaceholderSurface(RenderSurfaceBase* existing, bool isColor, const SurfaceSizeDesc& size);
// Frees a surface made by the two above; the shell's storage stays. Sets the pointer to null.
void DestroyShellSurface(RenderSurfaceBase*& surface);
// The shell's frame buffer serves the (colour, depth) pair: binding the pair binds it.
void RegisterShellFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
// The device's cached binding: kind 0 draw, 1 read.
void BindShellFramebuffer(int32_t kind, uint32_t framebuffer);
// Makes the pair the engine's default target (what a frame starts on) and the bound target.
void SetShellMainSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Clears the system pair to transparent black and draws the engine colour surface's texture
// over it (the engine renders at another size than the screen's).
void BlitToShellSurfaces(RenderSurfaceBase* engineColor, RenderSurfaceBase* systemColor, RenderSurfaceBase* systemDepth);
// The engine's pending target reaches GL (its clears and binding) before the shell reads it.
void FlushShellPendingTarget();
// GL bindings changed behind the frame-buffer cache: send them again before the next draw.
void MarkShellBindingsChanged();
}
