// Render targets, passes, clears, viewport and scissor, and the render surfaces of the Metal
// device.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalRenderEncoder.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalDisplay.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

static const RenderSurfaceMetal* AsMetal(const RenderSurfaceBase* surface)
{
    return static_cast<const RenderSurfaceMetal*>(surface);
}

static bool HasTexture(const RenderSurfaceBase* surface)
{
    return surface && !surface->HasFlag(RenderSurfaceFlags::NoStorage) && AsMetal(surface)->textures &&
        AsMetal(surface)->textures->texture;
}

MetalPixelFormat GetMetalSurfaceFormat(const RenderSurfaceBase* surface)
{
    return HasTexture(surface) ? AsMetal(surface)->textures->texture->GetPixelFormat() : MetalPixelFormat::Invalid;
}

std::shared_ptr<MetalTexture> GfxDeviceMetal::GetSurfaceTexture(const RenderSurfaceBase* surface)
{
    if (!HasTexture(surface))
        return nullptr;
    const MetalSurfaceTextures& textures = *AsMetal(surface)->textures;
    if (surface->sampleCount > 1 && textures.resolveTexture)
        return textures.resolveTexture;
    return textures.texture;
}

void GfxDeviceMetal::SetRenderTargets(const RenderSurfaceSetup& setup)
{
    const bool same = std::equal(setup.color, setup.color + kMaxRenderTargets, m_Setup.color) && setup.depth == m_Setup.depth &&
        setup.colorCount == m_Setup.colorCount && setup.mipLevel == m_Setup.mipLevel && setup.cubemapFace == m_Setup.cubemapFace &&
        setup.depthSlice == m_Setup.depthSlice;
    if (same)
        return;
    ++m_Stats.Counters().renderTargetChanges;
    ResetCachedState();
    ApplyRenderTargets(setup);
}

void GfxDeviceMetal::ApplyRenderTargets(const RenderSurfaceSetup& setup)
{
    // Multisampled surfaces left behind will be drawn into again: their resolve is stale.
    for (int32_t i = 0; i < m_Setup.colorCount && i < kMaxRenderTargets; ++i)
        if (m_Setup.color[i] && m_Setup.color[i]->sampleCount > 1 && m_Setup.color[i] != setup.color[i])
            static_cast<RenderSurfaceMetal*>(m_Setup.color[i])->backendFlags &= ~kMetalSurfaceResolved;
    if (m_Setup.depth && m_Setup.depth->sampleCount > 1 && m_Setup.depth != setup.depth)
        static_cast<RenderSurfaceMetal*>(m_Setup.depth)->backendFlags &= ~kMetalSurfaceResolved;
    CloseEncoder();
    m_Setup = setup;
    const RenderSurfaceBase* colour = m_Setup.color[0];
    const int32_t width = colour ? std::max(1, colour->width >> m_Setup.mipLevel) : 0;
    const int32_t height = colour ? std::max(1, colour->height >> m_Setup.mipLevel) : 0;
    m_AppliedViewport = m_AppliedScissor = GfxRectInt{0, 0, width, height};
}

void GfxDeviceMetal::CloseEncoder()
{
    if (!m_PassOpen)
        return;
    if (m_Encoder)
        m_Encoder->EndEncoding();
    m_Encoder.reset();
    m_PassOpen = false;
}

void GfxDeviceMetal::EndCurrentEncoder()
{
    if (!m_PassOpen)
        return;
    CloseEncoder();
    m_Setup.color[0] = m_BackColor;
    m_Setup.depth = m_BackDepth;
    m_Setup.mipLevel = 0;
    m_AppliedViewport = m_AppliedScissor = GfxRectInt{0, 0, m_BackColor->width, m_BackColor->height};
}

void GfxDeviceMetal::EnsureRenderPass()
{
    if (m_PassOpen)
        return;
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    BeginRenderPass(GfxClearFlags::None, black, 1.0f, 0);
}

static MetalLoadAction LoadAction(bool clear, GfxLoadAction action)
{
    if (clear || action == GfxLoadAction::Clear)
        return MetalLoadAction::Clear;
    return action == GfxLoadAction::DontCare ? MetalLoadAction::DontCare : MetalLoadAction::Load;
}

