// Render targets, passes, viewport and scissor of the Metal device.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/Metal/MetalBlitEncoder.h"
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalRenderEncoder.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalDisplay.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

// Tracks the current set of target surfaces and turns it into Metal render passes. Choosing
// targets closes the open pass and records the set-up; a pass starts when something asks for one,
// and takes its textures, load and store actions and resolves from that record. Viewport and
// scissor are kept apart from the encoder, so they can be set while no pass is open and are sent
// again to each new encoder. A flag on multisampled surfaces says their samples are already
// resolved; it decides which texture a pass draws into and is cleared once other targets replace
// them.
MetalPixelFormat GetMetalSurfaceFormat(const RenderSurfaceBase* surface)
{
    return MetalSurfaceHasTexture(surface) ? AsMetalSurface(surface)->textures->texture->GetPixelFormat() : MetalPixelFormat::Invalid;
}

// For a multisampled surface this is the single-sampled resolve texture, and the sample texture
// only if there is none.
std::shared_ptr<MetalTexture> GfxDeviceMetal::GetSurfaceTexture(const RenderSurfaceBase* surface)
{
    if (!MetalSurfaceHasTexture(surface))
        return nullptr;
    const MetalSurfaceTextures& textures = *AsMetalSurface(surface)->textures;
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
    // Has to come before m_Setup is replaced: closing reads the old colour target to build its
    // mips.
    CloseEncoder();
    m_Setup = setup;
    // A depth-only pass (a shadow map) is as large as its depth surface.
    const RenderSurfaceBase* sized = m_Setup.color[0] ? m_Setup.color[0] : m_Setup.depth;
    // Mip 3 of a 1024-wide surface gives 128; a width of 5 would shift to 0 and is held at 1.
    const int32_t width = sized ? std::max(1, sized->width >> m_Setup.mipLevel) : 0;
    const int32_t height = sized ? std::max(1, sized->height >> m_Setup.mipLevel) : 0;
    m_AppliedViewport = m_AppliedScissor = GfxRectInt{0, 0, width, height};
}

void GfxDeviceMetal::CloseEncoder()
{
    if (!m_PassOpen)
        return;
    // An open pass may lack an encoder after a failed start. Metal allows one open encoder per
    // command buffer, so this one is ended before the blit encoder below is asked for.
    if (m_Encoder)
        m_Encoder->EndEncoding();
    m_Encoder.reset();
    m_PassOpen = false;
    // A render texture that asks for automatic mips gets them whenever a pass into it ends.
    const RenderSurfaceBase* colour = m_Setup.color[0];
    if (!colour || !colour->HasFlag(RenderSurfaceFlags::MipMapped) || !colour->HasFlag(RenderSurfaceFlags::GenerateMips))
        return;
    const std::shared_ptr<MetalTexture> texture = GetSurfaceTexture(colour);
    const std::shared_ptr<MetalCommandBuffer>& commands = texture && texture->GetMipmapLevelCount() > 1 ? GetMetalCommandBuffer() : nullptr;
    if (std::shared_ptr<MetalBlitEncoder> blit = commands ? commands->BlitCommandEncoder() : nullptr)
    {
        blit->GenerateMipmaps(texture);
        blit->EndEncoding();
    }
}

void GfxDeviceMetal::EndCurrentEncoder()
{
    // After an open pass the set-up falls back to the back buffer; with none open the chosen
    // targets stay in place.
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
    // No clear is requested, yet these values still count: a load action of Clear in the set-up
    // clears to them.
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    BeginRenderPass(GfxClearFlags::None, black, 1.0f, 0);
}

// The face, layer or depth plane of the surface a set-up draws into.
static uint32_t AttachedSlice(const RenderSurfaceBase& surface, const RenderSurfaceSetup& setup)
{
    // A negative face or slice counts as the first one, so -1 cannot wrap to a huge unsigned
    // index.
    if (surface.dimension == int32_t(TextureDimension::Cube))
        return uint32_t(std::max(0, setup.cubemapFace));
    if (surface.dimension == int32_t(TextureDimension::Tex3D) || surface.dimension == int32_t(TextureDimension::Tex2DArray))
        return uint32_t(std::max(0, setup.depthSlice));
    return 0;
}

