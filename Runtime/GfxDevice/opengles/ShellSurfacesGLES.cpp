/*
 * Wraps GL storage owned by the shell as engine surfaces, and binds and draws into them. The
 * functions share one device pointer, and while it is null they do nothing or hand back what they
 * were given. Wrapped records point at one static share count instead of a heap block of their
 * own, which keeps releases from deleting the shell's storage. The device has to be set first, and
 * a pair has to be wrapped before it can be registered or made the main target.
 */
#include "Runtime/GfxDevice/opengles/ShellSurfacesGLES.h"

#include <climits>

#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/GfxDevice/opengles/TranslationTablesGLES.h"

namespace shellsurfacesgles
{
// Borrowed pointer: nothing here deletes the device, so it must be set to null before the device
// is destroyed.
GfxDeviceGLES* s_Device = nullptr;
// The share count of every wrapped surface: the shell holds the storage, so no release by the
// device ever reaches zero and deletes it.
int32_t s_BorrowedStorageCount = INT_MAX / 2;

RenderSurfaceSetup PairSetup(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Registration and binding both build their setup here, so the count, face and slice of a
    // registered pair match those of the pair bound later.
    RenderSurfaceSetup setup{};
    setup.color[0] = color;
    setup.colorCount = color != nullptr ? 1 : 0;
    setup.depth = depth;
    setup.cubemapFace = -1;
    setup.depthSlice = -1;
    return setup;
}

// Resets a record to a plain 2D surface that loads and stores its contents, and leaves textureID
// and formatIndex for the caller to set.
RenderSurfaceGLES* PrepareRecord(GfxDeviceGLES& device, RenderSurfaceBase* existing, bool isColor,
                                 const SurfaceSizeDesc& size)
{
    RenderSurfaceGLES* surface = static_cast<RenderSurfaceGLES*>(existing);
    // Cached frame buffers are identified by the old texture id and renderbuffer, so they are
    // forgotten while the record still holds both.
    if (surface == nullptr)
        surface = static_cast<RenderSurfaceGLES*>(device.AllocateSurfaceRecord(isColor));
    else
        device.GetFramebuffer().ForgetStorage(surface->textureID, surface->renderbuffer);
    surface->width = size.width;
    surface->height = size.height;
    surface->sliceCount = size.depth > 0 ? size.depth : 1;
    surface->sampleCount = size.samples > 1 ? size.samples : 1;
    surface->dimension = kTexDim2D;
    surface->isColor = isColor ? 1 : 0;
    surface->isBackBuffer = 0;
    surface->loadAction = GfxLoadAction::Load;
    surface->invalidateOnLeave = GfxStoreAction::Store;
    // Clearing the flags lets a record that was a placeholder carry real storage again.
    surface->flags = 0;
    surface->renderbuffer = 0;
    surface->stencilRenderbuffer = 0;
    surface->sharedCount = &s_BorrowedStorageCount;
    return surface;
}
}

