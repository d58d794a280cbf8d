// The GLES device's render-target, surface and clear slots over the current context's
// framebuffer tracker, and the queue of render textures whose mipmaps follow their rendering.
#include <algorithm>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/StateObjectsGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/Memory/Allocation.h"

namespace rendertargetsgles
{
enum : uint32_t
{
    // Set in a setup's flags, it makes SetRenderTargets skip the test for an unchanged target and
    // prepare the framebuffer at once.
    kSetupForce = 0x10,
};
}

// Framebuffer objects are not shared between GL contexts, so each context gets a tracker of its
// own, made on first request. A context must be current, since the pointer is used without a test.
FramebufferGLES& GfxDeviceGLES::GetFramebuffer() const
{
    GfxContextGLES* context = m_Contexts.GetCurrent();
    if (context->framebuffer == nullptr)
    {
        auto* self = const_cast<GfxDeviceGLES*>(this);
        context->framebuffer = VORNA_NEW(FramebufferGLES, kMemGfxDevice)(*self, self->m_Api);
        context->framebuffer->InitBackBuffer(context->defaultFramebuffer);
    }
    return *context->framebuffer;
}

void GfxDeviceGLES::DestroyFramebuffers()
{
    // Only the current context's objects can be deleted; the others go with their contexts.
    GfxContextGLES* current = m_Contexts.GetCurrent();
    m_Contexts.ForEachContext([current](GfxContextGLES& context) {
        if (context.framebuffer == nullptr)
            return;
        if (&context == current)
            context.framebuffer->Release();
        VORNA_DELETE(context.framebuffer, kMemGfxDevice);
        context.framebuffer = nullptr;
    });
}

// Hands the setup to the tracker and leaves the GL binding to the next use, unless the force flag
// is set.
void GfxDeviceGLES::SetRenderTargets(const RenderSurfaceSetup& setup)
{
    FramebufferGLES& framebuffer = GetFramebuffer();
    const bool force = (setup.flags & rendertargetsgles::kSetupForce) != 0;
    // The comparison is with the pending setup, not with what GL has bound: going from A to B and
    // back to A counts as two changes even with no draw between them.
    if (!force && FramebufferKeyGLES::Make(setup) == FramebufferKeyGLES::Make(framebuffer.GetPendingSetup()))
    {
        // Equal keys mean the same targets but not the same actions, so the new setup's actions
        // are still passed on.
        FramebufferGLES::AdoptSetupActions(setup);
        return;
    }
    ++m_Stats.Counters().renderTargetChanges;
    framebuffer.Apply(setup);
    if (force)
        framebuffer.Prepare();
}

void GfxDeviceGLES::DiscardContents(RenderSurfaceBase*& surface)
{
    if (surface != nullptr)
        GetFramebuffer().DiscardContents(surface);
}

// The set target, bound lazily by the next draw, clear, read or copy: what the engine set is
// what it asks about (a render texture's activation is seen at once).
RenderSurfaceBase* GfxDeviceGLES::GetBoundColorSurface(int32_t index) const
{
    const RenderSurfaceSetup& setup = GetFramebuffer().GetPendingSetup();
    return index >= 0 && index < setup.colorCount && index < kMaxRenderTargets ? setup.color[index] : nullptr;
}

RenderSurfaceBase* GfxDeviceGLES::GetBoundDepthSurface() const
{
    return GetFramebuffer().GetPendingSetup().depth;
}

int32_t GfxDeviceGLES::GetBoundColorSurfaceCount() const
{
    return GetFramebuffer().GetPendingSetup().colorCount;
}

// The backend methods below cast a RenderSurfaceBase to RenderSurfaceGLES, so the memory behind a
// surface must have at least this size.
size_t GfxDeviceGLES::GetRenderSurfaceSize(bool) const
{
    return sizeof(RenderSurfaceGLES);
}

bool GfxDeviceGLES::CreateColorSurfaceBackend(RenderSurfaceBase* surface, GfxRenderTextureFormat format)
{
    const int32_t formatIndex =
        m_Api.GetTables().RenderTextureFormatIndex(int32_t(format), surface->HasFlag(RenderSurfaceFlags::SRGB));
    return GLES::CreateColorSurfaceStorage(*this, *static_cast<RenderSurfaceGLES*>(surface), formatIndex);
}

