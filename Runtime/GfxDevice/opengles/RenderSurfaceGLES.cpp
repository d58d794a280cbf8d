/*
 * Allocates, shares and releases the GL storage behind render surfaces. Both create functions run
 * Prepare first, which sets up the share count and the texture record, and then Allocate, which
 * looks that record up to choose between a texture and a renderbuffer. The count has its own heap
 * block because several surface records can point at it, and it is changed atomically. A copy
 * under a new texture id gets its own map record carrying the same GL name.
 */
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"

#include <atomic>
#include <cstring>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/Memory/Allocation.h"

namespace surfacegles
{
int32_t FullMipCount(int32_t width, int32_t height, int32_t depth)
{
    // A mip chain ends when the largest side reaches 1, so that side alone sets the count:
    // 300x200x1 goes 300, 150, 75, 37, 18, 9, 4, 2, 1 and gives 9 levels.
    int32_t largest = width > height ? width : height;
    largest = largest > depth ? largest : depth;
    int32_t count = 1;
    while (largest > 1)
        largest >>= 1, ++count;
    return count;
}

void Prepare(GfxDeviceGLES& device, RenderSurfaceGLES& surface, int32_t formatIndex)
{
    surface.formatIndex = formatIndex;
    // A surface that already has a count keeps it, since other records may point at the same
    // block.
    if (surface.sharedCount == nullptr)
    {
        surface.sharedCount = static_cast<int32_t*>(VORNA_MALLOC_ALIGNED(kMemGfxDevice, sizeof(int32_t), 16));
        *surface.sharedCount = 1;
    }
    const int32_t maxSamples = GLES::GetCapsGLES().maxSamples;
    // A device maximum below 1 still leaves one sample: 8 requested with a maximum of 4 gives 4,
    // with a maximum of 0 gives 1.
    if (surface.sampleCount > maxSamples)
        surface.sampleCount = maxSamples < 1 ? 1 : maxSamples;
    // The record must exist with a GL name before Allocate runs, because Allocate only looks it up
    // and falls back to a renderbuffer when it finds none.
    if (surface.textureID != 0 && surface.renderbuffer == 0)
        GLES::GetOrCreateTexture(surface.textureID, surface.dimension)->formatIndex = formatIndex;
    (void)device;
}

// False when the device cannot hold a surface of this size.
bool FitsLimits(const DeviceCapabilities& caps, const RenderSurfaceGLES& surface)
{
    return surface.width > 0 && surface.height > 0 && surface.width <= caps.maxRenderTextureSize &&
           surface.height <= caps.maxRenderTextureSize;
}

bool Allocate(GfxDeviceGLES& device, RenderSurfaceGLES& surface)
{
    ApiGLES& api = device.GetApi();
    if (!FitsLimits(device.GetCapabilities(), surface))
        return false;
    const GfxTextureBinding binding = {0, 0, surface.textureID};
    device.BindTexture(ShaderStage::Vertex, 1, &binding);
    TextureGLES* texture = surface.renderbuffer == 0 ? GLES::FindTexture(surface.textureID) : nullptr;
    const FormatDescGLES& format = api.GetTables().Format(surface.formatIndex);
    if (texture != nullptr && texture->name != 0)
    {
        texture->imageInternalFormat = format.internalFormat;
        const int32_t depth = surface.dimension == kTexDim3D || surface.dimension == kTexDim2DArray ? surface.sliceCount : 1;
        // Depth counts towards the chain for a volume but not for an array, whose layers do not
        // shrink in number: 64x64x128 gives 8 levels as a volume and 7 as an array.
        const int32_t mips = surface.HasFlag(RenderSurfaceFlags::MipMapped)
                                 ? FullMipCount(surface.width, surface.height, surface.dimension == kTexDim3D ? depth : 1)
                                 : 1;
        texture->mipCount = api.AllocateTexture(texture->name, surface.dimension, surface.formatIndex, mips,
                                                surface.sampleCount, surface.width, surface.height, depth);
        texture->width = surface.width;
        texture->height = surface.height;
        texture->depth = surface.dimension == kTexDimCUBE ? 6 : depth;
        if (surface.dimension == kTexDim2D)
            api.SetSamplerParameters(texture->name, kTexDim2D, texture->mipCount > 1, 1, 1, 0, 0.0f, 2, -1);
    }
    else
    {
        if (surface.renderbuffer == 0)
            surface.renderbuffer =
                api.CreateRenderbuffer(surface.sampleCount, surface.formatIndex, surface.width, surface.height);
        // Where depth and stencil cannot be packed together, stencil needs a renderbuffer of its
        // own; a format without the stencil flag skips this.
        if (surface.stencilRenderbuffer == 0 && device.GetCapabilities().supportsStencilWithDepthTextures &&
            !GLES::GetCapsGLES().hasPackedDepthStencil && (format.flags & kFormatGLESStencil) != 0)
            surface.stencilRenderbuffer = api.CreateRenderbuffer(surface.sampleCount, 32, surface.width, surface.height);
    }
    return api.glGetError() == GL_NO_ERROR;
}
}

