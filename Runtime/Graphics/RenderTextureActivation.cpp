// Making render textures or the back buffer current: the device's set-up record built from the
// surfaces and the activation flags, the resolve of multisampled targets being left, the viewport
// of the new target and its vertical flip.
#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTargetCameraHooks.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace rendertextureactivation
{
// Activation bits 4-5 stay in place, bits 2-3 move to 0-1 and bit 1 moves to bit 3.
uint32_t SetupFlagsFromActivationFlags(uint32_t flags)
{
    return (flags & RenderTexture::kActivateSetupFlagBits) | ((flags >> 2) & 3u) |
           ((flags & RenderTexture::kActivateResolveBound) << 2);
}

bool IsBackBuffer(const RenderSurfaceBase* surface)
{
    return surface == nullptr || surface->isBackBuffer != 0;
}

bool IsAmongColors(const RenderSurfaceBase* surface, const RenderSurfaceSetup& setup)
{
    for (int32_t i = 0; i < setup.colorCount; ++i)
        if (setup.color[i] == surface)
            return true;
    return false;
}

// Takes the surface's pending actions into the record's bytes and clears them on the surface.
void TakePendingActions(RenderSurfaceBase* surface, bool dontLoad, GfxLoadAction& load, GfxStoreAction& store)
{
    if (surface == nullptr)
        return;
    load = dontLoad ? GfxLoadAction::DontCare : surface->loadAction;
    store = surface->invalidateOnLeave;
    surface->loadAction = GfxLoadAction::Load;
    surface->invalidateOnLeave = GfxStoreAction::Store;
}

// The rendering camera's pixel rectangle; the screen without one (the main surface's size when
// there is no screen either).
GfxRectInt BackBufferViewport(const GfxDevice& device)
{
    CurrentCameraInfo camera;
    if (GetCurrentCameraInfo(camera) && camera.rendering)
        return camera.targetPixelRect;
    if (const ScreenManager* screen = GetScreenManagerInstance())
        return GfxRectInt{0, 0, screen->GetWidth(), screen->GetHeight()};
    const RenderSurfaceBase* main = device.GetMainColorSurface();
    return GfxRectInt{0, 0, main != nullptr ? main->width : 0, main != nullptr ? main->height : 0};
}
} // namespace rendertextureactivation

