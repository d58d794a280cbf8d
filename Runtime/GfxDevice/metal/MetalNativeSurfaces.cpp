/*
 * Puts textures made elsewhere under engine texture ids and wraps them in surface records that can
 * be rendered to. RegisterNativeMetalTexture ties a texture to an id, and
 * InitMetalSurfaceForNativeTexture later finds it by that id, so registering comes first unless
 * the surface has no storage. The record owns a small holder of texture references, which is
 * replaced when the record is initialised again.
 */
#include "Runtime/GfxDevice/metal/MetalNativeSurfaces.h"

#include <algorithm>
#include <cstring>

#include "Platform/Metal/MetalTexture.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

TextureID RegisterNativeMetalTexture(GfxDeviceMetal& device, TextureID texture, MetalTexture* native)
{
    if (texture == 0 && native != nullptr)
        texture = device.NewTextureId();
    // An id given with a null texture still reaches the device, with null as its texture.
    if (texture != 0)
        device.AttachNativeTexture(texture, native);
    return texture;
}

RenderSurfaceBase* InitMetalSurfaceForNativeTexture(GfxDeviceMetal& device, RenderSurfaceBase* renderBuffer, bool isColor,
                                                    int32_t dimension, TextureID texture, uint32_t flags,
                                                    const MetalNativeSurfaceDesc& desc)
{
    const bool noStorage = (flags & ToBits(RenderSurfaceFlags::NoStorage)) != 0;
    std::shared_ptr<MetalTexture> native = noStorage ? nullptr : device.FindTexture(texture);
    // Tested before the record is touched, so a failed call leaves an existing render buffer as it
    // was.
    if (!noStorage && !native)
    {
        ErrorStringMsg("Metal: texture id %d has no texture to wrap as a surface", int32_t(texture));
        return nullptr;
    }
    RenderSurfaceMetal* surface = static_cast<RenderSurfaceMetal*>(renderBuffer);
    if (surface == nullptr)
        surface = static_cast<RenderSurfaceMetal*>(device.AllocateSurfaceRecord(isColor));
    // The id keeps its texture: only the record's holder goes (passes hold what they use).
    else if (surface->ownsTextures)
        VORNA_DELETE(surface->textures, kMemGfxDevice);
    // Has to follow the delete above, since it wipes the holder's pointer and the ownership flag.
    // Fields not written below stay 0.
    std::memset(static_cast<void*>(surface), 0, sizeof(RenderSurfaceMetal));
    surface->isColor = isColor ? 1 : 0;
    surface->width = desc.width;
    surface->height = desc.height;
    surface->isBackBuffer = desc.backBuffer ? 1 : 0;
    if (noStorage)
    {
        surface->sampleCount = 1;
        // The caller's other flags are dropped, and the texture id and holder stay zero.
        surface->flags = ToBits(RenderSurfaceFlags::NoStorage);
        surface->dimension = int32_t(TextureDimension::Tex2D);
        return surface;
    }
    surface->textureID = texture;
    surface->flags = flags;
    surface->dimension = dimension;
    surface->sliceCount = std::max(1, desc.depth);
    // A count of 0 becomes 1 and 8 becomes 4.
    surface->sampleCount = std::clamp(desc.sampleCount, 1, 4);
    MetalSurfaceTextures* textures = VORNA_NEW(MetalSurfaceTextures, kMemGfxDevice)();
    textures->texture = native;
    if (!isColor && native->GetPixelFormat() == MetalPixelFormat::Depth32Float)
        textures->stencilTexture = native->NewStencilView();
    surface->textures = textures;
    // Tells the next initialisation of this record that the holder is its own to delete.
    surface->ownsTextures = 1;
    return surface;
}
