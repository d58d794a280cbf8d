// The Metal part of a render-surface record. Records are copied bytewise (back-buffer copies,
// surface copies), so the textures live in a holder the record points at; the surface that
// made the holder frees it.
#pragma once

#include <memory>

#include "Platform/Metal/MetalTypes.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class MetalTexture;

struct MetalSurfaceTextures
{
    // Colour: the texture drawn into (multisampled when the surface is) and the single-sampled
    // one it resolves into. Depth: the depth texture, its stencil view, and the resolved pair.
    std::shared_ptr<MetalTexture> texture;
    std::shared_ptr<MetalTexture> resolveTexture;
    std::shared_ptr<MetalTexture> stencilTexture;
    std::shared_ptr<MetalTexture> resolvedDepthTexture;
    std::shared_ptr<MetalTexture> resolvedStencilTexture;
};

enum : uint32_t
{
    // A multisampled surface whose samples were resolved: it renders into its resolve texture.
    kMetalSurfaceResolved = 1,
};

struct RenderSurfaceMetal : RenderSurfaceBase
{
    MetalSurfaceTextures* textures;
    uint32_t backendFlags;
    // Set on the record that made the holder; copies leave it clear.
    uint8_t ownsTextures;
};

inline const RenderSurfaceMetal* AsMetalSurface(const RenderSurfaceBase* surface)
{
    return static_cast<const RenderSurfaceMetal*>(surface);
}

inline bool MetalSurfaceHasTexture(const RenderSurfaceBase* surface)
{
    return surface && !surface->HasFlag(RenderSurfaceFlags::NoStorage) && AsMetalSurface(surface)->textures &&
        AsMetalSurface(surface)->textures->texture;
}

// The pixel format of the surface's texture drawn into; Invalid without storage.
MetalPixelFormat GetMetalSurfaceFormat(const RenderSurfaceBase* surface);