namespace GLES
{
bool CreateColorSurfaceStorage(GfxDeviceGLES& device, RenderSurfaceGLES& surface, int32_t formatIndex)
{
    surfacegles::Prepare(device, surface, formatIndex);
    return surface.HasFlag(RenderSurfaceFlags::NoStorage) || surfacegles::Allocate(device, surface);
}

bool CreateDepthSurfaceStorage(GfxDeviceGLES& device, RenderSurfaceGLES& surface, int32_t formatIndex)
{
    surfacegles::Prepare(device, surface, formatIndex);
    if (surface.HasFlag(RenderSurfaceFlags::NoStorage))
        return true;
    if (!surfacegles::Allocate(device, surface))
        return false;
    const TextureGLES* texture = surface.renderbuffer == 0 ? FindTexture(surface.textureID) : nullptr;
    if (texture != nullptr && texture->name != 0 && surface.HasFlag(RenderSurfaceFlags::ShadowMap) &&
        (surface.sampleCount <= 1 || GetCapsGLES().hasTextureMultisample))
    {
        ApiGLES& api = device.GetApi();
        // Texture parameters act on the bound texture, so the active unit's binding is remembered
        // here and put back afterwards.
        const GLuint previous = api.GetBoundTexture(api.GetActiveTextureUnit());
        const int32_t previousDimension = api.GetBoundTextureDimension(api.GetActiveTextureUnit());
        api.BindTexture(texture->name, texture->dimension);
        const GLenum target = api.GetTables().TextureTarget(texture->dimension);
        // With these two settings a shadow sampler's comparison yields 1 where the reference depth
        // is less than or equal to the stored depth, and 0 elsewhere.
        api.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        api.glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        api.BindTexture(previous, previousDimension < kTexDim2D ? kTexDim2D : previousDimension);
    }
    return true;
}

void ShareSurfaceStorage(RenderSurfaceGLES& surface, TextureID previousTexture)
{
    if (surface.sharedCount != nullptr)
        std::atomic_ref<int32_t>(*surface.sharedCount).fetch_add(1);
    if (previousTexture == 0)
        return;
    const TextureGLES* source = FindTexture(previousTexture);
    if (source == nullptr)
        return;
    DetachTexture(surface.textureID);
    TextureGLES* copy = VORNA_NEW(TextureGLES, kMemGfxDevice)(*source);
    AttachNativeTextureToMap(surface.textureID, copy);
}

void ReleaseSurfaceStorage(GfxDeviceGLES& device, RenderSurfaceGLES& surface)
{
    // fetch_sub returns the value before the subtraction, hence the extra minus one: with two
    // sharers the first release gets 1 and the second gets 0. A surface without a count is treated
    // as the sole owner.
    const int32_t left =
        surface.sharedCount != nullptr ? std::atomic_ref<int32_t>(*surface.sharedCount).fetch_sub(1) - 1 : 0;
    if (left > 0)
    {
        // Other surfaces still use the GL texture, so just this id's record goes.
        if (surface.textureID != 0)
            DetachTexture(surface.textureID);
        surface.sharedCount = nullptr;
        return;
    }
    if (surface.sharedCount != nullptr)
        VORNA_FREE(kMemGfxDevice, surface.sharedCount);
    surface.sharedCount = nullptr;
    if (surface.textureID != 0)
        device.DestroyTexture(surface.textureID);
    device.GetApi().DeleteRenderbuffer(surface.renderbuffer);
    device.GetApi().DeleteRenderbuffer(surface.stencilRenderbuffer);
    surface.renderbuffer = surface.stencilRenderbuffer = 0;
}
}