void GfxDeviceMetal::BeginRenderPass(GfxClearFlags flags, const float color[4], float depth, int32_t stencil)
{
    MetalRenderPassDescriptor pass;
    for (int32_t i = 0; i < m_Setup.colorCount && i < kMetalColorAttachmentCount; ++i)
    {
        const RenderSurfaceBase* surface = m_Setup.color[i];
        if (!HasTexture(surface))
            continue;
        const MetalSurfaceTextures& textures = *AsMetal(surface)->textures;
        MetalRenderPassColorAttachment& attachment = pass.colorAttachments[i];
        // A resolved surface renders straight into its resolve texture and is not resolved again.
        const bool multisampled = surface->sampleCount > 1 && textures.resolveTexture;
        const bool resolved = (AsMetal(surface)->backendFlags & kMetalSurfaceResolved) != 0;
        attachment.texture = multisampled && resolved ? textures.resolveTexture : textures.texture;
        attachment.level = uint32_t(m_Setup.mipLevel);
        attachment.clearColor = {color[0], color[1], color[2], color[3]};
        attachment.loadAction = LoadAction(HasAnyFlag(flags, GfxClearFlags::Color), m_Setup.colorLoadActions[i]);
        if (multisampled && !resolved)
        {
            attachment.storeAction = MetalStoreAction::MultisampleResolve;
            attachment.resolveTexture = textures.resolveTexture;
        }
        else
            attachment.storeAction = m_Setup.colorStoreActions[i] == GfxStoreAction::DontCare ? MetalStoreAction::DontCare : MetalStoreAction::Store;
    }
    if (const RenderSurfaceBase* surface = m_Setup.depth; HasTexture(surface))
    {
        const MetalSurfaceTextures& textures = *AsMetal(surface)->textures;
        const bool resolved = (AsMetal(surface)->backendFlags & kMetalSurfaceResolved) != 0 && textures.resolvedDepthTexture;
        // The samples of a multisampled depth buffer are never kept.
        const GfxStoreAction store = surface->sampleCount > 1 ? GfxStoreAction::DontCare : m_Setup.depthStoreAction;
        MetalRenderPassDepthAttachment& depthAttachment = pass.depthAttachment;
        depthAttachment.texture = resolved ? textures.resolvedDepthTexture : textures.texture;
        depthAttachment.clearDepth = depth;
        depthAttachment.loadAction = LoadAction(HasAnyFlag(flags, GfxClearFlags::Depth), m_Setup.depthLoadAction);
        depthAttachment.storeAction = store == GfxStoreAction::DontCare ? MetalStoreAction::DontCare : MetalStoreAction::Store;
        if (textures.resolvedDepthTexture && !resolved && m_Device->SupportsFeatureSet(4))
        {
            depthAttachment.storeAction = MetalStoreAction::MultisampleResolve;
            depthAttachment.resolveTexture = textures.resolvedDepthTexture;
        }
        if (const std::shared_ptr<MetalTexture>& stencilTexture = resolved ? textures.resolvedStencilTexture : textures.stencilTexture)
        {
            MetalRenderPassStencilAttachment& stencilAttachment = pass.stencilAttachment;
            stencilAttachment.texture = stencilTexture;
            stencilAttachment.clearStencil = uint32_t(stencil);
            stencilAttachment.loadAction = LoadAction(HasAnyFlag(flags, GfxClearFlags::Stencil), m_Setup.depthLoadAction);
            stencilAttachment.storeAction = store == GfxStoreAction::DontCare ? MetalStoreAction::DontCare : MetalStoreAction::Store;
        }
    }
    // A pass that cannot start leaves no encoder: its draws are skipped (the layer logged why).
    const std::shared_ptr<MetalCommandBuffer>& commands = GetMetalCommandBuffer();
    m_Encoder = commands ? commands->RenderCommandEncoder(pass) : nullptr;
    m_ConstantRing.ForgetBindings();
    m_PassOpen = true;
    ApplyViewportAndScissor();
}

void GfxDeviceMetal::Clear(GfxClearFlags flags, const float color[4], float depth, int32_t stencil)
{
    // Inside an open pass the pass restarts with the asked buffers cleared and the rest loaded.
    if (m_PassOpen)
    {
        CloseEncoder();
        ResetCachedState();
        for (GfxLoadAction& action : m_Setup.colorLoadActions)
            action = GfxLoadAction::Load;
        m_Setup.depthLoadAction = GfxLoadAction::Load;
    }
    BeginRenderPass(flags, color, depth, stencil);
}

GfxRectInt GfxDeviceMetal::FlipForTarget(const GfxRectInt& rect) const
{
    GfxRectInt flipped = rect;
    if (const RenderSurfaceBase* colour = GetBoundColorSurface(0); colour && colour->isBackBuffer)
        ViewportClamp::Update(flipped, colour->height);
    return flipped;
}

void GfxDeviceMetal::ApplyViewportAndScissor()
{
    if (!m_Encoder)
        return;
    const GfxRectInt& v = m_AppliedViewport;
    m_Encoder->SetViewport({double(v.x), double(v.y), double(v.width), double(v.height), 0.0, 1.0});
    const GfxRectInt& s = m_AppliedScissor;
    m_Encoder->SetScissorRect(uint32_t(std::max(0, s.x)), uint32_t(std::max(0, s.y)), uint32_t(std::max(0, s.width)), uint32_t(std::max(0, s.height)));
}

void GfxDeviceMetal::SetViewport(const GfxRectInt& rect)
{
    m_Viewport = rect;
    m_AppliedViewport = FlipForTarget(rect);
    if (m_PassOpen)
        ApplyViewportAndScissor();
}

void GfxDeviceMetal::SetScissorRect(const GfxRectInt& rect)
{
    m_Scissor = rect;
    m_ScissorEnabled = true;
    m_AppliedScissor = FlipForTarget(rect);
    if (m_PassOpen)
        ApplyViewportAndScissor();
}

