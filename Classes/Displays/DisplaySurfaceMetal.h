// The Metal display surface of the shell: each display's layer (its drawables headless, or a
// swapchain on the window), the rendering-size, multisampled, depth and stencil textures, their
// wraps as engine render surfaces, and every frame's drawable taken at its start, blitted or
// resolved into, presented and let go at its end. The GPU is the one chosen at launch.
#pragma once

#include <cstdint>
#include <memory>

#include "Classes/Displays/DisplaySurface.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class MetalCommandQueue;
class MetalDevice;
class MetalDisplay;
class MetalDrawable;
class MetalLayer;
class MetalTexture;

// The Metal part of a surface record.
struct VornaDisplaySurfaceMTL
{
    std::shared_ptr<MetalLayer> drawableLayer;
    std::shared_ptr<MetalDevice> metalDevice;
    std::shared_ptr<MetalCommandQueue> commandQueue;
    // The drawable of the frame; null outside a frame or when none was available.
    std::shared_ptr<MetalDrawable> currentDrawable;
    std::shared_ptr<MetalTexture> drawableTexture;
    // Of the rendering size ("targetColorRT"); null when the engine renders at the screen's size
    // without a video texture cache.
    std::shared_ptr<MetalTexture> targetColorRT;
    // Multisampled ("targetAAColorRT"); null without anti-aliasing.
    std::shared_ptr<MetalTexture> targetAAColorRT;
    // Depth32Float (252) and its Stencil8 (253) view.
    std::shared_ptr<MetalTexture> depthTexture;
    std::shared_ptr<MetalTexture> stencilTexture;
    // 81 (BGRA8Unorm_sRGB) with srgb, else 80 (BGRA8Unorm): the layer's and the colour textures'.
    uint32_t colorFormat = 0;
};

// Makes the GPU the shell chooses Metal with; false without a Vulkan device the layer can drive.
bool SelectMetalDevice();
// The chosen GPU; null before the choice or without one.
const std::shared_ptr<MetalDevice>& GetSelectedMetalDevice();
// Tests: forget the choice.
void ResetSelectedMetalDevice();

const DisplaySurfaceSteps& GetDisplaySurfaceStepsMetal();
// The Metal part of a surface record; asserts that the record is a Metal one.
VornaDisplaySurfaceMTL& GetSurfaceMTL(DisplaySurfaceRecord& surface);
// Null for another API's record.
VornaDisplaySurfaceMTL* FindSurfaceMTL(const DisplaySurfaceRecord& surface);

// At graphics start: multisampled surfaces can be made.
void PrepareMetalRendering();

// The steps (each create step destroys what it replaces first).
void CreateSystemBuffersMTL(DisplaySurfaceRecord& surface);
void DestroySystemBuffersMTL(DisplaySurfaceRecord& surface);
void CreateTargetBuffersMTL(DisplaySurfaceRecord& surface);
void DestroyTargetBuffersMTL(DisplaySurfaceRecord& surface);
void CreateDepthBufferMTL(DisplaySurfaceRecord& surface);
void DestroyDepthBufferMTL(DisplaySurfaceRecord& surface);
void CreateEngineBuffersMTL(DisplaySurfaceRecord& surface);
void DestroyEngineBuffersMTL(DisplaySurfaceRecord& surface);
void BeginFrameMTL(DisplaySurfaceRecord& surface);
void EndFrameMTL(DisplaySurfaceRecord& surface);
void PreparePresentMTL(DisplaySurfaceRecord& surface);
void PresentDrawableMTL(DisplaySurfaceRecord& surface);

// Engine surfaces over layer textures, on the Metal back-end device. Each answers the surface
// (made when null is given); null without a Metal device. The surface's texture id is reused or
// made, and the texture registered under it.
RenderSurfaceBase* WrapMetalTexture(RenderSurfaceBase* surface, bool isColor, const std::shared_ptr<MetalTexture>& texture,
                                    const SurfaceSizeDesc& desc);
// A colour surface drawing into colour and resolving into resolve (when given).
RenderSurfaceBase* WrapMetalColorBuffer(RenderSurfaceBase* surface, const std::shared_ptr<MetalTexture>& colour,
                                        const std::shared_ptr<MetalTexture>& resolve, const SurfaceSizeDesc& desc);
RenderSurfaceBase* WrapMetalDepthBuffer(RenderSurfaceBase* surface, const std::shared_ptr<MetalTexture>& depth,
                                        const std::shared_ptr<MetalTexture>& stencil, const SurfaceSizeDesc& desc);
// An empty 2D surface of the description's size (its registered texture given up).
RenderSurfaceBase* MakePlaceholderSurfaceMTL(RenderSurfaceBase* surface, bool isColor, const SurfaceSizeDesc& desc);
// Gives up the surface's registered texture and frees it; the pointer is cleared.
void DestroyEngineSurfaceMTL(RenderSurfaceBase*& surface);
// The engine's image drawn over the screen's colour buffer (when it renders at another size):
// the resolve texture of a multisampled engine surface, else its texture.
void BlitToSystemBuffersMTL(RenderSurfaceBase* engineColor, RenderSurfaceBase* systemColor, RenderSurfaceBase* systemDepth);

// The main display's rendering objects with the Metal steps installed (in a window, the window
// shows its layer), and the device's view of the displays. Null without a main display or a
// chosen GPU.
std::unique_ptr<MetalDisplay> CreateMainMetalDisplay();
// Graphics are up on Metal: the main display's buffers made and handed to the device, its
// captures allowed, the displays present and follow the main view's rebuilds.
void InitDisplaySurfacesMetal();
// Before the device goes: the displays' engine surfaces and the final blit released.
void CleanupDisplaySurfacesMetal();
// The main display's next drawable cleared to black with only the shell's views on it, then
// presented: what the window shows before the first scene frame. Answers the drawable's texture
// (null when there was none to present).
std::shared_ptr<MetalTexture> PresentShellViewsOnlyMetal();
// The Metal back end takes the main display's buffers as its back buffer.
void SetMainSurfacesInEngineMTL(RenderSurfaceBase* color, RenderSurfaceBase* depth);
