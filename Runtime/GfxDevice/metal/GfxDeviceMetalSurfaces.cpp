// The Metal device's render surfaces: their textures by format, dimension, mips and samples,
// multisample resolves by store action, and depth copies.
#include <algorithm>

#include "Platform/Metal/MetalBlitEncoder.h"
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalSamplerCache.h"
#include "Runtime/GfxDevice/metal/MetalTextureRecords.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace gfxdevicemetalsurfaces
{
constexpr uint32_t kMaxSamples = 4;

// Invalid for the depth formats and for those the layer has no format for. The 8-bit colour
// formats keep the display's RGBA8 order, so frames and their copies need no conversion.
MetalPixelFormat ColorFormatFor(GfxRenderTextureFormat format)
{
    switch (format)
    {
        case GfxRenderTextureFormat::ARGB32:
        case GfxRenderTextureFormat::Default:
        case GfxRenderTextureFormat::BGRA32:
        // No render target holds 4-bit channels unswizzled: they get 8 bits.
        case GfxRenderTextureFormat::ARGB4444: return MetalPixelFormat::RGBA8Unorm;
        case GfxRenderTextureFormat::ARGBHalf:
        // The 10- and 11-bit formats have no layer format; half floats hold them.
        case GfxRenderTextureFormat::ARGB2101010:
        case GfxRenderTextureFormat::DefaultHDR:
        case GfxRenderTextureFormat::RGB111110Float: return MetalPixelFormat::RGBA16Float;
        case GfxRenderTextureFormat::RGB565: return MetalPixelFormat::B5G6R5Unorm;
        case GfxRenderTextureFormat::ARGB1555: return MetalPixelFormat::A1BGR5Unorm;
        case GfxRenderTextureFormat::ARGBFloat: return MetalPixelFormat::RGBA32Float;
        case GfxRenderTextureFormat::RGFloat: return MetalPixelFormat::RG32Float;
        case GfxRenderTextureFormat::RGHalf: return MetalPixelFormat::RG16Float;
        case GfxRenderTextureFormat::RFloat: return MetalPixelFormat::R32Float;
        case GfxRenderTextureFormat::RHalf: return MetalPixelFormat::R16Float;
        case GfxRenderTextureFormat::R8: return MetalPixelFormat::R8Unorm;
        default: break;
    }
    return MetalPixelFormat::Invalid;
}

MetalTextureType TypeFor(int32_t dimension)
{
    switch (TextureDimension(dimension))
    {
        case TextureDimension::Tex3D: return MetalTextureType::Type3D;
        case TextureDimension::Cube: return MetalTextureType::TypeCube;
        case TextureDimension::Tex2DArray: return MetalTextureType::Type2DArray;
        default: break;
    }
    return MetalTextureType::Type2D;
}

// The surface's texture: its dimension, the full mip chain when mip-mapped, at most 4 samples;
// single-sampled and 2D for resolve textures.
std::shared_ptr<MetalTexture> NewSurfaceTexture(MetalDevice& device, MetalPixelFormat format, const RenderSurfaceBase* surface, uint32_t samples)
{
    MetalTextureDescriptor descriptor;
    descriptor.pixelFormat = format;
    descriptor.width = uint32_t(surface->width);
    descriptor.height = uint32_t(surface->height);
    descriptor.sampleCount = std::min(samples, kMaxSamples);
    descriptor.textureType = descriptor.sampleCount > 1 ? MetalTextureType::Type2D : TypeFor(surface->dimension);
    const uint32_t slices = uint32_t(std::max(1, surface->sliceCount));
    if (descriptor.textureType == MetalTextureType::Type3D)
        descriptor.depth = slices;
    if (descriptor.textureType == MetalTextureType::Type2DArray)
        descriptor.arrayLength = slices;
    if (surface->HasFlag(RenderSurfaceFlags::MipMapped) && descriptor.sampleCount == 1)
    {
        const uint32_t largest = std::max({descriptor.width, descriptor.height, descriptor.depth});
        while (largest >> descriptor.mipmapLevelCount)
            ++descriptor.mipmapLevelCount;
    }
    return device.NewTexture(descriptor);
}
} // namespace gfxdevicemetalsurfaces