static MetalLoadAction LoadAction(bool clear, GfxLoadAction action)
{
    // An explicit clear wins over the set-up's action; actions other than Clear and DontCare load
    // the old contents.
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
        if (!MetalSurfaceHasTexture(surface))
            continue;
        const MetalSurfaceTextures& textures = *AsMetalSurface(surface)->textures;
        MetalRenderPassColorAttachment& attachment = pass.colorAttachments[i];
        // A resolved surface renders straight into its resolve texture and is not resolved again.
        const bool multisampled = surface->sampleCount > 1 && textures.resolveTexture;
        const bool resolved = (AsMetalSurface(surface)->backendFlags & kMetalSurfaceResolved) != 0;
        attachment.texture = multisampled && resolved ? textures.resolveTexture : textures.texture;
        attachment.level = uint32_t(std::max(0, m_Setup.mipLevel));
        attachment.slice = AttachedSlice(*surface, m_Setup);
        attachment.clearColor = {color[0], color[1], color[2], color[3]};
        attachment.loadAction = LoadAction(HasAnyFlag(flags, GfxClearFlags::Color), m_Setup.colorLoadActions[i]);
        if (multisampled && !resolved)
        {
            // The set-up's store action is not consulted here: Metal's resolve action writes the
            // resolve texture and does not keep the samples.
            attachment.storeAction = MetalStoreAction::MultisampleResolve;
            attachment.resolveTexture = textures.resolveTexture;
        }
        else
            attachment.storeAction = m_Setup.colorStoreActions[i] == GfxStoreAction::DontCare ? MetalStoreAction::DontCare : MetalStoreAction::Store;
    }
    if (const RenderSurfaceBase* surface = m_Setup.depth; MetalSurfaceHasTexture(surface))
    {
        const MetalSurfaceTextures& textures = *AsMetalSurface(surface)->textures;
        // The flag alone is not enough: without a resolved depth texture the pass stays on the
        // original one.
        const bool resolved = (AsMetalSurface(surface)->backendFlags & kMetalSurfaceResolved) != 0 && textures.resolvedDepthTexture;
        // The samples of a multisampled depth buffer are never kept.
        const GfxStoreAction store = surface->sampleCount > 1 ? GfxStoreAction::DontCare : m_Setup.depthStoreAction;
        MetalRenderPassDepthAttachment& depthAttachment = pass.depthAttachment;
        depthAttachment.texture = resolved ? textures.resolvedDepthTexture : textures.texture;
        depthAttachment.clearDepth = depth;
        depthAttachment.loadAction = LoadAction(HasAnyFlag(flags, GfxClearFlags::Depth), m_Setup.depthLoadAction);
        depthAttachment.storeAction = store == GfxStoreAction::DontCare ? MetalStoreAction::DontCare : MetalStoreAction::Store;
        // Replaces the store action chosen above, which for several samples is DontCare, so that
        // the depth survives in the resolve texture.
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
            // Stencil has its own clear flag but shares the depth load action.
            stencilAttachment.loadAction = LoadAction(HasAnyFlag(flags, GfxClearFlags::Stencil), m_Setup.depthLoadAction);
            stencilAttachment.storeAction = store == GfxStoreAction::DontCare ? MetalStoreAction::DontCare : MetalStoreAction::Store;
        }
    }
    // A pass that cannot start leaves no encoder: its draws are skipped (the layer logged why).
    const std::shared_ptr<MetalCommandBuffer>& commands = GetMetalCommandBuffer();
    m_Encoder = commands ? commands->RenderCommandEncoder(pass) : nullptr;
    ForgetAttachedTextures(pass);
    // A new encoder starts with nothing bound, so the ring must not assume its earlier bindings
    // still hold.
    m_ConstantRing.ForgetBindings();
    // Set even without an encoder, so EnsureRenderPass does not try to start the failed pass again
    // for each draw.
    m_PassOpen = true;
    ApplyViewportAndScissor();
}

GfxRectInt GfxDeviceMetal::FlipForTarget(const GfxRectInt& rect) const
{
    GfxRectInt flipped = rect;
    // Only back buffer targets are adjusted, using the surface's height; with no colour surface
    // the rectangle is returned unchanged.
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
    // The clamp precedes the cast, since -5 turned into an unsigned value would become 4294967291.
    m_Encoder->SetScissorRect(uint32_t(std::max(0, s.x)), uint32_t(std::max(0, s.y)), uint32_t(std::max(0, s.width)), uint32_t(std::max(0, s.height)));
}

// Keeps both the rectangle as given and the adjusted one. The adjustment uses the targets bound
// now, and a change of targets resets the adjusted one, so the viewport has to be set after the
// targets.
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
    // A depth-only pass (a shadow map) is as large as its depth surface.
    const RenderSurfaceBase* sized = m_Setup.color[0] ? m_Setup.color[0] : m_Setup.depth;
    // Turning the scissor off means opening it to the whole surface, because the encoder is sent a
    // rectangle in either case. With neither surface set it is empty.
    m_AppliedScissor = GfxRectInt{0, 0, sized ? sized->width : 0, sized ? sized->height : 0};
    if (m_PassOpen)
        ApplyViewportAndScissor();
}

RenderSurfaceBase* GfxDeviceMetal::GetBoundColorSurface(int32_t index) const
{
    // An index outside the range gives null, the same answer as an empty slot.
    return index >= 0 && index < kMaxRenderTargets ? m_Setup.color[index] : nullptr;
}