namespace GLES
{
void SetShellSurfaceDevice(GfxDeviceGLES* device)
{
    shellsurfacesgles::s_Device = device;
}

GfxDeviceGLES* GetShellSurfaceDevice()
{
    return shellsurfacesgles::s_Device;
}

RenderSurfaceBase* WrapShellBuffer(RenderSurfaceBase* existing, bool isColor, uint32_t texture, uint32_t renderbuffer,
                                   uint32_t format, const SurfaceSizeDesc& size)
{
    GfxDeviceGLES* device = shellsurfacesgles::s_Device;
    if (device == nullptr)
        return existing;
    const TextureID previousTexture = existing != nullptr ? existing->textureID : 0;
    RenderSurfaceGLES* surface = shellsurfacesgles::PrepareRecord(*device, existing, isColor, size);
    surface->formatIndex = FormatIndexFromInternalFormat(format);
    // A non-zero texture wins over the renderbuffer, which is then ignored.
    if (texture != 0)
    {
        // A replaced buffer keeps its texture id, so whatever refers to that id finds the new GL
        // texture.
        surface->textureID = previousTexture != 0 ? previousTexture : device->NewTextureId();
        device->AttachNativeTexture(surface->textureID, reinterpret_cast<void*>(static_cast<uintptr_t>(texture)));
        if (TextureGLES* record = FindTexture(surface->textureID))
        {
            record->formatIndex = surface->formatIndex;
            record->width = size.width;
            record->height = size.height;
        }
    }
    else
    {
        if (previousTexture != 0)
            device->DetachNativeTexture(previousTexture);
        surface->textureID = 0;
        surface->renderbuffer = renderbuffer;
    }
    return surface;
}

RenderSurfaceBase* MakeShellPlaceholderSurface(RenderSurfaceBase* existing, bool isColor, const SurfaceSizeDesc& size)
{
    GfxDeviceGLES* device = shellsurfacesgles::s_Device;
    if (device == nullptr)
        return existing;
    if (existing != nullptr && existing->textureID != 0)
        device->DetachNativeTexture(existing->textureID);
    RenderSurfaceGLES* surface = shellsurfacesgles::PrepareRecord(*device, existing, isColor, size);
    // The id is zeroed after PrepareRecord, which still needs the old one to forget the cached
    // frame buffers.
    surface->textureID = 0;
    surface->formatIndex = 0;
    // No storage: the frame-buffer cache leaves it out and clears skip it.
    surface->flags = ToBits(RenderSurfaceFlags::NoStorage);
    return surface;
}

void DestroyShellSurface(RenderSurfaceBase*& surface)
{
    GfxDeviceGLES* device = shellsurfacesgles::s_Device;
    if (surface == nullptr || device == nullptr)
        return;
    FramebufferGLES& framebuffer = device->GetFramebuffer();
    // The engine's default target is a copy of the main pair: it goes back to the context's own
    // back buffer before the pair's records go.
    if (framebuffer.HasMainSurfaces())
    {
        const RenderSurfaceGLES* back = surface->isColor ? framebuffer.GetBackBufferColor() : framebuffer.GetBackBufferDepth();
        const RenderSurfaceGLES* wrapped = static_cast<const RenderSurfaceGLES*>(surface);
        // Addresses would not match a copy, so the texture id and renderbuffer are compared; a
        // match on one half resets the whole pair.
        if (back->textureID == wrapped->textureID && back->renderbuffer == wrapped->renderbuffer)
            framebuffer.SetMainSurfaces(nullptr, nullptr);
    }
    device->DeleteSurface(&surface);
    surface = nullptr;
}

void RegisterShellFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    if (GfxDeviceGLES* device = shellsurfacesgles::s_Device)
        device->GetFramebuffer().RegisterExternal(shellsurfacesgles::PairSetup(color, depth), framebuffer);
}

void BindShellFramebuffer(int32_t kind, uint32_t framebuffer)
{
    if (GfxDeviceGLES* device = shellsurfacesgles::s_Device)
        device->GetApi().BindFramebuffer(kind, framebuffer);
}

void SetShellMainSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GfxDeviceGLES* device = shellsurfacesgles::s_Device;
    if (device == nullptr || color == nullptr || depth == nullptr)
        return;
    FramebufferGLES& framebuffer = device->GetFramebuffer();
    framebuffer.SetMainSurfaces(static_cast<const RenderSurfaceGLES*>(color), static_cast<const RenderSurfaceGLES*>(depth));
    device->SetMainSurfaces(color, depth);
    RenderSurfaceSetup setup = shellsurfacesgles::PairSetup(color, depth);
    setup.flags = 0x10;
    device->SetRenderTargets(setup);
}

void BlitToShellSurfaces(RenderSurfaceBase* engineColor, RenderSurfaceBase* systemColor, RenderSurfaceBase* systemDepth)
{
    GfxDeviceGLES* device = shellsurfacesgles::s_Device;
    // The engine image is sampled as a texture, so a colour surface held in a renderbuffer cannot
    // be drawn and nothing happens.
    if (device == nullptr || engineColor == nullptr || systemColor == nullptr || engineColor->textureID == 0)
        return;
    // The clear and the full-size draw replace the old colour, so it need not be loaded. The
    // setting stays in the record until something such as PrepareRecord resets it.
    systemColor->loadAction = GfxLoadAction::DontCare;
    if (systemDepth != nullptr)
        systemDepth->loadAction = GfxLoadAction::DontCare;
    device->SetRenderTargets(shellsurfacesgles::PairSetup(systemColor, systemDepth));
    FramebufferGLES& framebuffer = device->GetFramebuffer();
    framebuffer.Prepare();
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    device->ClearBoundTarget(GfxClearFlags::Color, clear, 1.0f, 0);
    const bool scissor = device->IsScissorEnabled();
    // A leftover scissor would cut the image. Its rectangle is read back from the device at the
    // end to switch the test on again, while the viewport stays at the system size.
    device->DisableScissor();
    // The viewport takes the target's size, so a 1280x720 engine image is stretched over a
    // 1920x1080 screen surface.
    device->SetViewport(GfxRectInt{0, 0, systemColor->width, systemColor->height});
    framebuffer.GetBlitProgram().BlitFull(*device, engineColor->textureID);
    if (scissor)
        device->SetScissorRect(device->GetScissorRect());
}

void FlushShellPendingTarget()
{
    if (GfxDeviceGLES* device = shellsurfacesgles::s_Device)
        device->GetFramebuffer().Prepare();
}

void MarkShellBindingsChanged()
{
    if (GfxDeviceGLES* device = shellsurfacesgles::s_Device)
        device->GetFramebuffer().MarkExternalChange();
}
}