bool GfxDeviceMetal::CreateColorSurfaceBackend(RenderSurfaceBase* surface, GfxRenderTextureFormat format)
{
    using namespace gfxdevicemetalsurfaces;
    RenderSurfaceMetal* metal = static_cast<RenderSurfaceMetal*>(surface);
    if (surface->HasFlag(RenderSurfaceFlags::NoStorage))
        return true;
    const MetalPixelFormat pixelFormat = ColorFormatFor(format);
    // Decided: a format without a Metal format fails, so the base marks the surface storage-less.
    if (pixelFormat == MetalPixelFormat::Invalid)
    {
        ErrorStringMsg("Metal: render-texture format %d has no Metal pixel format", int32_t(format));
        return false;
    }
    if (surface->width <= 0 || surface->height <= 0)
        return false;
    MetalSurfaceTextures* textures = VORNA_NEW(MetalSurfaceTextures, kMemGfxDevice)();
    const uint32_t samples = uint32_t(std::max(1, surface->sampleCount));
    textures->texture = NewSurfaceTexture(*m_Device, pixelFormat, surface, samples);
    if (samples > 1)
        textures->resolveTexture = NewSurfaceTexture(*m_Device, pixelFormat, surface, 1);
    if (!textures->texture || (samples > 1 && !textures->resolveTexture))
    {
        VORNA_DELETE(textures, kMemGfxDevice);
        return false;
    }
    metal->textures = textures;
    metal->ownsTextures = 1;
    // A render texture is sampled by its texture id: the single-sampled texture it ends in.
    if (surface->textureID != 0)
    {
        RegisterMetalTexture(surface->textureID, samples > 1 ? textures->resolveTexture : textures->texture, false);
        SetSamplerState(surface->textureID, TextureFilterMode::Bilinear, TextureWrapMode::Clamp, 1, 0.0f);
    }
    return true;
}

bool GfxDeviceMetal::CreateDepthSurfaceBackend(RenderSurfaceBase* surface, GfxDepthFormat format)
{
    using namespace gfxdevicemetalsurfaces;
    RenderSurfaceMetal* metal = static_cast<RenderSurfaceMetal*>(surface);
    if (format == GfxDepthFormat::None || surface->HasFlag(RenderSurfaceFlags::NoStorage))
        return true;
    if (surface->width <= 0 || surface->height <= 0)
        return false;
    MetalSurfaceTextures* textures = VORNA_NEW(MetalSurfaceTextures, kMemGfxDevice)();
    const uint32_t samples = uint32_t(std::max(1, surface->sampleCount));
    textures->texture = NewSurfaceTexture(*m_Device, MetalPixelFormat::Depth32Float, surface, samples);
    // Depth with more than 16 bits carries stencil.
    if (textures->texture && format == GfxDepthFormat::Depth24)
        textures->stencilTexture = textures->texture->NewStencilView();
    if (textures->texture && samples > 1 && m_Device->SupportsFeatureSet(4))
    {
        textures->resolvedDepthTexture = NewSurfaceTexture(*m_Device, MetalPixelFormat::Depth32Float, surface, 1);
        if (textures->resolvedDepthTexture && format == GfxDepthFormat::Depth24)
            textures->resolvedStencilTexture = textures->resolvedDepthTexture->NewStencilView();
    }
    if (!textures->texture)
    {
        VORNA_DELETE(textures, kMemGfxDevice);
        return false;
    }
    metal->textures = textures;
    metal->ownsTextures = 1;
    // A depth texture is sampled (and copied into) by its id: the single-sampled depth it ends in.
    const std::shared_ptr<MetalTexture>& sampled = samples > 1 ? textures->resolvedDepthTexture : textures->texture;
    // A shadow map's samplers compare (the shaders read it with shadow lookups).
    if (surface->textureID != 0 && sampled && RegisterMetalTexture(surface->textureID, sampled, false))
        if (MetalTextureRecord* record = LookupMetalTextureRecord(surface->textureID))
            record->sampler.flags = uint8_t((record->sampler.flags & ~kMetalSamplerCompared) |
                                            (surface->HasFlag(RenderSurfaceFlags::ShadowMap) ? kMetalSamplerCompared : 0));
    return true;
}

