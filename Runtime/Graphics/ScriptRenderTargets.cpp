/*
 * Turns render buffers held by a script into a device binding in two steps:
 * FindRenderBufferProblem examines them and returns an error text or null, then
 * SetRenderTargetsFromBuffers binds them. The second step reports nothing, so callers must run the
 * first and stop on a text. Both look surfaces up through LiveSurface, because a buffer can
 * outlive its texture. Load and store actions are used up by one binding, after which the surface
 * is back to its defaults.
 */
#include "Runtime/Graphics/ScriptRenderTargets.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace ScriptRenderTargets
{
// The buffer's surface while its owner still has it; null otherwise.
RenderSurfaceBase* LiveSurface(const ScriptRenderBuffer& buffer)
{
    if (buffer.surface == nullptr)
        return nullptr;
    // The pointer is only compared with the surfaces the device has now and not read through, so a
    // stale one simply fails to match.
    if (buffer.renderTextureInstanceID == 0)
    {
        const GfxDevice* device = CurrentGfxDevice();
        const bool main = device != nullptr && (buffer.surface == device->GetMainColorSurface() || buffer.surface == device->GetMainDepthSurface());
        return main ? buffer.surface : nullptr;
    }
    const RenderTexture* texture = RenderTexture::FindByInstanceID(buffer.renderTextureInstanceID);
    // Finding the texture is not enough: if it has since replaced its surfaces, the old pointer
    // matches neither and the buffer counts as dead.
    if (texture == nullptr || (buffer.surface != texture->GetColorSurface() && buffer.surface != texture->GetDepthSurface()))
        return nullptr;
    return buffer.surface;
}

bool FromScreen(const RenderSurfaceBase& surface)
{
    return surface.isBackBuffer != 0;
}

const char* FindRenderBufferProblem(int32_t colorCount, const ScriptRenderBuffer* colors, const ScriptRenderBuffer& depth)
{
    if (colorCount <= 0 || colors == nullptr)
        return "Graphics.SetRenderTarget called with empty (or null) color RenderBuffer array.";
    // Resolved before the loop because each colour surface is compared with it.
    const RenderSurfaceBase* depthSurface = LiveSurface(depth);
    if (depthSurface == nullptr)
        return "Graphics.SetRenderTarget called with bad depth RenderBuffer.";
    const RenderSurfaceBase* first = nullptr;
    // Buffers past the device limit are ignored, not refused: with a limit of 8, the last two of
    // ten are never looked at.
    for (int32_t i = 0; i < std::min(colorCount, int32_t(kMaxRenderTargets)); ++i)
    {
        const RenderSurfaceBase* surface = LiveSurface(colors[i]);
        if (surface == nullptr)
            return "Graphics.SetRenderTarget called with bad color RenderBuffer.";
        // The first colour sets the kind for the rest. A screen colour in slot 0 with a texture
        // depth fails at once on the depth test; a screen colour in slot 1 after a texture colour
        // gets the mixed-array text instead.
        if (first == nullptr)
            first = surface;
        if (FromScreen(*surface) != FromScreen(*first))
            return "Graphics.SetRenderTarget called with the color RenderBuffer array having both from-RT and from-Screen "
                   "RenderBuffers.";
        if (FromScreen(*surface) != FromScreen(*depthSurface))
            return FromScreen(*surface) ? "Graphics.SetRenderTarget called with color RenderBuffer from screen and depth "
                                          "RenderBuffer from RenderTexture"
                                        : "Graphics.SetRenderTarget called with depth RenderBuffer from screen and color "
                                          "RenderBuffer from RenderTexture";
    }
    return nullptr;
}

// The surface's pending actions, cleared on it: they apply to this one binding.
void TakeActions(RenderSurfaceBase* surface, GfxLoadAction& load, GfxStoreAction& store)
{
    // These defaults are what a dead or missing surface contributes.
    load = GfxLoadAction::Load;
    store = GfxStoreAction::Store;
    if (surface == nullptr)
        return;
    // Reading and resetting go together, so a surface listed twice gives its actions to the first
    // entry and the second gets Load and Store.
    load = surface->loadAction;
    store = surface->invalidateOnLeave;
    surface->loadAction = GfxLoadAction::Load;
    surface->invalidateOnLeave = GfxStoreAction::Store;
}

void SetRenderTargetsFromBuffers(int32_t colorCount, const ScriptRenderBuffer* colors, const ScriptRenderBuffer& depth,
                                 int32_t mipLevel, int32_t cubeFace, int32_t depthSlice)
{
    RenderSurfaceSetup setup;
    // Slots that are not filled below stay null or zero.
    std::memset(&setup, 0, sizeof(setup));
    const int32_t listed = std::clamp(colorCount, 0, int32_t(kMaxRenderTargets));
    // Done before it is known whether the buffers get bound, so pending actions are used up even
    // when the screen is chosen below and cannot leak into a later binding.
    for (int32_t i = 0; i < listed; ++i)
        TakeActions(LiveSurface(colors[i]), setup.colorLoadActions[i], setup.colorStoreActions[i]);
    TakeActions(LiveSurface(depth), setup.depthLoadAction, setup.depthStoreAction);

    // Without render texture support the count becomes 0, which leads to the back buffer branch.
    const int32_t count = GetDeviceCapabilities().supportsRenderTextures ? listed : 0;
    RenderTexture* textures[kMaxRenderTargets] = {};
    for (int32_t i = 0; i < count; ++i)
        textures[i] = RenderTexture::FindByInstanceID(colors[i].renderTextureInstanceID);
    // Slot 0 alone decides between the screen and the textures. In the screen case the setup
    // gathered so far is dropped.
    const RenderSurfaceBase* first = count > 0 && textures[0] != nullptr ? textures[0]->GetColorSurface() : nullptr;
    if (first == nullptr || FromScreen(*first))
    {
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        setup.color[i] = colors[i].surface;
    setup.colorCount = count;
    setup.depth = depth.surface;
    // Inside the chain the surface's size allows and the texture has: a level it lacks cannot be bound.
    const int32_t mipCount = std::min(CalculateMipMapCount3D(first->width, first->height, 1), textures[0]->GetMipCount());
    // With 4 usable levels, a request for 9 becomes 3 and -1 becomes 0. The inner max keeps the
    // upper bound from dropping below 0, which std::clamp does not permit.
    setup.mipLevel = std::clamp(mipLevel, 0, std::max(mipCount - 1, 0));
    setup.cubemapFace = cubeFace;
    setup.depthSlice = depthSlice;
    RenderTexture::SetActiveMRTInternal(setup, textures, 0);
}
}