void GfxDeviceMetal::DisableScissor()
{
    m_ScissorEnabled = false;
    const RenderSurfaceBase* colour = m_Setup.color[0];
    m_AppliedScissor = GfxRectInt{0, 0, colour ? colour->width : 0, colour ? colour->height : 0};
    if (m_PassOpen)
        ApplyViewportAndScissor();
}

RenderSurfaceBase* GfxDeviceMetal::GetBoundColorSurface(int32_t index) const
{
    return index >= 0 && index < kMaxRenderTargets ? m_Setup.color[index] : nullptr;
}

static MetalPixelFormat ColorFormatFor(GfxRenderTextureFormat format)
{
    switch (format)
    {
        case GfxRenderTextureFormat::ARGBHalf:
        case GfxRenderTextureFormat::DefaultHDR:
        case GfxRenderTextureFormat::RGHalf:
        case GfxRenderTextureFormat::RHalf:
        case GfxRenderTextureFormat::RGB111110Float: return MetalPixelFormat::RGBA16Float;
        case GfxRenderTextureFormat::ARGBFloat:
        case GfxRenderTextureFormat::RGFloat:
        case GfxRenderTextureFormat::RFloat: return MetalPixelFormat::RGBA32Float;
        default: break;
    }
    return MetalPixelFormat::RGBA8Unorm;
}

static std::shared_ptr<MetalTexture> NewSurfaceTexture(MetalDevice& device, MetalPixelFormat format, const RenderSurfaceBase* surface, uint32_t samples)
{
    MetalTextureDescriptor descriptor;
    descriptor.pixelFormat = format;
    descriptor.width = uint32_t(surface->width);
    descriptor.height = uint32_t(surface->height);
    descriptor.sampleCount = samples;
    return device.NewTexture(descriptor);
}

bool GfxDeviceMetal::CreateColorSurfaceBackend(RenderSurfaceBase* surface, GfxRenderTextureFormat format)
{
    RenderSurfaceMetal* metal = static_cast<RenderSurfaceMetal*>(surface);
    if (surface->HasFlag(RenderSurfaceFlags::NoStorage))
        return true;
    if (surface->width <= 0 || surface->height <= 0)
        return false;
    MetalSurfaceTextures* textures = VORNA_NEW(MetalSurfaceTextures, kMemGfxDevice)();
    const MetalPixelFormat pixelFormat = ColorFormatFor(format);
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
        m_Textures[surface->textureID].texture = samples > 1 ? textures->resolveTexture : textures->texture;
        SetSamplerState(surface->textureID, TextureFilterMode::Bilinear, TextureWrapMode::Clamp, 1, 0.0f);
    }
    return true;
}

bool GfxDeviceMetal::CreateDepthSurfaceBackend(RenderSurfaceBase* surface, GfxDepthFormat format)
{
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
    // The id is sampled no more, unless a texture upload took it over since.
    auto sampled = m_Textures.find(surface->textureID);
    if (sampled != m_Textures.end() && sampled->second.texture &&
        (sampled->second.texture == metal->textures->texture || sampled->second.texture == metal->textures->resolveTexture))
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
    if (!HasTexture(source) || !HasTexture(destination) || source->sampleCount <= 1)
    {
        WarningString("Metal: a resolve needs a multisampled colour surface and a destination with storage");
        return;
    }
    EndCurrentEncoder();
    ResetCachedState();
    // An empty pass whose store action resolves the samples into the destination.
    MetalRenderPassDescriptor pass;
    pass.colorAttachments[0].texture = AsMetal(source)->textures->texture;
    pass.colorAttachments[0].loadAction = MetalLoadAction::Load;
    pass.colorAttachments[0].storeAction = MetalStoreAction::StoreAndMultisampleResolve;
    pass.colorAttachments[0].resolveTexture = GetSurfaceTexture(destination);
    if (const std::shared_ptr<MetalCommandBuffer>& commands = GetMetalCommandBuffer())
        if (std::shared_ptr<MetalRenderEncoder> encoder = commands->RenderCommandEncoder(pass))
            encoder->EndEncoding();
}

bool GfxDeviceMetal::CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* destination)
{
    std::shared_ptr<MetalTexture> texture = GetSurfaceTexture(GetBoundColorSurface(0));
    if (!texture || !destination || width <= 0 || height <= 0 || x < 0 || y < 0 || uint32_t(x + width) > texture->GetWidth() ||
        uint32_t(y + height) > texture->GetHeight() || MetalPixelFormatBytes(texture->GetPixelFormat()) != 4)
        return false;
    FinishCommands();
    // Rows come top first from a texture; the caller wants them bottom first from (x, y) up.
    const uint32_t top = texture->GetHeight() - uint32_t(y + height);
    std::vector<uint8_t> rows(size_t(width) * height * 4);
    if (!texture->GetBytes(rows.data(), size_t(width) * 4, {uint32_t(x), top, uint32_t(width), uint32_t(height)}, 0))
        return false;
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(destination + size_t(row) * width * 4, &rows[size_t(height - 1 - row) * width * 4], size_t(width) * 4);
    return true;
}