RenderTexture* RenderTexture::FindByInstanceID(int32_t instanceID)
{
    Object* object = instanceID != 0 ? Object::IDToPointer(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFromClassID(kClassID) ? static_cast<RenderTexture*>(object) : nullptr;
}

RenderTexture* RenderTexture::GetActive(int32_t index)
{
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return nullptr;
    if (RenderTexture* texture = FindBySurface(device->GetBoundColorSurface(index)))
        return texture;
    return FindBySurface(device->GetBoundDepthSurface());
}

RenderTexture* RenderTexture::GetCreatedIfMRTSupported(RenderTexture* texture)
{
    if (texture == nullptr || !GetDeviceCapabilities().supportsRenderTextures)
        return nullptr;
    if (!texture->IsCreated())
        texture->Create();
    return texture->m_ColorHandle != nullptr || texture->m_DepthHandle != nullptr ? texture : nullptr;
}

bool RenderTexture::SetActive(RenderTexture* texture, int32_t mipLevel, int32_t cubeFace, int32_t depthSlice,
                              uint32_t flags)
{
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return false;
    texture = GetCreatedIfMRTSupported(texture);
    RenderSurfaceBase* color = texture != nullptr ? texture->m_ColorHandle : device->GetMainColorSurface();
    RenderSurfaceBase* depth = texture != nullptr ? texture->m_DepthHandle : device->GetMainDepthSurface();
    const int32_t level = texture != nullptr && texture->HasMipChain() ? mipLevel : 0;
    return SetActiveMRT(1, &color, depth, &texture, level, cubeFace, depthSlice, flags);
}

bool RenderTexture::SetActiveMRT(int32_t colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                 RenderTexture* const* textures, int32_t mipLevel, int32_t cubeFace, int32_t depthSlice,
                                 uint32_t flags)
{
    using namespace rendertextureactivation;
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return false;
    const bool renderTextures = GetDeviceCapabilities().supportsRenderTextures;
    RenderSurfaceSetup setup;
    std::memset(&setup, 0, sizeof(setup));
    // The record holds 8 colour surfaces: a larger count would write past it.
    setup.colorCount = renderTextures ? std::clamp(colorCount, 0, kMaxActiveColorSurfaces) : 1;
    for (int32_t i = 0; i < setup.colorCount; ++i)
    {
        RenderSurfaceBase* given = renderTextures && colors != nullptr && i < colorCount ? colors[i] : nullptr;
        setup.color[i] = given != nullptr ? given : device->GetMainColorSurface();
        TakePendingActions(setup.color[i], (flags & kActivateDontLoadColor) != 0, setup.colorLoadActions[i],
                           setup.colorStoreActions[i]);
    }
    setup.depth = renderTextures && depth != nullptr ? depth : device->GetMainDepthSurface();
    TakePendingActions(setup.depth, (flags & kActivateDontLoadDepth) != 0, setup.depthLoadAction,
                       setup.depthStoreAction);
    setup.cubemapFace = cubeFace;
    setup.depthSlice = depthSlice;
    const RenderSurfaceBase* sized = setup.colorCount > 0 ? setup.color[0] : setup.depth;
    if (IsBackBuffer(sized) || mipLevel < 0)
        setup.mipLevel = 0;
    else
        setup.mipLevel = std::min(mipLevel, CalculateMipMapCount3D(sized->width, sized->height, 1) - 1);
    setup.flags = SetupFlagsFromActivationFlags(flags);
    SetActiveMRTInternal(setup, textures, flags);
    return true;
}

void RenderTexture::SetActiveMRTInternal(const RenderSurfaceSetup& setup, RenderTexture* const* textures, uint32_t flags)
{
    using namespace rendertextureactivation;
    GfxDevice& device = *CurrentGfxDevice();
    if ((setup.flags & kSetupNoResolve) == 0)
    {
        const int32_t bound = device.GetBoundColorSurfaceCount();
        for (int32_t i = 0; i < bound; ++i)
        {
            const RenderSurfaceBase* surface = device.GetBoundColorSurface(i);
            if (surface == nullptr || (IsAmongColors(surface, setup) && (setup.flags & kSetupResolveStayingBound) == 0))
                continue;
            RenderTexture* owner = FindBySurface(surface);
            if (owner != nullptr && owner->m_AntiAliasing > 1)
                owner->ResolveAntiAliasedSurface();
        }
    }
    device.SetRenderTargets(setup);
    device.SetActiveCubeFace(setup.cubemapFace);
    const RenderSurfaceBase* first = setup.colorCount > 0 ? setup.color[0] : setup.depth;
    const bool backBuffer = IsBackBuffer(first);
    if ((flags & kActivateKeepViewport) == 0)
    {
        if (backBuffer)
            device.SetViewport(BackBufferViewport(device));
        else
        {
            const int32_t width = first->width >> setup.mipLevel;
            const int32_t height = first->height >> setup.mipLevel;
            device.SetViewport(GfxRectInt{0, 0, std::max(width, 1), std::max(height, 1)});
        }
    }
    const RenderTexture* firstTexture = textures != nullptr ? textures[0] : nullptr;
    device.SetProjectionFlipY(!backBuffer && firstTexture != nullptr && firstTexture->m_FlipWhenRenderedInto &&
                              !device.GetCapabilities().usesOpenGLConventions);
}

void RenderTexture::ResolveAntiAliasedSurface()
{
    GfxDevice* device = CurrentGfxDevice();
    if (device != nullptr && m_ResolvedColorHandle != nullptr)
        device->ResolveMultisampledColor(m_ColorHandle, m_ResolvedColorHandle);
}
