/*
 * Caches GL framebuffer objects by the names of their attachments and delays binding them until
 * something is drawn or cleared. Apply records a requested setup as pending and finds its
 * framebuffer; Prepare later binds it, makes it current and carries out the load actions. Until
 * then viewport and scissor requests are only stored, with m_Dirty marking the gap. Store actions
 * wait on the surfaces and take effect when the next Apply leaves them. When a surface dies, the
 * framebuffers that attach it are purged before its storage is released, and the default target
 * steps in where needed.
 */
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"

#include <cstring>

#include "Platform/Shell/ShellGLES.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/Utilities/Logging.h"

namespace framebuffergles
{
bool HasStorage(const RenderSurfaceBase* surface)
{
    return surface != nullptr && !surface->HasFlag(RenderSurfaceFlags::NoStorage);
}

// The cast is unchecked: each surface handed to this class must really be a RenderSurfaceGLES.
// Null stays null.
const RenderSurfaceGLES* AsGLES(const RenderSurfaceBase* surface)
{
    return static_cast<const RenderSurfaceGLES*>(surface);
}

bool IsDepthStencil(const ApiGLES& api, int32_t formatIndex)
{
    // Both bits must be set; a format with depth alone or stencil alone does not count.
    const uint32_t flags = api.GetTables().Format(formatIndex).flags;
    return (flags & (kFormatGLESDepth | kFormatGLESStencil)) == (kFormatGLESDepth | kFormatGLESStencil);
}

bool SameRect(const GfxRectInt& a, const GfxRectInt& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}

FramebufferKeyGLES FramebufferKeyGLES::Make(const RenderSurfaceSetup& setup)
{
    FramebufferKeyGLES key;
    // Zeroing first leaves unused slots, and the depth names when there is no depth, at a known
    // value.
    std::memset(&key, 0, sizeof(key));
    int32_t count = setup.colorCount < 0 ? 0 : (setup.colorCount > kMaxRenderTargets ? kMaxRenderTargets : setup.colorCount);
    // A lone colour surface without storage is treated as no colour at all, so such a setup shares
    // its key with a depth-only one. With two or more colours the count stays, because the slot
    // positions matter to the draw buffers.
    if (count == 1 && !framebuffergles::HasStorage(setup.color[0]))
        count = 0;
    key.colorCount = (uint32_t)count;
    for (int32_t i = 0; i < count; ++i)
        if (const RenderSurfaceGLES* color = framebuffergles::AsGLES(setup.color[i]))
        {
            key.colorTextures[i] = color->textureID;
            key.colorRenderbuffers[i] = color->renderbuffer;
        }
    if (framebuffergles::HasStorage(setup.depth))
    {
        const RenderSurfaceGLES* depth = framebuffergles::AsGLES(setup.depth);
        key.hasDepth = 1;
        key.depthTexture = depth->textureID;
        key.depthRenderbuffer = depth->renderbuffer;
        key.stencilRenderbuffer = depth->stencilRenderbuffer;
    }
    key.mipLevel = setup.mipLevel;
    key.depthSlice = setup.depthSlice;
    key.cubemapFace = setup.cubemapFace;
    return key;
}

bool FramebufferKeyGLES::operator<(const FramebufferKeyGLES& o) const
{
    // A strict weak ordering for the map. The counts are compared first, so the loop below runs
    // over the same number of slots in both keys.
    if (colorCount != o.colorCount)
        return colorCount < o.colorCount;
    for (uint32_t i = 0; i < colorCount; ++i)
    {
        if (colorTextures[i] != o.colorTextures[i])
            return colorTextures[i] < o.colorTextures[i];
        if (colorRenderbuffers[i] != o.colorRenderbuffers[i])
            return colorRenderbuffers[i] < o.colorRenderbuffers[i];
    }
    if (hasDepth != o.hasDepth)
        return hasDepth < o.hasDepth;
    // Depth names matter only when both keys have depth; at this point hasDepth is equal on both
    // sides.
    if (hasDepth != 0)
    {
        if (depthRenderbuffer != o.depthRenderbuffer)
            return depthRenderbuffer < o.depthRenderbuffer;
        if (depthTexture != o.depthTexture)
            return depthTexture < o.depthTexture;
        if (stencilRenderbuffer != o.stencilRenderbuffer)
            return stencilRenderbuffer < o.stencilRenderbuffer;
    }
    if (mipLevel != o.mipLevel)
        return mipLevel < o.mipLevel;
    if (depthSlice != o.depthSlice)
        return depthSlice < o.depthSlice;
    return cubemapFace < o.cubemapFace;
}

bool FramebufferKeyGLES::Uses(uint32_t texture, uint32_t renderbuffer) const
{
    // A zero name means "not asked about". Without the zero tests, a search for a texture alone
    // would match every key whose renderbuffer slot is 0.
    for (uint32_t i = 0; i < colorCount; ++i)
        if ((texture != 0 && colorTextures[i] == texture) || (renderbuffer != 0 && colorRenderbuffers[i] == renderbuffer))
            return true;
    if (hasDepth == 0)
        return false;
    return (texture != 0 && depthTexture == texture) ||
           (renderbuffer != 0 && (depthRenderbuffer == renderbuffer || stencilRenderbuffer == renderbuffer));
}

FramebufferGLES::FramebufferGLES(GfxDeviceGLES& device, ApiGLES& api) : m_Device(device), m_Api(api)
{
    // Framebuffer 0 is the starting default; the back-buffer surfaces must exist before any setup
    // can fall back to them.
    InitBackBuffer(0);
}

FramebufferGLES::~FramebufferGLES() = default;

GLuint FramebufferGLES::GetOrCreate(const RenderSurfaceSetup& setup)
{
    // The back buffer's key is registered in advance by InitBackBuffer, so a lookup of that setup
    // returns the existing framebuffer and does not build one from surfaces whose names are 0.
    const FramebufferKeyGLES key = FramebufferKeyGLES::Make(setup);
    const auto found = m_Framebuffers.find(key);
    if (found != m_Framebuffers.end())
        return found->second;

    const DeviceCapabilitiesGLES& g = GLES::GetCapsGLES();
    const DeviceCapabilities& caps = m_Api.GetCaps();
    const GLuint framebuffer = m_Api.GenFramebuffer();
    // Building needs the new framebuffer bound, so the previous binding is remembered and put back
    // at the end. Callers can look up a framebuffer without changing the current target.
    const GLuint previous = m_Api.GetFramebufferBinding(0);
    m_Api.BindFramebuffer(0, framebuffer);
    const GLenum target = g.drawFramebufferTarget != 0 ? g.drawFramebufferTarget : GL_FRAMEBUFFER;
    GLenum drawBuffers[kMaxRenderTargets];
    for (uint32_t i = 0; i < key.colorCount; ++i)
    {
        const RenderSurfaceGLES* color = framebuffergles::AsGLES(setup.color[i]);
        // A slot without storage keeps GL_NONE at its own index, so the later slots stay lined up
        // with their shader outputs. With storage in slots 0 and 2 only, the list is attachment 0,
        // none, attachment 2.
        drawBuffers[i] = GL_NONE;
        if (!framebuffergles::HasStorage(color))
            continue;
        drawBuffers[i] = GL_COLOR_ATTACHMENT0 + i;
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + i;
        const TextureGLES* texture = GLES::FindTexture(color->textureID);
        // A surface is attached as a texture only if it has no renderbuffer and its texture id
        // resolves to a live GL name; otherwise its renderbuffer is attached.
        if (texture != nullptr && texture->name != 0 && color->formatIndex != 0 && color->renderbuffer == 0)
        {
            int32_t level = setup.mipLevel;
            if (level != 0 && !g.hasRenderToMipLevels)
            {
                LogMessage("Warning: Rendering to mipmap levels other than zero is not supported on this device", 0,
                           __FILE__, __LINE__, kLogModeWarning);
                level = 0;
            }
            if (color->dimension == kTexDim3D || color->dimension == kTexDim2DArray)
            {
                // Slice -1 attaches the whole level as a layered target where the entry point
                // exists. Otherwise one layer is attached, and a negative slice becomes layer 0.
                if (setup.depthSlice == -1 && m_Api.glFramebufferTexture != nullptr)
                    m_Api.glFramebufferTexture(target, attachment, texture->name, level);
                else
                    m_Api.glFramebufferTextureLayer(target, attachment, texture->name, level,
                                                    setup.depthSlice < 0 ? 0 : setup.depthSlice);
            }
            else if (color->dimension == kTexDimCUBE)
            {
                // The face is clamped to 0..5, so the "no face" value -1 selects the positive X
                // face and 7 would select face 5.
                const int32_t face = setup.cubemapFace < 0 ? 0 : (setup.cubemapFace > 5 ? 5 : setup.cubemapFace);
                m_Api.glFramebufferTexture2D(target, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, texture->name,
                                             level);
            }
            else if (color->sampleCount >= 2 && caps.supportsMultisampledRenderToTexture &&
                     m_Api.glFramebufferTexture2DMultisample != nullptr)
                m_Api.glFramebufferTexture2DMultisample(target, attachment, GL_TEXTURE_2D, texture->name, level,
                                                        color->sampleCount);
            else
                m_Api.glFramebufferTexture2D(target, attachment, GL_TEXTURE_2D, texture->name, level);
        }
        else
            m_Api.glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, color->renderbuffer);
    }
    if (key.hasDepth != 0)
    {
        const RenderSurfaceGLES* depth = framebuffergles::AsGLES(setup.depth);
        const bool stencil = caps.hasStencil && framebuffergles::IsDepthStencil(m_Api, depth->formatIndex);
        const TextureGLES* texture = depth->renderbuffer == 0 ? GLES::FindTexture(depth->textureID) : nullptr;
        if (texture != nullptr && texture->name != 0)
        {
            m_Api.glFramebufferTexture2D(target, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture->name, 0);
            // Stencil comes from its own renderbuffer if there is one, else from the same packed
            // texture as depth. In the last case the stencil point is detached explicitly.
            if (stencil && caps.supportsStencilWithDepthTextures && depth->stencilRenderbuffer != 0)
                m_Api.glFramebufferRenderbuffer(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth->stencilRenderbuffer);
            else if (stencil && caps.supportsStencilWithDepthTextures)
                m_Api.glFramebufferTexture2D(target, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, texture->name, 0);
            else
                m_Api.glFramebufferTexture2D(target, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
        }
        else
        {
            m_Api.glFramebufferRenderbuffer(target, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
            // Name 0 detaches stencil. A packed format without a separate stencil renderbuffer
            // attaches the depth renderbuffer a second time, as stencil.
            const GLuint stencilName = !stencil ? 0 : (depth->stencilRenderbuffer != 0 ? depth->stencilRenderbuffer : depth->renderbuffer);
            m_Api.glFramebufferRenderbuffer(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencilName);
        }
    }
    // Draw buffers are state of the framebuffer object, so setting them once here, while it is
    // bound, is enough for later binds.
    if (key.colorCount > 0 && g.hasDrawBuffers)
        m_Api.glDrawBuffers((GLsizei)key.colorCount, drawBuffers);
    else if (key.colorCount == 0 && g.setDrawBufferNoneForDepthOnly)
    {
        const GLenum none = GL_NONE;
        m_Api.glDrawBuffers(1, &none);
    }
    m_Api.BindFramebuffer(0, previous);
    // The key holds GL names and ids, not surface pointers, so an entry must be purged when one of
    // its names is deleted. A reused name would otherwise find a framebuffer built for the old
    // storage.
    m_Framebuffers.emplace(key, framebuffer);
    return framebuffer;
}

void FramebufferGLES::Apply(const RenderSurfaceSetup& setup)
{
    uint8_t mask[kMaxRenderTargets] = {};
    bool any = false;
    // Surfaces of the target being left are invalidated now, while its framebuffer is still the
    // bound one; the new one is bound only in Prepare. Resetting each action to Store makes the
    // discard happen once.
    for (int32_t i = 0; i < m_Current.colorCount && i < kMaxRenderTargets; ++i)
        if (m_Current.color[i] != nullptr && m_Current.color[i]->invalidateOnLeave == GfxStoreAction::DontCare)
        {
            m_Current.color[i]->invalidateOnLeave = GfxStoreAction::Store;
            mask[i] = 1;
            any = true;
        }
    bool depth = false;
    if (m_Current.depth != nullptr && m_Current.depth->invalidateOnLeave == GfxStoreAction::DontCare)
    {
        m_Current.depth->invalidateOnLeave = GfxStoreAction::Store;
        depth = any = true;
    }
    if (any)
        InvalidateAttachments(mask, depth);

    m_Pending = setup;
    // The actions move onto the surfaces, where Prepare reads the load actions and the next Apply
    // reads the store actions.
    AdoptSetupActions(setup);
    // Handed over once: re-binding the kept set-up must not apply them again.
    std::memset(m_Pending.colorLoadActions, 0, sizeof(m_Pending.colorLoadActions));
    std::memset(m_Pending.colorStoreActions, 0, sizeof(m_Pending.colorStoreActions));
    m_Pending.depthLoadAction = GfxLoadAction::Load;
    m_Pending.depthStoreAction = GfxStoreAction::Store;
    m_PendingValid = true;
    m_Dirty = true;
    // Viewport and scissor start again at the full size of the first target, so a caller that
    // wants a smaller area must set it after Apply. A depth-only setup uses the depth surface's
    // size, and an empty setup gives a zero rectangle.
    const RenderSurfaceBase* first = setup.colorCount > 0 ? setup.color[0] : setup.depth;
    const GfxRectInt full = {0, 0, first != nullptr ? first->width : 0, first != nullptr ? first->height : 0};
    m_RequestedViewport = m_RequestedScissor = full;
    m_PendingFramebuffer = GetOrCreate(m_Pending);
}

void FramebufferGLES::AdoptSetupActions(const RenderSurfaceSetup& setup)
{
    for (int32_t i = 0; i < setup.colorCount && i < kMaxRenderTargets; ++i)
        if (RenderSurfaceBase* color = setup.color[i])
        {
            // Only a request other than Load or Store overwrites the surface. A DontCare left by
            // DiscardContents therefore survives a setup that merely asks for the defaults.
            if (setup.colorLoadActions[i] != GfxLoadAction::Load)
                color->loadAction = setup.colorLoadActions[i];
            if (setup.colorStoreActions[i] != GfxStoreAction::Store)
                color->invalidateOnLeave = setup.colorStoreActions[i];
        }
    if (RenderSurfaceBase* depth = setup.depth)
    {
        if (setup.depthLoadAction != GfxLoadAction::Load)
            depth->loadAction = setup.depthLoadAction;
        if (setup.depthStoreAction != GfxStoreAction::Store)
            depth->invalidateOnLeave = setup.depthStoreAction;
    }
}

void FramebufferGLES::MakeTargetCurrent(int32_t which, bool markDontCare)
{
    // The setup is a copy, but it points at the same surfaces, so the DontCare marks below reach
    // the real ones. Only colour 0 and depth are marked.
    RenderSurfaceSetup setup = which == kTargetDefault ? m_Default : (which == kTargetPending ? m_Pending : m_Current);
    if (markDontCare)
    {
        if (setup.colorCount > 0 && setup.color[0] != nullptr)
            setup.color[0]->loadAction = GfxLoadAction::DontCare;
        if (setup.depth != nullptr)
            setup.depth->loadAction = GfxLoadAction::DontCare;
    }
    Apply(setup);
}

void FramebufferGLES::Bind(int32_t which)
{
    // Any other value of which binds the current setup again without changing it.
    if (which == kTargetDefault)
    {
        m_Current = m_Default;
        m_CurrentFramebuffer = m_DefaultFramebuffer;
    }
    else if (which == kTargetPending)
    {
        m_Current = m_Pending;
        m_CurrentFramebuffer = m_PendingFramebuffer;
    }
    m_CurrentValid = true;
    m_Api.BindFramebuffer(0, m_CurrentFramebuffer);
    // Rectangles requested while the setup was pending reach GL here. If the request equals what
    // was last applied, the GL call is skipped.
    if (!framebuffergles::SameRect(m_RequestedViewport, m_AppliedViewport))
    {
        m_Api.glViewport(m_RequestedViewport.x, m_RequestedViewport.y, m_RequestedViewport.width,
                         m_RequestedViewport.height);
        m_AppliedViewport = m_RequestedViewport;
    }
    if (!framebuffergles::SameRect(m_RequestedScissor, m_AppliedScissor))
    {
        m_Api.glScissor(m_RequestedScissor.x, m_RequestedScissor.y, m_RequestedScissor.width, m_RequestedScissor.height);
        m_AppliedScissor = m_RequestedScissor;
    }
}

void FramebufferGLES::Prepare()
{
    if (!m_Dirty)
        return;
    // The pending setup must become current first, because everything below reads m_Current and
    // acts on the bound framebuffer.
    Bind(kTargetPending);
    // This runs before the new colours are queued further down. In the other order, their mipmaps
    // would be requested before anything had been drawn into them.
    m_Device.GeneratePendingMipmaps();
    bool depthDiscard = false;
    if (m_Current.depth != nullptr)
    {
        depthDiscard = m_Current.depth->loadAction == GfxLoadAction::DontCare;
        // Setting the action back to Load consumes the discard. A second Prepare for the same
        // surface then keeps what was drawn in between.
        m_Current.depth->loadAction = GfxLoadAction::Load;
    }
    uint8_t discard[kMaxRenderTargets] = {};
    for (int32_t i = 0; i < m_Current.colorCount && i < kMaxRenderTargets; ++i)
    {
        RenderSurfaceBase* color = m_Current.color[i];
        if (color == nullptr)
            continue;
        discard[i] = color->loadAction == GfxLoadAction::DontCare ? 1 : 0;
        color->loadAction = GfxLoadAction::Load;
        if (color->HasFlag(RenderSurfaceFlags::GenerateMips) && color->HasFlag(RenderSurfaceFlags::MipMapped))
            m_Device.QueueMipmapGeneration(color);
    }
    const DeviceCapabilitiesGLES& g = GLES::GetCapsGLES();
    // Both capabilities answer the same DontCare marks: one tells the driver that the old contents
    // are not needed, the other overwrites them with a clear.
    if (g.invalidateOnFramebufferPrepare)
        InvalidateAttachments(discard, depthDiscard);
    if (g.clearOnFramebufferPrepare)
    {
        const GfxClearFlags depthStencil = GfxClearFlags::Depth | GfxClearFlags::Stencil;
        // Only colour slot 0 decides the colour clear. If it is DontCare and depth is Load, the
        // flags are Color alone; if neither is DontCare, no clear is issued.
        const GfxClearFlags flags = (discard[0] != 0 ? GfxClearFlags::Color : GfxClearFlags::None) |
                                    (depthDiscard ? depthStencil : GfxClearFlags::None);
        if (flags != GfxClearFlags::None)
        {
            const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            m_Device.ClearBoundTarget(flags, black, 1.0f, 0);
        }
    }
    m_Dirty = false;
}

void FramebufferGLES::Clear(GfxClearFlags flags, const float color[4], float depth, int32_t stencil)
{
    if (GLES::GetCapsGLES().clearOnFramebufferPrepare && m_Dirty)
    {
        // When the viewport covers the whole first colour target, the pending DontCare marks are
        // turned into Load so that Prepare does not issue its own clear right before this one. A
        // smaller viewport, such as 512 wide on a 1024 target, leaves the marks in place.
        const RenderSurfaceBase* first = m_Pending.colorCount > 0 ? m_Pending.color[0] : nullptr;
        if (first != nullptr && m_RequestedViewport.x == 0 && m_RequestedViewport.y == 0 &&
            m_RequestedViewport.width == first->width && m_RequestedViewport.height == first->height)
        {
            m_Pending.color[0]->loadAction = GfxLoadAction::Load;
            if (m_Pending.depth != nullptr)
                m_Pending.depth->loadAction = GfxLoadAction::Load;
        }
    }
    // The target has to be bound before the clear, and the checks below rely on m_Current being
    // the setup just prepared.
    Prepare();
    GfxClearFlags clear = GfxClearFlags::None;
    // Each requested flag is kept only if the bound setup has something to clear for it.
    if (HasAnyFlag(flags, GfxClearFlags::Color) && m_Current.colorCount > 0 &&
        framebuffergles::HasStorage(m_Current.color[0]))
        clear |= GfxClearFlags::Color;
    const RenderSurfaceGLES* depthSurface = framebuffergles::AsGLES(m_Current.depth);
    if (HasAnyFlag(flags, GfxClearFlags::Depth) && framebuffergles::HasStorage(depthSurface))
        clear |= GfxClearFlags::Depth;
    if (HasAnyFlag(flags, GfxClearFlags::Stencil) && framebuffergles::HasStorage(depthSurface) &&
        (depthSurface->isBackBuffer != 0 || framebuffergles::IsDepthStencil(m_Api, depthSurface->formatIndex)))
        clear |= GfxClearFlags::Stencil;
    m_Device.ClearBoundTarget(clear, color, depth, stencil);
}

void FramebufferGLES::SetViewport(const GfxRectInt& rect)
{
    m_RequestedViewport = rect;
    // While a setup is pending, the framebuffer it belongs to is not bound yet, so the request is
    // only stored and Bind issues it.
    if (m_Dirty || framebuffergles::SameRect(rect, m_AppliedViewport))
        return;
    m_Api.glViewport(rect.x, rect.y, rect.width, rect.height);
    m_AppliedViewport = rect;
}

void FramebufferGLES::SetScissor(const GfxRectInt& rect)
{
    m_RequestedScissor = rect;
    // Handled like the viewport: stored while dirty, skipped when unchanged.
    if (m_Dirty || framebuffergles::SameRect(rect, m_AppliedScissor))
        return;
    m_Api.glScissor(rect.x, rect.y, rect.width, rect.height);
    m_AppliedScissor = rect;
}

void FramebufferGLES::DiscardContents(RenderSurfaceBase* surface)
{
    // Invalidation on leave is asked for only if the surface belongs to the pending setup, because
    // Apply invalidates only the surfaces of the setup it leaves. In other cases an earlier
    // request is cancelled.
    surface->invalidateOnLeave = SetupUses(m_Pending, surface) && GLES::GetCapsGLES().hasInvalidateFramebuffer
                                     ? GfxStoreAction::DontCare
                                     : GfxStoreAction::Store;
    // Whether or not it is bound, the surface's next load may drop the old contents.
    surface->loadAction = GfxLoadAction::DontCare;
}

void FramebufferGLES::InvalidateAttachments(const uint8_t colorMask[kMaxRenderTargets], bool depth)
{
    if (!GLES::GetCapsGLES().hasInvalidateFramebuffer)
        return;
    // GL names the buffers of framebuffer 0 GL_COLOR, GL_DEPTH and GL_STENCIL, while framebuffer
    // objects take attachment points. The test is on the name 0, so a default target with another
    // name uses attachment points.
    const bool onDefault = m_CurrentFramebuffer == 0;
    // Room for each colour plus depth and stencil. For a framebuffer object with colour mask 1, 0,
    // 1 and depth set, the list is colour 0, colour 2, depth and stencil, so count is 4.
    GLenum list[kMaxRenderTargets + 2];
    GLsizei count = 0;
    for (int32_t i = 0; i < m_Current.colorCount && i < kMaxRenderTargets; ++i)
        if (colorMask[i] != 0)
            list[count++] = onDefault ? GL_COLOR : GL_COLOR_ATTACHMENT0 + i;
    if (depth && (!onDefault || m_Current.depth != nullptr))
    {
        list[count++] = onDefault ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        list[count++] = onDefault ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
    }
    if (count > 0)
        m_Api.glInvalidateFramebuffer(GL_FRAMEBUFFER, count, list);
}

void FramebufferGLES::InvalidateBackBufferDepth()
{
    // The call acts on whatever is bound, so it is skipped unless that is the default framebuffer.
    if (!GLES::GetCapsGLES().hasInvalidateFramebuffer || m_Api.GetFramebufferBinding(0) != m_DefaultFramebuffer)
        return;
    const uint8_t none[kMaxRenderTargets] = {};
    InvalidateAttachments(none, true);
}

void FramebufferGLES::SetUpDefault()
{
    std::memset(&m_Default, 0, sizeof(m_Default));
    // The setup points at the member surfaces. When their names change, the key made from
    // m_Default changes too, so the callers then register or look up its framebuffer again.
    m_Default.color[0] = &m_BackColor;
    m_Default.depth = &m_BackDepth;
    m_Default.colorCount = 1;
    m_Default.cubemapFace = -1;
}

void FramebufferGLES::InitBackBuffer(GLuint defaultFramebuffer)
{
    // Installed main surfaces outlive a context reset: they are the shell's, not the context's.
    if (m_HasMainSurfaces)
    {
        SetUpDefault();
        // The cache entry is written again because the default framebuffer must be found by key
        // and not rebuilt.
        m_Framebuffers[FramebufferKeyGLES::Make(m_Default)] = m_DefaultFramebuffer;
        return;
    }
    // Zeroed surfaces have names of 0 and no NoStorage flag, so their key has one colour and
    // depth, all with name 0. That key is mapped to the given framebuffer below.
    std::memset(static_cast<void*>(&m_BackColor), 0, sizeof(m_BackColor));
    std::memset(static_cast<void*>(&m_BackDepth), 0, sizeof(m_BackDepth));
    for (RenderSurfaceGLES* surface : {&m_BackColor, &m_BackDepth})
    {
        surface->sampleCount = 1;
        surface->dimension = kTexDim2D;
        surface->isBackBuffer = 1;
        surface->width = GetShellGLESBackBufferWidth();
        surface->height = GetShellGLESBackBufferHeight();
    }
    m_BackColor.isColor = 1;
    SetUpDefault();
    m_Framebuffers[FramebufferKeyGLES::Make(m_Default)] = defaultFramebuffer;
    m_DefaultFramebuffer = defaultFramebuffer;
    m_ContextFramebuffer = defaultFramebuffer;
}

void FramebufferGLES::RegisterExternal(const RenderSurfaceSetup& setup, GLuint framebuffer)
{
    const FramebufferKeyGLES key = FramebufferKeyGLES::Make(setup);
    const auto found = m_Framebuffers.find(key);
    // An entry replaced by a different framebuffer gives up its old one. Registering the same name
    // again deletes nothing.
    if (found != m_Framebuffers.end() && found->second != framebuffer)
        DeleteOwned(found->second);
    m_Framebuffers[key] = framebuffer;
    // The mark makes DeleteOwned leave this name alone, since it was created elsewhere.
    m_External.insert(framebuffer);
}

void FramebufferGLES::ForgetStorage(uint32_t texture, uint32_t renderbuffer)
{
    // Texture and renderbuffer are purged separately, and a zero name is skipped because there is
    // nothing to search for.
    if (texture != 0)
        PurgeFramebuffers(texture, 0);
    if (renderbuffer != 0)
        PurgeFramebuffers(0, renderbuffer);
}

void FramebufferGLES::SetMainSurfaces(const RenderSurfaceGLES* color, const RenderSurfaceGLES* depth)
{
    if (color == nullptr || depth == nullptr)
    {
        // The flag must be cleared first; otherwise InitBackBuffer would take its early return and
        // keep the installed surfaces.
        m_HasMainSurfaces = false;
        InitBackBuffer(m_ContextFramebuffer);
    }
    else
    {
        m_BackColor = *color;
        m_BackDepth = *depth;
        m_BackColor.isBackBuffer = m_BackDepth.isBackBuffer = 1;
        SetUpDefault();
        // The surfaces carry their own GL names, so a framebuffer is looked up or built from them.
        // m_ContextFramebuffer stays as it was, for the way back.
        m_DefaultFramebuffer = GetOrCreate(m_Default);
        m_HasMainSurfaces = true;
    }
    Apply(m_Default);
}

void FramebufferGLES::DeleteOwned(GLuint name)
{
    // Neither a registered external framebuffer nor the context's own one is deleted. Erasing the
    // mark is part of the test, so the name is no longer known as external afterwards.
    if (m_External.erase(name) > 0 || name == m_ContextFramebuffer)
        return;
    GLuint replacement = m_DefaultFramebuffer;
    m_Api.DeleteFramebuffer(name, replacement);
}

void FramebufferGLES::SetBackBufferSurfacesCreate(const RenderSurfaceBase* color, const RenderSurfaceBase* depth)
{
    if (color != nullptr)
        std::memcpy(static_cast<void*>(&m_BackColor), color, sizeof(RenderSurfaceBase));
    if (depth != nullptr)
        std::memcpy(static_cast<void*>(&m_BackDepth), depth, sizeof(RenderSurfaceBase));
    m_BackColor.isBackBuffer = m_BackDepth.isBackBuffer = 1;
    SetUpDefault();
    m_DefaultFramebuffer = GetOrCreate(m_Default);
}

RenderSurfaceSetup FramebufferGLES::SingleColorSetup(RenderSurfaceBase* surface)
{
    RenderSurfaceSetup setup{};
    setup.color[0] = surface;
    setup.colorCount = 1;
    setup.cubemapFace = -1;
    // In GetOrCreate, slice -1 selects all layers of a 3D or array texture where layered
    // attachment exists, and layer 0 elsewhere.
    setup.depthSlice = -1;
    return setup;
}

// After a target went away: binds the pending setup when it still stands, else the default one.
void FramebufferGLES::RestoreValidTargets()
{
    // With both setups gone, the default is bound at once and then made pending. Binding comes
    // first because it replaces m_Current, which Apply would otherwise walk to invalidate surfaces
    // of the dead setup.
    if (!m_CurrentValid)
    {
        if (m_PendingValid)
            Bind(kTargetPending);
        else
        {
            Bind(kTargetDefault);
            Apply(m_Default);
        }
    }
    else if (!m_PendingValid)
        Apply(m_Default);
}

void FramebufferGLES::ResetForContext()
{
    InitBackBuffer(m_DefaultFramebuffer);
    m_Dirty = true;
    m_CurrentFramebuffer = m_Api.GetFramebufferBinding(0);
    // Zero rectangles differ from any non-empty request, so the next Bind sends viewport and
    // scissor again.
    m_AppliedViewport = m_AppliedScissor = GfxRectInt{0, 0, 0, 0};
    RestoreValidTargets();
    // Framebuffer objects are not shared between GL contexts. Names queued by Invalidate on
    // another instance are therefore purged here, for this instance's own framebuffers.
    for (uint32_t texture : m_PendingTextureDeletions)
        PurgeFramebuffers(texture, 0);
    for (uint32_t renderbuffer : m_PendingRenderbufferDeletions)
        PurgeFramebuffers(0, renderbuffer);
    m_PendingTextureDeletions.clear();
    m_PendingRenderbufferDeletions.clear();
}

void FramebufferGLES::MarkExternalChange()
{
    // The GL state may no longer match the records, so the next Prepare must bind again and send
    // both rectangles.
    m_Dirty = true;
    m_AppliedViewport = m_AppliedScissor = GfxRectInt{0, 0, 0, 0};
}

void FramebufferGLES::ClearCache()
{
    // Names are dropped without any GL delete, unlike in Release. The default framebuffer is
    // entered again at once, so that its key still resolves.
    m_Framebuffers.clear();
    m_Framebuffers[FramebufferKeyGLES::Make(m_Default)] = m_DefaultFramebuffer;
    m_Dirty = true;
    m_Blit.Forget();
}

BlitProgramGLES& FramebufferGLES::GetBlitProgram()
{
    m_Blit.Create(m_Api, BlitProgramGLES::kBlitAlphaKeep, BlitProgramGLES::kBlitLinear);
    return m_Blit;
}

void FramebufferGLES::Release()
{
    m_Blit.Release(m_Api);
    // The external marks are cleared only after this loop, because DeleteOwned reads them to
    // decide what to leave alone.
    for (auto& entry : m_Framebuffers)
        DeleteOwned(entry.second);
    m_Framebuffers.clear();
    m_External.clear();
}

bool FramebufferGLES::PurgeFramebuffers(uint32_t texture, uint32_t renderbuffer)
{
    // Taken before the loop, since deletions can change the binding. The return value tells
    // whether the framebuffer bound on entry was deleted.
    const GLuint bound = m_Api.GetFramebufferBinding(0);
    bool deletedBound = false;
    for (auto it = m_Framebuffers.begin(); it != m_Framebuffers.end();)
    {
        // The context's own framebuffer keeps its entry even if the names match.
        if (!it->first.Uses(texture, renderbuffer) || it->second == m_ContextFramebuffer)
        {
            ++it;
            continue;
        }
        const GLuint name = it->second;
        // The external mark has to be read before DeleteOwned, which erases it.
        deletedBound = deletedBound || (name == bound && m_External.count(name) == 0);
        DeleteOwned(name);
        it = m_Framebuffers.erase(it);
    }
    return deletedBound;
}

bool FramebufferGLES::SetupUses(const RenderSurfaceSetup& setup, const RenderSurfaceBase* surface)
{
    // Surfaces are compared by address, not by GL names.
    if (setup.depth == surface)
        return true;
    for (int32_t i = 0; i < setup.colorCount && i < kMaxRenderTargets; ++i)
        if (setup.color[i] == surface)
            return true;
    return false;
}

void FramebufferGLES::RemoveFromSetup(RenderSurfaceSetup& setup, const RenderSurfaceBase* surface)
{
    // Remaining colours close up towards slot 0: removing B from A, B, C leaves A, C, null and a
    // count of 2.
    int32_t kept = 0;
    for (int32_t i = 0; i < setup.colorCount && i < kMaxRenderTargets; ++i)
        if (setup.color[i] != surface)
            setup.color[kept++] = setup.color[i];
    for (int32_t i = kept; i < setup.colorCount && i < kMaxRenderTargets; ++i)
        setup.color[i] = nullptr;
    setup.colorCount = kept;
    if (setup.depth == surface)
        setup.depth = nullptr;
}

void FramebufferGLES::Invalidate(RenderSurfaceGLES* surface, const std::vector<FramebufferGLES*>& others)
{
    // Other instances lose the surface from their setups at once, but their framebuffers cannot be
    // deleted from this context. The names are queued until ResetForContext runs there.
    for (FramebufferGLES* other : others)
    {
        if (other == this)
            continue;
        RemoveFromSetup(other->m_Pending, surface);
        RemoveFromSetup(other->m_Current, surface);
        if (surface->textureID != 0)
            other->m_PendingTextureDeletions.push_back(surface->textureID);
        for (uint32_t renderbuffer : {surface->renderbuffer, surface->stencilRenderbuffer})
            if (renderbuffer != 0 && renderbuffer != kGLESInvalidName)
                other->m_PendingRenderbufferDeletions.push_back(renderbuffer);
    }
    // A queued request would otherwise still refer to the surface after its storage is gone.
    m_Device.DropMipmapGeneration(surface);
    // Purging by texture id and renderbuffer names at once: a surface's storage is one of them.
    const GLuint bound = m_Api.GetFramebufferBinding(0);
    bool deletedBound = surface->textureID != 0 && PurgeFramebuffers(surface->textureID, 0);
    for (uint32_t renderbuffer : {surface->renderbuffer, surface->stencilRenderbuffer})
        if (renderbuffer != 0 && renderbuffer != kGLESInvalidName)
            deletedBound = PurgeFramebuffers(0, renderbuffer) || deletedBound;
    // If the bound framebuffer survived the purges, its binding is confirmed; if not, the name
    // must not be bound again.
    if (!deletedBound)
        m_Api.BindFramebuffer(0, bound);

    m_CurrentFramebuffer = m_Api.GetFramebufferBinding(0);
    const bool pendingUsed = SetupUses(m_Pending, surface);
    // A setup that still points at the dying surface counts as invalid. RestoreValidTargets then
    // replaces it, so neither setup keeps the pointer.
    m_PendingValid = !pendingUsed;
    m_CurrentValid = !SetupUses(m_Current, surface);
    if (pendingUsed)
        LogMessage("RenderTexture warning: Destroying active render texture. Switching to main context.", 0, __FILE__,
                   __LINE__, kLogModeError);
    RestoreValidTargets();
    // Storage goes last: the purges above need the surface's names, and the framebuffers attaching
    // it should be gone first.
    GLES::ReleaseSurfaceStorage(m_Device, *surface);
}