bool GfxDeviceGLES::CreateDepthSurfaceBackend(RenderSurfaceBase* surface, GfxDepthFormat format)
{
    return GLES::CreateDepthSurfaceStorage(*this, *static_cast<RenderSurfaceGLES*>(surface),
                                           m_Api.GetTables().DepthFormatIndex(int32_t(format)));
}

void GfxDeviceGLES::DestroySurfaceBackend(RenderSurfaceBase* surface)
{
    // A framebuffer object of another context may still refer to the surface, so the trackers of
    // all contexts are gathered, not just the current one's.
    std::vector<FramebufferGLES*> trackers;
    m_Contexts.ForEachContext([&trackers](GfxContextGLES& context) {
        if (context.framebuffer != nullptr)
            trackers.push_back(context.framebuffer);
    });
    GetFramebuffer().Invalidate(static_cast<RenderSurfaceGLES*>(surface), trackers);
}

void GfxDeviceGLES::ShareSurfaceStorage(RenderSurfaceBase* surface, TextureID previousTexture)
{
    GLES::ShareSurfaceStorage(*static_cast<RenderSurfaceGLES*>(surface), previousTexture);
}

// A surface whose texture has no record is skipped. The queue holds plain pointers, so a surface
// has to leave it through DropMipmapGeneration before it is freed.
void GfxDeviceGLES::GeneratePendingMipmaps()
{
    for (RenderSurfaceBase* surface : m_PendingMipmaps)
        if (const TextureGLES* texture = GLES::FindTexture(surface->textureID))
            m_Api.GenerateMipmap(texture->name, surface->dimension);
    // Swapping with an empty vector also gives back the queue's memory, which clear() would keep.
    std::vector<RenderSurfaceBase*>().swap(m_PendingMipmaps);
}

void GfxDeviceGLES::QueueMipmapGeneration(RenderSurfaceBase* surface)
{
    m_PendingMipmaps.push_back(surface);
}

void GfxDeviceGLES::DropMipmapGeneration(const RenderSurfaceBase* surface)
{
    // Removes every entry for the surface, as queuing does not check for duplicates; an absent
    // surface changes nothing.
    m_PendingMipmaps.erase(std::remove(m_PendingMipmaps.begin(), m_PendingMipmaps.end(), surface),
                           m_PendingMipmaps.end());
}

// GL clears obey the write masks, so a mask left closed by a draw would keep that part from being
// cleared. For each part asked for, a copy of the current state with its mask opened is interned
// and applied. The opened states stay applied afterwards.
void GfxDeviceGLES::ClearBoundTarget(GfxClearFlags flags, const float color[4], float depth, int32_t stencil)
{
    GLbitfield bits = 0;
    if (HasAnyFlag(flags, GfxClearFlags::Color))
    {
        BlendStateDesc desc = m_State.GetBlend()->desc;
        desc.writeMask = 15;
        m_State.ApplyBlendState(m_State.InternBlend(desc), false);
        bits |= GLES::GetCapsGLES().hasCoverageSample ? 0xC000 : GL_COLOR_BUFFER_BIT;
    }
    if (HasAnyFlag(flags, GfxClearFlags::Depth))
    {
        DepthStateDesc desc = m_State.GetDepth()->desc;
        desc.depthWrite = 1;
        m_State.ApplyDepthState(m_State.InternDepth(desc), false);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (HasAnyFlag(flags, GfxClearFlags::Stencil))
    {
        StencilStateDesc desc = m_State.GetStencil()->desc;
        desc.writeMask = 255;
        m_State.ApplyStencilState(m_State.InternStencil(desc), m_State.GetStencilReference());
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    m_Api.Clear(bits, color, false, stencil, depth);
}

// The label goes to the texture if the surface's id has a record, else to the renderbuffer. A
// surface without storage has no object to name.
void GfxDeviceGLES::SetSurfaceDebugLabel(RenderSurfaceBase* surface, const char* label)
{
    if (!GLES::GetCapsGLES().hasDebugLabels || surface->HasFlag(RenderSurfaceFlags::NoStorage))
        return;
    const auto* gles = static_cast<const RenderSurfaceGLES*>(surface);
    const TextureGLES* texture = surface->textureID != 0 ? GLES::FindTexture(surface->textureID) : nullptr;
    if (texture != nullptr)
        GLES::SetObjectLabel(m_Api, 8, texture->name, 0, label);
    else
        GLES::SetObjectLabel(m_Api, 9, gles->renderbuffer, 0, label);
}