void GfxDeviceMetal::DestroySurfaceBackend(RenderSurfaceBase* surface)
{
    RenderSurfaceMetal* metal = static_cast<RenderSurfaceMetal*>(surface);
    if (!metal || !metal->ownsTextures)
        return;
    // A pass drawing into it holds the textures until its command buffer completes.
    for (RenderSurfaceBase*& bound : m_Setup.color)
        if (bound == surface)
            EndCurrentEncoder();
    if (m_Setup.depth == surface)
        EndCurrentEncoder();
    // The id is sampled no more, unless a texture upload took it over since.
    const MetalSurfaceTextures& textures = *metal->textures;
    if (std::shared_ptr<MetalTexture> sampled = FindTexture(surface->textureID);
        sampled && (sampled == textures.texture || sampled == textures.resolveTexture || sampled == textures.resolvedDepthTexture))
        DestroyTexture(surface->textureID);
    VORNA_DELETE(metal->textures, kMemGfxDevice);
    metal->textures = nullptr;
    metal->ownsTextures = 0;
}

void GfxDeviceMetal::SetSurfaceFlagsBackend(RenderSurfaceBase* surface, uint32_t bits, uint32_t mask)
{
    RenderSurfaceMetal* metal = static_cast<RenderSurfaceMetal*>(surface);
    metal->backendFlags = (metal->backendFlags & mask) | bits;
}

void GfxDeviceMetal::DiscardContents(RenderSurfaceBase*& surface)
{
    if (surface)
        surface->loadAction = GfxLoadAction::DontCare;
}

void GfxDeviceMetal::ResolveMultisampledColor(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (!MetalSurfaceHasTexture(source) || !MetalSurfaceHasTexture(destination) || source->sampleCount <= 1 ||
        !AsMetalSurface(source)->textures->resolveTexture)
    {
        WarningString("Metal: a resolve needs a multisampled colour surface and a destination with storage");
        return;
    }
    // No GPU work: every pass into the source ends by resolving into its resolve texture, which
    // the destination now shows.
    const std::shared_ptr<MetalTexture>& resolved = AsMetalSurface(source)->textures->resolveTexture;
    static_cast<RenderSurfaceMetal*>(destination)->textures->texture = resolved;
    if (destination->textureID != 0)
    {
        RegisterMetalTexture(destination->textureID, resolved, false);
        m_TexturesDirty = true;
    }
}

void GfxDeviceMetal::CopyDepthToTexture(RenderSurfaceBase* depth, TextureID destination)
{
    const RenderSurfaceBase* surface = depth ? depth : m_Setup.depth;
    std::shared_ptr<MetalTexture> target = FindTexture(destination);
    if (!MetalSurfaceHasTexture(surface) || !target)
        return;
    const MetalSurfaceTextures& textures = *AsMetalSurface(surface)->textures;
    const std::shared_ptr<MetalTexture>& source = surface->sampleCount > 1 ? textures.resolvedDepthTexture : textures.texture;
    if (!source || source == target)
        return;
    CloseEncoder();
    ResetCachedState();
    const std::shared_ptr<MetalCommandBuffer>& commands = GetMetalCommandBuffer();
    std::shared_ptr<MetalBlitEncoder> blit = commands ? commands->BlitCommandEncoder() : nullptr;
    if (!blit)
        return;
    blit->CopyFromTexture(source, 0, {0, 0, uint32_t(surface->width), uint32_t(surface->height)}, target, 0, 0, 0);
    blit->EndEncoding();
}
